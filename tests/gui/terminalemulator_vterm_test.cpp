// The terminal emulator against libvterm, an independent and well-kept
// emulator, fed the same bytes: the screen text, the cursor, the replies,
// the scroll-back and (where both model them alike) the attributes agree
// on every sequence that both implement the same way. Where this emulator
// deliberately behaves otherwise, the cases below assert both sides.

#include "base/escapedtext.h"
#include "base/log.h"
#include "base/log_capture.h"
#include "terminalscreen.h"

#include <doctest/doctest.h>
#include <vterm.h>

#include <stdint.h>
#include <stdio.h>

#include <functional>
#include <string>
#include <vector>

using terminal_test::Terminal;

namespace {

// libvterm with its screen layer, 8-bit mode (or UTF-8), the alternate
// screen on.
class Reference {
public:
    Reference(int columns, int rows, bool utf8 = false)
        : terminal(vterm_new(rows, columns)), columns(columns), rows(rows) {
        vterm_set_utf8(terminal, utf8 ? 1 : 0);
        vterm_output_set_callback(terminal, &Reference::onOutput, this);
        screen = vterm_obtain_screen(terminal);
        callbacks = VTermScreenCallbacks();
        callbacks.sb_pushline = &Reference::onPushLine;
        vterm_screen_set_callbacks(screen, &callbacks, this);
        vterm_screen_enable_altscreen(screen, 1);
        vterm_screen_reset(screen, 1);
    }
    ~Reference() { vterm_free(terminal); }
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    void feed(const std::string& bytes) { vterm_input_write(terminal, bytes.data(), bytes.size()); }

    VTermScreenCell cell(int column, int row) const {
        VTermScreenCell result;
        VTermPos position = {row, column};
        vterm_screen_get_cell(screen, position, &result);
        return result;
    }
    std::string row(int r) const {
        // One character per cell: no wide characters come up here.
        uint32_t characters[256];
        VTermRect rect = {r, r + 1, 0, columns};
        size_t count = vterm_screen_get_chars(screen, characters, sizeof characters / sizeof characters[0], rect);
        std::string text;
        for (size_t i = 0; i < count; ++i)
            terminal_test::appendUtf8(text, characters[i]);
        size_t end = text.find_last_not_of(' ');
        text.erase(end == std::string::npos ? 0 : end + 1);
        return text;
    }
    std::string screenText() const {
        std::string text;
        std::string pending;
        for (int r = 0; r < rows; ++r) {
            std::string line = row(r);
            if (r > 0)
                pending += '\n';
            if (!line.empty()) {
                text += pending + line;
                pending.clear();
            }
        }
        return text;
    }
    VTermPos cursor() const {
        VTermPos position;
        vterm_state_get_cursorpos(vterm_obtain_state(terminal), &position);
        return position;
    }

    std::string sent;
    std::vector<std::string> scrolledOff;

private:
    static void onOutput(const char* bytes, size_t length, void* user) {
        static_cast<Reference*>(user)->sent.append(bytes, length);
    }
    static int onPushLine(int columns, const VTermScreenCell* cells, void* user) {
        std::string text;
        for (int column = 0; column < columns; ++column)
            terminal_test::appendUtf8(text, cells[column].chars[0] ? cells[column].chars[0] : ' ');
        size_t end = text.find_last_not_of(' ');
        text.erase(end == std::string::npos ? 0 : end + 1);
        static_cast<Reference*>(user)->scrolledOff.push_back(text);
        return 1;
    }

    VTerm* terminal;
    VTermScreen* screen;
    VTermScreenCallbacks callbacks;
    int columns;
    int rows;
};

// What both model alike of a cell's rendition: bold, underline, reverse,
// and the colours as indexes of the sixteen-colour palette (the default
// text colour is 0, the default background 15). A direct (RGB) text colour
// of libvterm has no index: the foregrounds are then not compared.
struct Rendition {
    bool bold;
    bool underline;
    bool reverse;
    uint32_t foreground;
    uint32_t background;
    bool direct = false;

    bool operator==(const Rendition& other) const {
        return bold == other.bold && underline == other.underline && reverse == other.reverse &&
               (direct || other.direct || foreground == other.foreground) && background == other.background;
    }
};

doctest::String toString(const Rendition& r) {
    char text[80];
    snprintf(text, sizeof text, "bold %d underline %d reverse %d fg %u bg %u", r.bold, r.underline, r.reverse,
             r.foreground, r.background);
    return text;
}

Rendition rendition(CellAttribute attribute) {
    return {attribute.style() == CellAttribute::bold, attribute.style() == CellAttribute::underline,
            attribute.reverse(), attribute.foreground() + (attribute.bright() ? 8 : 0), attribute.background()};
}

Rendition rendition(const VTermScreenCell& cell) {
    VTermColor foreground = cell.fg;
    VTermColor background = cell.bg;
    return {cell.attrs.bold != 0,
            cell.attrs.underline != 0,
            cell.attrs.reverse != 0,
            VTERM_COLOR_IS_DEFAULT_FG(&foreground) ? 0u : uint32_t(foreground.indexed.idx),
            VTERM_COLOR_IS_DEFAULT_BG(&background) ? 15u : uint32_t(background.indexed.idx),
            VTERM_COLOR_IS_RGB(&foreground)};
}

// The bytes fed so far, escaped only when a check fails.
struct StreamText {
    const std::string* bytes;
};

doctest::String toString(const StreamText& stream) {
    return escapeText(string(stream.bytes->data(), stream.bytes->size())).c_str();
}

struct Options {
    bool attributes = false;
    bool scrollBack = false;
    // libvterm decodes UTF-8 (the streams hold only characters of one cell).
    bool utf8 = false;
};

// Feeds both the pieces that `next` makes (seeing this emulator as it is)
// and compares after each.
void compareStream(int columns, int rows, Options options, size_t count,
                   const std::function<std::string(size_t, const TerminalEmulator&)>& next) {
    Terminal ours(columns, rows);
    Reference theirs(columns, rows, options.utf8);
    std::string all;
    for (size_t index = 0; index < count; ++index) {
        std::string piece = next(index, *ours.emulator);
        all += piece;
        ours.feed(piece);
        theirs.feed(piece);
        StreamText stream{&all};
        CAPTURE(stream);
        REQUIRE(ours.screen() == theirs.screenText());
        VTermPos cursor = theirs.cursor();
        REQUIRE(ours.emulator->cursorRow() == cursor.row);
        REQUIRE(ours.emulator->cursorColumn() == cursor.col);
        REQUIRE(ours.sent == theirs.sent);
        // Each cell is checked, the first that differs reported.
        if (options.attributes) {
            for (int row = 0; row < rows; ++row)
                for (int column = 0; column < columns; ++column) {
                    TerminalCell cell = ours.cell(column, row);
                    if (cell.character == u' ' || rendition(cell.attribute) == rendition(theirs.cell(column, row)))
                        continue;
                    CAPTURE(row);
                    CAPTURE(column);
                    REQUIRE(rendition(cell.attribute) == rendition(theirs.cell(column, row)));
                }
        }
        if (options.scrollBack) {
            // Ours keeps the newest lines only.
            const TerminalEmulator& emulator = *ours.emulator;
            size_t kept = size_t(emulator.first());
            REQUIRE(kept <= theirs.scrolledOff.size());
            size_t skipped = theirs.scrolledOff.size() - kept;
            for (size_t i = 0; i < kept; ++i) {
                std::string line = terminal_test::lineText(emulator.line(int32_t(i)));
                if (line != theirs.scrolledOff[skipped + i])
                    REQUIRE(line == theirs.scrolledOff[skipped + i]);
            }
        }
    }
}

void compare(const std::vector<std::string>& pieces, int columns, int rows, Options options = Options()) {
    compareStream(columns, rows, options, pieces.size(),
                  [&pieces](size_t index, const TerminalEmulator&) { return pieces[index]; });
}

void compare(const std::string& bytes, int columns = 80, int rows = 24, Options options = Options()) {
    compare(std::vector<std::string>{bytes}, columns, rows, options);
}

// Random streams of the sequences both implement alike.
class StreamMaker {
public:
    explicit StreamMaker(uint64_t seed) : state(seed ? seed : 1) {}

    uint32_t next(uint32_t bound) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return uint32_t((state >> 16) % bound);
    }

    // A number for a count: empty or 1 and up.
    std::string count(uint32_t most) {
        uint32_t n = next(most + 1);
        return n == 0 ? std::string() : std::to_string(n);
    }

    // After the last column was written, libvterm keeps its pending wrap
    // through whatever leaves the cursor where it is (a line feed that
    // scrolls, a move against an edge); this emulator ends it with any
    // of them. So a pending wrap is followed by what both do alike.
    std::string afterWrap(int columns, int rows) {
        switch (next(5)) {
        case 0:
            return "\r";
        case 1:
            return "\b";
        case 2:
            return "\x1b[" + std::to_string(1 + next(uint32_t(rows))) + ";" +
                   std::to_string(1 + next(uint32_t(columns))) + "H";
        default: {
            std::string text;
            for (uint32_t i = 0, length = 1 + next(uint32_t(columns)); i < length; ++i)
                text += char(0x20 + next(0x5F));
            return text;
        }
        }
    }

    std::string piece(int columns, int rows, bool regions, bool attributes) {
        if (vt102 && next(4) == 0)
            return vt102Piece(columns, rows, regions);
        switch (next(regions ? 34 : 32)) {
        case 0:
        case 1:
        case 2:
        case 3: {
            std::string text;
            uint32_t length = 1 + next(uint32_t(columns) + 6);
            for (uint32_t i = 0; i < length; ++i)
                text += char(0x20 + next(0x5F));
            return text;
        }
        case 4:
            return "\r\n";
        case 5:
            return "\n";
        case 6:
            return "\r";
        case 7:
            return "\b";
        case 8:
            return "\t";
        case 9:
            return next(2) ? "\x0b" : std::string(1, '\0');
        case 10:
            return "\x1b[" + std::to_string(next(uint32_t(rows) + 3)) + ";" +
                   std::to_string(next(uint32_t(columns) + 3)) + (next(2) ? "H" : "f");
        case 11:
            return "\x1b[" + count(uint32_t(rows)) + "ABCD"[next(4)];
        case 12:
            return "\x1b[" + count(uint32_t(columns)) + "CD"[next(2)];
        case 13:
            return std::string("\x1b[") + (next(2) ? "" : next(2) ? "0" : "2") + "JK"[next(2)];
        case 14:
            // libvterm deletes nothing outside the region.
            return regions ? std::string("\x1b[C") : "\x1b[" + count(uint32_t(columns)) + "P";
        case 15:
            return next(2) ? "\x1b[4h" : "\x1b[4l";
        case 16:
            return next(2) ? "\x1b" "7" : "\x1b" "8";
        case 17:
            return std::string("\x1b") + "DEM"[next(3)];
        case 18: {
            static const char* const reports[] = {"\x1b[5n", "\x1b[6n", "\x1b[?6n", "\x1b[c",
                                                  "\x1b[0c", "\x1b[1c", "\x1b[7n"};
            return reports[next(7)];
        }
        case 19:
        case 20: {
            // The box-drawing characters both draw alike; G0 is ASCII again
            // after them, so that a saved cursor always holds ASCII (this
            // emulator restores the designations, libvterm does not).
            static const char box[] = "jklmnqtuvwx";
            std::string text = "\x1b(0";
            for (uint32_t i = 0, length = 1 + next(6); i < length; ++i)
                text += box[next(sizeof box - 1)];
            return text + "\x1b(B";
        }
        case 21:
            return "\x1b[1;" + std::to_string(columns) + "H" + std::string(size_t(columns), 'w');
        case 22:
        case 23:
        case 24:
        case 25:
        case 26:
        case 27:
            return attributes ? graphicRendition() : std::string("\r\n") + std::string(size_t(next(20)), 'z');
        case 28:
        case 29:
        case 30:
        case 31:
            return std::string(size_t(1 + next(4)), '\n');
        default: {
            // A valid region (both home the cursor), now and then a cursor
            // position after it.
            uint32_t top = 1 + next(uint32_t(rows) - 1);
            uint32_t bottom = top + 1 + next(uint32_t(rows) - top);
            std::string region = "\x1b[" + std::to_string(top) + ";" + std::to_string(bottom) + "r";
            if (next(2))
                return region;
            return region + "\x1b[" + std::to_string(1 + next(uint32_t(rows))) + ";" +
                   std::to_string(1 + next(uint32_t(columns))) + "H";
        }
        }
    }

    // Renditions both model alike: never bold and underline together, no
    // 39, extended colours of the first eight only.
    std::string graphicRendition() {
        std::string sequence = "\x1b[";
        uint32_t count = 1 + next(3);
        for (uint32_t i = 0; i < count; ++i) {
            if (i)
                sequence += ';';
            switch (next(9)) {
            case 0:
                sequence += "0";
                break;
            case 1:
                sequence += next(2) ? "7" : "27";
                break;
            case 2:
                sequence += std::to_string(30 + next(8));
                break;
            case 3:
                sequence += std::to_string(40 + next(8));
                break;
            case 4:
                sequence += "49";
                break;
            case 5:
                sequence += "38;5;" + std::to_string(next(8));
                break;
            case 6:
                sequence += "48;5;" + std::to_string(next(8));
                break;
            case 7:
                sequence += boldOnly ? (next(2) ? "1" : "22") : (next(2) ? "4" : "24");
                break;
            default:
                sequence += "38;2;" + std::to_string(next(256)) + ";7;4";
                break;
            }
        }
        return sequence + "m";
    }

    // The VT102 sequences and UTF-8 text of one cell a character.
    // Lines deleted at the top go into libvterm's scroll-back and not into
    // this emulator's: DL only where the scroll-back is not compared.
    std::string vt102Piece(int columns, int rows, bool regions) {
        switch (next(8)) {
        case 0:
            return "\x1b[" + count(uint32_t(rows)) + (regions && next(2) ? "M" : "L");
        case 1:
            return next(2) ? "\x1b" "H" : next(2) ? "\x1b[g" : "\x1b[3g";
        case 2:
            return next(2) ? "\x1b[20h" : "\x1b[20l";
        case 3:
            return next(2) ? "\x1b[?7l" : "\x1b[?7h";
        case 4:
            return std::string("\x1b[") + (next(2) ? "1;" : ";") + "m";
        default: {
            // Latin, Greek, box drawing: one cell each on both sides.
            static const char* const characters[] = {"\xc3\xa9", "\xc3\x9c", "\xc3\xb1", "\xce\xbb",
                                                      "\xe2\x94\x80", "\xe2\x94\x82", "\xe2\x82\xac", "a"};
            std::string text;
            for (uint32_t i = 0, length = 1 + next(uint32_t(columns) + 4); i < length; ++i)
                text += characters[next(8)];
            return text;
        }
        }
    }

    bool boldOnly = true;
    bool vt102 = false;

private:
    uint64_t state;
};

}  // namespace

TEST_CASE("Fixed streams agree with libvterm") {
    // Unknown sequences are logged; not onto the test output.
    LogCapture quiet(debugLog());
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"text and line ends", "Router>enable\r\nPassword: \r\nRouter#show version\r\nIOS 12.4\r\n"},
        {"a pager prompt erased with backspaces",
         "line one\r\n --More-- \b\b\b\b\b\b\b\b\b\b          \b\b\b\b\b\b\b\b\b\bline two\r\n"},
        {"tabs", "a\tb\tc\r\n\t\t\t\t\t\t\t\t\t\t\tend"},
        {"wrapping", std::string(200, 'x') + "\r\n" + std::string(80, 'y') + "\r\nz"},
        {"cursor positioning", "\x1b[10;20Habc\x1b[Hhome\x1b[24;80HX\x1b[;5Hsemi\x1b[5;Hcol"},
        {"relative moves", "\x1b[12;40H\x1b[3A1\x1b[2B2\x1b[5C3\x1b[9D4\x1b[99A5\x1b[99B6\x1b[99C7\x1b[99D8"},
        {"erasing", "aaaaaaaaaa\r\nbbbbbbbbbb\r\ncccccccccc\x1b[2;5H\x1b[K\x1b[3;3H\x1b[2K\x1b[1;6H\x1b[J"},
        {"erasing the display", "aaaa\r\nbbbb\r\ncccc\x1b[2;2H\x1b[2Jx"},
        {"deleting characters", "0123456789\x1b[1;3H\x1b[2P\x1b[1;5H\x1b[P\x1b[1;7H\x1b[20P"},
        {"insert mode", "0123456789\x1b[1;3H\x1b[4hABC\x1b[4lD\r\n\x1b[4h" + std::string(90, 'i')},
        {"line feeds at the bottom", "1\r\n2\r\n3\x1b[24;1H\n\n\nlast\x1b" "D\x1b" "Dx\x1b" "Ey"},
        {"reverse index at the top", "1\r\n2\r\n3\x1b[1;1H\x1bM\x1bMtop"},
        {"a region in the middle",
         "1\r\n2\r\n3\r\n4\r\n5\r\n6\x1b[2;4r\x1b[4;1H\n\nA\x1b[2;1H\x1bM\x1bMB\x1b[6;1H\nC"},
        {"a region at the top", "1\r\n2\r\n3\r\n4\r\n5\x1b[1;3r\x1b[3;1H\n\nX"},
        {"below the region", "1\x1b[1;2r\x1b[5;1H\n\n\nX\x1b[24;1H\n\nY"},
        {"save and restore", "\x1b[5;5H\x1b[31msaved\x1b" "7\x1b[10;10H\x1b[0mmoved\x1b" "8back"},
        {"special graphics boxes", "\x1b(0lqqqqk\r\nx    x\r\nmqqqqj\r\ntqnqu\r\nvw\x1b(Bplain"},
        {"screen alignment", "ab\x1b#8\x1b[12;40Hmid"},
        {"reports", "\x1b[3;10H\x1b[6n\x1b[?6n\x1b[5n\x1b[c\x1b[0c\x1b[1c"},
        {"a control inside a sequence", "\x1b[5\r;7Hx\x1b[\b2Cy"},
        {"pending wrap and movements",
         std::string(80, 'a') + "\r\n" + std::string(80, 'b') + "\x1b[Ac" + std::string(80, 'd') + "\x1b[Be" +
             std::string(80, 'f') + "\x1b[Cg" + std::string(80, 'h') + "\ni" + std::string(80, 'j') + "\bk"},
        {"a reset", "junk\r\nmore\x1b" "cclean"},
        {"insert lines", "1234\r\n2\r\n3\x1b[1;3H\x1b[LX\x1b[5;1H\x1b[3L"},
        {"delete lines", "1234\r\n2\r\n3\r\n4\x1b[1;3H\x1b[MX\x1b[2;1H\x1b[9M"},
        {"lines inserted and deleted in a region",
         "1\r\n2\r\n3\r\n4\r\n5\r\n6\x1b[2;5r\x1b[3;1H\x1b[2L\x1b[2;1H\x1b[M\x1b[6;1H\x1b[L"},
        {"a pager's back scroll", "a\r\nb\r\nc\x1b[H\x1b[Lz\x1b[H\x1b[Ly"},
        {"CAN and SUB", "ab\x1b[3\x18" "Cx\x1b[2\x1a" "Dy\x1b(\x18" "0q"},
        {"tab stops", "\x1b[3g\x1b[1;3H\x1bH\x1b[1;7H\x1bH\ra\tb\tc\r\n\x1b[1;9H\x1b[g\ra\tb"},
        {"new-line mode", "\x1b[20hab\ncd\x1b[20l\nef"},
        {"autowrap off", "\x1b[?7l" + std::string(90, 'a') + "b\r\n\x1b[?7h" + std::string(85, 'c')},
        {"a trailing empty parameter", "\x1b[1;mX\x1b[2;H\x1b[;3HY"},
        {"origin mode", "\x1b[2;4r\x1b[?6h\x1b[1;1HA\x1b[9;1HB\x1b[?6l\x1b[1;1HC"},
        {"secondary attributes", "\x1b[>c\x1b[>0c"},
        {"control strings", "a\x1bPzz\x1b\\b\x1b]0;title\x07c\x1b]2;other\x1b\\d"},
        {"a new region homes the cursor", "ab\x1b[5;5H\x1b[2;4rX\x1b[?6h\x1b[12;12H\x1b[3;9rY"},
        {"erasing up to the cursor takes its cell", "abcdef\x1b[1;3H\x1b[1K\r\nabc\r\ndef\x1b[3;2H\x1b[1J"},
        {"counts of 0 are counts of 1",
         "1\r\n2\r\n3\r\nabcdef\x1b[4;4H\x1b[0A\x1b[0B\x1b[0C\x1b[0DX\x1b[0P\x1b[2;1H\x1b[0L\x1b[0M\x1b[0L"},
        {"DEL takes no cell", "a\x7f" "b\x1b[2\x7f" "Cc"},
        {"ESC inside a control sequence starts afresh", "ab\x1b[1\x1b[2Cx"},
        {"form feed keeps the column", "ab\fX\x1b[20hcd\fY"},
        {"a reset ends insert mode and the region", "\x1b[4h\x1b[3;5r\x1b" "cabc\x1b[1;1HX\x1b[24;1H\n\nZ"},
    };
    for (const Case& c : cases) {
        std::string name = c.name;
        CAPTURE(name);
        compare(c.bytes);
    }
}

TEST_CASE("UTF-8 text agrees with libvterm") {
    Options options;
    options.utf8 = true;
    const char* const cases[] = {
        "caf\xc3\xa9 \xc3\x9c\xce\xbb\xe2\x82\xac",
        "\xe2\x94\x8c\xe2\x94\x80\xe2\x94\x90\r\n\xe2\x94\x82x\xe2\x94\x82\r\n\xe2\x94\x94\xe2\x94\x80\xe2\x94\x98",
        "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
        "\x1b[4hab\x1b[1;1H\xc3\xa9\xe2\x94\x80",
        // Wide characters: U+4E2D and U+1F600, both two cells.
        "a\xe4\xb8\xad"
        "b\xf0\x9f\x98\x80"
        "c\r\n\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad",
        "\x1b[1;10H\xe4\xb8\xad"
        "x\x1b[3;9H\xe4\xb8\xad"
        "y",
    };
    for (const char* bytes : cases) {
        std::string stream = escapeText(bytes).c_str();
        CAPTURE(stream);
        compare(bytes, 10, 5, options);
    }
}

namespace {

std::string recording(const char* name) {
    std::string source = __FILE__;
    std::string path = source.substr(0, source.rfind('/')) + "/recorded/" + name + ".bin";
    FILE* file = fopen(path.c_str(), "rb");
    REQUIRE(file);
    std::string bytes;
    char block[4096];
    size_t count;
    while ((count = fread(block, 1, sizeof block, file)) > 0)
        bytes.append(block, count);
    fclose(file);
    return bytes;
}

}  // namespace

// What vim, less, man, top and a dialog menu sent to an 80 x 24 VT102 (with
// LANG=C.UTF-8), recorded by tools/record-terminal-screens: both sides fed
// in pieces as the programs wrote them show the same screens throughout.
TEST_CASE("Recorded screens of real programs agree with libvterm") {
    LogCapture quiet(debugLog());
    struct Case {
        const char* name;
        // A row of the final screen, as both show it.
        int row;
        const char* text;
    };
    const Case cases[] = {
        {"vim", 5, "an opened line above"},
        {"less", 22, "line 149 of the sample text, with words to wrap and read"},
        {"man", 5, "       --block-size=SIZE"},
        {"top", 6, ""},
        {"menu", 9, "               \u2502 \u2502               2  Caf\u00e9 menu                 \u2502 \u2502"},
    };
    for (const Case& c : cases) {
        std::string name = c.name;
        CAPTURE(name);
        std::string bytes = recording(c.name);
        // Pieces of 97 bytes: sequences and characters cut at every place.
        std::vector<std::string> pieces;
        for (size_t at = 0; at < bytes.size(); at += 97)
            pieces.push_back(bytes.substr(at, 97));
        Options options;
        options.utf8 = true;
        options.attributes = true;
        compare(pieces, 80, 24, options);
        Terminal ours(80, 24);
        ours.feed(bytes);
        if (*c.text)
            CHECK(ours.row(c.row) == c.text);
    }
}

TEST_CASE("Attributes agree with libvterm where both model them alike") {
    // Unknown sequences are logged; not onto the test output.
    LogCapture quiet(debugLog());
    const char* const cases[] = {
        "\x1b[1mbold\x1b[22mnormal\x1b[4munder\x1b[24mplain",
        "\x1b[7mreverse\x1b[27mplain\x1b[31;42mcolour\x1b[49mfg\x1b[0mnone",
        "\x1b[38;5;3mthree\x1b[48;5;6msix\x1b[38;2;10;20;30mtrue",
        "\x1b[1;31mA\x1b[7mB\x1b[0mC",
    };
    Options options;
    options.attributes = true;
    for (const char* bytes : cases) {
        std::string stream = escapeText(bytes).c_str();
        CAPTURE(stream);
        compare(bytes, 80, 24, options);
    }
}

TEST_CASE("Random streams agree with libvterm") {
    // Unknown sequences are logged; not onto the test output.
    LogCapture quiet(debugLog());
    struct Size {
        int columns;
        int rows;
    };
    const Size sizes[] = {{10, 5}, {20, 8}, {80, 24}};
    for (uint64_t seed = 1; seed <= 900; ++seed) {
        StreamMaker maker(seed * 0x9E3779B97F4A7C15ull);
        const Size& size = sizes[seed % 3];
        bool regions = seed % 4 == 0;
        bool attributes = seed % 2 == 0;
        maker.boldOnly = seed % 8 < 4;
        maker.vt102 = seed % 3 != 0;
        Options options;
        options.attributes = attributes;
        options.utf8 = maker.vt102;
        // libvterm keeps the whole screen's lines only when the region is
        // the whole screen.
        options.scrollBack = !regions;
        CAPTURE(seed);
        compareStream(size.columns, size.rows, options, 60, [&](size_t index, const TerminalEmulator& ours) {
            // A saved cursor from the start: libvterm restores a black on
            // black rendition without one.
            if (index == 0)
                return std::string("\x1b" "7");
            if (ours.wrapIsPending())
                return maker.afterWrap(size.columns, size.rows);
            return maker.piece(size.columns, size.rows, regions, attributes);
        });
    }
}

TEST_CASE("The scroll-back agrees with libvterm's lines and keeps the newest 976") {
    // Unknown sequences are logged; not onto the test output.
    LogCapture quiet(debugLog());
    std::string text;
    for (int line = 0; line < 1500; ++line)
        text += "line " + std::to_string(line) + "\r\n";
    Options options;
    options.scrollBack = true;
    compare(text, 80, 24, options);
}

// Where this emulator deliberately differs: each case with what each side
// shows on a 10 x 5 screen.
TEST_CASE("Deliberate differences from libvterm") {
    // Unknown sequences are logged; not onto the test output.
    LogCapture quiet(debugLog());
    struct Case {
        const char* name;
        std::string bytes;
        const char* ours;
        const char* theirs;
    };
    const Case cases[] = {
        // Bytes from 0x80 print as spaces here; libvterm prints their 7-bit
        // character.
        {"8-bit bytes", "a\xe9" "b", "a b", "aib"},
        // G1 is the special graphics set from the start here.
        {"SO with the start designations", "\x0eq", "\u2500", "q"},
        // Special graphics outside the box-drawing characters.
        {"graphics symbols", "\x1b(0`bo~{", "\u2666H\u00af\u2219\u03c0", "\u25c6\u2409\u23ba\u00b7\u03c0"},
        // TAB ends a pending wrap here; libvterm wraps the next character.
        {"TAB at the pending wrap", "0123456789\tX", "012345678X", "0123456789\nX"},
        // ESC 8 restores the designations here.
        {"ESC 8 restores G0", "\x1b(0\x1b" "7\x1b(B\x1b" "8q", "\u2500", "q"},
        // A line feed that scrolls ends a pending wrap here; libvterm keeps
        // it while the cursor does not move.
        {"LF at the bottom after the last column", "\x1b[5;1H0123456789\nX", "\n\n\n0123456789\n         X",
         "\n\n0123456789\n\nX"},
        // DCH deletes outside the scrolling region too here.
        {"DCH below the region", "\x1b[1;2rabc\x1b[4;1Hdef\x1b[4;1H\x1b[P", "abc\n\n\nef", "abc\n\n\ndef"},
        // The control sequences this emulator does not implement.
        {"ICH", "abc\x1b[1;1H\x1b[2@", "abc", "  abc"},
        {"ECH", "abc\x1b[1;1H\x1b[2X", "abc", "  c"},
        {"CHA", "abc\x1b[2GX", "abcX", "aXc"},
        {"VPA", "\x1b[3dX", "X", "\n\nX"},
        {"SU", "1\r\n2\x1b[S", "1\n2", "2"},
        {"1049", "main\x1b[?1049halt", "mainalt", "    alt"},
        // Alternate buffer: 47 switches here (libvterm knows 1047 only) and
        // is not cleared on entry.
        {"47", "\x1b[?47halt\x1b[?47lmain\x1b[?47h", "alt", "altmain"},
        {"1047 keeps the alternate lines", "\x1b[?1047halt\x1b[?1047lmain\x1b[?1047h", "alt", ""},
        // A region of fewer than two rows is the whole screen here; libvterm
        // scrolls the one row.
        {"a one-row region", "\x1b[1;2r\x1b[3;3r\x1b[2;1H1\n2\n3", "\n1\n 2\n  3", "\n1\n  3"},
        // A sequence of more than 128 bytes is printed here.
        {"an overlong sequence", "\x1b[" + std::string(130, '1') + "mX",
         "1111111111\n1111111111\n1111111111\n1111111111\nmX", "X"},
    };
    for (const Case& c : cases) {
        std::string name = c.name;
        CAPTURE(name);
        Terminal ours(10, 5);
        Reference theirs(10, 5);
        ours.feed(c.bytes);
        theirs.feed(c.bytes);
        CHECK(ours.screen() == c.ours);
        CHECK(theirs.screenText() == c.theirs);
    }
}

TEST_CASE("Deliberate differences of attributes from libvterm") {
    // Unknown sequences are logged; not onto the test output.
    LogCapture quiet(debugLog());
    struct Case {
        const char* name;
        const char* bytes;
        Rendition ours;
        Rendition theirs;
    };
    const Case cases[] = {
        // One style at a time here: underline replaces bold.
        {"bold and underline", "\x1b[1;4mX", {false, true, false, 0, 15}, {true, true, false, 0, 15}},
        // 39 also ends bold and underline here.
        {"39", "\x1b[1;31;39mX", {false, false, false, 0, 15}, {true, false, false, 0, 15}},
        // 5 (blink) is reverse here.
        {"blink", "\x1b[5mX", {false, false, true, 0, 15}, {false, false, false, 0, 15}},
        // 21 is bright text here, a double underline there.
        {"21", "\x1b[21;32mX", {false, false, false, 10, 15}, {false, true, false, 2, 15}},
        // A bare 38 is underline here.
        {"bare 38", "\x1b[38mX", {false, true, false, 0, 15}, {false, false, false, 0, 15}},
        // Private SGR is SGR here.
        {"CSI > m", "\x1b[>4mX", {false, true, false, 0, 15}, {false, false, false, 0, 15}},
    };
    for (const Case& c : cases) {
        std::string name = c.name;
        CAPTURE(name);
        Terminal ours(10, 5);
        Reference theirs(10, 5);
        ours.feed(c.bytes);
        theirs.feed(c.bytes);
        CHECK(rendition(ours.cell(0, 0).attribute) == c.ours);
        CHECK(rendition(theirs.cell(0, 0)) == c.theirs);
    }
    // Lines deleted at the top of the screen are gone here; libvterm puts
    // them into its scroll-back. The screens agree.
    {
        Terminal ours(10, 5);
        Reference theirs(10, 5);
        ours.feed("1\r\n2\r\n3\x1b[H\x1b[2M");
        theirs.feed("1\r\n2\r\n3\x1b[H\x1b[2M");
        CHECK(ours.screen() == "3");
        CHECK(theirs.screenText() == "3");
        CHECK(ours.emulator->first() == 0);
        CHECK(theirs.scrolledOff == std::vector<std::string>{"1", "2"});
    }
    // ESC Z answers the device attributes here; libvterm does not answer.
    {
        Terminal ours(10, 5);
        Reference theirs(10, 5);
        ours.feed("\x1bZ");
        theirs.feed("\x1bZ");
        CHECK(ours.sent == "\x1b[?1;2c");
        CHECK(theirs.sent == "");
    }
    // In origin mode the cursor report counts from the region's top here,
    // as a VT102 does; libvterm counts from the screen's.
    {
        Terminal ours(10, 5);
        Reference theirs(10, 5);
        ours.feed("\x1b[2;4r\x1b[?6h\x1b[2;1H\x1b[6n");
        theirs.feed("\x1b[2;4r\x1b[?6h\x1b[2;1H\x1b[6n");
        CHECK(ours.sent == "\x1b[2;1R");
        CHECK(theirs.sent == "\x1b[3;1R");
    }
    // Bytes of no valid UTF-8 sequence are blanks here, U+FFFD there; a
    // character past U+FFFF is kept in two cells on both sides.
    {
        Terminal ours(10, 5);
        Reference theirs(10, 5, true);
        const char bytes[] = "a\xe9" "b\xc3(c\xf0\x9f\x98\x80" "d";
        ours.feed(bytes);
        theirs.feed(bytes);
        CHECK(ours.screen() == "a b (c\U0001F600d");
        CHECK(ours.emulator->cursorColumn() == 9);
        CHECK(theirs.cursor().col == 9);
        CHECK(theirs.cell(1, 0).chars[0] == 0xFFFD);
        CHECK(theirs.cell(3, 0).chars[0] == 0xFFFD);
    }
    // Without autowrap a wide character that finds no room takes the last
    // two columns here; libvterm wraps it all the same.
    {
        Terminal ours(10, 5);
        Reference theirs(10, 5, true);
        const char bytes[] = "123456789\x1b[?7l\xe4\xb8\xad\xe4\xb8\xad";
        ours.feed(bytes);
        theirs.feed(bytes);
        CHECK(ours.screen() == "12345678\u4e2d");
        CHECK(theirs.screenText() == "123456789\n\u4e2d\u4e2d");
    }
    // A wide character inserted moves the rest by two cells here, by one
    // there; a half overwritten leaves a blank in the other half here,
    // libvterm keeps the half.
    {
        Terminal ours(10, 5);
        Reference theirs(10, 5, true);
        const char bytes[] = "ab\x1b[1;1H\x1b[4h\xe4\xb8\xad\x1b[4l\r\n\xe4\xb8\xad" "b\x1b[2;1Hx\r\n\xe4\xb8\xad"
                             "b\x1b[3;2Hy";
        ours.feed(bytes);
        theirs.feed(bytes);
        CHECK(ours.screen() == "\u4e2d" "ab\nx b\n yb");
        CHECK(theirs.screenText() == "\u4e2d" "b\nxb\n\u4e2d" "yb");
    }
    // ESC [ 0 ; 0 c answers nothing here, libvterm the device attributes.
    {
        Terminal ours(10, 5);
        Reference theirs(10, 5);
        ours.feed("\x1b[0;0c");
        theirs.feed("\x1b[0;0c");
        CHECK(ours.sent == "");
        CHECK(theirs.sent == "\x1b[?1;2c");
    }
    // ESC 8 before any ESC 7 restores the default rendition here; libvterm
    // a black on black one.
    {
        Terminal ours(10, 5);
        Reference theirs(10, 5);
        ours.feed("\x1b" "8X");
        theirs.feed("\x1b" "8X");
        CHECK(ours.cell(0, 0).attribute.bits == CellAttribute::defaultBits);
        CHECK(rendition(theirs.cell(0, 0)).background == 0);
    }
    // Erased cells: no background colour here, libvterm's the current one.
    Terminal ours(10, 5);
    Reference theirs(10, 5);
    ours.feed("abc\x1b[44m\x1b[1;1H\x1b[K");
    theirs.feed("abc\x1b[44m\x1b[1;1H\x1b[K");
    CHECK(ours.emulator->line(0).empty());
    CHECK(rendition(theirs.cell(1, 0)).background == 4);
}

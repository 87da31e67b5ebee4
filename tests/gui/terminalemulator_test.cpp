// The terminal emulator: bytes to screen text, cursor, attributes and
// replies for every control character, escape and control sequence and
// mode it knows; the special graphics set; scroll-back, regions, resizing,
// the clipboard text; and the limits that keep a device from growing it.

#include "base/clock.h"
#include "base/functionlistener.h"
#include "base/log.h"
#include "base/log_capture.h"
#include "gui/characterwidth.h"
#include "gui/terminalemulator.h"
#include "terminalscreen.h"

#include <doctest/doctest.h>

#include <stdint.h>

#include <string>
#include <vector>

using terminal_test::Terminal;

namespace {

struct ScreenCase {
    const char* name;
    std::string bytes;
    const char* screen;
    int32_t column;
    int32_t row;
};

// Runs each case on a fresh 10 x 5 terminal.
void checkScreens(const ScreenCase* cases, size_t count) {
    LogCapture quiet(debugLog());
    for (size_t i = 0; i < count; ++i) {
        const ScreenCase& c = cases[i];
        std::string name = c.name;
        CAPTURE(name);
        Terminal terminal(10, 5);
        terminal.feed(c.bytes);
        CHECK(terminal.screen() == c.screen);
        CHECK(terminal.emulator->cursorColumn() == c.column);
        CHECK(terminal.emulator->cursorRow() == c.row);
    }
}

std::string bytes(const char* text, size_t length) {
    return std::string(text, length);
}

// The tick of the log limiter, driven by the tests.
uint32_t fakeTick = 0;
uint32_t readFakeTick() {
    return fakeTick;
}

class FrozenTick {
public:
    FrozenTick() : previous(setTickSource(readFakeTick)) { fakeTick = 5000; }
    ~FrozenTick() { setTickSource(previous); }

private:
    ClockSource previous;
};

int32_t characterWidthOf(const TerminalCell& cell) {
    return cell.isWideTail() ? -1 : characterWidth(cell.character);
}

int countLines(const std::string& text, const std::string& line) {
    int count = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        ++count;
    return count;
}

}  // namespace

TEST_CASE("The emulator starts as an empty 80 x 24 screen with the cursor at the top left") {
    RefPtr<TerminalEmulator> terminal(new TerminalEmulator);
    CHECK(terminal->getColumns() == 80);
    CHECK(terminal->getRows() == 24);
    CHECK(terminal->cursorColumn() == 0);
    CHECK(terminal->cursorRow() == 0);
    CHECK(terminal->first() == 0);
    CHECK(terminal->lineCount() == 0);
    CHECK(terminal->currentAttribute().bits == CellAttribute::defaultBits);
    CHECK(terminal->regionTop() == 0);
    CHECK(terminal->regionBottom() == 23);
    CHECK_FALSE(terminal->alternateScreen());
    CHECK_FALSE(terminal->cursorKeysApplication());
    CHECK_FALSE(terminal->insertMode());
    CHECK(terminal->line(-1).empty());
    CHECK(terminal->line(0).empty());
}

TEST_CASE("Control characters") {
    const ScreenCase cases[] = {
        {"NUL does nothing", bytes("ab\0c", 4), "abc", 3, 0},
        {"BEL prints nothing", "ab\a", "ab", 2, 0},
        {"BS moves one left", "abc\bX", "abX", 3, 0},
        {"BS stops at column 0", "\b\bX", "X", 1, 0},
        {"TAB goes to the next multiple of 8", "a\tX", "a       X", 9, 0},
        {"TAB from column 7 goes to 8", "\t\b\tX", "        X", 9, 0},
        {"TAB stops at the last column", "\t\tX", "         X", 9, 0},
        {"LF moves down, keeping the column", "ab\nX", "ab\n  X", 3, 1},
        {"VT is a line feed", "ab\vX", "ab\n  X", 3, 1},
        {"FF is a line feed, the column kept", "ab\fX", "ab\n  X", 3, 1},
        {"DEL is ignored", "a\x7f" "b", "ab", 2, 0},
        {"CR goes to column 0", "abc\rX", "Xbc", 1, 0},
        {"SO selects G1, the special graphics set from the start", "\x0elqk", "\u250c\u2500\u2510", 3, 0},
        {"SI selects G0 again", "\x0eq\x0fq", "\u2500q", 2, 0},
        {"ESC starts a sequence", "\x1b[2CX", "  X", 3, 0},
        {"a control in a sequence is executed and the sequence goes on", "\x1b[2\n;3HX", "\n  X", 3, 1},
        {"CAN cancels a control sequence", "ab\x1b[3\x18" "Cx", "abCx", 4, 0},
        {"SUB cancels a control sequence", "ab\x1b[3\x1a" "Cx", "abCx", 4, 0},
        {"CAN cancels an escape sequence", "ab\x1b(\x18" "0q", "ab0q", 4, 0},
        {"CAN and SUB alone print nothing", "a\x18" "b\x1a" "c", "abc", 3, 0},
    };
    checkScreens(cases, sizeof cases / sizeof cases[0]);
}

TEST_CASE("Every other control character is logged and ignored") {
    FrozenTick tick;
    for (unsigned byte = 1; byte < 0x20; ++byte) {
        if (byte == 7 || (byte >= 8 && byte <= 0x0F) || byte == 0x18 || byte == 0x1A || byte == 0x1B)
            continue;
        CAPTURE(byte);
        LogCapture log(debugLog());
        Terminal terminal(10, 5);
        terminal.feed(std::string("a") + char(byte) + "b");
        CHECK(terminal.screen() == "ab");
        CHECK(log.text() == "unknown ctrl " + std::to_string(byte) + "\n");
    }
}

TEST_CASE("Escape sequences") {
    const ScreenCase cases[] = {
        {"ESC ( 0 designates special graphics as G0", "\x1b(0lqk", "\u250c\u2500\u2510", 3, 0},
        {"ESC ( B designates ASCII as G0", "\x1b(0q\x1b(Bq", "\u2500q", 2, 0},
        {"ESC ( with another final is ASCII", "\x1b(0q\x1b(Aq", "\u2500q", 2, 0},
        {"ESC ) B makes G1 ASCII", "\x1b)B\x0eq", "q", 1, 0},
        {"ESC ) 0 makes G1 special graphics", "\x1b)B\x1b)0\x0eq", "\u2500", 1, 0},
        {"ESC 7 and ESC 8 save and restore the position", "ab\x1b" "7\x1b[3;5H\x1b" "8X", "abX", 3, 0},
        {"ESC 8 restores G0 and G1", "\x1b(0\x1b)B\x1b" "7\x1b(B\x1b)0\x1b" "8q\x0eq", "\u2500q", 2, 0},
        {"ESC 8 keeps the shift state", "\x1b" "7\x0e\x1b" "8q", "\u2500", 1, 0},
        {"ESC 8 without ESC 7 goes to the top left", "\x1b[3;3H\x1b" "8X", "X", 1, 0},
        {"ESC D is a line feed", "ab\x1b" "DX", "ab\n  X", 3, 1},
        {"ESC E is a line feed to column 0", "ab\x1b" "EX", "ab\nX", 1, 1},
        {"ESC M goes up a row", "\x1b[3;1Hab\x1bMX", "\n  X\nab", 3, 1},
        {"ESC M at the top scrolls down", "ab\r\ncd\x1b[1;1H\x1bMX", "X\nab\ncd", 1, 0},
        {"ESC N and ESC O do nothing", "\x1bN\x1bOX", "X", 1, 0},
        {"ESC = and ESC > (the keypad's modes) do nothing", "\x1b=\x1b>X", "X", 1, 0},
        {"ESC # 8 fills the screen with E", "ab\x1b#8",
         "EEEEEEEEEE\nEEEEEEEEEE\nEEEEEEEEEE\nEEEEEEEEEE\nEEEEEEEEEE", 2, 0},
        {"ESC # with another final does nothing", "\x1b#3X", "X", 1, 0},
        {"ESC c empties the screen and homes the cursor", "ab\r\ncd\x1b" "cX", "X", 1, 0},
    };
    checkScreens(cases, sizeof cases / sizeof cases[0]);
}

TEST_CASE("ESC c resets the attribute, the designations and both buffers") {
    Terminal terminal(10, 5);
    terminal.feed("\x1b[1;31m\x1b(B\x1b)B1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\x1b[?47hab\x1b" "c");
    CHECK(terminal.emulator->first() == 0);
    CHECK(terminal.emulator->lineCount() == 0);
    CHECK(terminal.emulator->currentAttribute().bits == CellAttribute::defaultBits);
    // The current buffer stays.
    CHECK(terminal.emulator->alternateScreen());
    terminal.feed("\x0eq\x0fq");
    CHECK(terminal.screen() == "\u2500q");
    terminal.feed("\x1b[?47l");
    CHECK(terminal.screen() == "");
}

TEST_CASE("ESC c clears a pending wrap") {
    Terminal terminal(10, 5);
    terminal.feed("0123456789\x1b" "cX");
    CHECK(terminal.screen() == "X");
    CHECK(terminal.emulator->cursorRow() == 0);
}

TEST_CASE("Unknown escape sequences are logged and ignored") {
    FrozenTick tick;
    LogCapture log(debugLog());
    Terminal terminal(10, 5);
    terminal.feed("a\x1b%Gb\x1b" "9c\x1b=\x1b>");
    CHECK(terminal.screen() == "abc");
    CHECK(log.text() == "unknown ESC %G\nunknown ESC 9\n");
}

TEST_CASE("Cursor movement") {
    const ScreenCase cases[] = {
        {"CUP goes to row and column", "\x1b[3;5HX", "\n\n    X", 5, 2},
        {"CUP with an empty row goes to the first row", "\x1b[;5HX", "    X", 5, 0},
        {"CUP without parameters goes home", "ab\x1b[HX", "Xb", 1, 0},
        {"CUP 0;0 goes home", "ab\x1b[0;0HX", "Xb", 1, 0},
        {"CUP stops at the screen's edges", "\x1b[99;99HX", "\n\n\n\n         X", 9, 4},
        {"HVP is CUP", "\x1b[2;3fX", "\n  X", 3, 1},
        {"CUU moves one row up", "\x1b[3;1H\x1b[AX", "\nX", 1, 1},
        {"CUU 0 moves one row up", "\x1b[3;1H\x1b[0AX", "\nX", 1, 1},
        {"CUU stops at the top", "\x1b[3;1H\x1b[5AX", "X", 1, 0},
        {"CUU ignores the scrolling region", "\x1b[2;4r\x1b[3;1H\x1b[5AX", "X", 1, 0},
        {"CUD moves down", "\x1b[2BX", "\n\nX", 1, 2},
        {"CUD stops at the bottom", "\x1b[9BX", "\n\n\n\nX", 1, 4},
        {"CUF moves right", "\x1b[3CX", "   X", 4, 0},
        {"CUF 0 moves one right", "\x1b[0CX", " X", 2, 0},
        {"CUF stops at the last column", "\x1b[20CX", "         X", 9, 0},
        {"CUB moves left", "abcd\x1b[2DX", "abXd", 3, 0},
        {"CUB stops at column 0", "ab\x1b[5DX", "Xb", 1, 0},
        {"numbers stop at 9999 and cannot overflow", "\x1b[99999999999999999999;5HX", "\n\n\n\n    X", 5, 4},
    };
    checkScreens(cases, sizeof cases / sizeof cases[0]);
}

TEST_CASE("Wrapping at the last column") {
    const ScreenCase cases[] = {
        {"the last column sets a pending wrap", "0123456789", "0123456789", 9, 0},
        {"the next character goes to the next line", "0123456789X", "0123456789\nX", 1, 1},
        {"CR clears the pending wrap", "0123456789\rX", "X123456789", 1, 0},
        {"BS clears the pending wrap", "0123456789\bX", "01234567X9", 9, 0},
        {"TAB clears the pending wrap", "0123456789\tX", "012345678X", 9, 0},
        {"CUF clears the pending wrap", "0123456789\x1b[CX", "012345678X", 9, 0},
        {"CUB clears the pending wrap", "0123456789\x1b[DX", "01234567X9", 9, 0},
        {"CUP clears the pending wrap", "0123456789\x1b[1;10HX", "012345678X", 9, 0},
        {"CUU clears the pending wrap", "\n0123456789\x1b[AX", "         X\n0123456789", 9, 0},
        {"CUD clears the pending wrap", "0123456789\x1b[BX", "0123456789\n         X", 9, 1},
        {"LF clears the pending wrap", "0123456789\nX", "0123456789\n         X", 9, 1},
        {"ESC 8 clears the pending wrap", "\x1b" "70123456789\x1b" "8X", "X123456789", 1, 0},
        {"the wrap on the last row scrolls", "\x1b[5;1H0123456789X", "\n\n\n0123456789\nX", 1, 4},
    };
    checkScreens(cases, sizeof cases / sizeof cases[0]);
}

TEST_CASE("Erasing and deleting") {
    const ScreenCase cases[] = {
        {"ED 0 erases from the cursor to the end", "line1\r\nline2\r\nline3\x1b[2;3H\x1b[J", "line1\nli", 2, 1},
        {"ED 1 erases up to the cursor and its cell", "line1\r\nline2\r\nline3\x1b[2;3H\x1b[1J",
         "\n   e2\nline3", 2, 1},
        {"ED 2 erases the screen, the cursor stays", "line1\r\nline2\x1b[2J", "", 5, 1},
        {"ED 3 does nothing", "line1\x1b[3J", "line1", 5, 0},
        {"EL 0 erases to the end of the line", "abcdef\r\nxy\x1b[1;3H\x1b[K", "ab\nxy", 2, 0},
        {"EL 1 erases up to the cursor and its cell", "abcdef\x1b[1;3H\x1b[1K", "   def", 2, 0},
        {"EL 2 erases the line", "abcdef\r\nxy\x1b[1;3H\x1b[2K", "\nxy", 2, 0},
        {"EL past the end of a line", "ab\x1b[1;6H\x1b[KX", "ab   X", 6, 0},
        {"DCH deletes at the cursor", "abcdef\x1b[1;2H\x1b[2P", "adef", 1, 0},
        {"DCH without a number deletes one", "abcdef\x1b[1;2H\x1b[P", "acdef", 1, 0},
        {"DCH 0 deletes one", "abcdef\x1b[1;2H\x1b[0P", "acdef", 1, 0},
        {"DCH beyond the end keeps the line's length", "abcdef\x1b[1;4H\x1b[9P", "abc", 3, 0},
        {"DCH past the end of a line", "ab\x1b[1;6H\x1b[PX", "ab   X", 6, 0},
        {"TBC does nothing", "ab\x1b[3gX", "abX", 3, 0},
    };
    checkScreens(cases, sizeof cases / sizeof cases[0]);
}

TEST_CASE("ED 0 removes the lines below the cursor") {
    Terminal terminal(10, 5);
    terminal.feed("1\r\n2\r\n3\r\n4\x1b[2;1H\x1b[J");
    CHECK(terminal.emulator->lineCount() == 2);
    CHECK(terminal.row(0) == "1");
}

TEST_CASE("DCH to the end fills with blanks in the colours of the line's end") {
    Terminal terminal(10, 5);
    terminal.feed("ab\x1b[44mcd\x1b[1;2H\x1b[5P");
    CHECK(terminal.emulator->line(0).size() == 4);
    CHECK(terminal.cell(0, 0).character == u'a');
    for (int32_t column = 1; column < 4; ++column) {
        CHECK(terminal.cell(column, 0).character == u' ');
        CHECK(terminal.cell(column, 0).attribute.background() == 4);
    }
}

TEST_CASE("Unknown control sequences are logged and ignored") {
    FrozenTick tick;
    LogCapture log(debugLog());
    Terminal terminal(10, 5);
    terminal.feed("ab\x1b[5Xc\x1b[!pd");
    CHECK(terminal.screen() == "abcd");
    CHECK(log.text() == "unknown ESC[ 5X\nunknown ESC[ !p\n");
}

TEST_CASE("Modes") {
    const ScreenCase cases[] = {
        {"IRM inserts", "\x1b[4habc\x1b[1;1HXY", "XYabc", 2, 0},
        {"IRM reset replaces again", "\x1b[4h\x1b[4labc\x1b[1;1HX", "Xbc", 1, 0},
        {"IRM cuts the line at the right edge", "0123456789\x1b[1;1H\x1b[4hX", "X012345678", 1, 0},
        {"IRM at the last column wraps next", "\x1b[4h\x1b[1;10HXY", "         X\nY", 1, 1},
        {"IRM inserts a run, the line cut at the edge", "0123456789\x1b[1;3H\x1b[4hXYZ", "01XYZ23456", 5, 0},
        {"IRM splits a run at the last column", "\x1b[4h\x1b[1;9HXYZ", "        XY\nZ", 1, 1},
        {"47 switches to the alternate buffer", "main\x1b[?47halt", "    alt", 7, 0},
        {"47 reset switches back without clearing", "main\x1b[?47halt\x1b[?47l", "main", 7, 0},
        {"1047 switches too", "main\x1b[?1047halt", "    alt", 7, 0},
        {"1049 is unknown and switches nothing", "main\x1b[?1049halt", "mainalt", 7, 0},
        {"the alternate buffer keeps its lines", "\x1b[?47halt\x1b[?47lmain\x1b[?47h", "alt", 7, 0},
        {"only the first parameter counts", "main\x1b[?1;47halt", "mainalt", 7, 0},
    };
    checkScreens(cases, sizeof cases / sizeof cases[0]);

    Terminal terminal(10, 5);
    terminal.feed("\x1b[?1h");
    CHECK(terminal.emulator->cursorKeysApplication());
    terminal.feed("\x1b[?1l");
    CHECK_FALSE(terminal.emulator->cursorKeysApplication());
    terminal.feed("\x1b[4h");
    CHECK(terminal.emulator->insertMode());
}

TEST_CASE("VT102 line insertion and deletion, tab stops and modes") {
    const ScreenCase cases[] = {
        {"IL pushes the lines below down, the column stays", "1234\r\n2\r\n3\x1b[1;3H\x1b[LX", "  X\n1234\n2\n3", 3, 0},
        {"IL inside a region loses the lines pushed past its bottom",
         "1\r\n2\r\n3\r\n4\r\n5\x1b[2;4r\x1b[2;1H\x1b[2L", "1\n\n\n2\n5", 0, 1},
        {"IL outside the region does nothing", "1\r\n2\r\n3\r\n4\r\n5\x1b[2;3r\x1b[5;1H\x1b[L", "1\n2\n3\n4\n5", 0, 4},
        {"IL of more lines than the region holds", "1\r\n2\r\n3\x1b[2;1H\x1b[99L", "1", 0, 1},
        {"DL pulls the lines below up", "1234\r\n2\r\n3\x1b[1;3H\x1b[MX", "2 X\n3", 3, 0},
        {"DL inside a region keeps the lines below it", "1\r\n2\r\n3\r\n4\r\n5\x1b[2;4r\x1b[2;1H\x1b[2M",
         "1\n4\n\n\n5", 0, 1},
        {"DL below the last line", "1\x1b[3;1H\x1b[M", "1", 0, 2},
        {"HTS and TBC 3 set the stops", "\x1b[3g\x1b[1;3H\x1bH\x1b[1;7H\x1bH\ra\tb\tc\td", "a b   c  d", 9, 0},
        {"TBC 0 clears the stop at the cursor", "\x1b[1;9H\x1b[g\ra\tb", "a        b", 9, 0},
        {"LNM makes line feeds return the carriage", "\x1b[20hab\ncd\x1b[20l\nef", "ab\ncd\n  ef", 4, 2},
        {"autowrap off overwrites the last column", "\x1b[?7l0123456789ABC", "012345678C", 9, 0},
        {"autowrap on again wraps", "\x1b[?7l\x1b[?7h0123456789AB", "0123456789\nAB", 2, 1},
        {"origin mode addresses the region and keeps the cursor in it",
         "\x1b[2;4r\x1b[?6h\x1b[1;1HA\x1b[9;1HB\x1b[?6l\x1b[1;1HC", "C\nA\n\nB", 1, 0},
        {"origin mode homes the cursor to the region's top", "\x1b[3;5r\x1b[4;4H\x1b[?6hX", "\n\nX", 1, 2},
        {"a trailing empty parameter is a parameter", "\x1b[2;H\x1b[;3HX", "  X", 3, 0},
    };
    checkScreens(cases, sizeof cases / sizeof cases[0]);

    Terminal terminal(10, 5);
    terminal.feed("\x1b[20h\x1b[?5h\x1b[?7l\x1b[?6h");
    CHECK(terminal.emulator->newLineMode());
    CHECK(terminal.emulator->reverseScreen());
    CHECK_FALSE(terminal.emulator->autowrapMode());
    CHECK(terminal.emulator->originMode());
    // The reversed screen repaints whole.
    CHECK(terminal.feed("\x1b[?5l") == Rect(0, 0, 10, 5));
    CHECK_FALSE(terminal.emulator->reverseScreen());
    // A trailing empty parameter resets the rendition.
    terminal.feed("\x1b[1;mX");
    CHECK(terminal.cell(0, 0).attribute.bits == CellAttribute::defaultBits);
    // New columns get the default stops; ESC c restores them all.
    terminal.feed("\x1b[3g");
    CHECK_FALSE(terminal.emulator->tabStop(8));
    terminal.emulator->setColumns(30);
    CHECK_FALSE(terminal.emulator->tabStop(8));
    CHECK(terminal.emulator->tabStop(16));
    terminal.feed("\x1b" "c");
    CHECK(terminal.emulator->tabStop(8));
}

// What programs that take the terminal for a VT102 rely on.
TEST_CASE("VT102 behaviour that hosts rely on") {
    const ScreenCase cases[] = {
        {"DECSTBM homes the cursor", "\x1b[4;4H\x1b[2;4rX", "X", 1, 0},
        {"DECSTBM homes the cursor to the region in origin mode", "\x1b[?6h\x1b[4;4H\x1b[2;4rX", "\nX", 1, 1},
        {"EL 1 takes the cursor's cell", "abcdef\x1b[1;3H\x1b[1K", "   def", 2, 0},
        {"ED 1 takes the cursor's cell", "abc\r\ndef\x1b[2;2H\x1b[1J", "\n  f", 1, 1},
        {"CUU 0 is CUU 1", "\x1b[3;1H\x1b[0AX", "\nX", 1, 1},
        {"CUD 0 is CUD 1", "\x1b[0BX", "\nX", 1, 1},
        {"CUF 0 is CUF 1", "\x1b[0CX", " X", 2, 0},
        {"CUB 0 is CUB 1", "abc\x1b[0DX", "abX", 3, 0},
        {"DCH 0 is DCH 1", "abc\x1b[1;1H\x1b[0P", "bc", 0, 0},
        {"IL 0 is IL 1", "1\r\n2\x1b[1;1H\x1b[0L", "\n1\n2", 0, 0},
        {"DL 0 is DL 1", "1\r\n2\x1b[1;1H\x1b[0M", "2", 0, 0},
        {"DEL takes no cell", "a\x7f" "b", "ab", 2, 0},
        {"DEL inside a control sequence is ignored", "\x1b[2\x7f" "CX", "  X", 3, 0},
        {"ESC inside a control sequence starts afresh", "ab\x1b[1\x1b[2Cx", "ab  x", 5, 0},
        {"ESC inside an escape sequence starts afresh", "\x1b(\x1b(0q", "\u2500", 1, 0},
        {"FF is LF: the column stays", "ab\fX", "ab\n  X", 3, 1},
        {"FF returns the carriage in new-line mode", "\x1b[20hab\fX", "ab\nX", 1, 1},
        {"ESC c resets insert mode", "\x1b[4h\x1b" "cabc\x1b[1;1HX", "Xbc", 1, 0},
        {"ESC c resets new-line mode", "\x1b[20h\x1b" "ca\nb", "a\n b", 2, 1},
        {"ESC c resets autowrap", "\x1b[?7l\x1b" "c0123456789AB", "0123456789\nAB", 2, 1},
        {"ESC c resets origin mode and the region", "\x1b[3;4r\x1b[?6h\x1b" "c\x1b[5;1HX\n\nY",
         "\n\nX\n\n Y", 2, 4},
        {"ESC c selects G0 again", "\x0e\x1b" "cq", "q", 1, 0},
        {"special graphics 0x7B is pi", "\x1b(0{", "\u03c0", 1, 0},
    };
    checkScreens(cases, sizeof cases / sizeof cases[0]);

    Terminal terminal(10, 5);
    terminal.feed("\x1b[?1h\x1b[?5h\x1b" "c");
    CHECK_FALSE(terminal.emulator->cursorKeysApplication());
    CHECK_FALSE(terminal.emulator->reverseScreen());
}

TEST_CASE("Wide characters take two cells and characters past U+FFFF are kept") {
    // U+4E2D (three bytes) and U+1F600 (four) are wide, U+0301 combines.
    const std::string wide = "\xe4\xb8\xad";
    const std::string emoji = "\xf0\x9f\x98\x80";
    struct Case {
        const char* name;
        std::vector<std::string> pieces;
        const char* screen;
        int32_t column;
        int32_t row;
    };
    const Case cases[] = {
        {"a wide character", {"a" + wide + "b"}, "a\u4e2db", 4, 0},
        {"past U+FFFF", {emoji + "x"}, "\U0001F600x", 3, 0},
        {"split between feeds", {"\xf0\x9f", "\x98", "\x80" "z"}, "\U0001F600z", 3, 0},
        {"no room in the last column: the next line", {"\x1b[1;10H" + wide}, "\n\u4e2d", 2, 1},
        {"autowrap off: the last two columns", {"\x1b[?7l\x1b[1;10H" + wide}, "        \u4e2d", 9, 0},
        {"ending in the last column leaves a wrap pending", {"12345678" + wide + "x"}, "12345678\u4e2d\nx", 1, 1},
        {"the left half overwritten blanks the right", {wide + "b\x1b[1;1Hx"}, "x b", 1, 0},
        {"the right half overwritten blanks the left", {wide + "b\x1b[1;2Hx"}, " xb", 2, 0},
        {"a wide character over half of another", {"a" + wide + "c\x1b[1;1H" + wide}, "\u4e2d c", 2, 0},
        {"insert mode moves both halves", {"ab\x1b[1;1H\x1b[4h" + wide}, "\u4e2dab", 2, 0},
        {"a wide character pushed past the edge goes whole", {"12345678" + wide + "\x1b[1;1H\x1b[4hx"},
         "x12345678", 1, 0},
        {"DCH on the right half", {wide + "ab\x1b[1;2H\x1b[P"}, " ab", 1, 0},
        {"EL 0 from the right half", {"x" + wide + "y\x1b[1;3H\x1b[K"}, "x", 2, 0},
        {"EL 1 up to the left half", {wide + "y\x1b[1;1H\x1b[1K"}, "  y", 0, 0},
        {"a combining mark takes no cell", {"e\xcc\x81x"}, "ex", 2, 0},
        {"wide lines", {wide + wide + wide + wide + wide + wide}, "\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\n\u4e2d", 2, 1},
    };
    for (const Case& c : cases) {
        std::string name = c.name;
        CAPTURE(name);
        Terminal terminal(10, 5);
        for (const std::string& piece : c.pieces)
            terminal.feed(piece);
        CHECK(terminal.screen() == c.screen);
        CHECK(terminal.emulator->cursorColumn() == c.column);
        CHECK(terminal.emulator->cursorRow() == c.row);
        // A right half always follows its left half.
        for (int32_t row = 0; row < 5; ++row)
            for (int32_t column = 0; column < 10; ++column)
                if (terminal.cell(column, row).isWideTail()) {
                    CAPTURE(row);
                    CAPTURE(column);
                    REQUIRE(column > 0);
                    REQUIRE(characterWidthOf(terminal.cell(column - 1, row)) == 2);
                }
    }

    Terminal terminal(10, 5);
    terminal.feed("a" + wide + emoji);
    CHECK(terminal.cell(1, 0).character == 0x4E2D);
    CHECK(terminal.cell(2, 0).isWideTail());
    CHECK(terminal.cell(3, 0).character == 0x1F600);
    // The clipboard text holds each character once, from either half.
    CHECK(std::string(terminal.emulator->text(Point(0, 0), Point(5, 0)).c_str()) == "a\u4e2d\U0001F600");
    CHECK(std::string(terminal.emulator->text(Point(2, 0), Point(4, 0)).c_str()) == "\U0001F600");
    // Fewer columns cut a wide character whole.
    terminal.emulator->setColumns(4);
    CHECK(terminal.row(0) == "a\u4e2d");
    CHECK(terminal.cell(3, 0).character == U' ');
}

TEST_CASE("Control strings are read and dropped up to their end") {
    const ScreenCase cases[] = {
        {"DCS up to ST", "a\x1bPzz;1$q\x1b\\b", "ab", 2, 0},
        {"OSC up to BEL", "a\x1b]0;window title\x07" "b", "ab", 2, 0},
        {"APC, PM and SOS", "a\x1b_x\x1b\\b\x1b^y\x1b\\c\x1bXz\x1b\\d", "abcd", 4, 0},
        {"controls inside a string are not executed", "a\x1bP\r\n\b\x1b\\b", "ab", 2, 0},
        {"CAN ends a string", "a\x1bPxx\x18" "b", "ab", 2, 0},
        {"another sequence ends a string and is executed", "a\x1bPxx\x1b[3Cb", "a   b", 5, 0},
        {"a string split between feeds is still dropped", std::string("a\x1bP") + std::string(5000, 'q') + "\x1b\\b",
         "ab", 2, 0},
    };
    checkScreens(cases, sizeof cases / sizeof cases[0]);
    Terminal split(10, 5);
    split.feed("a\x1b]2;ti");
    split.feed("tle\x1b");
    split.feed("\\b");
    CHECK(split.screen() == "ab");
}

TEST_CASE("Unknown modes are logged") {
    FrozenTick tick;
    LogCapture log(debugLog());
    Terminal terminal(10, 5);
    terminal.feed("\x1b[?3h\x1b[?3l\x1b[?1049h\x1b[?25l\x1b[12h\x1b[12l");
    CHECK(log.text() ==
          "WARNING: 132 mode is not implemented\n"
          "don't know how to enable private mode 1049\n"
          "don't know how to disable private mode 25\n"
          "don't know how to enable mode 12\n"
          "don't know how to disable mode 12\n");
    CHECK_FALSE(terminal.emulator->alternateScreen());
}

TEST_CASE("Select graphic rendition") {
    struct Case {
        const char* sequence;
        uint32_t bits;
    };
    const uint32_t normal = CellAttribute::defaultBits;
    const Case cases[] = {
        {"\x1b[1m", normal | 1},
        {"\x1b[4m", normal | 2},
        {"\x1b[1;4m", normal | 2},
        {"\x1b[4;1m", normal | 1},
        {"\x1b[5m", normal | 8},
        {"\x1b[7m", normal | 8},
        {"\x1b[21m", normal | 4},
        {"\x1b[1;21;2m", normal},
        {"\x1b[1;22m", normal},
        {"\x1b[21;22m", normal},
        {"\x1b[4;22m", normal | 2},
        {"\x1b[4;24m", normal},
        {"\x1b[1;24m", normal},
        {"\x1b[7;25m", normal},
        {"\x1b[7;27m", normal},
        {"\x1b[31m", normal | 0x10},
        {"\x1b[37m", normal | 0x70},
        {"\x1b[31;1;39m", normal},
        {"\x1b[31;21;39m", normal | 4},
        {"\x1b[44m", 0x400},
        {"\x1b[47m", 0x700},
        {"\x1b[44;49m", normal},
        {"\x1b[1;31;44;7;0m", normal},
        {"\x1b[1;31m\x1b[m", normal},
        {"\x1b[1;;4m", normal | 2},
        {"\x1b[99m", normal},
        // A bare 38 is foreground 0 and underline, as the console had it.
        {"\x1b[31;38m", normal | 2},
        {"\x1b[38;5;3m", normal | 0x30},
        {"\x1b[38;5;12m", normal | 0x44},
        {"\x1b[38;5;196m", normal},
        {"\x1b[38;5m", normal},
        {"\x1b[38;2;1;4;7m", normal},
        {"\x1b[38;2;1;2;3;7m", normal | 8},
        {"\x1b[38;5;1;4m", normal | 0x12},
        {"\x1b[38:5:2m", normal | 0x20},
        {"\x1b[48;5;2m", 0x200},
        {"\x1b[48;5;9m", 0x100},
        {"\x1b[48;2;255;0;5m", normal},
        {"\x1b[48;1m", normal | 1},
    };
    for (const Case& c : cases) {
        std::string sequence = c.sequence;
        CAPTURE(sequence);
        Terminal terminal(10, 5);
        terminal.feed(std::string(c.sequence) + "X");
        CHECK(terminal.cell(0, 0).attribute.bits == c.bits);
        CHECK(terminal.emulator->currentAttribute().bits == c.bits);
    }
}

TEST_CASE("Printed cells take the current attribute; erased and padded cells the default") {
    Terminal terminal(10, 5);
    terminal.feed("\x1b[7ma\x1b[0m\x1b[1;4Hb\x1b[31m\x1b[1;3H\x1b[1K");
    CHECK(terminal.cell(0, 0).attribute.bits == CellAttribute::defaultBits);
    CHECK(terminal.cell(1, 0).attribute.bits == CellAttribute::defaultBits);
    CHECK(terminal.cell(3, 0).character == u'b');
    terminal.feed("\x1b[2;1H\x1b[44mx");
    CHECK(terminal.cell(0, 1).attribute.bits == 0x410);
}

TEST_CASE("Replies to the host") {
    struct Case {
        const char* sequence;
        std::string reply;
    };
    const Case cases[] = {
        {"\x1b[3;10H\x1b[6n", "\x1b[3;10R"},
        {"\x1b[3;10H\x1b[?6n", "\x1b[?3;10R"},
        {"\x1b[24;80H\x1b[6n", "\x1b[24;80R"},
        {"\x1b[5n", "\x1b[0n"},
        {"\x1b[?5n", ""},
        {"\x1b[n", ""},
        {"\x1b[7n", ""},
        {"\x1b[c", "\x1b[?1;2c"},
        {"\x1b[0c", "\x1b[?1;2c"},
        {"\x1b[1c", ""},
        {"\x1b[0;0c", ""},
        {"\x1b[>c", "\x1b[>0;100;0c"},
        {"\x1b[>0c", "\x1b[>0;100;0c"},
        {"\x1b[=c", ""},
        {"\x1b[3;5r\x1b[?6h\x1b[2;7H\x1b[6n", "\x1b[2;7R"},
        {"\x1bZ", "\x1b[?1;2c"},
        {"abc", ""},
    };
    for (const Case& c : cases) {
        std::string sequence = c.sequence;
        CAPTURE(sequence);
        Terminal terminal;
        terminal.feed(c.sequence);
        CHECK(terminal.sent == c.reply);
    }
}

TEST_CASE("send hands bytes to the output listener, or drops them without one") {
    Terminal terminal;
    terminal.emulator->send("\x1bOA", 3);
    CHECK(terminal.sent == "\x1bOA");
    terminal.emulator->setOutputListener(nullptr);
    terminal.emulator->send("x", 1);
    terminal.feed("\x1b[5n");
    CHECK(terminal.sent == "\x1bOA");
}

TEST_CASE("The special graphics set replaces 0x60 to 0x7F") {
    const char32_t expected[32] = {
        0x2666, 0x2592, 0x0048, 0x0046, 0x0043, 0x004C, 0x00B0, 0x00B1, 0x004E, 0x0056, 0x2518,
        0x2510, 0x250C, 0x2514, 0x253C, 0x00AF, 0x00AF, 0x2500, 0x005F, 0x005F, 0x251C, 0x2524,
        0x2534, 0x252C, 0x2502, 0x2264, 0x2265, 0x03C0, 0x2260, 0x00A3, 0x2219, 0x0020,
    };
    Terminal terminal(40, 5);
    std::string line = "\x1b(0";
    for (int byte = 0x60; byte <= 0x7F; ++byte)
        line += char(byte);
    terminal.feed(line);
    for (int32_t i = 0; i < 32; ++i) {
        CAPTURE(i);
        CHECK(terminal.cell(i, 0).character == expected[i]);
    }
    // Below 0x60 the bytes print as themselves.
    terminal.feed("\r\n !09AZ[^_");
    CHECK(terminal.row(1) == " !09AZ[^_");
}

TEST_CASE("UTF-8 characters take their cells; bytes of no valid sequence print as spaces") {
    struct Case {
        const char* name;
        std::vector<std::string> pieces;
        const char* row;
        int32_t column;
    };
    const Case cases[] = {
        {"two, three and four bytes",
         {"caf\xc3\xa9 \xe2\x94\x80x\xf0\x9f\x98\x80y"},
         "caf\u00e9 \u2500x\U0001F600y",
         9},
        {"a character split between feeds",
         {"a\xe2", "\x94",
          "\x82"
          "b"},
         "a\u2502b",
         3},
        {"lone bytes",
         {"a\x80\xc3\xa9\xff"
          "b"},
         "a \u00e9 b",
         5},
        {"a lead byte without its continuation", {"a\xc3(b"}, "a (b", 4},
        {"an unfinished character before a control", {"a\xe2\x94\rX"}, "X", 1},
        {"an unfinished character before DEL, NUL, BEL or CAN",
         {std::string("a\xe2\x94\x7f"
                      "b\xc3\0c\xc3\a"
                      "d\xe2\x18"
                      "e",
                      15)},
         "a  b c d e",
         9},
        {"an unfinished character before DEL in the next feed",
         {"a\xe2",
          "\x94\x7f"
          "b"},
         "a  b",
         4},
        {"an unfinished character before ASCII",
         {"a\xe2\x94"
          "b"},
         "a  b",
         4},
        {"overlong forms and surrogates", {"\xc0\xaf\xe0\x80\xaf\xed\xa0\x80!"}, "        !", 9},
        {"past U+10FFFF", {"\xf4\x90\x80\x80!"}, "    !", 5},
        {"C1 controls are not executed",
         {"a\xc2\x9b"
          "2Jb"},
         "a 2Jb",
         5},
        {"special graphics leave other characters alone", {"\x1b(0\xc3\xa9q\x80"}, "\u00e9\u2500", 3},
        {"a wrapped character", {"123456789\xc3\xa9\xc3\xa9"}, "123456789\u00e9", 1},
    };
    for (const Case& c : cases) {
        std::string name = c.name;
        CAPTURE(name);
        Terminal terminal(10, 5);
        for (const std::string& piece : c.pieces)
            terminal.feed(piece);
        CHECK(terminal.row(0) == c.row);
        CHECK(terminal.emulator->cursorColumn() == c.column);
    }
}

TEST_CASE("Line feed at the bottom scrolls the screen into the scroll-back") {
    Terminal terminal(10, 5);
    terminal.feed("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7");
    CHECK(terminal.screen() == "3\n4\n5\n6\n7");
    CHECK(terminal.emulator->first() == 2);
    CHECK(terminal_test::lineText(terminal.emulator->line(0)) == "1");
    CHECK(terminal_test::lineText(terminal.emulator->line(1)) == "2");
}

TEST_CASE("Scrolling regions") {
    const ScreenCase cases[] = {
        {"LF at the region's bottom scrolls the region only", "1\r\n2\r\n3\r\n4\r\n5\x1b[2;4r\x1b[4;1H\n",
         "1\n3\n4\n\n5", 0, 3},
        {"LF at the bottom of a region at the top", "1\r\n2\r\n3\r\n4\r\n5\x1b[1;3r\x1b[3;1H\n", "2\n3\n\n4\n5",
         0, 2},
        {"RI at the region's top scrolls the region down", "1\r\n2\r\n3\r\n4\r\n5\x1b[2;4r\x1b[2;1H\x1bM",
         "1\n\n2\n3\n5", 0, 1},
        {"RI above the region moves up", "1\r\n2\r\n3\x1b[3;4r\x1b[2;1H\x1bMX", "X\n2\n3", 1, 0},
        {"RI at the screen's top stays on row 0", "1\r\n2\x1b[2;4r\x1b[1;1H\x1bMX", "X\n2", 1, 0},
        {"the region homes the cursor", "ab\x1b[2;4rX", "Xb", 1, 0},
        {"LF below the region goes on down", "\x1b[1;2r\x1b[3;1H\nX", "\n\n\nX", 1, 3},
        {"LF below the region stops at the last row", "1\x1b[1;2r\x1b[5;1H\nX", "1\n\n\n\nX", 1, 4},
        {"a short screen scrolls up into the region", "1\r\n2\x1b[2;4r\x1b[4;1H\nX", "1\n\n\nX", 1, 3},
    };
    checkScreens(cases, sizeof cases / sizeof cases[0]);
}

TEST_CASE("A region that starts below the top never feeds the scroll-back") {
    Terminal terminal(10, 5);
    terminal.feed("1\r\n2\r\n3\r\n4\r\n5\x1b[2;5r\x1b[5;1H");
    for (int i = 0; i < 20; ++i)
        terminal.feed("\nx");
    CHECK(terminal.emulator->first() == 0);
    CHECK(terminal.row(0) == "1");
    CHECK(terminal.emulator->lineCount() == 5);
}

TEST_CASE("A region at the top feeds the scroll-back and keeps the lines below it") {
    Terminal terminal(10, 5);
    terminal.feed("1\r\n2\r\n3\r\n4\r\n5\x1b[1;3r\x1b[3;1H\n\n");
    CHECK(terminal.emulator->first() == 2);
    CHECK(terminal.screen() == "3\n\n\n4\n5");
}

TEST_CASE("A region of fewer than two rows, or out of order, is the whole screen") {
    LogCapture quiet(debugLog());
    struct Case {
        const char* sequence;
        int32_t top;
        int32_t bottom;
    };
    const Case cases[] = {
        {"\x1b[2;4r", 1, 3},
        {"\x1b[r", 0, 4},
        {"\x1b[2r", 1, 4},
        {"\x1b[0;3r", 0, 2},
        {"\x1b[2;99r", 1, 4},
        {"\x1b[4;2r", 0, 4},
        {"\x1b[3;3r", 0, 4},
        {"\x1b[0;0r", 0, 4},
        {"\x1b[2;0r", 0, 4},
        {"\x1b[5;9r", 0, 4},
        {"\x1b[9999;9999r", 0, 4},
        {"\x1b[2;3r\x1b[3;2r", 0, 4},
    };
    for (const Case& c : cases) {
        std::string sequence = c.sequence;
        CAPTURE(sequence);
        Terminal terminal(10, 5);
        terminal.feed(c.sequence);
        CHECK(terminal.emulator->regionTop() == c.top);
        CHECK(terminal.emulator->regionBottom() == c.bottom);
        // Line feeds anywhere keep the cursor on the screen.
        terminal.feed("\x1b[5;1H\n\n\x1b[1;1H\x1bM\x1bM");
        CHECK(terminal.emulator->cursorRow() >= 0);
        CHECK(terminal.emulator->cursorRow() < 5);
    }
}

TEST_CASE("The scroll-back keeps the newest lines once 1,000 are held") {
    Terminal terminal;
    std::string text;
    for (int line = 0; line < 1500; ++line)
        text += std::to_string(line) + "\r\n";
    terminal.feed(text);
    TerminalEmulator& emulator = *terminal.emulator;
    CHECK(emulator.lineCount() <= 1000);
    CHECK(emulator.first() == 1000 - 24);
    // The screen shows the last 23 lines and the empty line of the cursor;
    // the scroll-back the 976 lines before them.
    CHECK(terminal_test::lineText(emulator.line(0)) == "501");
    CHECK(terminal_test::lineText(emulator.line(emulator.first() - 1)) == "1476");
    CHECK(terminal.row(0) == "1477");
    CHECK(terminal.row(22) == "1499");
    CHECK(terminal.row(23) == "");
    // Fed in small pieces the same.
    Terminal pieces;
    for (size_t at = 0; at < text.size(); at += 7)
        pieces.feed(text.substr(at, 7));
    CHECK(terminal_test::lineText(pieces.emulator->line(0)) == "501");
    CHECK(pieces.emulator->first() == 976);
}

TEST_CASE("The alternate buffer keeps no scroll-back") {
    Terminal terminal(10, 5);
    terminal.feed("\x1b[?47h");
    for (int line = 0; line < 30; ++line)
        terminal.feed(std::to_string(line) + "\r\n");
    CHECK(terminal.emulator->first() == 0);
    CHECK(terminal.emulator->lineCount() == 5);
    CHECK(terminal.screen() == "26\n27\n28\n29");
    terminal.feed("\x1b[?47l");
    CHECK(terminal.emulator->lineCount() == 0);
}

TEST_CASE("A sequence longer than 128 bytes is printed as text") {
    FrozenTick tick;
    LogCapture log(debugLog());
    Terminal terminal;
    std::string digits(200, '1');
    terminal.feed("\x1b[" + digits + "m");
    CHECK(log.text() == "ERROR: too big ESC sequence\n");
    CHECK(terminal.row(0) + terminal.row(1) + terminal.row(2) == digits + "m");
    CHECK(terminal.emulator->currentAttribute().bits == CellAttribute::defaultBits);

    // Exactly 128 collected bytes are still a sequence.
    Terminal fits;
    fits.feed("\x1b[" + std::string(127, '0') + "1mX");
    CHECK(fits.screen() == "X");
    CHECK(fits.cell(0, 0).attribute.bits == (CellAttribute::defaultBits | 1));

    // Intermediates of an escape sequence too.
    Terminal escape(10, 5);
    escape.feed("\x1b" + std::string(130, ' ') + "X");
    CHECK(escape.emulator->cursorRow() == 4);
    CHECK(escape.row(4) == "X");
}

TEST_CASE("Bells within one feed are reported once, after it") {
    Terminal terminal(10, 5);
    int bells = 0;
    int32_t columnAtBell = -1;
    TerminalEmulator* emulator = terminal.emulator;
    RefPtr<EventListener> listener = new FunctionListener([&](IEvent* event) {
        CHECK(event == nullptr);
        ++bells;
        columnAtBell = emulator->cursorColumn();
    });
    terminal.emulator->setBellListener(listener);
    terminal.feed("a\a\a\ab\a");
    CHECK(bells == 1);
    CHECK(columnAtBell == 2);
    terminal.feed("abc");
    CHECK(bells == 1);
    terminal.feed("\a");
    CHECK(bells == 2);
}

TEST_CASE("The change listener hears of scrolling, buffer switches and resets once per feed") {
    LogCapture quiet(debugLog());
    struct Case {
        const char* bytes;
        int calls;
    };
    const Case cases[] = {
        {"abc", 0},
        {"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8", 1},
        {"\x1b[?47h", 1},
        {"\x1b[?1047l", 1},
        {"\x1b" "c", 1},
        {"\x1bM", 0},
        {"\x1b[2;4r\x1b[4;1H\n", 1},
    };
    for (const Case& c : cases) {
        std::string stream = c.bytes;
        CAPTURE(stream);
        Terminal terminal(10, 5);
        int calls = 0;
        RefPtr<EventListener> listener = new FunctionListener([&](IEvent*) { ++calls; });
        terminal.emulator->setChangeListener(listener);
        terminal.feed(c.bytes);
        CHECK(calls == c.calls);
    }
}

TEST_CASE("The listeners may let go of the emulator") {
    RefPtr<TerminalEmulator> emulator(new TerminalEmulator);
    RefPtr<EventListener> listener = new FunctionListener([&](IEvent*) { emulator = nullptr; });
    emulator->setBellListener(listener);
    TerminalEmulator* raw = emulator;
    Rect changed = raw->feed("a\a", 2);
    CHECK(emulator.get() == nullptr);
    CHECK(changed == Rect(0, 0, 2, 1));
}

TEST_CASE("Dirty rectangles") {
    LogCapture quiet(debugLog());
    struct Case {
        const char* name;
        const char* setup;
        const char* bytes;
        Rect dirty;
    };
    const Case cases[] = {
        {"printing and the cursor's move", "", "abc", Rect(0, 0, 4, 1)},
        {"a cursor move alone", "", "\x1b[3;5H", Rect(0, 0, 5, 3)},
        {"nothing", "ab", "", Rect()},
        {"the pending wrap keeps the cursor cell", "", "0123456789", Rect(0, 0, 10, 1)},
        {"a scroll marks the screen", "\x1b[5;1H", "\n", Rect(0, 0, 10, 5)},
        {"a region scroll marks the region", "1\r\n2\r\n3\r\n4\r\n5\x1b[2;4r\x1b[4;1H", "\n", Rect(0, 1, 10, 4)},
        {"reverse index marks the region", "\x1b[2;4r\x1b[2;1H", "\x1bM", Rect(0, 1, 10, 4)},
        {"EL 0", "abcdef\x1b[2D", "\x1b[K", Rect(4, 0, 10, 1)},
        {"EL 1", "abcdef\x1b[2D", "\x1b[1K", Rect(0, 0, 5, 1)},
        {"EL 2", "\x1b[2;3H", "\x1b[2K", Rect(0, 1, 10, 2)},
        {"ED 0", "\x1b[2;3H", "\x1b[J", Rect(0, 1, 10, 5)},
        {"ED 1", "\x1b[2;3H", "\x1b[1J", Rect(0, 0, 10, 2)},
        {"ED 2", "\x1b[2;3H", "\x1b[2J", Rect(0, 0, 10, 5)},
        {"DCH", "abcdef\x1b[1;3H", "\x1b[P", Rect(2, 0, 10, 1)},
        {"an insert at the end stays on the screen", "\x1b[4h0123456789\x1b[1;1H", "X", Rect(0, 0, 10, 1)},
        {"a buffer switch marks the screen", "", "\x1b[?47h", Rect(0, 0, 10, 5)},
        {"ESC # 8 marks the screen", "", "\x1b#8", Rect(0, 0, 10, 5)},
        {"a reset marks the screen", "", "\x1b" "c", Rect(0, 0, 10, 5)},
    };
    for (const Case& c : cases) {
        std::string name = c.name;
        CAPTURE(name);
        Terminal terminal(10, 5);
        terminal.feed(c.setup);
        CHECK(terminal.feed(c.bytes) == c.dirty);
    }
}

TEST_CASE("Fewer rows push the top lines into the scroll-back; more bring them back") {
    Terminal terminal(10, 5);
    terminal.feed("1\r\n2\r\n3\r\n4\r\n5\x1b[2;4r\x1b[5;2H");
    terminal.emulator->setRows(3);
    CHECK(terminal.emulator->first() == 2);
    CHECK(terminal.screen() == "3\n4\n5");
    CHECK(terminal.emulator->cursorRow() == 2);
    CHECK(terminal.emulator->regionTop() == 0);
    CHECK(terminal.emulator->regionBottom() == 2);
    terminal.emulator->setRows(5);
    CHECK(terminal.emulator->first() == 0);
    CHECK(terminal.screen() == "1\n2\n3\n4\n5");
    CHECK(terminal.emulator->cursorRow() == 4);
    CHECK(terminal.emulator->regionBottom() == 4);
}

TEST_CASE("More rows than the scroll-back holds leave the new rows empty at the bottom") {
    // A fresh screen made taller before any output starts at the top.
    Terminal fresh(80, 24);
    fresh.emulator->setRows(40);
    fresh.feed("login: ");
    CHECK(fresh.screen() == "login:");
    CHECK(fresh.emulator->cursorRow() == 0);

    Terminal terminal(10, 5);
    terminal.feed("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7");
    CHECK(terminal.emulator->first() == 2);
    terminal.emulator->setRows(9);
    CHECK(terminal.emulator->first() == 0);
    CHECK(terminal.screen() == "1\n2\n3\n4\n5\n6\n7");
    CHECK(terminal.emulator->cursorRow() == 6);
    terminal.feed("\r\nnext");
    CHECK(terminal.row(7) == "next");
}

TEST_CASE("Fewer columns cut the screen lines of the current buffer only") {
    Terminal terminal(10, 3);
    terminal.feed("0123456789\r\nabcdefghij\r\nx\r\nABCDEFGHIJ");
    CHECK(terminal.emulator->first() == 1);
    terminal.emulator->setColumns(4);
    CHECK(terminal.screen() == "abcd\nx\nABCD");
    CHECK(terminal.emulator->cursorColumn() == 3);
    CHECK(terminal_test::lineText(terminal.emulator->line(0)) == "0123456789");
    terminal.feed("\x1b[3;1HZ");
    CHECK(terminal.row(2) == "ZBCD");
}

TEST_CASE("The screen keeps at least one row and one column") {
    Terminal terminal(10, 5);
    terminal.feed("ab\r\ncd");
    terminal.emulator->setRows(0);
    terminal.emulator->setColumns(-3);
    CHECK(terminal.emulator->getRows() == 1);
    CHECK(terminal.emulator->getColumns() == 1);
    CHECK(terminal.emulator->cursorRow() == 0);
    CHECK(terminal.emulator->cursorColumn() == 0);
    terminal.feed("xyz\x1b[5;5H\x1b[6n");
    CHECK(terminal.sent == "\x1b[1;1R");
    CHECK(terminal.screen() == "z");
}

TEST_CASE("A restored cursor is kept on a smaller screen") {
    Terminal terminal(10, 5);
    terminal.feed("\x1b[5;10H\x1b" "7");
    terminal.emulator->setRows(3);
    terminal.emulator->setColumns(4);
    terminal.feed("\x1b" "8");
    CHECK(terminal.emulator->cursorColumn() == 3);
    CHECK(terminal.emulator->cursorRow() == 2);
}

TEST_CASE("The clipboard text keeps every character") {
    Terminal terminal;
    terminal.feed("abcd\r\nefgh\r\n\r\n\x1b(0lqk\x1b(B\x1b)0\x0e}\x0f");
    TerminalEmulator& emulator = *terminal.emulator;
    struct Case {
        const char* name;
        Point from;
        Point to;
        std::string text;
    };
    const Case cases[] = {
        {"part of a line", Point(1, 0), Point(3, 0), "bc"},
        {"past a line's end takes its line end", Point(1, 0), Point(9, 0), "bcd\r\n"},
        {"over lines", Point(2, 0), Point(2, 1), "cd\r\nef"},
        {"an empty line in between", Point(2, 1), Point(1, 3), "gh\r\n\r\n\u250c"},
        {"line drawing characters", Point(0, 3), Point(9, 3), "\u250c\u2500\u2510\u00a3\r\n"},
        {"a first line that starts past its end", Point(5, 0), Point(1, 1), "e"},
        {"a negative first column is column 0", Point(-4, 1), Point(2, 1), "ef"},
        {"empty", Point(3, 0), Point(3, 0), ""},
        {"before the oldest line", Point(0, -1), Point(2, 0), "\r\nab"},
    };
    for (const Case& c : cases) {
        std::string name = c.name;
        CAPTURE(name);
        CHECK(std::string(emulator.text(c.from, c.to).c_str()) == c.text);
    }
    // Every line of "Copy All" ends with a line end, the last one too.
    std::string all = emulator.text(Point(0, 0), Point(0, emulator.first() + emulator.getRows())).c_str();
    std::string expected = "abcd\r\nefgh\r\n\r\n\u250c\u2500\u2510\u00a3\r\n";
    for (int row = 4; row < 24; ++row)
        expected += "\r\n";
    CHECK(all == expected);
}

TEST_CASE("The examples of the terminal's description") {
    LogCapture quiet(debugLog());
    // ESC [ 6 n on the third row, tenth column; ESC [ ? 6 n; ESC [ 5 n.
    Terminal report;
    report.feed("\x1b[3;10H\x1b[6n\x1b[?6n\x1b[5n");
    CHECK(report.sent == "\x1b[3;10R\x1b[?3;10R\x1b[0n");
    // DA answers.
    Terminal attributes;
    attributes.feed("\x1b[c\x1b[0c\x1b[1c\x1b[0;0c");
    CHECK(attributes.sent == "\x1b[?1;2c\x1b[?1;2c");
    // ESC ( 0 then l q q k.
    Terminal box;
    box.feed("\x1b(0lqqk");
    CHECK(box.screen() == "\u250c\u2500\u2500\u2510");
    // ESC [ ? 4 7 h switches without clearing, 1049 does not switch.
    Terminal alternate;
    alternate.feed("main\x1b[?1049h");
    CHECK_FALSE(alternate.emulator->alternateScreen());
    alternate.feed("\x1b[?47h");
    CHECK(alternate.emulator->alternateScreen());
    alternate.feed("\x1b[?47l");
    CHECK(alternate.screen() == "main");
}

TEST_CASE("Unknown bytes are logged at a limited rate") {
    FrozenTick tick;
    LogCapture log(debugLog());
    Terminal terminal(10, 5);
    terminal.feed(std::string(50, '\x01'));
    CHECK(countLines(log.text(), "unknown ctrl 1\n") == 20);
    fakeTick += 9999;
    terminal.feed("\x1b[5X");
    CHECK(countLines(log.text(), "unknown ESC[") == 0);
    fakeTick += 1;
    terminal.feed("\x1b[5X");
    CHECK(countLines(log.text(), "(31 lines not logged)\nunknown ESC[ 5X\n") == 1);
}

TEST_CASE("Random bytes keep the cursor on the screen and the buffers within their limits") {
    LogCapture quiet(debugLog());
    uint64_t state = 0x2545F4914F6CDD1Dull;
    auto next = [&state]() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return uint32_t(state >> 32);
    };
    // Mostly the bytes of sequences, so that they do something.
    const char alphabet[] = "\x1b\x1b\x1b[[[;;0123456789?#()78DEMZcHfABCDJKPhlmnrg\n\n\r\b\t\x0e\x0f" "abc \x80";
    Terminal terminal(20, 8);
    // Lines that were off the screen when it narrowed keep their cells.
    int32_t widest = 20;
    for (int round = 0; round < 3000; ++round) {
        if (next() % 50 == 0) {
            terminal.emulator->setRows(int32_t(next() % 12));
            terminal.emulator->setColumns(int32_t(next() % 30));
            if (terminal.emulator->getColumns() > widest)
                widest = terminal.emulator->getColumns();
        }
        std::string chunk;
        size_t length = next() % 64;
        for (size_t i = 0; i < length; ++i)
            chunk += alphabet[next() % (sizeof alphabet - 1)];
        Rect dirty = terminal.feed(chunk);
        TerminalEmulator& emulator = *terminal.emulator;
        int32_t rows = emulator.getRows();
        int32_t columns = emulator.getColumns();
        REQUIRE(emulator.cursorRow() >= 0);
        REQUIRE(emulator.cursorRow() < rows);
        REQUIRE(emulator.cursorColumn() >= 0);
        REQUIRE(emulator.cursorColumn() < columns);
        REQUIRE(emulator.regionTop() < emulator.regionBottom() + (rows == 1 ? 1 : 0));
        REQUIRE(emulator.regionBottom() < rows);
        REQUIRE(emulator.lineCount() - emulator.first() <= rows);
        REQUIRE(emulator.lineCount() <= 1000);
        if (!dirty.isEmpty()) {
            REQUIRE(dirty.left >= 0);
            REQUIRE(dirty.top >= 0);
            REQUIRE(dirty.right <= columns);
            REQUIRE(dirty.bottom <= rows);
        }
        for (int32_t row = 0; row < rows; ++row)
            REQUIRE(emulator.line(emulator.first() + row).size() <= size_t(widest));
    }
}

// Labels, separators, placeholder boxes, indicators and row flags on the
// display: sizes, shortening with "...", selection and copy (read back
// from the clipboard, in this process and by another program), the context
// menu, and their look.

#include "gui/win32.h"

#include "base/functionlistener.h"
#include "base/timer.h"
#include "base/widestring.h"
#include "gui/dc.h"
#include "gui/drawingobjects.h"
#include "gui/labels.h"
#include "gui/menu.h"
#include "gui/resourcecache.h"
#include "gui/rowflag.h"
#include "gui/tooltip.h"
#include "gui/widgetevent.h"
#include "gui/window.h"

#include "controlboard.h"
#include "otherprogramclipboard.h"
#include "screenshot.h"

#include <doctest/doctest.h>

#include <string>

namespace {

std::u16string clipboardUnicode() {
    std::u16string text;
    if (!OpenClipboard(nullptr))
        return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const char16_t* units = static_cast<const char16_t*>(GlobalLock(data))) {
            text = units;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

std::string clipboardBytes() {
    std::string text;
    if (!OpenClipboard(nullptr))
        return text;
    // Our own CF_TEXT block, not one the system made from the UTF-16 one.
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const char* bytes = static_cast<const char*>(GlobalLock(data))) {
            text = bytes;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

void emptyClipboard() {
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
}

}  // namespace

TEST_CASE("Label sizes: the text, \"X\" for none, a width in characters, a value field's frame, wrapping at 600") {
    GuiTestSession session;
    ControlBoard board("Label sizes");
    RefPtr<TextLabel> plain = createLabel(board.board, "Name");
    RefPtr<TextLabel> empty = createLabel(board.board, "");
    RefPtr<TextLabel> value = createValueLabel(board.board, "Name", 0);
    RefPtr<TextLabel> wide = createValueLabel(board.board, "x", 10);
    std::string words;
    for (int i = 0; i < 60; ++i)
        words += "word ";
    RefPtr<TextLabel> wrapped = createLabel(board.board, words.c_str(), LabelArgs().wrapping());
    RefPtr<DC> dc = createWindowDC(board.surface());
    dc->selectFont(getDefaultGuiFont());
    Point text = dc->getTextSize("Name");
    CHECK(plain->getPreferredSize(0, 0) == text);
    CHECK(plain->getPreferredSize(300, 0) == Point(300, text.y));
    CHECK(empty->getPreferredSize(0, 0) == dc->getTextSize("X"));
    CHECK(value->getPreferredSize(0, 0) == text + Point(7, 7));
    CHECK(wide->getPreferredSize(0, 0).x == 10 * dc->getTextSize("W").x + 7);
    Point wrappedSize = wrapped->getPreferredSize(0, 0);
    CHECK(wrappedSize == dc->getWrappedTextSize(words.c_str(), 600) + Point(6, 6));
    CHECK(wrappedSize.x <= 606);
    // A new text is measured anew.
    plain->setText("A longer name");
    CHECK(plain->getPreferredSize(0, 0) == dc->getTextSize("A longer name"));
}

TEST_CASE("Value label: shortened with \"...\", the full text as tooltip, a double click copies the whole text") {
    GuiTestSession session;
    ControlBoard board("Value label");
    const char* full = "router-in-the-basement.example.net";
    RefPtr<TextLabel> label = createValueLabel(board.board, full, 0);
    RefPtr<TextLabel> fits = createValueLabel(board.board, "short", 0);
    board.place(label, Rect(10, 10, 110, 30));
    board.place(fits, Rect(10, 40, 210, 60));
    board.show();
    const string& shown = label->getShownText();
    CHECK(shown.size() < strlen(full));
    CHECK(std::string(shown.c_str()).substr(shown.size() - 3) == "...");
    RefPtr<IWindow> tooltip = label->getWindow()->createTooltip(Point(5, 5));
    REQUIRE(tooltip);
    tooltip->destroy();
    CHECK(fits->getWindow()->createTooltip(Point(5, 5)) == nullptr);

    emptyClipboard();
    clickAt(label->getWindow()->clientToScreen(Point(20, 10)), MouseButton::left, true);
    CHECK(clipboardBytes() == full);
    CHECK(clipboardUnicode() == u"router-in-the-basement.example.net");
    // Another program on the display reads the same.
    REQUIRE_MESSAGE(haveXclip(), "xclip is missing (tools/setup installs it)");
    CHECK(readWithXclip() == full);
}

TEST_CASE(
    "Value label: a selection dragged beyond the \"...\" copies the rest of the full text; non-ASCII copies intact") {
    GuiTestSession session;
    ControlBoard board("Selection");
    // "Zürich-Süd-Übergang-Verteiler": UTF-16 indexes differ from byte indexes.
    const char* full = "Z\xc3\xbcrich-S\xc3\xbc" "d-\xc3\x9c" "bergang-Verteiler";
    RefPtr<TextLabel> label = createValueLabel(board.board, full, 0);
    board.place(label, Rect(10, 10, 120, 30));
    board.show();
    IWindow* window = label->getWindow();
    // From the middle of the first character to beyond the end.
    emptyClipboard();
    leftDownAt(window->clientToScreen(Point(4, 10)));
    moveMouse(window->clientToScreen(Point(200, 10)));
    leftUpAt(window->clientToScreen(Point(200, 10)));
    CHECK(label->getSelectionAnchor() == 0);
    CHECK(label->getSelectionCaret() == int(WideString(label->getShownText()).length));
    REQUIRE(label->copySelection());
    CHECK(clipboardBytes() == full);
    CHECK(clipboardUnicode() == u"Z\u00fcrich-S\u00fcd-\u00dcbergang-Verteiler");
    REQUIRE_MESSAGE(haveXclip(), "xclip is missing (tools/setup installs it)");
    CHECK(readWithXclip() == full);

    // Two characters from the second: "ür", not two bytes.
    label->select(1, 3);
    REQUIRE(label->copySelection());
    CHECK(clipboardUnicode() == u"\u00fcr");
    CHECK(clipboardBytes() == "\xc3\xbcr");
}

TEST_CASE("Label context menu: \"Copy\" disabled without a selection; \"Copy All\" copies and clears the selection") {
    GuiTestSession session;
    ControlBoard board("Label menu");
    RefPtr<TextLabel> label = createValueLabel(board.board, "10.0.0.1", 0);
    board.place(label, Rect(10, 10, 200, 30));
    board.show();
    emptyClipboard();
    // Looked at, then chosen from the keyboard, while the platform's menu
    // loop runs: from a timer, which that loop still serves.
    int items = 0;
    UINT copyState = 0;
    UINT copyAllState = 0;
    RefPtr<Timer> chooser = new Timer(300, [&] {
        if (HWND menuWindow = FindWindowW(L"#32768", nullptr)) {
            HMENU menu = HMENU(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
            items = GetMenuItemCount(menu);
            copyState = GetMenuState(menu, 0, MF_BYPOSITION);
            copyAllState = GetMenuState(menu, 1, MF_BYPOSITION);
        }
        std::vector<INPUT> inputs = {keyInput(VK_UP, false), keyInput(VK_UP, true), keyInput(VK_RETURN, false),
                                     keyInput(VK_RETURN, true)};
        SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
    });
    clickWindow(label->getWindow(), Point(20, 10), MouseButton::right);
    REQUIRE(pumpUntil([&] { return items != 0; }));
    CHECK(items == 2);
    CHECK((copyState & (MF_GRAYED | MF_DISABLED)) != 0);
    CHECK((copyAllState & (MF_GRAYED | MF_DISABLED)) == 0);
    REQUIRE(pumpUntil([&] { return clipboardBytes() == "10.0.0.1"; }));
    CHECK(label->getSelectionAnchor() == 0);
    CHECK(label->getSelectionCaret() == 0);
}

TEST_CASE("Separator, placeholder box and indicator: sizes and a placeholder's click") {
    GuiTestSession session;
    ControlBoard board("Small widgets");
    RefPtr<Separator> across = createSeparator(board.board, false);
    RefPtr<Separator> down = createSeparator(board.board, true);
    CHECK(across->getPreferredSize(120, 50) == Point(120, 4));
    CHECK(across->getPreferredSize(-1, 50) == Point(0, 4));
    CHECK(down->getPreferredSize(120, 50) == Point(4, 50));
    int clicks = 0;
    IBase* source = nullptr;
    RefPtr<PlaceholderBox> box =
        createPlaceholderBox(board.board, Point(60, 40), eventFunction<WidgetEvent>([&](WidgetEvent* e) {
            ++clicks;
            source = e->getSource();
        }));
    CHECK(box->getPreferredSize(0, 0) == Point(60, 40));
    CHECK(box->getPreferredSize(100, 0) == Point(100, 40));
    RefPtr<Indicator> lamp = createIndicator(board.board, "Connected");
    RefPtr<Indicator> bare = createIndicator(board.board, "");
    CHECK(bare->getPreferredSize(0, 0) == Point(16, 16));
    CHECK(lamp->getPreferredSize(0, 0).x > 18);
    board.place(box, Rect(10, 10, 70, 50));
    board.show();
    ControlBoard::click(box, Point(20, 20));
    CHECK(clicks == 1);
    CHECK(source == static_cast<WindowOwner*>(box.get()));
}

TEST_CASE("Row flags: letters and icons draw only when they fit, and describe themselves") {
    GuiTestSession session;
    ControlBoard board("Flags");
    RefPtr<RowFlag> disabled = createLetterFlag('X', "disabled", 0);
    RefPtr<RowFlag> bare = createLetterFlag('M', "", 7);
    RefPtr<RowFlag> none = createLetterFlag(0, "nothing", 1);
    Icon* green = getResourceCache()->getIcon(202);
    RefPtr<RowFlag> up = createIconFlag(green, 12, "up");
    CHECK(disabled->getDescription() == "X - disabled");
    CHECK(bare->getDescription() == "M");
    CHECK(none->getDescription() == "");
    CHECK(bare->getValue() == 7);
    CHECK(up->getValue() == 0);
    CHECK(up->getDescription() == "up");
    CHECK(up->getIcon() == green);
    CHECK(disabled->getIcon() == nullptr);

    RefPtr<DC> dc = createWindowDC(board.surface());
    dc->selectFont(getDefaultGuiFont());
    int width = dc->getCharWidth('X');
    CHECK(disabled->draw(dc, Rect(0, 0, width, 16)) == width);
    CHECK(disabled->draw(dc, Rect(0, 0, width - 1, 16)) == 0);
    CHECK(none->draw(dc, Rect(0, 0, 100, 16)) == 0);
    CHECK(up->draw(dc, Rect(0, 0, 12, 16)) == 12);
    CHECK(up->draw(dc, Rect(0, 0, 11, 16)) == 0);
}

TEST_CASE(
    "Label pictures: plain, coloured, value field shortened and selected, wrapped, separators, placeholder, lamps") {
    GuiTestSession session;
    ControlBoard board("Label look");
    RefPtr<TextLabel> plain = createLabel(board.board, "Plain label");
    RefPtr<TextLabel> wide = createLabel(board.board, "Wide starts with W");
    RefPtr<TextLabel> coloured = createLabel(board.board, "Differs");
    coloured->setTextColor(Color::fromRgb(0, 0, 255));
    RefPtr<TextLabel> value = createValueLabel(board.board, "router-in-the-basement.example.net", 0);
    RefPtr<TextLabel> selected = createValueLabel(board.board, "192.168.10.254", 0);
    RefPtr<TextLabel> wrapped =
        createLabel(board.board, "A wrapped label breaks its text at words when it is too long for one line.",
                    LabelArgs().wrapping());
    RefPtr<Separator> across = createSeparator(board.board, false);
    RefPtr<Separator> down = createSeparator(board.board, true);
    RefPtr<PlaceholderBox> box = createPlaceholderBox(board.board, Point(60, 30), nullptr);
    RefPtr<Indicator> on = createIndicator(board.board, "On");
    RefPtr<Indicator> off = createIndicator(board.board, "Off");
    on->setOn(true);
    board.place(plain, Rect(10, 10, 150, 26));
    board.place(wide, Rect(10, 30, 150, 46));
    board.place(coloured, Rect(10, 50, 150, 66));
    board.place(value, Rect(10, 70, 150, 90));
    board.place(selected, Rect(10, 95, 150, 115));
    board.place(wrapped, Rect(170, 10, 370, 70));
    board.place(across, Rect(10, 125, 370, 129));
    board.place(down, Rect(160, 135, 164, 200));
    board.place(box, Rect(10, 140, 70, 170));
    board.place(on, Rect(180, 140, 260, 160));
    board.place(off, Rect(180, 165, 260, 185));
    board.show();
    selected->select(4, 7);
    GuiTestSession::settleWindows();
    CHECK_SCREENSHOT(board.surface(), "label-states");
}

TEST_CASE("Labels show names in every script, and a disguising override in a title and a label as its code") {
    GuiTestSession session;
    ControlBoard board("Scripts", Rect(60, 60, 360, 260));
    const char* const names[] = {
        "core-router.example.net",
        "\xD7\xA9\xD7\xA8\xD7\xAA-\xD7\xA8\xD7\x90\xD7\xA9\xD7\x99",
        "\xD8\xAE\xD8\xA7\xD8\xAF\xD9\x85-\xD8\xB1\xD8\xA6\xD9\x8A\xD8\xB3\xD9\x8A",
        "\xE4\xB8\xBB\xE6\x9C\x8D\xE5\x8A\xA1\xE5\x99\xA8 \xE3\x82\xB5\xE3\x83\xBC\xE3\x83\x90\xE3\x83\xBC",
        "evil\xE2\x80\xAEtxt.exe",
    };
    std::vector<RefPtr<TextLabel>> labels;
    int y = 10;
    for (const char* name : names) {
        labels.push_back(createValueLabel(board.board, name, 0));
        board.place(labels.back(), Rect(10, y, 250, y + 20));
        y += 26;
    }
    RefPtr<TextLabel> wrapped =
        createLabel(board.board,
                    "\xD7\xA9\xD7\xA8\xD7\xAA \xD7\xA8\xD7\x90\xD7\xA9\xD7\x99 \xD8\xAE\xD8\xA7\xD8\xAF\xD9\x85 "
                    "\xE4\xB8\xBB\xE6\x9C\x8D\xE5\x8A\xA1\xE5\x99\xA8 core router",
                    LabelArgs().wrapping());
    board.place(wrapped, Rect(10, y, 130, y + 40));
    board.frame->getWindow()->setText("evil\xE2\x80\xAEtxt.exe");
    board.show();
    GuiTestSession::settleWindows();
    CHECK_SCREENSHOT(board.surface(), "label-scripts");
    // The title holds the override as its code (the platform would obey it).
    CHECK(std::string(board.frame->getWindow()->getText().c_str()) == "evil<U+202E>txt.exe");
}

// Their vowel signs and conjuncts shaped from the pinned fonts, not boxes.
TEST_CASE("Labels show Devanagari and Thai names") {
    struct Script {
        const char* golden;
        const char* names[3];
    };
    const Script scripts[] = {
        {"label-devanagari",
         {"\xE0\xA4\xAE\xE0\xA5\x81\xE0\xA4\x96\xE0\xA5\x8D\xE0\xA4\xAF \xE0\xA4\xB8\xE0\xA4\xB0\xE0\xA5\x8D"
          "\xE0\xA4\xB5\xE0\xA4\xB0",  // "main server"
          "\xE0\xA4\xB0\xE0\xA4\xBE\xE0\xA4\x89\xE0\xA4\x9F\xE0\xA4\xB0-\xE0\xA5\xA8 "
          "\xE0\xA4\xA6\xE0\xA4\xBF\xE0\xA4\xB2\xE0\xA5\x8D\xE0\xA4\xB2\xE0\xA5\x80",  // "router-2 Delhi"
          "\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xB5\xE0\xA4\xBF\xE0\xA4\x9A 10.0.0.1"}},  // "switch 10.0.0.1"
        {"label-thai",
         {"\xE0\xB9\x80\xE0\xB8\x8B\xE0\xB8\xB4\xE0\xB8\xA3\xE0\xB9\x8C\xE0\xB8\x9F"
          "\xE0\xB9\x80\xE0\xB8\xA7\xE0\xB8\xAD\xE0\xB8\xA3\xE0\xB9\x8C\xE0\xB8\xAB"
          "\xE0\xB8\xA5\xE0\xB8\xB1\xE0\xB8\x81",  // "main server"
          "\xE0\xB9\x80\xE0\xB8\xA3\xE0\xB8\xB2\xE0\xB9\x80\xE0\xB8\x95\xE0\xB8\xAD"
          "\xE0\xB8\xA3\xE0\xB9\x8C-2 \xE0\xB8\x81\xE0\xB8\xA3\xE0\xB8\xB8\xE0\xB8\x87"
          "\xE0\xB9\x80\xE0\xB8\x97\xE0\xB8\x9E",  // "router-2 Bangkok"
          "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB4\xE0\xB8\x95\xE0\xB8\x8A\xE0\xB9\x8C "
          "10.0.0.1"}},  // "switch 10.0.0.1"
    };
    for (const Script& script : scripts) {
        CAPTURE(script.golden);
        GuiTestSession session;
        ControlBoard board("Scripts", Rect(60, 60, 320, 200));
        std::vector<RefPtr<TextLabel>> labels;
        int y = 10;
        for (const char* name : script.names) {
            labels.push_back(createValueLabel(board.board, name, 0));
            board.place(labels.back(), Rect(10, y, 230, y + 22));
            y += 28;
        }
        board.show();
        GuiTestSession::settleWindows();
        CHECK_SCREENSHOT(board.surface(), script.golden);
    }
}

// Edit fields on the display: sizes, setText keeping the scroll position and
// the selection, Enter and Escape going to the dialog's buttons, typed
// characters, the clipboard shared with another program, the address
// field's context menu and its look-ups (also against a DNS server of the
// test's own).

#include "gui/win32.h"

#include "base/functionlistener.h"
#include "base/messagewindow.h"
#include "base/widestring.h"
#include "base/timer.h"
#include "gui/buttonbar.h"
#include "gui/dc.h"
#include "gui/drawingobjects.h"
#include "gui/editcontrol.h"
#include "gui/tooltip.h"
#include "gui/window.h"
#include "gui/windoweventregistry.h"

#include "../base/localdnsserver.h"
#include "controlboard.h"
#include "guiinput.h"
#include "otherprogramclipboard.h"
#include "screenshot.h"

#include <doctest/doctest.h>

#include <stdlib.h>
#include <string.h>

#include <memory>
#include <string>

TEST_CASE(
    "Edit field size: characters of \"W\" and lines of text, plus the frame; a multi-line field takes the height offered") {
    GuiTestSession session;
    ControlBoard board("Edit sizes");
    RefPtr<EditControl> line = createEdit(board.board, EditArgs().clientEdge());
    RefPtr<EditControl> area = createEdit(board.board, EditArgs().multiLine().clientEdge());
    RefPtr<DC> dc = createWindowDC(board.surface());
    dc->selectFont(getDefaultGuiFont());
    TEXTMETRICW metrics = {};
    dc->getTextMetrics(&metrics);
    int w = dc->getTextSize("W").x;
    CHECK(line->getPreferredSize(0, 0) == Point(5 * w + 7, metrics.tmHeight + 7));
    CHECK(line->getPreferredSize(300, 200) == Point(300, metrics.tmHeight + 7));
    line->setWidthChars(12);
    line->setHeightLines(2);
    CHECK(line->getPreferredSize(0, 0) == Point(12 * w + 7, 2 * metrics.tmHeight + 7));
    CHECK(area->getPreferredSize(0, 200) == Point(5 * w + 7, 200));
    RefPtr<AddressEdit> address = createAddressEdit(board.board);
    CHECK(address->getPreferredSize(0, 0).x == 8 * w + 7);
    CHECK((address->getWindow()->getExStyle() & WS_EX_CLIENTEDGE) != 0);
    // The text control through getIface.
    ITextControl* text = queryInterface<ITextControl>(line);
    REQUIRE(text);
    text->setText("  padded\t");
    CHECK(text->getText() == "  padded\t");
    CHECK(text->getTrimmedText() == "padded");
    text->setEditable(false);
    CHECK_FALSE(text->isEditable());
    CHECK(line->getBackgroundColor() == Color(COLOR_BTNFACE));
    text->setEditable(true);
    CHECK(line->getBackgroundColor() == Color(COLOR_WINDOW));
}

TEST_CASE("Edit field: setText on a scrolled multi-line field keeps the first visible line and the selection") {
    GuiTestSession session;
    ControlBoard board("Edit scroll");
    RefPtr<EditControl> area = createEdit(board.board, EditArgs().multiLine().clientEdge());
    board.place(area, Rect(10, 10, 200, 80));
    board.show();
    std::string lines;
    for (int i = 0; i < 40; ++i)
        lines += "line " + std::to_string(i) + "\r\n";
    area->setText(lines.c_str());
    area->setSelection(30, 34);
    area->getWindow()->send(EM_LINESCROLL, 0, 20 - area->getWindow()->send(EM_GETFIRSTVISIBLELINE, 0, 0));
    REQUIRE(area->getWindow()->send(EM_GETFIRSTVISIBLELINE, 0, 0) == 20);
    area->setText((lines + "more\r\n").c_str());
    CHECK(area->getWindow()->send(EM_GETFIRSTVISIBLELINE, 0, 0) == 20);
    int start = 0;
    int end = 0;
    area->getSelection(&start, &end);
    CHECK(start == 30);
    CHECK(end == 34);

    // setText fires the change event like typing does.
    RefPtr<EditControl> line = createEdit(board.board, EditArgs().clientEdge());
    int changes = 0;
    RefPtr<Subscription> subscription =
        subscribe(line->getChangeEvent(), new FunctionListener([&](IEvent*) { ++changes; }));
    line->setText("changed");
    CHECK(changes == 1);
}

TEST_CASE(
    "Edit field keys: Enter in a single-line field presses the default button; a multi-line field takes it; characters are reported") {
    GuiTestSession session;
    ControlBoard board("Edit keys");
    RefPtr<EditControl> line = createEdit(board.board, EditArgs().clientEdge());
    RefPtr<EditControl> area = createEdit(board.board, EditArgs().multiLine().clientEdge());
    RefPtr<EditControl> toDialog = createEdit(board.board, EditArgs().multiLine().enterToDialog().clientEdge());
    RefPtr<ButtonBar> buttons = createButtonBar(board.board);
    buttons->addTrailingItem(1, "Ok", nullptr, nullptr, "");
    buttons->setDefaultId(1);
    int presses = 0;
    RefPtr<Subscription> pressed =
        subscribe(buttons->getClickEvent(1), new FunctionListener([&](IEvent*) { ++presses; }));
    std::u16string typed;
    RefPtr<Subscription> characters =
        subscribe(line->getCharEvent(), eventFunction<WindowMessageEvent>([&](WindowMessageEvent* message) {
            CHECK(message->window == line->getWindow());
            typed += char16_t(0);
        }));
    board.place(line, Rect(10, 10, 200, 32));
    board.place(area, Rect(10, 40, 200, 100));
    board.place(toDialog, Rect(10, 110, 200, 170));
    board.place(buttons, Rect(10, 180, 200, 210));
    board.show();

    REQUIRE(line->getWindow()->setFocus());
    typeText(u"abc");
    CHECK(line->getText() == "abc");
    CHECK(typed.size() == 3);
    pressKey(VK_RETURN);
    CHECK(presses == 1);

    REQUIRE(area->getWindow()->setFocus());
    typeText(u"x");
    pressKey(VK_RETURN);
    typeText(u"y");
    CHECK(area->getText() == "x\r\ny");
    CHECK(presses == 1);

    REQUIRE(toDialog->getWindow()->setFocus());
    pressKey(VK_RETURN);
    CHECK(presses == 2);
    CHECK(toDialog->getText() == "");
}

namespace {

// The clipboard's CF_UNICODETEXT as UTF-8, read in this process.
std::string clipboardText() {
    std::string text;
    if (!OpenClipboard(nullptr))
        return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        const char16_t* wide = static_cast<const char16_t*>(GlobalLock(data));
        if (wide) {
            text = wideToUtf8(wide, -1).c_str();
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

}  // namespace

TEST_CASE(
    "Edit field and another program share the clipboard: Ctrl+C is what xclip reads, Ctrl+V pastes what xclip holds") {
    REQUIRE_MESSAGE(haveXclip(), "xclip is missing (tools/setup installs it)");
    GuiTestSession session;
    ControlBoard board("Edit clipboard");
    RefPtr<EditControl> field = createEdit(board.board, EditArgs().clientEdge());
    board.place(field, Rect(10, 10, 260, 32));
    board.show();
    REQUIRE(field->getWindow()->setFocus());

    // Non-ASCII text goes out as the other program's UTF-8. The system
    // serves the display's clipboard a moment after each copy.
    const char* copied = "Z\xc3\xbcrich core 10.0.0.1";
    field->setText(copied);
    field->setSelection(0, -1);
    pressKey('C', {VK_CONTROL});
    CHECK(pumpUntil([&] { return readWithXclip() == copied; }));

    // The system takes the display's clipboard for each copy in its own
    // time; when another program copied in between, the system's late claim
    // can leave it deaf to that program's copy (now and then beside load)
    // until the next copy of ours. A person then copies here and there again.
    std::string offered;
    std::unique_ptr<XclipOwner> owner;
    for (int round = 1; round <= 3 && (offered.empty() || clipboardText() != offered); ++round) {
        owner.reset();
        field->setSelection(7, 11);
        pressKey('C', {VK_CONTROL});
        CHECK(pumpUntil([&] { return readWithXclip() == "core"; }));
        offered = "K\xc3\xb6ln edge 10.1.1." + std::to_string(round);
        owner = std::make_unique<XclipOwner>(offered);
        REQUIRE(owner->started());
        pumpUntil([&] { return clipboardText() == offered; }, 10000);
    }
    REQUIRE(clipboardText() == offered);
    field->setText("[]");
    field->setSelection(1, 1);
    pressKey('V', {VK_CONTROL});
    CHECK(std::string(field->getText().c_str()) == std::string("[") + offered + "]");
}

TEST_CASE(
    "Address field menu: Select All disabled with all selected; Cut, Copy and Delete disabled with nothing selected") {
    GuiTestSession session;
    ControlBoard board("Address menu");
    RefPtr<AddressEdit> address = createAddressEdit(board.board);
    board.place(address, Rect(10, 10, 200, 32));
    board.show();
    address->setText("10.0.0.1");
    address->setSelection(0, -1);
    CHECK_FALSE(address->isMenuItemEnabled(8));
    CHECK(address->isMenuItemEnabled(4));
    CHECK(address->isMenuItemEnabled(10));
    address->setSelection(3, 3);
    CHECK(address->isMenuItemEnabled(8));
    CHECK_FALSE(address->isMenuItemEnabled(3));
    CHECK_FALSE(address->isMenuItemEnabled(4));
    CHECK_FALSE(address->isMenuItemEnabled(6));

    // "Select All" chosen from the menu while the platform's menu loop runs.
    int items = 0;
    RefPtr<Timer> chooser = new Timer(300, [&] {
        if (HWND menuWindow = FindWindowW(L"#32768", nullptr))
            items = GetMenuItemCount(HMENU(SendMessageW(menuWindow, MN_GETHMENU, 0, 0)));
        // From the bottom: "Lookup Address", a separator, "Select All".
        std::vector<INPUT> inputs = {keyInput(VK_UP, false),     keyInput(VK_UP, true),  keyInput(VK_UP, false),
                                     keyInput(VK_UP, true),      keyInput(VK_RETURN, false),
                                     keyInput(VK_RETURN, true)};
        SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
    });
    clickWindow(address->getWindow(), Point(20, 10), MouseButton::right);
    REQUIRE(pumpUntil([&] {
        int start = 0;
        int end = 0;
        address->getSelection(&start, &end);
        return start == 0 && end == 8;
    }));
    CHECK(items == 10);
}

TEST_CASE("Address field look-ups: a host name becomes its address; the tooltip shows the address, then the name") {
    GuiTestSession session;
    ControlBoard board("Address look-ups");
    RefPtr<AddressEdit> address = createAddressEdit(board.board);
    board.place(address, Rect(10, 10, 200, 32));
    board.show();
    int changes = 0;
    RefPtr<Subscription> subscription =
        subscribe(address->getChangeEvent(), new FunctionListener([&](IEvent*) { ++changes; }));
    // "localhost" comes from the hosts file: no DNS server is asked.
    address->setText("localhost");
    changes = 0;
    address->lookupAddress();
    // Twice quickly: only the second answers.
    address->lookupAddress();
    CHECK(address->isLookupPending());
    REQUIRE(pumpUntil([&] { return !address->isLookupPending(); }));
    CHECK(address->getText() == "127.0.0.1");
    CHECK(changes == 1);

    // The tooltip of an address: the address at once, the name once the reverse look-up answers.
    RefPtr<IWindow> tooltip = address->createTooltip(Point(5, 5));
    REQUIRE(tooltip);
    REQUIRE(address->getTooltip());
    CHECK(address->getTooltip()->getText() == "127.0.0.1");
    CHECK(address->isReverseLookupPending());
    REQUIRE(pumpUntil([&] { return !address->isReverseLookupPending(); }));
    CHECK(address->getTooltip()->getText() == "localhost");
    tooltip->destroy();
    CHECK(address->getTooltip() == nullptr);

    // 0.0.0.0 shows itself and asks nothing; text that is no address has no tooltip.
    address->setText("0.0.0.0");
    tooltip = address->createTooltip(Point(5, 5));
    REQUIRE(tooltip);
    CHECK(address->getTooltip()->getText() == "0.0.0.0");
    CHECK_FALSE(address->isReverseLookupPending());
    tooltip->destroy();
    address->setText("router");
    CHECK(address->createTooltip(Point(5, 5)) == nullptr);
}

TEST_SUITE("resolver-namespace") {
// Run by the test gui_resolver in namespaces whose /etc/resolv.conf names
// 127.0.0.1 (tools/resolver-namespace), where this dnsmasq is the only DNS.
TEST_CASE("Address field against a DNS server of its own: names, an alias, refused and unknown names, reverse names") {
    const char* inside = getenv("VESK_RESOLVER_NAMESPACE");
    if (!inside || strcmp(inside, "1") != 0) {
        MESSAGE("skipped: runs in a resolver namespace of its own (tools/resolver-namespace, as root)");
        return;
    }
    LocalDnsServer dns({"10.77.1.5 core-router.test", "10.77.1.9 edge-switch.test"},
                       {{"www.test", "core-router.test"}});
    REQUIRE(dns.start(53));
    GuiTestSession session;
    ControlBoard board("Address look-ups, own DNS");
    RefPtr<AddressEdit> address = createAddressEdit(board.board);
    board.place(address, Rect(10, 10, 200, 32));
    board.show();
    int changes = 0;
    RefPtr<Subscription> subscription =
        subscribe(address->getChangeEvent(), new FunctionListener([&](IEvent*) { ++changes; }));

    // What "Lookup Address" leaves in the field: the first address of a
    // name the server knows; the text unchanged, and no change event, for a
    // name it answers as unknown (its own domain) or refuses (any other).
    struct Case {
        const char* typed;
        const char* shown;
        int changes;
    };
    const Case cases[] = {
        {"core-router.test", "10.77.1.5", 1},
        {"edge-switch.test", "10.77.1.9", 1},
        {"www.test", "10.77.1.5", 1},
        {"missing.test", "missing.test", 0},
        {"router.example", "router.example", 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.typed);
        address->setText(c.typed);
        changes = 0;
        address->lookupAddress();
        REQUIRE(address->isLookupPending());
        REQUIRE(pumpUntil([&] { return !address->isLookupPending(); }, 20000));
        CHECK(address->getText() == c.shown);
        CHECK(changes == c.changes);
    }

    // The tooltip: the address at once, then the name the server gives for
    // it; an address it has no name for stays as it is.
    struct Reverse {
        const char* typed;
        const char* named;
    };
    const Reverse reverses[] = {{"10.77.1.9", "edge-switch.test"}, {"10.77.1.200", "10.77.1.200"}};
    for (const Reverse& r : reverses) {
        CAPTURE(r.typed);
        address->setText(r.typed);
        RefPtr<IWindow> tooltip = address->createTooltip(Point(5, 5));
        REQUIRE(tooltip);
        REQUIRE(address->getTooltip());
        CHECK(address->getTooltip()->getText() == r.typed);
        REQUIRE(address->isReverseLookupPending());
        REQUIRE(pumpUntil([&] { return !address->isReverseLookupPending(); }, 20000));
        CHECK(address->getTooltip()->getText() == r.named);
        tooltip->destroy();
    }
}
}  // TEST_SUITE

TEST_CASE("Address field destroyed with a look-up pending: the look-up is cancelled and its message number freed") {
    GuiTestSession session;
    ControlBoard board("Address destroyed");
    RefPtr<AddressEdit> address = createAddressEdit(board.board);
    address->setText("localhost");
    address->lookupAddress();
    REQUIRE(address->isLookupPending());
    int32_t message = address->getLookupMessage();
    REQUIRE(message != -1);
    CHECK(getMessageWindow()->isRouted(uint32_t(message)));
    address->getWindow()->destroy();
    CHECK_FALSE(address->isLookupPending());
    CHECK_FALSE(getMessageWindow()->isRouted(uint32_t(message)));
    address = nullptr;
    // Nothing arrives into freed memory.
    pumpFor(300);
}

TEST_CASE("Edit field pictures: plain, disabled, read-only, coloured, password") {
    GuiTestSession session;
    ControlBoard board("Edit look");
    RefPtr<EditControl> plain = createEdit(board.board, EditArgs().clientEdge());
    RefPtr<EditControl> disabled = createEdit(board.board, EditArgs().clientEdge());
    RefPtr<EditControl> readOnly = createEdit(board.board, EditArgs().clientEdge());
    RefPtr<EditControl> coloured = createEdit(board.board, EditArgs().clientEdge());
    RefPtr<EditControl> password = createEdit(board.board, EditArgs().password().clientEdge());
    RefPtr<EditControl> area = createEdit(board.board, EditArgs().multiLine().clientEdge());
    plain->setText("plain");
    disabled->setText("disabled");
    disabled->setEnabled(false);
    readOnly->setText("read-only");
    readOnly->setEditable(false);
    coloured->setText("coloured");
    coloured->setBackgroundColor(Color::fromRgb(255, 255, 192));
    password->setText("secret");
    area->setText("first line\r\nsecond line");
    int y = 10;
    for (EditControl* edit : {plain.get(), disabled.get(), readOnly.get(), coloured.get(), password.get()}) {
        board.place(edit, Rect(10, y, 200, y + 22));
        y += 28;
    }
    board.place(area, Rect(210, 10, 380, 80));
    board.show();
    SetFocus(nullptr);
    GuiTestSession::settleWindows();
    CHECK_SCREENSHOT(board.surface(), "edit-states");
}

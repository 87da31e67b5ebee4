// The dialog keys pressed as a person presses them (SendInput through the
// program's own message filters): the focus moving along the tab stops,
// Enter and Escape on button bars, closing windows, undo in edit fields,
// tab strips and full screen.

#include "gui/win32.h"

#include "gui/dialogkeys.h"
#include "gui/keyboardtargets.h"
#include "gui/mainwindow.h"
#include "gui/panes.h"
#include "gui/topwindow.h"
#include "gui/viewlabel.h"
#include "gui/windowinput.h"

#include "guiinput.h"
#include "recordingowner.h"

#include <doctest/doctest.h>

#include <richedit.h>

#include <vector>

namespace {

// A control that answers the interfaces of button bars and tab strips and
// notes what the keys ask of it.
class KeyTarget : public RecordingOwner {
public:
    IBase* getIface(uint32_t number) override {
        if (number == buttonBarInterface && isBar)
            return &bar;
        if (number == tabStripInterface && isTabStrip)
            return &tabs;
        return RecordingOwner::getIface(number);
    }

    bool isBar = false;
    bool isTabStrip = false;
    bool withDefault = false;
    bool withCancel = false;
    int defaults = 0;
    int cancels = 0;
    std::vector<bool> tabMoves;

private:
    struct Bar : IButtonBar {
        explicit Bar(KeyTarget* target) : target(target) {}
        void retain() override { target->retain(); }
        void release() override { target->release(); }
        IBase* getIface(uint32_t number) override { return target->getIface(number); }
        bool hasDefault() override { return target->withDefault; }
        bool hasCancel() override { return target->withCancel; }
        void pressDefault() override { ++target->defaults; }
        void pressCancel() override { ++target->cancels; }
        KeyTarget* target;
    } bar{this};
    struct Tabs : ITabStrip {
        explicit Tabs(KeyTarget* target) : target(target) {}
        void retain() override { target->retain(); }
        void release() override { target->release(); }
        IBase* getIface(uint32_t number) override { return target->getIface(number); }
        void selectNext(bool forward) override { target->tabMoves.push_back(forward); }
        KeyTarget* target;
    } tabs{this};
};

// A shown, active frame whose controls sit in one column; its input notes
// what the frame was asked (WM_CLOSE, EM_UNDO, EM_REDO).
struct Dialog : WindowInput {
    RefPtr<TopWindow> frame;
    RefPtr<GridPane> column;
    std::vector<RefPtr<RecordingOwner>> owners;
    std::vector<UINT> asked;
    bool keepOpen = false;
    LRESULT undoAnswer = 0;

    explicit Dialog(const char* title, const Rect& rect = Rect(60, 60, 420, 400)) : WindowInput(false) {
        frame = createTopWindow(nullptr, title, nullptr, 4, 4, true, Point());
        column = createGridPane(frame, GridPaneArgs().gaps(2, 2));
        frame->setCenter(column);
        frame->setInput(this);
        frame->getWindow()->setRect(nullptr, rect, 0);
    }
    bool onClose() override {
        asked.push_back(WM_CLOSE);
        return keepOpen;
    }
    bool onUndo() override {
        asked.push_back(EM_UNDO);
        return undoAnswer != 0;
    }
    bool onRedo() override {
        asked.push_back(EM_REDO);
        return undoAnswer != 0;
    }
    ~Dialog() override {
        frame->setInput(nullptr);
        if (IWindow* window = frame->getWindow())
            window->destroy();
    }
    IWindow* add(const char* className, const char* text, uint32_t style, RecordingOwner* owner = nullptr) {
        owners.push_back(owner ? owner : new RecordingOwner);
        owners.back()->naturalSize = Point(300, 24);
        owners.back()->minimumSize = Point(50, 20);
        return owners.back()->createChild(column, className, text, WS_CHILD | WS_VISIBLE | style);
    }
    void show() {
        IWindow* window = frame->getWindow();
        window->layout();
        window->show(true);
        SetForegroundWindow(window->getHandle());
        parkMouse();
    }
    bool sawAsked(UINT message) const {
        for (UINT seen : asked) {
            if (seen == message)
                return true;
        }
        return false;
    }
};

DWORD selection(IWindow* edit) {
    return DWORD(edit->send(EM_GETSEL, 0, 0));
}

}  // namespace

TEST_CASE("Tab and Shift+Tab move along the tab stops and wrap; an edit reached by Tab is all selected") {
    GuiTestSession session;
    Dialog dialog("Tabs");
    IWindow* first = dialog.add("EDIT", "alpha", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL);
    IWindow* button = dialog.add("BUTTON", "Press", WS_TABSTOP | BS_PUSHBUTTON);
    dialog.add("STATIC", "Label", 0);
    IWindow* untabbed = dialog.add("EDIT", "skipped", WS_BORDER);
    IWindow* last = dialog.add("EDIT", "omega", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL);
    dialog.show();
    // The activated frame gave the focus to its first control.
    REQUIRE(pumpUntil([&] { return first->hasFocus(); }));

    pressKey(VK_TAB);
    CHECK(button->hasFocus());
    pressKey(VK_TAB);
    CHECK(last->hasFocus());
    CHECK(selection(last) == MAKELONG(0, 5));
    pressKey(VK_TAB);
    CHECK(first->hasFocus());
    CHECK(selection(first) == MAKELONG(0, 5));
    pressKey(VK_TAB, {VK_SHIFT});
    CHECK(last->hasFocus());
    pressKey(VK_TAB, {VK_SHIFT});
    CHECK(button->hasFocus());
    CHECK_FALSE(untabbed->hasFocus());
    // The filter consumed the keys: none reached the controls.
    for (const RefPtr<RecordingOwner>& owner : dialog.owners)
        CHECK_FALSE(owner->saw(WM_CHAR));
}

TEST_CASE("A control that asks for tabs gets them; arrows move to any control but static ones and still arrive") {
    GuiTestSession session;
    Dialog dialog("Arrows");
    RecordingOwner* terminal = new RecordingOwner;
    terminal->handler = [](UINT message, WPARAM, LPARAM, LRESULT* result) {
        if (message != WM_GETDLGCODE)
            return false;
        *result = DLGC_WANTTAB | DLGC_WANTCHARS;
        return true;
    };
    IWindow* wantsTabs = dialog.add("STATIC", "", WS_TABSTOP | SS_NOTIFY, terminal);
    IWindow* notes = dialog.add("EDIT", "", WS_TABSTOP | WS_BORDER | ES_MULTILINE | ES_WANTRETURN);
    IWindow* radio1 = dialog.add("BUTTON", "One", WS_TABSTOP | BS_AUTORADIOBUTTON | WS_GROUP);
    dialog.add("STATIC", "between", 0);
    IWindow* radio2 = dialog.add("BUTTON", "Two", BS_AUTORADIOBUTTON);
    dialog.show();
    REQUIRE(pumpUntil([&] { return wantsTabs->hasFocus(); }));
    terminal->messages.clear();
    pressKey(VK_TAB);
    CHECK(wantsTabs->hasFocus());
    CHECK(terminal->saw(WM_KEYDOWN));
    CHECK(terminal->saw(WM_CHAR));

    // A multi-line edit gets the key too; as in a dialog it moves on by
    // itself, asking its pane for the next control, and inserts no tab.
    notes->setFocus();
    RecordingOwner* notesOwner = dialog.owners[1];
    notesOwner->messages.clear();
    typeText(u"a");
    pressKey(VK_TAB);
    CHECK(notesOwner->saw(WM_KEYDOWN));
    CHECK(radio1->hasFocus());
    CHECK(notes->getText() == "a");
    pressKey(VK_TAB, {VK_SHIFT});
    CHECK(notes->hasFocus());

    radio1->setFocus();
    RecordingOwner* radioOwner = dialog.owners[2];
    radioOwner->messages.clear();
    pressKey(VK_DOWN);
    // Onto the second radio button, past the static text.
    CHECK(radio2->hasFocus());
    CHECK(radioOwner->saw(WM_KEYDOWN));
    pressKey(VK_UP);
    CHECK(radio1->hasFocus());
    // Tab stops only at tab stops: from the first radio button round to the
    // first control.
    pressKey(VK_TAB);
    CHECK(wantsTabs->hasFocus());
}

TEST_CASE("Escape closes a secondary window through WM_CLOSE, and never the main window") {
    GuiTestSession session;
    {
        Dialog dialog("Secondary");
        dialog.add("EDIT", "", WS_TABSTOP | WS_BORDER);
        dialog.show();
        dialog.keepOpen = true;
        pressKey(VK_ESCAPE);
        // Asked, not destroyed: its input kept it open.
        CHECK(dialog.sawAsked(WM_CLOSE));
        CHECK(dialog.frame->getWindow()->getHandle() != nullptr);
        dialog.keepOpen = false;
        pressKey(VK_ESCAPE);
        CHECK(dialog.frame->getWindow()->getHandle() == nullptr);
    }
    Dialog main("Main");
    IWindow* edit = main.add("EDIT", "", WS_TABSTOP | WS_BORDER);
    main.show();
    setMainWindow(main.frame->getWindow());
    REQUIRE(pumpUntil([&] { return edit->hasFocus(); }));
    main.owners[0]->messages.clear();
    pressKey(VK_ESCAPE);
    CHECK_FALSE(main.sawAsked(WM_CLOSE));
    CHECK(main.frame->getWindow()->getHandle() != nullptr);
    // Consumed: the edit never saw the Escape.
    CHECK_FALSE(main.owners[0]->saw(WM_CHAR));
    setMainWindow(nullptr);
}

TEST_CASE("Ctrl+F4 in the main window asks it to close and never destroys it") {
    GuiTestSession session;
    Dialog main("Main");
    IWindow* edit = main.add("EDIT", "", WS_TABSTOP | WS_BORDER);
    main.show();
    setMainWindow(main.frame->getWindow());
    REQUIRE(pumpUntil([&] { return edit->hasFocus(); }));
    main.keepOpen = true;
    pressKey(VK_F4, {VK_CONTROL});
    CHECK(main.sawAsked(WM_CLOSE));
    CHECK(main.frame->getWindow()->getHandle() != nullptr);
    CHECK(getMainWindow() == main.frame->getWindow());
    setMainWindow(nullptr);
}

TEST_CASE("Ctrl+F4 asks a window to close; it decides") {
    GuiTestSession session;
    Dialog dialog("Ctrl+F4");
    dialog.add("EDIT", "", WS_TABSTOP | WS_BORDER);
    dialog.show();
    dialog.keepOpen = true;
    pressKey(VK_F4, {VK_CONTROL});
    CHECK(dialog.sawAsked(WM_CLOSE));
    CHECK(dialog.frame->getWindow()->getHandle() != nullptr);
    dialog.keepOpen = false;
    pressKey(VK_F4, {VK_CONTROL});
    CHECK(dialog.frame->getWindow()->getHandle() == nullptr);
}

TEST_CASE("Enter and Escape press the default and cancel buttons of a button bar") {
    GuiTestSession session;
    Dialog dialog("Buttons");
    IWindow* edit = dialog.add("EDIT", "", WS_TABSTOP | WS_BORDER);
    KeyTarget* plain = new KeyTarget;
    plain->isBar = true;
    dialog.add("BUTTON", "plain bar", WS_TABSTOP, plain);
    KeyTarget* buttons = new KeyTarget;
    buttons->isBar = true;
    buttons->withDefault = true;
    buttons->withCancel = true;
    dialog.add("BUTTON", "bar", WS_TABSTOP, buttons);
    dialog.show();
    REQUIRE(pumpUntil([&] { return edit->hasFocus(); }));
    pressKey(VK_RETURN);
    CHECK(buttons->defaults == 1);
    CHECK(plain->defaults == 0);
    pressKey(VK_ESCAPE);
    CHECK(buttons->cancels == 1);
    CHECK_FALSE(dialog.sawAsked(WM_CLOSE));
    CHECK(dialog.frame->getWindow()->getHandle() != nullptr);

    // Without a default button Enter goes on to the control.
    buttons->withDefault = false;
    dialog.owners[0]->messages.clear();
    pressKey(VK_RETURN);
    CHECK(buttons->defaults == 1);
    CHECK(dialog.owners[0]->saw(WM_KEYDOWN));
}

TEST_CASE("Escape with a drop-down list open folds the list; the next Escape cancels the window") {
    GuiTestSession session;
    struct Case {
        const char* name;
        uint32_t style;
    } cases[] = {{"a list to choose from", CBS_DROPDOWNLIST}, {"a list beside an edit field", CBS_DROPDOWN}};
    for (const Case& each : cases) {
        CAPTURE(each.name);
        Dialog dialog("Choose");
        IWindow* box = dialog.add("COMBOBOX", "", WS_TABSTOP | WS_VSCROLL | each.style);
        for (const wchar_t* item : {L"first", L"second", L"third"})
            box->send(CB_ADDSTRING, 0, LPARAM(item));
        box->send(CB_SETCURSEL, 1, 0);
        KeyTarget* buttons = new KeyTarget;
        buttons->isBar = true;
        buttons->withCancel = true;
        dialog.add("BUTTON", "bar", WS_TABSTOP, buttons);
        dialog.show();
        box->setFocus();
        pressKey(VK_DOWN, {VK_MENU});
        REQUIRE(pumpUntil([&] { return box->send(CB_GETDROPPEDSTATE, 0, 0) != 0; }));
        pressKey(VK_ESCAPE);
        CHECK(pumpUntil([&] { return box->send(CB_GETDROPPEDSTATE, 0, 0) == 0; }));
        CHECK(buttons->cancels == 0);
        CHECK_FALSE(dialog.sawAsked(WM_CLOSE));
        CHECK(box->send(CB_GETCURSEL, 0, 0) == 1);
        pressKey(VK_ESCAPE);
        CHECK(buttons->cancels == 1);
    }
}

TEST_CASE("Ctrl+Z reaches the edit field; elsewhere it is the window's undo when the window has one") {
    GuiTestSession session;
    Dialog dialog("Undo");
    IWindow* edit = dialog.add("EDIT", "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL);
    IWindow* button = dialog.add("BUTTON", "Press", WS_TABSTOP | BS_PUSHBUTTON);
    dialog.show();
    REQUIRE(pumpUntil([&] { return edit->hasFocus(); }));
    typeText(u"typed");
    REQUIRE(edit->getText() == "typed");
    pressKey('Z', {VK_CONTROL});
    CHECK(edit->getText() == "");
    // The frame was not asked: the edit undid its own typing.
    CHECK_FALSE(dialog.sawAsked(EM_UNDO));
    // Ctrl+Y in an edit goes to the edit too (which has no redo).
    pressKey('Y', {VK_CONTROL});
    CHECK_FALSE(dialog.sawAsked(EM_REDO));

    // On a button: the frame's undo, consumed only when it answers.
    button->setFocus();
    RecordingOwner* buttonOwner = dialog.owners[1];
    buttonOwner->messages.clear();
    dialog.undoAnswer = 1;
    pressKey('Z', {VK_CONTROL});
    CHECK(dialog.sawAsked(EM_UNDO));
    size_t keyDowns = 0;
    for (UINT message : buttonOwner->messages)
        keyDowns += message == WM_KEYDOWN;
    // Only the Ctrl key itself arrived.
    CHECK(keyDowns == 1);
    dialog.undoAnswer = 0;
    dialog.asked.clear();
    buttonOwner->messages.clear();
    pressKey('Y', {VK_CONTROL});
    CHECK(dialog.sawAsked(EM_REDO));
    keyDowns = 0;
    for (UINT message : buttonOwner->messages)
        keyDowns += message == WM_KEYDOWN;
    // Not handled: the key went on to the button.
    CHECK(keyDowns == 2);
}

TEST_CASE("Ctrl+Tab switches the tabs of a tab strip; F11 reaches the frame from any control") {
    GuiTestSession session;
    Dialog dialog("Tab strip");
    IWindow* edit = dialog.add("EDIT", "", WS_TABSTOP | WS_BORDER);
    KeyTarget* strip = new KeyTarget;
    strip->isTabStrip = true;
    dialog.add("BUTTON", "tabs", WS_TABSTOP, strip);
    dialog.show();
    REQUIRE(pumpUntil([&] { return edit->hasFocus(); }));
    pressKey(VK_TAB, {VK_CONTROL});
    pressKey(VK_TAB, {VK_CONTROL, VK_SHIFT});
    CHECK(strip->tabMoves == std::vector<bool>{true, false});
    CHECK(edit->hasFocus());

    // The frame's new geometry goes through the X server, which may take
    // its time on a busy machine: waited for, not settled.
    pressKey(VK_F11);
    CHECK(pumpUntil([&] { return dialog.frame->isFullScreen(); }));
    pressKey(VK_F11);
    CHECK(pumpUntil([&] { return !dialog.frame->isFullScreen(); }));
}

TEST_CASE("Keys for windows that are not the toolkit's pass the filter untouched") {
    GuiTestSession session;
    MSG message = {};
    message.message = WM_KEYDOWN;
    message.wParam = VK_ESCAPE;
    message.hwnd = GetDesktopWindow();
    CHECK_FALSE(dialogKeyFilter(&message));
    message.message = WM_KEYUP;
    CHECK_FALSE(dialogKeyFilter(&message));
}

TEST_CASE("Alt with a caption's letter puts the caret in its field and the keys go there, however Alt is let go") {
    GuiTestSession session;
    Dialog dialog("Mnemonics");
    IWindow* comment = dialog.add("EDIT", "note", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL);
    RefPtr<ViewLabel> caption = createViewLabel(dialog.column, "&Port:");
    IWindow* port = dialog.add("EDIT", "2210", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL);
    IWindow* after = dialog.add("EDIT", "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL);
    dialog.show();
    REQUIRE(pumpUntil([&] { return comment->hasFocus(); }));
    // The letter let go first, or Alt first (as a quick hand does).
    for (bool altFirst : {false, true}) {
        CAPTURE(altFirst);
        comment->setFocus();
        port->setText("2210");
        std::vector<INPUT> inputs = {keyInput(VK_MENU, false), keyInput('P', false)};
        if (altFirst)
            inputs.insert(inputs.end(), {keyInput(VK_MENU, true), keyInput('P', true)});
        else
            inputs.insert(inputs.end(), {keyInput('P', true), keyInput(VK_MENU, true)});
        // Left in the platform's menu mode, the window would take no key
        // until Escape: the test presses it after a while, and fails.
        bool stuck = false;
        RefPtr<Timer> rescue = new Timer(3000, [&stuck] {
            stuck = true;
            std::vector<INPUT> escape = {keyInput(VK_ESCAPE, false), keyInput(VK_ESCAPE, true)};
            SendInput(UINT(escape.size()), escape.data(), sizeof(INPUT));
        });
        sendInputs(inputs);
        CHECK(port->hasFocus());
        typeText(u"99");
        CHECK(port->getText() == "99");
        pressKey(VK_TAB);
        CHECK(after->hasFocus());
        CHECK(comment->getText() == "note");
        rescue = nullptr;
        CHECK_FALSE(stuck);
    }
}

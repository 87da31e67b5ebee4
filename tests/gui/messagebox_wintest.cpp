// The message box with real clicks and keys: answers, the parent it keeps
// disabled, the size it keeps to, extra buttons.

#include "gui/win32.h"

#include "base/functionlistener.h"
#include "gui/buttonbar.h"
#include "gui/labels.h"
#include "gui/mainwindow.h"
#include "gui/messagebox.h"
#include "gui/modalparent.h"
#include "gui/window.h"

#include "controlboard.h"
#include "recordingowner.h"
#include "screenshot.h"

#include <doctest/doctest.h>

#include <stdlib.h>

#include <vector>

namespace {

// The values a listener was told, in order.
struct Answers {
    std::vector<uint32_t> values;
    RefPtr<EventListener> listener = eventFunction<ValueEvent>([this](ValueEvent* event) {
        REQUIRE(event != nullptr);
        values.push_back(event->getValue());
    });
};

bool isOpen(MessageBox* box) {
    return box->getWindow() && box->getWindow()->getHandle();
}

// Waits until the box's buttons have the keyboard focus.
bool buttonsFocused(MessageBox* box) {
    SetForegroundWindow(box->getWindow()->getHandle());
    return pumpUntil([box] { return box->getButtons()->getWindow()->hasFocus(); });
}

void clickButton(MessageBox* box, int id) {
    clickItem(box->getButtons(), id);
    GuiTestSession::settleWindows();
}

Rect desktop() {
    RECT area = {};
    GetWindowRect(GetDesktopWindow(), &area);
    return Rect(area.left, area.top, area.right, area.bottom);
}

}  // namespace

TEST_CASE("Message box: a click on Yes answers 1, on No 0; the parent waits disabled and is active again after") {
    GuiTestSession session;
    struct Case {
        int button;
        uint32_t answer;
    } cases[] = {{messageBoxYes, 1}, {messageBoxNo, 0}};
    for (const Case& item : cases) {
        CAPTURE(item.button);
        ControlBoard board("Question parent");
        board.show();
        IWindow* parent = board.frame->getWindow();
        Answers answers;
        RefPtr<MessageBox> box = showQuestionBox(board.frame, "Question", "Go on?", answers.listener);
        REQUIRE(isOpen(box));
        CHECK(box->getWindow()->getClassName() == "zorvanix_mbox");
        CHECK(box->getWindow()->getText() == "Question");
        CHECK_FALSE(parent->isEnabled());
        // Only "Yes" and "No" show; "Ok" and "Cancel" are hidden.
        CHECK(box->getButtons()->getItemRect(messageBoxOk).width() == 0);
        CHECK(box->getButtons()->getItemRect(messageBoxYes).width() > 0);
        // A click on the disabled parent reaches nothing.
        clickWindow(board.surface(), Point(20, 20));
        CHECK(isOpen(box));

        clickButton(box, item.button);
        REQUIRE(pumpUntil([&] { return !isOpen(box); }));
        REQUIRE(answers.values.size() == 1);
        CHECK(answers.values[0] == item.answer);
        CHECK(parent->isEnabled());
        CHECK(GetActiveWindow() == parent->getHandle());
        CHECK(modalParentHolds(parent) == 0);
    }
}

TEST_CASE("Message box: Enter presses Ok, or Yes in a question; Escape does nothing") {
    GuiTestSession session;
    ControlBoard board("Keys parent");
    board.show();
    for (bool question : {false, true}) {
        CAPTURE(question);
        Answers answers;
        RefPtr<MessageBox> box = question ? showQuestionBox(board.frame, "Keys", "Question", answers.listener)
                                          : showMessageBox(board.frame, "Keys", "Notice", answers.listener);
        REQUIRE(buttonsFocused(box));
        pressKey(VK_ESCAPE);
        GuiTestSession::settleWindows();
        CHECK(isOpen(box));
        CHECK(answers.values.empty());
        pressKey(VK_RETURN);
        REQUIRE(pumpUntil([&] { return !isOpen(box); }));
        REQUIRE(answers.values.size() == 1);
        CHECK(answers.values[0] == 1);
        CHECK(board.frame->getWindow()->isEnabled());
    }
}

TEST_CASE("Message box: destroyed without an answer it reports 0 exactly once") {
    GuiTestSession session;
    ControlBoard board("Destroy parent");
    board.show();
    Answers answers;
    RefPtr<MessageBox> box = showQuestionBox(board.frame, "Gone", "Unanswered", answers.listener);
    REQUIRE(isOpen(box));
    box->getWindow()->destroy();
    GuiTestSession::settleWindows();
    REQUIRE(answers.values.size() == 1);
    CHECK(answers.values[0] == 0);
    CHECK(board.frame->getWindow()->isEnabled());
    // Closing again tells nobody anything.
    box->close();
    CHECK(answers.values.size() == 1);

    // A box nobody holds lets itself go with its window.
    size_t windowsBefore = liveWindowCount();
    Answers dropped;
    HWND handle = showMessageBox(board.frame, "Dropped", "Nobody holds me", dropped.listener)->getWindow()->getHandle();
    CHECK(liveWindowCount() > windowsBefore);
    REQUIRE(handle != nullptr);
    DestroyWindow(handle);
    GuiTestSession::settleWindows();
    CHECK(dropped.values == std::vector<uint32_t>{0});
    CHECK(liveWindowCount() == windowsBefore);
}

TEST_CASE("Message box: a long text wraps, and the box stays within the desktop less 10, centred") {
    GuiTestSession session;
    Rect screen = desktop();
    string longText;
    for (int i = 0; i < 3000; ++i)
        longText += "wrapping words ";
    struct Case {
        const char* name;
        string text;
        bool fits;
    } cases[] = {{"short", string("One line."), true}, {"long", longText, false}};
    for (const Case& item : cases) {
        CAPTURE(item.name);
        RefPtr<MessageBox> box = showMessageBox(nullptr, "Size", item.text, nullptr);
        REQUIRE(isOpen(box));
        Rect place = box->getWindow()->getRect();
        CHECK(place.width() <= screen.width() - 10);
        CHECK(place.height() <= screen.height() - 10);
        CHECK(abs(place.left - screen.left - (screen.right - place.right)) <= 1);
        CHECK(abs(place.top - screen.top - (screen.bottom - place.bottom)) <= 1);
        // The label wraps at 600 pixels (plus its inset of 3 on each side).
        Rect label = box->getLabel()->getWindow()->getRect();
        CHECK(label.width() <= 606);
        if (item.fits) {
            CHECK(box->getWindow()->getRect().size() == box->getPreferredSize(0, 0));
            // A new text sizes the box anew where it stands.
            box->setText("A somewhat longer line of text that makes the box wider than before.");
            Rect grown = box->getWindow()->getRect();
            CHECK(grown.origin() == place.origin());
            CHECK(grown.width() > place.width());
            CHECK(grown.size() == box->getPreferredSize(0, 0));
        } else {
            CHECK(place.height() == screen.height() - 10);
            CHECK(box->getPreferredSize(0, 0).y > place.height());
        }
        // The buttons stay inside the client area.
        Rect client = box->getWindow()->getClientRect();
        Rect buttons = box->getButtons()->getWindow()->getRect();
        CHECK(buttons.bottom <= client.bottom);
        box->close();
    }
}

TEST_CASE("Message box: extra buttons get the ids 16 and 17 and tell their own listeners 0 and 1") {
    GuiTestSession session;
    ControlBoard board("Extra parent");
    board.show();
    for (uint32_t pressed : {0u, 1u}) {
        CAPTURE(pressed);
        Answers first, second, result;
        RefPtr<MessageBox> box = createMessageBox(board.frame, "Extra", "Which one?", messageBoxCancel);
        box->addButton(first.listener, "First");
        box->addButton(second.listener, "Second");
        box->setResultListener(result.listener);
        box->show();
        ButtonBar* bar = box->getButtons();
        CHECK(bar->getItemRect(16).width() > 0);
        CHECK(bar->getItemRect(17).width() > 0);
        // The extra ones at the left end, the standard ones at the right.
        CHECK(bar->getItemRect(16).right <= bar->getItemRect(17).left);
        CHECK(bar->getItemRect(17).right <= bar->getItemRect(messageBoxCancel).left);

        clickButton(box, int(firstExtraButtonId + pressed));
        REQUIRE(pumpUntil([&] { return !isOpen(box); }));
        Answers& told = pressed == 0 ? first : second;
        Answers& silent = pressed == 0 ? second : first;
        CHECK(told.values == std::vector<uint32_t>{pressed});
        CHECK(silent.values.empty());
        // Then the box closed like any other: the result listener gets 0.
        CHECK(result.values == std::vector<uint32_t>{0});
        CHECK(board.frame->getWindow()->isEnabled());
    }
}

TEST_CASE("Message box: two boxes over one parent keep it disabled until the last one closes") {
    GuiTestSession session;
    ControlBoard board("Two boxes");
    board.show();
    IWindow* parent = board.frame->getWindow();
    Answers firstAnswers, secondAnswers;
    RefPtr<MessageBox> first = showMessageBox(board.frame, "First", "One", firstAnswers.listener);
    RefPtr<MessageBox> second = showQuestionBox(board.frame, "Second", "Two", secondAnswers.listener);
    CHECK(modalParentHolds(parent) == 2);
    // Both open centred: the second moves below the first to be clicked.
    Rect firstPlace = first->getWindow()->getRect();
    Rect secondPlace = second->getWindow()->getRect();
    second->getWindow()->setRect(
        nullptr, Rect(Point(secondPlace.left, firstPlace.bottom + 20), secondPlace.size()), SWP_NOZORDER);
    CHECK_FALSE(parent->isEnabled());

    clickButton(first, messageBoxOk);
    REQUIRE(pumpUntil([&] { return !isOpen(first); }));
    CHECK(firstAnswers.values == std::vector<uint32_t>{1});
    CHECK_FALSE(parent->isEnabled());
    CHECK(isOpen(second));

    clickButton(second, messageBoxNo);
    REQUIRE(pumpUntil([&] { return !isOpen(second); }));
    CHECK(secondAnswers.values == std::vector<uint32_t>{0});
    CHECK(parent->isEnabled());
    CHECK(modalParentHolds(parent) == 0);
}

TEST_CASE("Message box: the picture of a question with an extra button") {
    GuiTestSession session;
    RefPtr<MessageBox> box =
        createMessageBox(nullptr, "Delete map",
                         "The map \"Backbone\" and the 12 submaps under it will be deleted. Delete them now?",
                         messageBoxYes | messageBoxNo);
    box->addButton(nullptr, "Details");
    box->show();
    REQUIRE(buttonsFocused(box));
    parkMouse();
    CHECK_SCREEN_AREA(box->getWindow()->getRect(), "messagebox");
    box->close();
}

TEST_CASE("Message box: the window it speaks for is active again when it closes, in front of the main window") {
    GuiTestSession session;
    // Said for: a control of the window, or nobody named (the window the
    // user works in), never the main window behind it.
    const char* const cases[] = {"a control of the window", "nobody named"};
    for (const char* given : cases) {
        CAPTURE(given);
        ControlBoard main("Main", Rect(40, 40, 600, 500));
        main.show();
        setMainWindow(main.frame->getWindow());
        ControlBoard tool("Tool", Rect(100, 100, 400, 300));
        RefPtr<RecordingOwner> field = new RecordingOwner;
        field->createChild(tool.board, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP);
        tool.place(field, Rect(10, 10, 200, 34));
        tool.show();
        IWindow* toolWindow = tool.frame->getWindow();
        REQUIRE(pumpUntil([&] { return GetActiveWindow() == toolWindow->getHandle(); }));
        Answers answers;
        RefPtr<MessageBox> box =
            showMessageBox(given == cases[0] ? static_cast<IBase*>(field.get()) : nullptr, "Error", "Error in To",
                           answers.listener);
        REQUIRE(buttonsFocused(box));
        CHECK(GetWindow(box->getWindow()->getHandle(), GW_OWNER) == toolWindow->getHandle());
        // The whole window waits for the answer, not only the control.
        CHECK_FALSE(toolWindow->isEnabled());
        pressKey(VK_RETURN);
        REQUIRE(pumpUntil([&] { return !isOpen(box); }));
        CHECK(toolWindow->isEnabled());
        CHECK(GetActiveWindow() == toolWindow->getHandle());
        // Above the main window: the first of the two in z-order.
        HWND above = GetWindow(main.frame->getWindow()->getHandle(), GW_HWNDFIRST);
        while (above && above != toolWindow->getHandle() && above != main.frame->getWindow()->getHandle())
            above = GetWindow(above, GW_HWNDNEXT);
        CHECK(above == toolWindow->getHandle());
        setMainWindow(nullptr);
    }
}

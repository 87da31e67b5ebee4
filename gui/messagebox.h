#pragma once
// The program's own message window: a captioned popup with a word-wrapped
// text and a row of buttons ("Ok", "Cancel", "Yes", "No" and extra ones).
// Nothing blocks: the box disables its parent while it is open, tells the
// result listener the answer and destroys itself. It holds itself until its
// window is gone, so the caller may drop it at once.
//
//     showQuestionBox(frame, "Delete", "Delete the map?", listener);
//     // later: listener->onEvent(ValueEvent) with 1 for "Yes", 0 for "No"
//
// getIface answers windowInterface with the window.

#include "base/event.h"
#include "base/geometry.h"
#include "base/subscriptionlist.h"
#include "gui/messageboxlayout.h"
#include "gui/windowowner.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

// The system's own message box function is named the same.
#undef MessageBox

class ButtonBar;
class ButtonBarClick;
class IWindow;
class TextLabel;

// The answer of a box: 1 for every standard button but "No", 0 for "No"
// and for a box closed without an answer; an extra button's index for its
// own listener.
class ValueEvent : public IEvent {
public:
    explicit ValueEvent(uint32_t value) : value(value) {}
    uint32_t getValue() const { return value; }

private:
    uint32_t value;
};

class MessageBox : public WindowOwner {
public:
    IBase* getIface(uint32_t number) override;

    // Null: nobody is told.
    void setResultListener(EventListener* listener);
    // The new text; the window takes its preferred size where it stands.
    void setText(const string& text);
    // A button at the left end with the id 16, 17, ... in the order added;
    // its click tells the listener its index (0, 1, ...), then closes the box.
    void addButton(EventListener* listener, const string& text);
    // Disables the parent and opens the box at its preferred size, at most
    // the desktop less 10, centred on the desktop.
    void show();
    // Destroys the window; the result listener, when not yet told, gets 0.
    void close();

    void layout() override;
    Point getPreferredSize(int maxWidth, int maxHeight) override;
    bool isTopLevel() override { return true; }
    // WM_CLOSE (Escape, Ctrl+F4) does nothing: only a button or close()
    // ends the box.
    bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // Tests.
    TextLabel* getLabel() const { return text; }
    ButtonBar* getButtons() const { return buttons; }

private:
    friend RefPtr<MessageBox> createMessageBox(IBase* parent, const string& title, const string& text,
                                        uint32_t buttonMask);
    MessageBox();
    void onClick(ButtonBarClick* click);
    void onFocus(IEvent* event);
    void onWindowDestroyed(IEvent* event);
    void letParentGo();

    RefPtr<SubscriptionList> subscriptions;
    RefPtr<TextLabel> text;
    RefPtr<ButtonBar> buttons;
    RefPtr<EventListener> resultListener;
    vector<RefPtr<EventListener>> extraListeners;
    RefPtr<IWindow> parent;
    bool answered;
    // The box's hold on its parent (gui/modalparent.h), taken by show.
    bool holdsParent;
};

// A new box (hidden) owned by the parent's top-level window (with no parent,
// by the active window, else the main window); the buttons of
// the mask (MessageBoxButton bits) are shown, and Enter presses the last of
// "Ok", "Cancel", "Yes" that is among them. The box holds itself: the count
// is 1, and the last reference goes after its window is destroyed.
RefPtr<MessageBox> createMessageBox(IBase* parent, const string& title, const string& text, uint32_t buttonMask);
// An "Ok" box, shown; the listener (may be null) is told 1 when answered.
MessageBox* showMessageBox(IBase* parent, const string& title, const string& text,
                           const RefPtr<EventListener>& listener);
// A "Yes" / "No" box, shown; 1 for "Yes", 0 for "No" or no answer.
MessageBox* showQuestionBox(IBase* parent, const string& title, const string& text,
                            const RefPtr<EventListener>& listener);

#pragma once
// The step-by-step windows that add objects with their map elements: a
// top-level window with a stack of pages (each an ObjectForm over one
// object), the buttons "Back", "Next" (or "Finish") and "Cancel", a status
// line and the position of the page shown. A concrete wizard reacts to
// every step in onStep: a page shown (position = its index), the last page
// confirmed (position = the number of pages; the window closes after,
// unless a reply is awaited: then the wizard closes itself once the last
// step succeeded) or the window closed before the end (position = -1),
// where it undoes what it already created. It sends its objects from there
// and keeps the buttons disabled while a reply is outstanding. A step the
// server refuses keeps the window open with what was typed, and its
// message names the step and what was removed again.

#include "base/event.h"
#include "base/function.h"
#include "base/message.h"
#include "base/request.h"
#include "base/timerslot.h"
#include "gui/messagebox.h"
#include "gui/windowinput.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

class AMirror;
class BaseObject;
class BorderPane;
class ButtonBar;
class ButtonBarClick;
class CardPane;
class ObjectForm;
class StatusBar;
class SubscriptionList;
class TopWindow;

class Wizard : public RefCounted {
public:
    enum : int { buttonBack = 0, buttonNext = 1, buttonSeparator = 2, buttonCancel = 3 };
    // The position onStep sees once the window closed before the end.
    static const int closedPosition = -1;

    Wizard(IBase* owner, const string& title);
    ~Wizard() override;

    // Answers through the window, so a wizard goes where a window is asked.
    IBase* getIface(uint32_t number) override;

    // A page of a form over the object; the concrete wizard adds its rows.
    ObjectForm* addPage(IBase* object, const string& title);
    // Button texts and states for the page, then the page, onStep and the
    // page's rows refreshed.
    void showPage(int index, bool forceFinish);
    void next();
    void back();
    // Destroys the window once; closing before the end calls onStep with -1.
    void close();
    // Back and Next together (not after the close).
    void setButtonsEnabled(bool enabled);

    int getPosition() const { return position; }
    void setPosition(int value) { position = value; }
    int pageCount() const { return int(pages.size()); }
    ObjectForm* getPage(int index) const { return pages[size_t(index)].get(); }
    TopWindow* getTopWindow() const { return top.get(); }
    ButtonBar* getButtons() const { return buttons.get(); }
    StatusBar* getStatusBar() const { return status.get(); }
    // The last "Error" window shown (tests).
    MessageBox* getErrorBox() const { return errorBox.get(); }
    // How long a step waits for the server's reply (0: for ever): one that
    // never comes fails the step as a refusal does, so the buttons do not
    // stay grey with nothing said. Tests shorten it.
    void setReplyTimeLimit(uint32_t milliseconds) { replyLimit = milliseconds; }

protected:
    // The pages' rows loaded, the window sized and shown on page 0.
    void start();
    // Every step: see the top of the file.
    virtual void onStep() {}
    // The wizard keeps itself alive until it lets go (finished or
    // cancelled, with no reply outstanding).
    void holdSelf() { self = this; }
    void releaseSelf();
    typedef function<void(const Message& reply)> Reply;
    // Sends an object command (3 add, 4 change, 5 remove) whose reply goes
    // to `reply`; until it comes the buttons wait and isOutstanding holds.
    // False when nothing could be sent (no connection).
    bool sendCommand(AMirror* mirror, uint32_t command, BaseObject* object, bool undoable, const Reply& reply);
    bool isOutstanding() const { return outstanding; }
    // A step the server refused: the text in an "Error" window over the
    // wizard, which stays open on the page (with its Finish when
    // forceFinish), buttons enabled, the pages keeping what was typed;
    // after the window closed only the text, and the wizard is let go.
    void stepFailed(const string& text, int page, bool forceFinish);
    // "Adding the map element failed: disk full. The device "10.0.0.1" was
    // removed again." (the last sentence only when something was).
    static string failureText(const string& step, const string& error, const string& removed);
    // "The device" with the name in quotes when it has one.
    static string namedObject(const string& kind, const string& name);
    // Removes the object of the mirror's type with that id on the server
    // (the command names it by id alone; no reply awaited).
    static void removeObject(AMirror* mirror, uint32_t id);
    // An "Error" message window with the text, over the wizard while it is
    // open, else over the main window.
    void showError(const string& text);

private:
    // The frame's input: on activation the page shown takes the focus.
    class FrameInput : public WindowInput {
    public:
        explicit FrameInput(Wizard* wizard) : WindowInput(false), wizard(wizard) {}
        bool onActivate(bool active, bool minimized) override;

    private:
        Wizard* wizard;
    };

    void focusPage();
    void onButton(ButtonBarClick* event);
    void onDestroyed(IEvent* event);

    FrameInput frameInput{this};

    RefPtr<TopWindow> top;
    RefPtr<SubscriptionList> subscriptions;
    RefPtr<BorderPane> body;
    RefPtr<CardPane> stack;
    RefPtr<ButtonBar> buttons;
    RefPtr<StatusBar> status;
    vector<RefPtr<ObjectForm>> pages;
    vector<RefPtr<Request>> requests;
    RefPtr<MessageBox> errorBox;
    RefPtr<Wizard> self;
    TimerSlot replyTimer;
    uint32_t replyLimit;
    int position = 0;
    bool closing = false;
    bool outstanding = false;
};

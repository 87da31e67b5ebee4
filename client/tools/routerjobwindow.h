#pragma once
// What the windows of a job that a router runs through the server share
// (the spectral scan, the traffic monitor, the bandwidth test): a frame
// with "Start", "Stop" and "Close" and a status line; one run at a time,
// each start numbered so that its reply knows whether its run is still
// the current one; a Stop before the start reply keeps that request
// (keepStartPending) and the reply, when it comes, stops the job on the
// router, so none is left running after its window closes; Close and the
// frame's end stop the run; the focus goes to the first control of the
// window's first form. The polls of a run: one outstanding at a time, the
// next one a pause after the last reply, a poll unanswered too long ends
// the run with "timeout", an error reply ends it with the error. A window
// adds its forms and views and what its run does once started and with
// each poll's reply.

#include "base/message.h"
#include "client/tools/pollloop.h"
#include "client/tools/toolframe.h"
#include "gui/persistent.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"

#include <stdint.h>

class BaseObject;
class ButtonBar;
class ButtonBarClick;
class ClientSession;
class IEvent;
class PendingReply;
class PersistentDependence;
class StatusBar;
class SubscriptionList;
class TopWindow;

class RouterJobWindow : public RefCounted, public IPersistent {
public:
    enum : int { buttonStart = toolStartButton, buttonStop = toolStopButton, buttonClose = toolCloseButton };

    IBase* getIface(uint32_t number) override;

    // Ends the run: its stop goes to the router (or, before the start
    // reply, once that comes), then the window's own polls and timers end.
    void stop();

    // How long a poll may go unanswered before the run stops with
    // "timeout"; 0 for no limit.
    void setPollTimeout(uint32_t milliseconds) { polls.setTimeLimit(milliseconds); }
    uint32_t getPollTimeout() const { return polls.getTimeLimit(); }

    bool isRunning() const { return running; }
    const string& getStatusText() const { return statusText; }
    TopWindow* getFrame() const { return frame.get(); }
    ButtonBar* getButtons() const { return buttons.get(); }

protected:
    RouterJobWindow(ClientSession* session, uint32_t stopCommand);
    ~RouterJobWindow() override;

    // The type the requests go on and the object whose properties they
    // carry; set before the first request.
    void setJob(uint32_t type, BaseObject* request);
    // The frame (hidden until showFrame), the buttons in a column of the
    // parent, the status line at the frame's bottom; each window makes them
    // in the order its layout wants.
    void createFrame(const char* title);
    ButtonBar* createButtons(IBase* parent);
    void createStatusLine();
    // Hears the frame's end and focus, keeps the window's settings and
    // shows the frame at its size.
    void showFrame();

    // The run's polls: the command, and the pause between a reply and the
    // next poll (0: at once). poll() sends the first.
    void setPolls(uint32_t command, uint32_t pause);
    void poll();
    // The command on the job's type with the request's properties.
    Message requestMessage(uint32_t command);
    // The same for the job of the given id (the start reply's "sys-id").
    Message requestMessageWithId(uint32_t command, uint32_t id);
    // Running, with Stop the button that Enter presses.
    void beginRun();
    // Sends the start of a new run: the reply of the current run comes to
    // onStarted, an error to the status line (and the run stops).
    void sendStart(Message message);
    void setStatus(const string& text);
    bool isDestroyed() const { return destroyed; }

    virtual void onStartButton() = 0;
    virtual void onStopButton() { stop(); }
    // The start reply of the current run, without an error.
    virtual void onStarted(const Message& reply) = 0;
    // A poll's reply without an error, while the run goes on; the next
    // poll follows unless this stops the run.
    virtual void onPolled(const Message& reply) {}
    // The stop of a job whose start reply came after its run was stopped.
    virtual Message lateStopMessage(const Message& reply) { return requestMessage(stopCommand); }
    // The end of the run's own polls and timers.
    virtual void onStopped() {}
    // The form whose first control takes the focus.
    virtual IBase* firstForm() = 0;

    RefPtr<ClientSession> session;
    RefPtr<TopWindow> frame;
    RefPtr<SubscriptionList> subscriptions;

private:
    void onStartReply(const Message& reply, uint32_t started);
    PollLoop::Next onPollReply(const Message& reply);
    void onButton(ButtonBarClick* click);
    void onDestroyed(IEvent* event);
    void onFocus(IEvent* event);

    uint32_t stopCommand;
    uint32_t jobType = 0;
    RefPtr<BaseObject> request;
    RefPtr<ButtonBar> buttons;
    RefPtr<StatusBar> status;
    RefPtr<PersistentDependence> persistence;
    RefPtr<PendingReply> pendingStart;
    RefPtr<PendingReply> pendingStop;
    uint32_t pollCommand = 0;
    PollLoop polls{this};
    // Counts the starts, so that a start reply knows whether it is the
    // current run's.
    uint32_t runs = 0;
    bool running = false;
    bool destroyed = false;
    string statusText;
};

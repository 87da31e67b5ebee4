#include "gui/win32.h"

#include "client/tools/routerjobwindow.h"

#include "base/object.h"
#include "base/subscriptionlist.h"
#include "client/session/clientsession.h"
#include "gui/buttonbar.h"
#include "gui/dialogkeys.h"
#include "gui/interfacenumbers.h"
#include "gui/statusbar.h"
#include "gui/topwindow.h"
#include "gui/window.h"
#include "net/pendingreply.h"

RouterJobWindow::RouterJobWindow(ClientSession* session, uint32_t stopCommand)
    : session(session), subscriptions(createSubscriptionList()), stopCommand(stopCommand) {}

RouterJobWindow::~RouterJobWindow() {
    pendingStart = nullptr;
}

IBase* RouterJobWindow::getIface(uint32_t number) {
    return frame ? frame->getIface(number) : nullptr;
}

void RouterJobWindow::setJob(uint32_t type, BaseObject* object) {
    jobType = type;
    request = object;
}

void RouterJobWindow::createFrame(const char* title) {
    frame = createTopWindow(nullptr, title, nullptr, 0, 0, true, Point());
}

ButtonBar* RouterJobWindow::createButtons(IBase* parent) {
    buttons = createRunButtons(parent, true, listenerOf(this, &RouterJobWindow::onButton), subscriptions);
    return buttons.get();
}

void RouterJobWindow::createStatusLine() {
    status = createStatusBar(frame.get());
    status->addTextField(0);
    frame->setBottom(status.get());
}

void RouterJobWindow::showFrame() {
    if (IWindow* window = frame->getWindow()) {
        subscriptions->subscribe(window->getDestroyEvent(), this, &RouterJobWindow::onDestroyed);
        subscriptions->subscribe(window->getFocusEvent(), this, &RouterJobWindow::onFocus);
    }
    persistence = createPersistentDependence(this, this);
    showAtPreferredSize(frame.get());
}

Message RouterJobWindow::requestMessage(uint32_t command) {
    Message message;
    message.setU32("sys-cmd", command);
    message.setU32("sys-type", jobType);
    if (request)
        request->save(message, 1);
    return message;
}

Message RouterJobWindow::requestMessageWithId(uint32_t command, uint32_t id) {
    if (!request)
        return requestMessage(command);
    uint32_t current = request->id;
    request->id = id;
    Message message = requestMessage(command);
    request->id = current;
    return message;
}

void RouterJobWindow::setPolls(uint32_t command, uint32_t pause) {
    pollCommand = command;
    polls.setPause(pause);
}

void RouterJobWindow::poll() {
    if (!running || !session)
        return;
    polls.start(
        session.get(), [this] { return requestMessage(pollCommand); },
        [this](const Message& reply) { return onPollReply(reply); },
        [this] {
            setStatus("timeout");
            stop();
        });
}

PollLoop::Next RouterJobWindow::onPollReply(const Message& reply) {
    if (!running)
        return PollLoop::Next::end;
    if (reply.hasError()) {
        setStatus(reply.getError());
        stop();
        return PollLoop::Next::end;
    }
    onPolled(reply);
    return running ? PollLoop::Next::afterPause : PollLoop::Next::end;
}

void RouterJobWindow::setStatus(const string& text) {
    statusText = text;
    if (!destroyed && status)
        status->setText(0, text);
}

void RouterJobWindow::beginRun() {
    running = true;
    buttons->setDefaultId(buttonStop);
}

void RouterJobWindow::sendStart(Message message) {
    RefPtr<RouterJobWindow> self(this);
    uint32_t current = ++runs;
    pendingStart = session ? session->request(message, [self, current](const Message& reply) {
        self->onStartReply(reply, current);
    }) : nullptr;
}

void RouterJobWindow::onStartReply(const Message& reply, uint32_t started) {
    RefPtr<RouterJobWindow> hold(this);
    if (started != runs || !running) {
        // Stopped before the job was known to run: stop it now that it is.
        if (!reply.hasError() && session) {
            Message message = lateStopMessage(reply);
            pendingStop = session->request(message, PendingReply::Callback());
        }
        return;
    }
    pendingStart = nullptr;
    if (reply.hasError()) {
        setStatus(reply.getError());
        stop();
        return;
    }
    onStarted(reply);
}

void RouterJobWindow::stop() {
    if (!running)
        return;
    RefPtr<RouterJobWindow> hold(this);
    running = false;
    if (!destroyed)
        buttons->setDefaultId(buttonStart);
    if (pendingStart) {
        // The job may start on the router yet: its start reply, when it
        // comes, stops it (onStartReply).
        keepStartPending(pendingStart.get());
        pendingStart = nullptr;
    } else if (session) {
        Message message = requestMessage(stopCommand);
        pendingStop = session->request(message, PendingReply::Callback());
    }
    polls.stop();
    onStopped();
}

void RouterJobWindow::onButton(ButtonBarClick* event) {
    RefPtr<RouterJobWindow> hold(this);
    switch (event->getId()) {
    case buttonStart:
        onStartButton();
        break;
    case buttonStop:
        onStopButton();
        break;
    case buttonClose:
        stop();
        if (IWindow* window = frame->getWindow())
            window->destroy();
        break;
    default:
        break;
    }
}

void RouterJobWindow::onDestroyed(IEvent*) {
    RefPtr<RouterJobWindow> hold(this);
    stop();
    destroyed = true;
}

void RouterJobWindow::onFocus(IEvent*) {
    if (IWindow* window = queryInterface<IWindow>(firstForm()))
        focusFirst(window);
}

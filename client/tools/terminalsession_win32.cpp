#include "gui/win32.h"

#include "client/tools/terminalsession.h"

#include "base/functionlistener.h"
#include "base/log.h"
#include "base/membercallback.h"
#include "base/subscriptionlist.h"
#include "client/session/clientsession.h"
#include "client/tools/toolframe.h"
#include "common/amirror.h"
#include "common/basetypes.h"
#include "common/devicetypes.h"
#include "common/mirrorregistry.h"
#include "gui/displaytext.h"
#include "gui/terminalemulator.h"
#include "gui/terminalview.h"
#include "gui/topwindow.h"
#include "gui/window.h"
#include "gui/windowinput.h"
#include "gui/windowsettings.h"
#include "net/pendingreply.h"

namespace {

// Escape belongs to the device: the dialog keys leave every key press to
// the view.
class EveryKeyToView : public WindowInput {
public:
    EveryKeyToView() : WindowInput(false) {}
    bool onWantKeys(const KeyInput*, DialogKeys* wants) override {
        wants->thisKey = true;
        return true;
    }
};

EveryKeyToView everyKeyToView;

}  // namespace

const char* terminalKindName(TerminalKind kind) {
    return choiceName(terminalKindChoices, uint32_t(kind));
}

string terminalTitle(const string& device, TerminalKind kind, const string& user, const string& target) {
    string text = isolatedName(device) + " " + terminalKindName(kind);
    if (kind == TerminalKind::telnet || kind == TerminalKind::macTelnet)
        text += string(" ") + "to" + " " + target;
    else if (kind == TerminalKind::ssh)
        text += string(" ") + "to" + " " + isolatedName(user) + "@" + target;
    return text;
}

TerminalSession::TerminalSession(ClientSession* session, Device* device, TerminalKind kind, const string& address,
                                 const string& user, const string& password)
    : session(session), toolType(0), device(device), kind(kind), subscriptions(createSubscriptionList()) {
    AMirror* tools = session ? getMirror<Tool>(session->registry()) : nullptr;
    toolType = tools ? tools->id : 0;
    frame = createTopWindow(nullptr, terminalKindName(kind), nullptr, 0, 0, true, Point());
    view = createTerminalView(frame.get());
    if (view)
        frame->setCenter(view.get());
    frame->setInput(&everyKeyToView);
    if (IWindow* window = frame->getWindow()) {
        subscriptions->subscribe(window->getDestroyEvent(), this, &TerminalSession::onDestroyed);
        subscriptions->subscribe(window->getFocusEvent(), this, &TerminalSession::onFocus);
    }
    if (view) {
        view->setOutputListener(listenerOf(this, &TerminalSession::onOutput));
        view->setResizeListener(listenerOf(this, &TerminalSession::onResize));
    }
    string name = device ? device->name : string();
    string target = kind == TerminalKind::console ? string() : address;
    setTitle(terminalTitle(name, kind, user, target));
    showAtPreferredSize(frame.get());
    open(address, user, password);
}

TerminalSession::~TerminalSession() {
    pendingOpen = nullptr;
}

IBase* TerminalSession::getIface(uint32_t number) {
    return frame ? frame->getIface(number) : nullptr;
}

void TerminalSession::setTitle(const string& text) {
    title = text;
    if (!destroyed)
        if (IWindow* window = frame->getWindow())
            window->setText(text);
}

Message TerminalSession::request(uint32_t command) {
    Message message;
    message.setU32("sys-cmd", command);
    message.setU32("sys-type", toolType);
    message.setU32("sessionID", uint32_t(serverSession));
    message.setU32("devid", device ? device->id : BaseObject::noId);
    return message;
}

void TerminalSession::open(const string& address, const string& user, const string& password) {
    RefPtr<TerminalSettings> settings = new TerminalSettings;
    settings->devid = device ? device->id : BaseObject::noId;
    settings->addr = address;
    settings->user = user;
    settings->password = password;
    settings->term = "vt102";
    settings->width = 0;
    settings->height = 0;
    settings->type = uint32_t(kind);
    Message message;
    message.setU32("sys-cmd", commandOpen);
    message.setU32("sys-type", toolType);
    settings->save(message, 1);
    RefPtr<TerminalSession> self(this);
    pendingOpen = session ? session->request(message, [self](const Message& reply) { self->onOpened(reply); })
                          : nullptr;
}

void TerminalSession::onOpened(const Message& reply) {
    RefPtr<TerminalSession> hold(this);
    pendingOpen = nullptr;
    if (destroyed)
        return;
    if (reply.hasError()) {
        setTitle(title + " (" + reply.getError() + ")");
        return;
    }
    serverSession = int32_t(reply.getU32("sessionID", uint32_t(-1)));
    sendSize();
    // A server that answers at once without output would make this a busy
    // loop: the next poll waits until the pause since the last one is over.
    polls.setPause(emptyPollPause, PollLoop::PauseFrom::send);
    if (serverSession != -1 && session)
        polls.start(
            session.get(), [this] { return request(commandPoll); },
            [this](const Message& reply) { return onPolled(reply); });
    if (kind == TerminalKind::console && view)
        view->write("\n\n");
}

PollLoop::Next TerminalSession::onPolled(const Message& reply) {
    if (destroyed || serverSession == -1)
        return PollLoop::Next::end;
    if (reply.hasError()) {
        debugLog() << "error: " << reply.getError() << endl;
        serverSession = -1;
        setTitle(title + " (" + "Disconnected" + ")");
        return PollLoop::Next::end;
    }
    const string* data = reply.find("data");
    if (data && !data->empty()) {
        if (view)
            view->write(*data);
        return PollLoop::Next::atOnce;
    }
    return PollLoop::Next::afterPause;
}

void TerminalSession::sendSize() {
    if (serverSession == -1 || !view || !session)
        return;
    uint32_t width = uint32_t(view->getColumns());
    uint32_t height = uint32_t(view->getRows());
    if (width == sentWidth && height == sentHeight)
        return;
    sentWidth = width;
    sentHeight = height;
    Message message = request(commandSize);
    message.setU32("width", width);
    message.setU32("height", height);
    sendUnanswered(session->request(message, PendingReply::Callback()));
}

void TerminalSession::onOutput(TerminalOutputEvent* event) {
    if (serverSession == -1 || !session)
        return;
    string bytes = event->bytes();
    if (bytes.empty())
        return;
    Message message = request(commandKeys);
    message.set("data", bytes);
    sendUnanswered(session->request(message, PendingReply::Callback()));
}

void TerminalSession::onResize(IEvent*) {
    sendSize();
}

void TerminalSession::close() {
    if (serverSession == -1 || !session)
        return;
    Message message = request(commandClose);
    sendUnanswered(session->request(message, PendingReply::Callback()));
    serverSession = -1;
    polls.stop();
}

void TerminalSession::onDestroyed(IEvent*) {
    RefPtr<TerminalSession> hold(this);
    close();
    destroyed = true;
    pendingOpen = nullptr;
    polls.stop();
    if (view) {
        view->setOutputListener(nullptr);
        view->setResizeListener(nullptr);
    }
}

void TerminalSession::onFocus(IEvent*) {
    if (view && view->getWindow())
        view->getWindow()->setFocus();
}

TerminalSession* openTerminalSession(ClientSession* session, Device* device, TerminalKind kind, const string& address,
                                     const string& user, const string& password) {
    WindowSettings* windows = session ? session->windowSettings() : nullptr;
    if (!windows)
        return nullptr;
    string name = user;
    string secret = password;
    if (name.empty() && device) {
        name = device->user;
        secret = device->pwd;
    }
    RefPtr<TerminalSession> terminal = new TerminalSession(session, device, kind, address, name, secret);
    windows->addWindow(terminal.get(), "terminal", 0, 0);
    return terminal.get();
}

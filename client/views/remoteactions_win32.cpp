#include "gui/win32.h"

#include "client/views/remoteactions.h"

#include "base/configview.h"
#include "base/enum.h"
#include "base/log.h"
#include "base/membercallback.h"
#include "base/numbertext.h"
#include "base/objectinterface.h"
#include "base/subscriptionlist.h"
#include "base/timeconvertors.h"
#include "client/framework/clientcells.h"
#include "client/framework/objecttable.h"
#include "client/framework/sessionconfig.h"
#include "client/session/clientsession.h"
#include "client/session/filestore.h"
#include "common/amap.h"
#include "common/devicetypes.h"
#include "common/mirrorregistry.h"
#include "common/serverentry.h"
#include "gui/cellfactories.h"
#include "gui/table.h"
#include "gui/topwindow.h"
#include "gui/window.h"
#include "gui/windowsettings.h"

namespace {

// The rows in the colour each event came with.
class ColouredRows : public ForwardingEnum {
public:
    explicit ColouredRows(IEnum* inner) : ForwardingEnum(inner) {}
    Color getTextColor(BaseObject* item) override {
        return Color::fromValue(static_cast<PopupEvent*>(item)->color & 0xFFFFFF);
    }
};

bool isEncrypted(ClientSession* session) {
    ServerEntry* entry = session ? session->serverEntry() : nullptr;
    return entry && entry->mode == ServerMode::secure;
}

uint32_t serverNow(ClientSession* session) {
    RefPtr<ConfigView> config = createSessionConfigView(session);
    return config ? config->getServerTime() : 0;
}

}  // namespace

NotificationPopup::NotificationPopup(ClientSession* session, RemoteDesktop* desktop)
    : session(session), desktop(desktop), subscriptions(createSubscriptionList()) {
    events = new AMap;
    rows = new ColouredRows(events->enumeration());
    frame = createTopWindow(nullptr, "Attention", nullptr, 0, 0, true, Point());
    table = new ObjectTable(frame.get(), session, rows.get(), "Attention");
    RefPtr<ConfigView> config = createSessionConfigView(session);
    table->addColumn(createDateCell(uint32_t(memberOffset(&PopupEvent::time)), config.get()), "Time", ColumnArgs(110));
    table->addColumn(createTextCell(uint32_t(memberOffset(&PopupEvent::text))), "Event",
                     ColumnArgs(450).takesFreeWidth());
    table->addDeviceMember(memberOffset(&PopupEvent::deviceID));
    table->getTable()->setPreferredWidth(600);
    table->getTable()->setPreferredRows(20);
    // The rows go in as they come, while the window is hidden, not all at
    // its first paint: that paint, in a turn of its own, then draws them
    // with the scroll bar they gave.
    table->getTable()->reloadIfNeeded();
    frame->setCenter(table->getBody());
    IWindow* window = frame->getWindow();
    if (!window) {
        closed = true;
        return;
    }
    subscriptions->subscribe(window->getDestroyEvent(),
                             listenerOf(this, &NotificationPopup::onDestroyed));
    persistence = createPersistentDependence(this, this);
}

NotificationPopup::~NotificationPopup() {
    subscriptions = nullptr;
    if (!closed)
        if (IWindow* window = frame->getWindow())
            window->destroy();
}

IBase* NotificationPopup::getIface(uint32_t number) {
    return frame ? frame->getIface(number) : nullptr;
}

void NotificationPopup::loadState(const Message& state) {
    table->loadState(state);
}

void NotificationPopup::saveState(Message& state) {
    table->saveState(state);
}

void NotificationPopup::addEvent(uint32_t time, const string& text, uint32_t color, uint32_t deviceID) {
    RefPtr<PopupEvent> event = new PopupEvent;
    event->id = nextId++;
    event->time = time;
    event->text = text;
    event->color = color;
    event->deviceID = deviceID;
    queued.push_back(event);
    // A burst of pushes only queues; the rows come when the loop has taken
    // what arrived.
    if (!batchTimer.pending())
        batchTimer.start(0, [this] { addBatch(); });
}

void NotificationPopup::addBatch() {
    RefPtr<NotificationPopup> hold(this);
    size_t first = shownFrom;
    do {
        PopupEvent* event = queued[shownFrom++].get();
        events->insertObj(event);
        events->notify(ListChange::added, event);
    } while (shownFrom < queued.size() && turn.goOn());
    RefPtr<PopupEvent> last = queued[shownFrom - 1];
    size_t added = shownFrom - first;
    if (shownFrom == queued.size()) {
        queued.clear();
        shownFrom = 0;
    } else {
        batchTimer.start(0, [this] { addBatch(); });
    }
    if (closed)
        return;
    table->getTable()->showItem(last->id);
    if (desktop && desktop->isMainMinimised()) {
        RefPtr<ConfigView> config = createSessionConfigView(session.get());
        RefPtr<Convertor> date = createDateConvertor(config.get(), true);
        string told = date->toString(&last->time) + ": " + last->text;
        if (added > 1)
            told += " (and " + formatNumber(uint32_t(added - 1), 10) + " more)";
        desktop->showBalloon("The Vesk wants to notify you", told);
        return;
    }
    IWindow* window = frame->getWindow();
    if (!registered && session && session->windowSettings()) {
        registered = true;
        // The window opens over the next turns: the turn of the first
        // rows is spent.
        session->windowSettings()->addWindowInTurns(this, "popup", 0, 0);
        table->getTable()->showItem(last->id);
    } else if (window && IsWindowVisible(window->getHandle())) {
        SetWindowPos(window->getHandle(), HWND_TOP, 0, 0, 0, 0,
                     SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    }
}

void NotificationPopup::onDestroyed(IEvent*) {
    closed = true;
}

class RemoteActionHandler::SoundFetch : public RefCounted {
public:
    SoundFetch(RemoteActionHandler* owner, uint32_t fileId) : owner(owner), fileId(fileId) {
        listener = listenerOf(this, &SoundFetch::onEvent);
    }
    void onEvent(FileTransferEvent* end) {
        if (end->state == FileTransferEvent::progress || !owner)
            return;
        RefPtr<SoundFetch> hold(this);
        bool ok = end->state == FileTransferEvent::done && end->file;
        owner->soundDone(this, ok, ok ? end->file->fileName : string());
    }
    RemoteActionHandler* owner;
    uint32_t fileId;
    RefPtr<EventListener> listener;
    // Takes the listener off the transfer when the fetch goes.
    RefPtr<TransferSubscription> transfer;
};

RemoteActionHandler::RemoteActionHandler(ClientSession* session, RemoteDesktop* desktop)
    : session(session), desktop(desktop) {
    AMirror* mirror = session ? getMirror<RemoteAction>(session->registry()) : nullptr;
    if (mirror)
        subscription = mirror->enumeration()->subscribe(
            [this](ListChange code, BaseObject* action) { onActions(code, action); });
    else
        debugLog() << "remote actions: the server has no \"Remote Action\" type" << endl;
    popupWindow = new NotificationPopup(session, desktop);
}

RemoteActionHandler::~RemoteActionHandler() {
    subscription = nullptr;
    for (const RefPtr<SoundFetch>& fetch : sounds) {
        fetch->owner = nullptr;
        fetch->transfer = nullptr;
    }
}

size_t RemoteActionHandler::pendingSounds() const {
    return sounds.size();
}

void RemoteActionHandler::onActions(ListChange code, BaseObject* action) {
    if (code == ListChange::added && action)
        act(action);
}

void RemoteActionHandler::act(BaseObject* object) {
    RefPtr<RemoteActionHandler> hold(this);
    RemoteAction* action = static_cast<RemoteAction*>(object);
    switch (RemoteActionType(action->type)) {
    case RemoteActionType::popup:
        showPopup(action->popupTime, action->popupText, action->popupColor, action->deviceID);
        break;
    case RemoteActionType::flash:
        desktop->flashMain();
        break;
    case RemoteActionType::beep:
        desktop->beep();
        break;
    case RemoteActionType::sound:
        fetchSound(action->soundFileID);
        break;
    case RemoteActionType::execute:
        runCommand(action);
        break;
    case RemoteActionType::speak:
        desktop->speak(action->speakText, action->speakRate, action->speakVolume);
        break;
    default:
        debugLog() << "remote actions: unknown action type " << action->type << endl;
        break;
    }
}

void RemoteActionHandler::showPopup(uint32_t time, const string& text, uint32_t color, uint32_t deviceID) {
    // A closed window takes no events: the next one opens in its place.
    if (!popupWindow || popupWindow->isClosed())
        popupWindow = new NotificationPopup(session, desktop);
    popupWindow->addEvent(time, text, color, deviceID);
}

void RemoteActionHandler::runCommand(BaseObject* object) {
    RemoteAction* action = static_cast<RemoteAction*>(object);
    RemoteCommandVerdict verdict =
        judgeRemoteCommand(desktop->commandPolicy(), action->executeCommand, isEncrypted(session.get()));
    string name = remoteCommandName(action->executeCommand);
    if (verdict == RemoteCommandVerdict::run) {
        if (!desktop->execute(action->executeCommand))
            debugLog() << "remote actions: could not start " << name << endl;
        return;
    }
    debugLog() << "remote actions: refused command " << name << ": " << remoteCommandRefusal(verdict) << endl;
    showPopup(serverNow(session.get()), "Refused command \"" + name + "\": " + remoteCommandRefusal(verdict),
              refusedColor, action->deviceID);
}

void RemoteActionHandler::fetchSound(uint32_t fileId) {
    FileStore* store = session ? session->fileStore() : nullptr;
    if (!store)
        return;
    RefPtr<SoundFetch> fetch = new SoundFetch(this, fileId);
    sounds.push_back(fetch);
    // A cached file answers before download returns; a file the store
    // does not know answers nothing at all.
    fetch->transfer = store->subscribeDownload(fileId, fetch->listener.get(), nullptr, false);
    if (!fetch->transfer && fetch->owner)
        soundDone(fetch.get(), false, string());
}

void RemoteActionHandler::soundDone(SoundFetch* fetch, bool ok, const string& path) {
    RefPtr<SoundFetch> hold(fetch);
    for (size_t i = 0; i < sounds.size(); ++i)
        if (sounds[i].get() == fetch) {
            sounds.erase(sounds.begin() + i);
            break;
        }
    fetch->owner = nullptr;
    if (ok && !path.empty())
        desktop->playSound(path);
    else
        debugLog() << "remote actions: sound file " << fetch->fileId << " could not be read" << endl;
}

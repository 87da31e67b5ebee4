#include "client/session/clientsession.h"

#include "base/clock.h"
#include "base/log.h"
#include "base/membercallback.h"
#include "base/numbertext.h"
#include "client/session/sessionmirrors.h"
#include "common/basetypes.h"
#include "common/config.h"
#include "common/devicetypes.h"
#include "common/mirrorobjectlookup.h"
#include "common/mirrorregistry.h"
#include "common/networktypes.h"
#include "common/routertypes.h"
#include "common/templatecontext.h"
#include "gui/windowsettings.h"
#include "net/snmpprofile.h"

namespace {

typedef SessionMirrorMaker MirrorMaker;

struct SessionMirror {
    const char* name;
    MirrorMaker make;
};

template <class T>
AMirror* makeMirror(MirrorRegistry* registry) {
    return getMirror<T>(registry);
}

// The mirrors that live for the whole session, in the order they load.
const SessionMirror sessionMirrorTable[] = {
    {"Snmp Profile", &makeMirror<SnmpProfile>},
    {"Agent", &makeMirror<Agent>},
    {"Device", &makeMirror<Device>},
    {"Device Type", &makeMirror<DeviceType>},
    {"Service", &makeMirror<Service>},
    {"Probe", &makeMirror<Probe>},
    {"Probe Type", &makeMirror<ProbeType>},
    {"Notification Type", &makeMirror<NotificationType>},
    {"Network", &makeMirror<Network>},
    {"Network Map", &makeMirror<NetworkMap>},
    {"Link", &makeMirror<Link>},
    {"Note", &makeMirror<Note>},
    {"Tool", &makeMirror<Tool>},
    {"Version", &makeMirror<Version>},
    {"Architecture", &makeMirror<Architecture>},
    {"Mib Node", &makeMirror<MibNode>},
    {"Panel", &makeMirror<Panel>},
    {"Discover Info", &makeMirror<DiscoverInfo>},
    {"Mac Mapping", &makeMirror<MacMapping>},
    {"File", &makeMirror<File>},
    {"Zorvanix File", &makeMirror<ZorvanixFile>},
};

}  // namespace

ClientSession::ClientSession(SessionWindows* windows)
    : shown(windows ? windows : new SessionWindows), progress(new ProgressRegistry), tracker(createWindowSettings()),
      panel(0), connectStart(0), connectTime(0), generation(0) {}

ClientSession::~ClientSession() {
    // The base destructor disconnects; its onDisconnect is the base's by
    // then, so the session's own services go here.
    disconnect();
}

void ClientSession::onConnected() {
    connectStart = getTickMicros();
    connectTime = 0;
    MirrorRefresher* refresher = mirrorRefresher();
    for (const SessionMirror& table : sessionMirrorTable) {
        MirrorMaker make = findSessionMirror(table.name);
        if (!make)
            make = table.make;
        // A type the server does not list has no mirror to load.
        if (AMirror* mirror = make(registry()))
            refresher->add(mirror, EnumCallback());
    }
    refresher->start(listenerOf(this, &ClientSession::onMirrorsLoaded));
}

void ClientSession::createServices() {
    Session::createServices();
    // The registry of the earlier connection stays until now.
    progress = new ProgressRegistry;
    files = new FileStore(this, progress);
    files->setReplyTimeLimit(requestTimeLimitSetting());
    transfers = new TransferList(this, files, progress, shown->transferClipboard());
    AMirror* noteMirror = getMirror<Note>(registry());
    notes = noteMirror ? new ObjectIndex(noteMirror->enumeration()) : nullptr;
    edits = new Confirmer(registry()->channel(), shown->confirmDialogs(), shown->confirmClipboard(), [this] {
        Config* config = getMirror<Config>(registry()) ? getConfig() : nullptr;
        return config && config->confirmRemove;
    });
    edits->setReplyTimeLimit(Confirmer::defaultReplyTimeLimit);
    summary = new StatusSummary(this);
    templates = createTemplates();
}

RefPtr<TemplateContext> ClientSession::createTemplates() {
    MirrorRegistry* mirrors = registry();
    RefPtr<TemplateObjectLookup> lookup = new MirrorObjectLookup(mirrors);
    auto view = [](AMirror* mirror) { return mirror ? mirror->enumeration() : nullptr; };
    TemplateSources sources;
    AMirror* configs = getMirror<Config>(mirrors);
    sources.config = configs ? static_cast<Config*>(configs->next(nullptr)) : nullptr;
    sources.lookup = lookup;
    sources.devices = view(getMirror<Device>(mirrors));
    sources.deviceTypes = view(getMirror<DeviceType>(mirrors));
    sources.services = view(getMirror<Service>(mirrors));
    sources.probes = view(getMirror<Probe>(mirrors));
    sources.probeTypes = view(getMirror<ProbeType>(mirrors));
    sources.networks = view(getMirror<Network>(mirrors));
    sources.netMaps = view(getMirror<NetworkMap>(mirrors));
    sources.notes = view(getMirror<Note>(mirrors));
    sources.architectures = view(getMirror<Architecture>(mirrors));
    return new TemplateContext(sources);
}

void ClientSession::onMirrorsLoaded(IEvent*) {
    // The session goes on with what was read of a table the server could
    // not give whole, and the user is told which.
    unread.clear();
    for (const SessionMirror& table : sessionMirrorTable) {
        BaseObject* type = registry()->findType(table.name);
        AMirror* mirror = type ? registry()->find(type->id) : nullptr;
        if (mirror && mirror->loadFailed()) {
            debugLog() << "mirror " << table.name << " not loaded: " << mirror->loadError() << endl;
            unread.push_back({table.name, mirror->loadError()});
        } else if (mirror && !mirror->unpagedObjects().empty()) {
            debugLog() << "mirror " << table.name << " read without " << mirror->describeUnpaged() << endl;
            unread.push_back({table.name, mirror->describeUnpaged()});
        }
    }
    createServices();
    shown->createServices(this);
    opener = shown->createObjectOpener(this);
    uint32_t connection = generation;
    RefPtr<ClientSession> hold = this;
    shown->whenFontsReady(this, [this, hold, connection] {
        if (connection == generation && state() == SessionConnecting)
            askPanel();
    });
}

string ClientSession::describeUnreadTables() const {
    string text;
    for (const UnreadTable& table : unread) {
        if (!text.empty())
            text += "\r\n";
        text += "The table \"" + table.name + "\" could not be read whole (" + table.reason + ").";
    }
    if (!text.empty())
        text +=
            "\r\nWhat was read is shown, follows the server's changes and can be used; the rest is missing until the "
            "next connect.";
    return text;
}

void ClientSession::askPanel() {
    AMirror* panels = getMirror<Panel>(registry());
    if (!panels) {
        // Without the type there is nothing to ask; the session goes on
        // with an empty pane.
        Message none;
        onPanelReply(none);
        return;
    }
    panelQuery = panels->request(commandAskPanel, [this](const Message& reply) { onPanelReply(reply); }, nullptr,
                                 true);
    // Like every step of the login: a lost reply ends it, never holds it.
    if (uint32_t limit = requestTimeLimitSetting())
        panelTimer.start(limit, [this] {
            RefPtr<Session> hold = this;
            debugLog() << "no reply to the panel query" << endl;
            disconnect();
            setState(SessionDisconnected, "panel query timed out");
        });
}

void ClientSession::onPanelReply(const Message& reply) {
    panelQuery = nullptr;
    panelTimer.stop();
    if (reply.hasError()) {
        RefPtr<Session> hold = this;
        string reason = reply.getError();
        disconnect();
        setState(SessionDisconnected, reason);
        return;
    }
    panel = reply.getU32("panelID", 0);
    showPanel();
    string text = "connected";
    for (size_t n = 0; n < unread.size(); ++n)
        text += (n ? ", \"" : "; not read whole: \"") + unread[n].name + "\"";
    setState(SessionConnected, text);
    if (transfers)
        transferSubscription = transfers->getNotifier()->subscribe(
            [this](ListChange code, BaseObject* transfer) { onTransfersChanged(code, transfer); });
}

void ClientSession::showPanel() {
    AMirror* panels = getMirror<Panel>(registry());
    BaseObject* found = panels ? panels->find(panel) : nullptr;
    if (!found) {
        debugLog() << "very bad, login provided nonexisting panel" << endl;
        shown->showPanel(this, nullptr);
        return;
    }
    shown->showPanel(this, found);
    connectTime = getTickMicros() - connectStart;
    debugLog() << "connect time: " << u64ToString(connectTime) << endl;
}

void ClientSession::onTransfersChanged(ListChange code, BaseObject*) {
    if (code != ListChange::added || !transfers || transfers->isIdle())
        return;
    // Not from inside the notification: the window opens from the loop.
    transfersTimer.start(0, [this] {
        shown->openTransfersWindow(this);
    });
}

void ClientSession::onDisconnect() {
    ++generation;
    unread.clear();
    transferSubscription = nullptr;
    transfersTimer.stop();
    panelQuery = nullptr;
    panelTimer.stop();
    // The editors work on this connection's mirrors: they go, and the
    // message of the disconnect names them.
    closedTitles = tracker->closeAll();
    opener = nullptr;
    shown->closeAll(this);
    shown->dropServices(this);
    templates = nullptr;
    summary = nullptr;
    edits = nullptr;
    notes = nullptr;
    transfers = nullptr;
    files = nullptr;
    panel = 0;
}

#include "common/session.h"

#include "base/assert.h"
#include "base/ipaddress.h"
#include "base/log.h"
#include "base/membercallback.h"
#include "base/programversion.h"
#include "common/basetypes.h"
#include "common/config.h"
#include "common/switchchannel.h"
#include "common/typedmirror.h"
#include "core/platform/platform.h"
#include "net/calltypes.h"
#include "net/hostsfile.h"
#include "net/medium.h"
#include "net/plainconnection.h"
#include "net/resolver.h"
#include "net/secureconnection.h"

namespace {

string rootTypeOf(BaseObject* entry) {
    return static_cast<ObjectList*>(entry)->type;
}
bool rootOrderedOf(BaseObject* entry) {
    return static_cast<ObjectList*>(entry)->ordered;
}
const RootEntryAccess rootEntryAccess = {&rootTypeOf, &rootOrderedOf};

const uint32_t commandNoop = 0;
const uint32_t commandLogin = 12;

}  // namespace

Session::Session()
    : address(0), currentState(SessionDisconnected), silentIntervals(0), messagesSeen(0), loggedIn(false),
      keepAliveDelay(keepAliveInterval), requestLimit(requestTimeLimit), clientVersion(programVersionText()) {
    entry = new ServerEntry;
    entry->mode = int32_t(ServerMode::none);
    mirrors = new MirrorRegistry(nullptr);
    log() << "new" << endl;
}

Session::~Session() {
    log() << "destr" << endl;
    disconnect();
}

ostream& Session::log() const {
    ostream& out = debugLog();
    out << "Session " << static_cast<const void*>(this) << ":" << unsigned(references) << ":"
        << (entry ? entry->address : string()) << ": ";
    return out;
}

void Session::connect(ServerEntry* given, const StateCallback& callback) {
    stateCallback = callback;
    disconnect();
    entry->mode = given->mode;
    entry->address = given->address;
    entry->port = given->port;
    entry->portSecure = given->portSecure;
    entry->username = given->username;
    entry->password = given->password;
    log() << "connect mode " << unsigned(entry->mode) << endl;
    uint32_t known = 0;
    // As the platform looks names up: an address as it stands, the hosts
    // file, then the system's DNS server.
    if (parseDottedIpv4(entry->address.c_str(), entry->address.size(), known) ||
        lookupHostsFile(entry->address, known)) {
        address = known;
        connectAndLogin();
    } else {
        NetState* network = getNetState();
        CallHandler* handler = network ? network->handler(CALL_DNS) : nullptr;
        RefPtr<CallRequest> request = handler ? handler->newRequest() : nullptr;
        if (request) {
            DnsCallRequest* dns = static_cast<DnsCallRequest*>(request.get());
            dns->server = 0;  // the resolver asks the system's first DNS server
            dns->host = 0;
            dns->name = entry->address;
            dns->port = 53;
            dns->timeout = resolveTimeout;
            resolverCall = network->call(request, [this](CallReply* reply) { onResolved(reply); });
        }
        if (!resolverCall) {
            deferState(SessionDisconnected, "cannot resolve address");
            return;
        }
    }
    deferState(SessionConnecting, "connecting");
}

void Session::onResolved(CallReply* reply) {
    RefPtr<Session> hold = this;
    RefPtr<CallReply> done = resolverCall;
    resolverCall = nullptr;
    DnsCallReply* dns = static_cast<DnsCallReply*>(reply);
    if (!dns || dns->addresses.empty()) {
        setState(SessionDisconnected, "cannot resolve address");
        return;
    }
    address = dns->addresses[0];
    connectAndLogin();
}

void Session::connectAndLogin() {
    RefPtr<Medium> medium = new Medium;
    RefPtr<Connection> connection;
    if (entry->mode == ServerMode::plain) {
        medium->connect(address, uint16_t(entry->port));
        connection = createPlainConnection(medium);
    } else if (entry->mode == ServerMode::secure) {
        medium->connect(address, uint16_t(entry->portSecure));
        connection = createSecureConnection(medium);
    } else {
        return;
    }
    connection->setCloseHandler([this](const string& text) { onConnectionClosed(text); });
    messenger = new VeskMessenger(connection);
    link = new MessageSwitch(messenger);
    channel = new SwitchChannel(link);
    mirrors = new MirrorRegistry(channel);
    mirrors->setReplyTimeLimit(requestLimit);
    Message login;
    login.setU32("sys-cmd", commandLogin);
    login.setString("username", entry->username);
    login.setString("password", entry->password);
    // The password goes to the server only: the log names the user.
    log() << "login " << entry->username << endl;
    controlRequest = request(login, [this](const Message& reply) { onLoginReply(reply); });
    if (requestLimit)
        loginTimer.start(requestLimit, [this] { onLoginTimeout(); });
    // A server that takes the connection and then says nothing is noticed
    // as one that stops answering later.
    silentIntervals = 0;
    messagesSeen = 0;
    loggedIn = false;
    keepAliveTimer.start(keepAliveDelay, [this] { watchLink(); });
}

void Session::onLoginTimeout() {
    log() << "no login reply" << endl;
    RefPtr<Session> hold = this;
    disconnect();
    setState(SessionDisconnected, "login timed out");
}

void Session::onLoginReply(const Message& reply) {
    loginTimer.stop();
    if (reply.hasError()) {
        RefPtr<Session> hold = this;
        string text = "login failed: ";
        text += reply.getError();
        disconnect();
        setState(SessionFailed, text);
        return;
    }
    RefPtr<AMirror> root = createRootMirror();
    root->id = reply.getU32("sys-id", BaseObject::noId);
    mirrors->setRootList(root, &rootEntryAccess);
    version = reply.getString("version");
    refresher = createMirrorRefresher();
    refresher->add(root, EnumCallback());
    loggedIn = true;
    refresher->start(RefPtr<EventListener>(createMemberCallback<EventListener>(this, &Session::onRootListLoaded)));
    setState(SessionConnecting, "getting stuff");
}

void Session::onRootListLoaded(IEvent*) {
    AMirror* root = mirrors->rootList();
    if (root && root->loadFailed()) {
        RefPtr<Session> hold = this;
        string text = "root list not loaded: ";
        text += root->loadError();
        disconnect();
        setState(SessionDisconnected, text);
        return;
    }
    AMirror* config = getMirror<Config>(mirrors);
    if (!config) {
        // A server without a configuration type: nothing more can load.
        RefPtr<Session> hold = this;
        disconnect();
        setState(SessionDisconnected, "no server configuration");
        return;
    }
    refresher->add(config, EnumCallback());
    refresher->start(RefPtr<EventListener>(createMemberCallback<EventListener>(this, &Session::checkVersion)));
}

void Session::checkVersion(IEvent*) {
    AMirror* config = getMirror<Config>(mirrors);
    if (!config || config->loadFailed() || !config->next(nullptr)) {
        // About ninety places read the configuration: without one the
        // session cannot go on, whatever the server sent.
        RefPtr<Session> hold = this;
        string text = "no server configuration";
        if (config && config->loadFailed()) {
            text += ": ";
            text += config->loadError();
        }
        disconnect();
        setState(SessionDisconnected, text);
        return;
    }
    if (version.empty() || version == clientVersion) {
        onConnected();
        return;
    }
    log() << "server version: " << version << endl;
    createServices();
    setState(SessionVersionMismatch, version);
}

RefPtr<AMirror> Session::createRootMirror() {
    AMirror* root = new TypedMirror<ObjectList>(false);
    root->name = "Object List";
    root->type = "Object List";
    return root;
}

void Session::onDisconnect() {}

void Session::onConnected() {
    createServices();
    setState(SessionConnected, "connected");
}

void Session::createServices() {
    // Calls for agents without a record of their own go to the server
    // (-1), which runs them itself or hands them on.
    uint32_t agentType = BaseObject::noId;
    if (BaseObject* type = mirrors ? mirrors->findType("Agent") : nullptr)
        agentType = type->id;
    caller = new NetCaller;
    serverAgent = caller->addAgent(NetCaller::serverAgent, 0, channel, agentType);
    databaseHelper = new DBHelper(channel);
}

Config* Session::getConfig() {
    AMirror* cm = getMirror<Config>(mirrors);
    ASSERT(cm);
    if (!cm)
        return nullptr;
    BaseObject* i = cm->next(nullptr);
    ASSERT(i);
    return static_cast<Config*>(i);
}

void Session::setKeepAliveInterval(uint32_t milliseconds) {
    keepAliveDelay = milliseconds;
    if (keepAliveTimer.pending())
        keepAliveTimer.start(keepAliveDelay, [this] { watchLink(); });
}

void Session::watchLink() {
    // Whatever came (replies, pushes, pages, the bytes of a large message
    // still on its way) shows the server alive, also when the keep-alive
    // replies wait behind it.
    Connection* connection = messenger ? messenger->connection() : nullptr;
    Medium* medium = connection ? connection->medium() : nullptr;
    uint64_t received = (messenger ? messenger->receivedCount() : 0) + (medium ? medium->receivedBytes() : 0);
    if (received != messagesSeen) {
        messagesSeen = received;
        silentIntervals = 0;
    }
    if (silentIntervals >= keepAliveLimit) {
        log() << "nothing received for " << (silentIntervals * keepAliveDelay) << " ms" << endl;
        RefPtr<Session> hold = this;
        disconnect();
        setState(SessionDisconnected, "server not responding");
        return;
    }
    ++silentIntervals;
    if (loggedIn) {
        // Its reply counts as any message: nobody waits for it.
        Message noop;
        noop.setU32("sys-cmd", commandNoop);
        controlRequest = request(noop, ReplyCallback());
    }
    keepAliveTimer.start(keepAliveDelay, [this] { watchLink(); });
}

RefPtr<PendingReply> Session::request(Message& message, const ReplyCallback& callback) {
    if (!link)
        return nullptr;
    return link->request(message, callback);
}

void Session::disconnect() {
    onDisconnect();
    controlRequest = nullptr;
    keepAliveTimer.stop();
    loginTimer.stop();
    resolverCall = nullptr;
    refresher = nullptr;
    // Dropping the record ends the calls still waiting on it ("agent down").
    if (caller)
        caller->removeAgent(NetCaller::serverAgent);
    serverAgent = nullptr;
    caller = nullptr;
    databaseHelper = nullptr;
    link = nullptr;
    if (mirrors) {
        mirrors->clear();
        mirrors = nullptr;
    }
    channel = nullptr;
    // Whoever still holds the old switch keeps the connection up; its end
    // must not reach this session any more (nor a destroyed one).
    if (messenger && messenger->connection())
        messenger->connection()->setCloseHandler(nullptr);
    messenger = nullptr;
    silentIntervals = 0;
    messagesSeen = 0;
    loggedIn = false;
    if (currentState != SessionDisconnected)
        deferState(SessionDisconnected, "disconnected");
}

void Session::onConnectionClosed(const string& text) {
    log() << "connection closed: " << text << endl;
    RefPtr<Session> hold = this;
    string reason = text;
    disconnect();
    setState(SessionDisconnected, reason);
}

void Session::deferState(SessionState state, const string& text) {
    currentState = state;
    currentText = text;
    stateTimer.start(0, [this, state, text] { setState(state, text); });
}

void Session::setState(SessionState state, const string& text) {
    stateTimer.stop();
    currentState = state;
    currentText = text;
    if (stateCallback)
        stateCallback(state);
}

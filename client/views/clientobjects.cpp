#include "client/views/clientobjects.h"

#include "base/message.h"
#include "client/session/sessionmirrors.h"
#include "client/views/statusflags.h"
#include "common/mirrorregistry.h"
#include "gui/rowflag.h"

// Mirrors copy and index these as their model class: no member of their own.
static_assert(sizeof(ClientDevice) == sizeof(Device), "no members of its own");
static_assert(sizeof(ClientService) == sizeof(Service), "no members of its own");
static_assert(sizeof(ClientDiscoverInfo) == sizeof(DiscoverInfo), "no members of its own");
static_assert(sizeof(ClientFile) == sizeof(File), "no members of its own");
static_assert(sizeof(ClientZorvanixFile) == sizeof(ZorvanixFile), "no members of its own");
static_assert(sizeof(ClientNetworkMap) == sizeof(NetworkMap), "no members of its own");
static_assert(sizeof(ClientTool) == sizeof(Tool), "no members of its own");
static_assert(sizeof(ClientAgent) == sizeof(Agent), "no members of its own");
static_assert(sizeof(ClientObjectList) == sizeof(ObjectList), "no members of its own");
static_assert(sizeof(ClientFunction) == sizeof(Function), "no members of its own");
static_assert(sizeof(ClientZorvanixInterface) == sizeof(ZorvanixInterface), "no members of its own");
static_assert(sizeof(ClientZorvanixIP) == sizeof(ZorvanixIP), "no members of its own");
static_assert(sizeof(ClientZorvanixArp) == sizeof(ZorvanixArp), "no members of its own");
static_assert(sizeof(ClientZorvanixSimpleQueue) == sizeof(ZorvanixSimpleQueue), "no members of its own");
static_assert(sizeof(ClientZorvanixDhcpLease) == sizeof(ZorvanixDhcpLease), "no members of its own");
static_assert(sizeof(ClientZorvanixRoute) == sizeof(ZorvanixRoute), "no members of its own");
static_assert(sizeof(ClientZorvanixPackage) == sizeof(ZorvanixPackage), "no members of its own");
static_assert(sizeof(ClientZorvanixNeighbor) == sizeof(ZorvanixNeighbor), "no members of its own");
static_assert(sizeof(ClientSnmpRoute) == sizeof(SnmpRoute), "no members of its own");
static_assert(sizeof(ClientSnmpArp) == sizeof(SnmpArp), "no members of its own");
static_assert(sizeof(ClientZorvanixWirelessRegistration) == sizeof(ZorvanixWirelessRegistration),
              "no members of its own");

const char* const ClientDevice::passwordPlaceholder = "hidden-entry-x";

ClientDevice::ClientDevice() {
    passwordCopy = passwordPlaceholder;
}

void ClientDevice::load(const Message& message, uint32_t mask) {
    Device::load(message, mask);
    passwordCopy = passwordPlaceholder;
    passwordTyped = false;
}

void ClientDevice::save(Message& message, uint32_t mask) {
    // The flag, not the text, says whether the user typed: a password that
    // reads like the placeholder is a password too.
    bool typed = passwordTyped;
    if (typed) {
        pwd = passwordCopy;
        passwordCopy = passwordPlaceholder;
        passwordTyped = false;
    }
    Device::save(message, mask);
    if (!typed)
        message.remove("pwd");
}

void ClientDevice::getFlags(vector<RowFlag*>& flags) {
    if (RowFlag* flag = deviceStatusFlag(status))
        flags.push_back(flag);
    Device::getFlags(flags);
}

void ClientNetworkMap::getFlags(vector<RowFlag*>& flags) {
    if (RowFlag* flag = deviceStatusFlag(status))
        flags.push_back(flag);
    NetworkMap::getFlags(flags);
}

void ClientDiscoverInfo::getFlags(vector<RowFlag*>& flags) {
    if (scanning)
        if (RowFlag* flag = scanningFlag())
            flags.push_back(flag);
    if (singleTime)
        if (RowFlag* flag = getDynamicFlag())
            flags.push_back(flag);
    DiscoverInfo::getFlags(flags);
}

void ClientFunction::getFlags(vector<RowFlag*>& flags) {
    if (builtin)
        if (RowFlag* flag = builtinFlag())
            flags.push_back(flag);
    Function::getFlags(flags);
}

Icon* ClientNetworkMap::getIcon() {
    vector<RowFlag*> flags;
    getFlags(flags);
    return flags.empty() ? nullptr : flags[0]->getIcon();
}

void ClientService::load(const Message& message, uint32_t mask) {
    Service::load(message, mask);
}

void ClientService::getFlags(vector<RowFlag*>& flags) {
    if (RowFlag* flag = serviceStatusFlag(status))
        flags.push_back(flag);
    Service::getFlags(flags);
}

namespace {

void addFlag(vector<RowFlag*>& flags, bool when, char letter) {
    if (!when)
        return;
    if (RowFlag* flag = routerLetterFlag(letter))
        flags.push_back(flag);
}

// The route and ARP types of the SNMP tables.
const uint32_t snmpInvalidType = 2;
const uint32_t snmpDynamicType = 3;

Color invalidColor(BaseObject* object, bool invalid) {
    return invalid ? Color::fromRgb(255, 0, 0) : object->BaseObject::getTextColor();
}

}  // namespace

void ClientZorvanixInterface::getFlags(vector<RowFlag*>& flags) {
    ZorvanixInterface::getFlags(flags);
    addFlag(flags, dynamic, 'D');
}

void ClientZorvanixIP::getFlags(vector<RowFlag*>& flags) {
    ZorvanixIP::getFlags(flags);
    addFlag(flags, invalid && !disabled, 'I');
    addFlag(flags, dynamic, 'D');
}

Color ClientZorvanixIP::getTextColor() {
    if (disabled)
        return Color::fromRgb(128, 128, 128);
    return invalidColor(this, invalid);
}

void ClientZorvanixArp::getFlags(vector<RowFlag*>& flags) {
    ZorvanixArp::getFlags(flags);
    addFlag(flags, dynamic, 'D');
    addFlag(flags, invalid, 'I');
}

Color ClientZorvanixArp::getTextColor() {
    return invalidColor(this, invalid);
}

void ClientSnmpRoute::getFlags(vector<RowFlag*>& flags) {
    SnmpRoute::getFlags(flags);
    addFlag(flags, type == snmpInvalidType, 'I');
}

Color ClientSnmpRoute::getTextColor() {
    return invalidColor(this, type == snmpInvalidType);
}

void ClientSnmpArp::getFlags(vector<RowFlag*>& flags) {
    SnmpArp::getFlags(flags);
    addFlag(flags, type == snmpInvalidType, 'I');
    if (type == snmpDynamicType)
        if (RowFlag* flag = getDynamicFlag())
            flags.push_back(flag);
}

Color ClientSnmpArp::getTextColor() {
    return invalidColor(this, type == snmpInvalidType);
}

void ClientZorvanixSimpleQueue::getFlags(vector<RowFlag*>& flags) {
    ZorvanixSimpleQueue::getFlags(flags);
    addFlag(flags, dynamic, 'D');
    addFlag(flags, invalid, 'I');
}

Color ClientZorvanixSimpleQueue::getTextColor() {
    return invalidColor(this, invalid);
}

void ClientZorvanixDhcpLease::getFlags(vector<RowFlag*>& flags) {
    ZorvanixDhcpLease::getFlags(flags);
    addFlag(flags, dynamic, 'D');
}

void ClientZorvanixRoute::getFlags(vector<RowFlag*>& flags) {
    ZorvanixRoute::getFlags(flags);
    addFlag(flags, dynamic, 'D');
    addFlag(flags, active, 'A');
    static const struct {
        uint32_t type;
        char letter;
    } kinds[] = {{2, 'C'}, {3, 'S'}, {4, 'r'}, {6, 'o'}, {8, 'b'}};
    for (const auto& kind : kinds)
        addFlag(flags, type == kind.type, kind.letter);
}

vector<AMirror*> requestLoginMirrors(MirrorRegistry* registry) {
    AMirror* asked[] = {
        getMirror<ClientObjectList>(registry),
        getMirror<ClientDevice>(registry),
        getMirror<ClientService>(registry),
        getMirror<ClientDiscoverInfo>(registry),
        getMirror<ClientFile>(registry),
        getMirror<ClientZorvanixFile>(registry),
        getMirror<ClientNetworkMap>(registry),
        getMirror<ClientTool>(registry),
        getMirror<ClientAgent>(registry),
    };
    vector<AMirror*> found;
    for (AMirror* mirror : asked)
        if (mirror)
            found.push_back(mirror);
    return found;
}

namespace {

struct ClientMirror {
    const char* typeName;
    SessionMirrorMaker make;
};

const ClientMirror clientMirrors[] = {
    {"Device", &getMirror<ClientDevice>},
    {"Service", &getMirror<ClientService>},
    {"Discover Info", &getMirror<ClientDiscoverInfo>},
    {"File", &getMirror<ClientFile>},
    {"Zorvanix File", &getMirror<ClientZorvanixFile>},
    {"Network Map", &getMirror<ClientNetworkMap>},
    {"Tool", &getMirror<ClientTool>},
    {"Agent", &getMirror<ClientAgent>},
    // Not loaded at login: whoever asks first for the router interfaces
    // makes their mirror with the class that shows the flags.
    {"Zorvanix Interface", &getMirror<ClientZorvanixInterface>},
    {"Snmp Route", &getMirror<ClientSnmpRoute>},
    {"Snmp Arp", &getMirror<ClientSnmpArp>},
};

}  // namespace

void registerClientMirrors() {
    for (const ClientMirror& each : clientMirrors)
        registerSessionMirror(each.typeName, each.make);
}

void unregisterClientMirrors() {
    for (const ClientMirror& each : clientMirrors)
        registerSessionMirror(each.typeName, nullptr);
}

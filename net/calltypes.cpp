#include "net/calltypes.h"

#include "base/log.h"
#include "base/message.h"
#include "base/objectinterface.h"
#include "base/typeregistry.h"

namespace {

const uint32_t noPropertyId = 0xFFFFFFFFu;
const char* const profileTypeName = "Snmp Profile";

// The profile of a loaded SNMP request: an object of the data model's type,
// made through its registered factory.
RefPtr<BaseObject> createSnmpProfile() {
    ObjectInterface* profileType = findTypeByName(profileTypeName);
    return profileType && profileType->factory ? profileType->factory() : nullptr;
}

const string* findPropertyValue(BaseObject& object, const Message& message, const char* name) {
    ObjectProperty* property = object.getObjectInterface()->findProperty(name);
    return property ? message.find(property->key) : nullptr;
}

// A fresh object of the factory's type loaded from a wire-form message (the
// settings that differ from the defaults, as packing writes them). Fresh,
// because loading such a message over an existing object would keep stale
// values, and a profile may be shared with other requests.
RefPtr<BaseObject> loadElement(ObjectFactory factory, const char* bytes, size_t length) {
    RefPtr<BaseObject> element = factory ? factory() : nullptr;
    if (!element)
        return nullptr;
    Message message;
    if (length > 0 && !message.unflatten(bytes, length)) {
        debugLog() << "CallRequest: packed object unreadable" << endl;
        return nullptr;
    }
    element->load(message, MASK_CONFIG);
    return element;
}

// Reads a packed list: per element a 2-byte big-endian length and the
// element's wire-form message. The list becomes the elements read; an
// element that is cut short or unreadable ends it.
template <class Element>
void loadPackedList(const string& packed, vector<RefPtr<Element>>& list, ObjectFactory factory) {
    list.clear();
    const char* position = packed.begin();
    const char* end = packed.end();
    while (end - position >= 2) {
        size_t length = size_t(uint8_t(position[0])) << 8 | uint8_t(position[1]);
        position += 2;
        if (size_t(end - position) < length) {
            debugLog() << "CallRequest: packed list cut short" << endl;
            return;
        }
        RefPtr<BaseObject> element = loadElement(factory, position, length);
        if (!element)
            return;
        list.push_back(RefPtr<Element>(static_cast<Element*>(element.get())));
        position += length;
    }
}

}  // namespace

PingCallRequest::PingCallRequest() : ObjectType(CALL_PING), host(0), size(32), ttl(64), acceptAll(false) {}

PingCallReply::PingCallReply() : address(0), size(0), ttl(0) {}

SnmpOidRequest::SnmpOidRequest() {}

SnmpCallRequest::SnmpCallRequest()
    : ObjectType(CALL_SNMP), getNext(false), address(0), tryTimeout(3000), tries(3) {}

void SnmpCallRequest::load(const Message& message, uint32_t mask) {
    CallRequest::load(message, mask);
    if (!descriptor())
        return;
    if (const string* packed = findPropertyValue(*this, message, "oids"))
        loadPackedList(*packed, oids, &SnmpOidRequest::create);
    // A request without a profile saves an empty value.
    const string* nested = findPropertyValue(*this, message, "profile");
    if (nested && nested->empty()) {
        profile = nullptr;
    } else if (nested) {
        profile = loadElement(&createSnmpProfile, nested->begin(), nested->size());
        if (!profile)
            debugLog() << "SnmpCallRequest: no profile loaded" << endl;
    }
}

SnmpOidReply::SnmpOidReply() : type(0), valueNumber(0), valueIP(0), valueBigNumber(0) {}

SnmpCallReply::SnmpCallReply() : profileId(noId) {}

void SnmpCallReply::load(const Message& message, uint32_t mask) {
    CallReply::load(message, mask);
    if (!descriptor())
        return;
    if (const string* packed = findPropertyValue(*this, message, "replies"))
        loadPackedList(*packed, replies, &SnmpOidReply::create);
}

TcpCallRequest::TcpCallRequest() : ObjectType(CALL_TCP), address(0), port(0), onlyConnect(false), firstReceive(false) {}

TcpCallReply::TcpCallReply() : connected(false) {}

UdpCallRequest::UdpCallRequest() : ObjectType(CALL_UDP), address(0), port(0) {}

DnsCallRequest::DnsCallRequest() : ObjectType(CALL_DNS), server(0), host(0), port(53) {}

DnsCallReply::DnsCallReply() {}

string DnsCallReply::getName() {
    return names.empty() ? string() : names[0];
}

NetbiosCallRequest::NetbiosCallRequest() : ObjectType(CALL_NETBIOS), address(0) {}

NetbiosCallReply::NetbiosCallReply() {}

MailCallRequest::MailCallRequest() : ObjectType(CALL_MAIL), server(0), port(0), tlsMode(0) {}

SyslogCallRequest::SyslogCallRequest() : ObjectType(CALL_SYSLOG), address(0), port(0) {}

void CallRequest::describe(ObjectInterface* iface) {
    iface->addProperty("requestType", &CallRequest::requestType, 74000);
    iface->addIdProperty("agentID", &CallRequest::agentID, 74001);
    iface->addProperty("timeout", &CallRequest::timeout, 74002);
    iface->useCompactKeys();
}

void CallReply::describe(ObjectInterface* iface) {
    iface->addProperty("error", &CallReply::error, 75002);
    iface->addProperty("errorString", &CallReply::errorString, 75003);
    iface->addProperty("duration", &CallReply::duration, 75004);
    iface->useCompactKeys();
}

void PingCallRequest::describe(ObjectInterface* iface) {
    iface->addAddressProperty("host", &PingCallRequest::host, 76000);
    iface->addProperty("size", &PingCallRequest::size, 76001);
    iface->addProperty("ttl", &PingCallRequest::ttl, 76002);
    iface->addProperty("acceptAll", &PingCallRequest::acceptAll, 76003);
    iface->useCompactKeys();
}

void PingCallReply::describe(ObjectInterface* iface) {
    iface->addAddressProperty("address", &PingCallReply::address, 77000);
    iface->addProperty("size", &PingCallReply::size, 77001);
    iface->addProperty("ttl", &PingCallReply::ttl, 77002);
    iface->useCompactKeys();
}

void SnmpOidRequest::describe(ObjectInterface* iface) {
    iface->addProperty("oid", &SnmpOidRequest::oid, 82000);
    iface->useCompactKeys();
}

void SnmpCallRequest::describe(ObjectInterface* iface) {
    iface->addProperty("getNext", &SnmpCallRequest::getNext, 83000);
    iface->addObjectListProperty("oids", &SnmpCallRequest::oids, noPropertyId, &SnmpOidRequest::create);
    iface->addAddressProperty("address", &SnmpCallRequest::address, 83001);
    iface->addObjectProperty("profile", &SnmpCallRequest::profile, noPropertyId, &createSnmpProfile);
    iface->addProperty("tryTimeout", &SnmpCallRequest::tryTimeout, 83002);
    iface->addProperty("tries", &SnmpCallRequest::tries, 83003);
    iface->useCompactKeys();
}

void SnmpOidReply::describe(ObjectInterface* iface) {
    iface->addProperty("oid", &SnmpOidReply::oid, 84000);
    iface->addProperty("type", &SnmpOidReply::type, 84001);
    iface->addProperty("valueNumber", &SnmpOidReply::valueNumber, 84002);
    iface->addAddressProperty("valueIP", &SnmpOidReply::valueIP, 84003);
    iface->addProperty("valueString", &SnmpOidReply::valueString, 84004);
    iface->addProperty("valueOid", &SnmpOidReply::valueOid, 84005);
    iface->addProperty("valueBigNumber", &SnmpOidReply::valueBigNumber, 84006);
    iface->useCompactKeys();
}

void SnmpCallReply::describe(ObjectInterface* iface) {
    iface->addObjectListProperty("replies", &SnmpCallReply::replies, noPropertyId, &SnmpOidReply::create);
    iface->useCompactKeys();
}

void TcpCallRequest::describe(ObjectInterface* iface) {
    iface->addProperty("address", &TcpCallRequest::address, 79000);
    iface->addProperty("port", &TcpCallRequest::port, 79001);
    iface->addProperty("onlyConnect", &TcpCallRequest::onlyConnect, 79002);
    iface->addProperty("firstReceive", &TcpCallRequest::firstReceive, 79003);
    iface->addProperty("send1", &TcpCallRequest::send1, 79004);
    iface->addProperty("receive1", &TcpCallRequest::receive1, 79005);
    iface->addProperty("send2", &TcpCallRequest::send2, 79006);
    iface->addProperty("receive2", &TcpCallRequest::receive2, 79007);
    iface->addProperty("send3", &TcpCallRequest::send3, 79008);
    iface->addProperty("receive3", &TcpCallRequest::receive3, 79009);
    iface->useCompactKeys();
}

void TcpCallReply::describe(ObjectInterface* iface) {
    iface->addProperty("connected", &TcpCallReply::connected, 80000);
    iface->useCompactKeys();
}

void UdpCallRequest::describe(ObjectInterface* iface) {
    iface->addProperty("address", &UdpCallRequest::address, 78000);
    iface->addProperty("port", &UdpCallRequest::port, 78001);
    iface->addProperty("send1", &UdpCallRequest::send1, 78002);
    iface->addProperty("receive1", &UdpCallRequest::receive1, 78003);
    iface->addProperty("send2", &UdpCallRequest::send2, 78004);
    iface->addProperty("receive2", &UdpCallRequest::receive2, 78005);
    iface->addProperty("send3", &UdpCallRequest::send3, 78006);
    iface->addProperty("receive3", &UdpCallRequest::receive3, 78007);
    iface->useCompactKeys();
}

void DnsCallRequest::describe(ObjectInterface* iface) {
    iface->addProperty("server", &DnsCallRequest::server, 89000);
    iface->addProperty("host", &DnsCallRequest::host, 89001);
    iface->addProperty("name", &DnsCallRequest::name, 89002);
    iface->addProperty("port", &DnsCallRequest::port, 89003);
    iface->useCompactKeys();
}

void DnsCallReply::describe(ObjectInterface* iface) {
    iface->addAddressListProperty("addresses", &DnsCallReply::addresses, 90000);
    iface->addProperty("names", &DnsCallReply::names, 90001);
    iface->useCompactKeys();
}

void NetbiosCallRequest::describe(ObjectInterface* iface) {
    iface->addProperty("address", &NetbiosCallRequest::address, 86000);
    iface->useCompactKeys();
}

void NetbiosCallReply::describe(ObjectInterface* iface) {
    iface->addProperty("group", &NetbiosCallReply::group, 87000);
    iface->useCompactKeys();
}

void MailCallRequest::describe(ObjectInterface* iface) {
    iface->addAddressProperty("server", &MailCallRequest::server, 88000);
    iface->addProperty("port", &MailCallRequest::port, 88001);
    iface->addProperty("user", &MailCallRequest::user, 88002);
    iface->addProperty("password", &MailCallRequest::password, 88003)->isSecret = true;
    iface->addProperty("tlsMode", &MailCallRequest::tlsMode, 88004);
    iface->addProperty("from", &MailCallRequest::from, 88005);
    iface->addProperty("to", &MailCallRequest::to, 88006);
    iface->addProperty("cc", &MailCallRequest::cc, 88007);
    iface->addProperty("subject", &MailCallRequest::subject, 88008);
    iface->addProperty("body", &MailCallRequest::body, 88009);
    iface->useCompactKeys();
}

void SyslogCallRequest::describe(ObjectInterface* iface) {
    // The one call type without compact keys: its own properties keep
    // their names, the inherited ones travel under the bytes of the request.
    iface->addProperty("address", &SyslogCallRequest::address, 91000);
    iface->addProperty("port", &SyslogCallRequest::port, 91001);
    iface->addProperty("text", &SyslogCallRequest::text, 91002);
}

// The order fixes the registry: the two bases first, each request before its
// reply.
void registerCallTypes() {
    registerType<CallRequest>();
    registerType<CallReply>();
    registerType<PingCallRequest>();
    registerType<PingCallReply>();
    registerType<SnmpOidRequest>();
    registerType<SnmpCallRequest>();
    registerType<SnmpOidReply>();
    registerType<SnmpCallReply>();
    registerType<TcpCallRequest>();
    registerType<TcpCallReply>();
    registerType<UdpCallRequest>();
    registerType<DnsCallRequest>();
    registerType<DnsCallReply>();
    registerType<NetbiosCallRequest>();
    registerType<NetbiosCallReply>();
    registerType<MailCallRequest>();
    registerType<SyslogCallRequest>();
}

RefPtr<CallReply> createCallReply(uint32_t requestType) {
    switch (requestType) {
    case CALL_PING:
        return new PingCallReply;
    case CALL_SNMP:
        return new SnmpCallReply;
    case CALL_TCP:
        return new TcpCallReply;
    case CALL_DNS:
        return new DnsCallReply;
    case CALL_NETBIOS:
        return new NetbiosCallReply;
    default:
        return new CallReply;
    }
}

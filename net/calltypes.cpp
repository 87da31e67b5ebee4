#include "net/calltypes.h"

#include "base/baseobjecttype.h"
#include "base/log.h"
#include "base/message.h"
#include "base/objectinterface.h"
#include "base/typeregistry.h"

namespace {

const uint32_t noPropertyId = 0xFFFFFFFFu;
const char* const profileTypeName = "Snmp Profile";

BaseObject* createCallRequest() {
    return new CallRequest;
}
BaseObject* createCallReply() {
    return new CallReply;
}
template <class T>
BaseObject* create() {
    return new T;
}

// The profile of a loaded SNMP request: an object of the data model's type,
// made through its registered factory.
BaseObject* createSnmpProfile() {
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

#define DEFINE_CALL_TYPE(Class)                            \
    ObjectInterface* Class::objectInterface = nullptr;     \
    const char* Class::getTypeName() const {               \
        return #Class;                                     \
    }                                                      \
    ObjectInterface* Class::getObjectInterface() const {   \
        return objectInterface;                            \
    }

DEFINE_CALL_TYPE(PingCallRequest)
DEFINE_CALL_TYPE(PingCallReply)
DEFINE_CALL_TYPE(SnmpOidRequest)
DEFINE_CALL_TYPE(SnmpCallRequest)
DEFINE_CALL_TYPE(SnmpOidReply)
DEFINE_CALL_TYPE(SnmpCallReply)
DEFINE_CALL_TYPE(TcpCallRequest)
DEFINE_CALL_TYPE(TcpCallReply)
DEFINE_CALL_TYPE(UdpCallRequest)
DEFINE_CALL_TYPE(DnsCallRequest)
DEFINE_CALL_TYPE(DnsCallReply)
DEFINE_CALL_TYPE(NetbiosCallRequest)
DEFINE_CALL_TYPE(NetbiosCallReply)
DEFINE_CALL_TYPE(MailCallRequest)
DEFINE_CALL_TYPE(SyslogCallRequest)

#undef DEFINE_CALL_TYPE

PingCallRequest::PingCallRequest() : CallRequest(CALL_PING), host(0), size(32), ttl(64), acceptAll(false) {}

PingCallReply::PingCallReply() : address(0), size(0), ttl(0) {}

SnmpOidRequest::SnmpOidRequest() {}

SnmpCallRequest::SnmpCallRequest()
    : CallRequest(CALL_SNMP), getNext(false), address(0), tryTimeout(3000), tries(3) {}

void SnmpCallRequest::load(const Message& message, uint32_t mask) {
    CallRequest::load(message, mask);
    if (!objectInterface)
        return;
    if (const string* packed = findPropertyValue(*this, message, "oids"))
        loadPackedList(*packed, oids, &create<SnmpOidRequest>);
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
    if (!objectInterface)
        return;
    if (const string* packed = findPropertyValue(*this, message, "replies"))
        loadPackedList(*packed, replies, &create<SnmpOidReply>);
}

TcpCallRequest::TcpCallRequest() : CallRequest(CALL_TCP), address(0), port(0), onlyConnect(false), firstReceive(false) {}

TcpCallReply::TcpCallReply() : connected(false) {}

UdpCallRequest::UdpCallRequest() : CallRequest(CALL_UDP), address(0), port(0) {}

DnsCallRequest::DnsCallRequest() : CallRequest(CALL_DNS), server(0), host(0), port(53) {}

DnsCallReply::DnsCallReply() {}

string DnsCallReply::getName() {
    return names.empty() ? string() : names[0];
}

NetbiosCallRequest::NetbiosCallRequest() : CallRequest(CALL_NETBIOS), address(0) {}

NetbiosCallReply::NetbiosCallReply() {}

MailCallRequest::MailCallRequest() : CallRequest(CALL_MAIL), server(0), port(0), tlsMode(0) {}

SyslogCallRequest::SyslogCallRequest() : CallRequest(CALL_SYSLOG), address(0), port(0) {}

void registerCallTypes() {
    if (CallRequest::objectInterface)
        return;
    ObjectInterface* base = registerBaseObjectType();

    ObjectInterface* request = new ObjectInterface(&createCallRequest, base);
    request->addProperty("requestType", &CallRequest::requestType, 74000);
    request->addIdProperty("agentID", &CallRequest::agentID, 74001);
    request->addProperty("timeout", &CallRequest::timeout, 74002);
    CallRequest::objectInterface = request;

    ObjectInterface* reply = new ObjectInterface(&createCallReply, base);
    reply->addProperty("error", &CallReply::error, 75002);
    reply->addProperty("errorString", &CallReply::errorString, 75003);
    reply->addProperty("duration", &CallReply::duration, 75004);
    CallReply::objectInterface = reply;

    ObjectInterface* ping = new ObjectInterface(&create<PingCallRequest>, request);
    ping->addAddressProperty("host", &PingCallRequest::host, 76000);
    ping->addProperty("size", &PingCallRequest::size, 76001);
    ping->addProperty("ttl", &PingCallRequest::ttl, 76002);
    ping->addProperty("acceptAll", &PingCallRequest::acceptAll, 76003);
    PingCallRequest::objectInterface = ping;

    ObjectInterface* pingReply = new ObjectInterface(&create<PingCallReply>, reply);
    pingReply->addAddressProperty("address", &PingCallReply::address, 77000);
    pingReply->addProperty("size", &PingCallReply::size, 77001);
    pingReply->addProperty("ttl", &PingCallReply::ttl, 77002);
    PingCallReply::objectInterface = pingReply;

    ObjectInterface* oidRequest = new ObjectInterface(&create<SnmpOidRequest>, base);
    oidRequest->addProperty("oid", &SnmpOidRequest::oid, 82000);
    SnmpOidRequest::objectInterface = oidRequest;

    ObjectInterface* snmp = new ObjectInterface(&create<SnmpCallRequest>, request);
    snmp->addProperty("getNext", &SnmpCallRequest::getNext, 83000);
    snmp->addObjectListProperty("oids", &SnmpCallRequest::oids, noPropertyId, &create<SnmpOidRequest>);
    snmp->addAddressProperty("address", &SnmpCallRequest::address, 83001);
    snmp->addObjectProperty("profile", &SnmpCallRequest::profile, noPropertyId, &createSnmpProfile);
    snmp->addProperty("tryTimeout", &SnmpCallRequest::tryTimeout, 83002);
    snmp->addProperty("tries", &SnmpCallRequest::tries, 83003);
    SnmpCallRequest::objectInterface = snmp;

    ObjectInterface* oidReply = new ObjectInterface(&create<SnmpOidReply>, base);
    oidReply->addProperty("oid", &SnmpOidReply::oid, 84000);
    oidReply->addProperty("type", &SnmpOidReply::type, 84001);
    oidReply->addProperty("valueNumber", &SnmpOidReply::valueNumber, 84002);
    oidReply->addAddressProperty("valueIP", &SnmpOidReply::valueIP, 84003);
    oidReply->addProperty("valueString", &SnmpOidReply::valueString, 84004);
    oidReply->addProperty("valueOid", &SnmpOidReply::valueOid, 84005);
    oidReply->addProperty("valueBigNumber", &SnmpOidReply::valueBigNumber, 84006);
    SnmpOidReply::objectInterface = oidReply;

    ObjectInterface* snmpReply = new ObjectInterface(&create<SnmpCallReply>, reply);
    snmpReply->addObjectListProperty("replies", &SnmpCallReply::replies, noPropertyId, &create<SnmpOidReply>);
    SnmpCallReply::objectInterface = snmpReply;

    ObjectInterface* tcp = new ObjectInterface(&create<TcpCallRequest>, request);
    tcp->addProperty("address", &TcpCallRequest::address, 79000);
    tcp->addProperty("port", &TcpCallRequest::port, 79001);
    tcp->addProperty("onlyConnect", &TcpCallRequest::onlyConnect, 79002);
    tcp->addProperty("firstReceive", &TcpCallRequest::firstReceive, 79003);
    tcp->addProperty("send1", &TcpCallRequest::send1, 79004);
    tcp->addProperty("receive1", &TcpCallRequest::receive1, 79005);
    tcp->addProperty("send2", &TcpCallRequest::send2, 79006);
    tcp->addProperty("receive2", &TcpCallRequest::receive2, 79007);
    tcp->addProperty("send3", &TcpCallRequest::send3, 79008);
    tcp->addProperty("receive3", &TcpCallRequest::receive3, 79009);
    TcpCallRequest::objectInterface = tcp;

    ObjectInterface* tcpReply = new ObjectInterface(&create<TcpCallReply>, reply);
    tcpReply->addProperty("connected", &TcpCallReply::connected, 80000);
    TcpCallReply::objectInterface = tcpReply;

    ObjectInterface* udp = new ObjectInterface(&create<UdpCallRequest>, request);
    udp->addProperty("address", &UdpCallRequest::address, 78000);
    udp->addProperty("port", &UdpCallRequest::port, 78001);
    udp->addProperty("send1", &UdpCallRequest::send1, 78002);
    udp->addProperty("receive1", &UdpCallRequest::receive1, 78003);
    udp->addProperty("send2", &UdpCallRequest::send2, 78004);
    udp->addProperty("receive2", &UdpCallRequest::receive2, 78005);
    udp->addProperty("send3", &UdpCallRequest::send3, 78006);
    udp->addProperty("receive3", &UdpCallRequest::receive3, 78007);
    UdpCallRequest::objectInterface = udp;

    ObjectInterface* dns = new ObjectInterface(&create<DnsCallRequest>, request);
    dns->addProperty("server", &DnsCallRequest::server, 89000);
    dns->addProperty("host", &DnsCallRequest::host, 89001);
    dns->addProperty("name", &DnsCallRequest::name, 89002);
    dns->addProperty("port", &DnsCallRequest::port, 89003);
    DnsCallRequest::objectInterface = dns;

    ObjectInterface* dnsReply = new ObjectInterface(&create<DnsCallReply>, reply);
    dnsReply->addAddressListProperty("addresses", &DnsCallReply::addresses, 90000);
    dnsReply->addProperty("names", &DnsCallReply::names, 90001);
    DnsCallReply::objectInterface = dnsReply;

    ObjectInterface* netbios = new ObjectInterface(&create<NetbiosCallRequest>, request);
    netbios->addProperty("address", &NetbiosCallRequest::address, 86000);
    NetbiosCallRequest::objectInterface = netbios;

    ObjectInterface* netbiosReply = new ObjectInterface(&create<NetbiosCallReply>, reply);
    netbiosReply->addProperty("group", &NetbiosCallReply::group, 87000);
    NetbiosCallReply::objectInterface = netbiosReply;

    ObjectInterface* mail = new ObjectInterface(&create<MailCallRequest>, request);
    mail->addAddressProperty("server", &MailCallRequest::server, 88000);
    mail->addProperty("port", &MailCallRequest::port, 88001);
    mail->addProperty("user", &MailCallRequest::user, 88002);
    mail->addProperty("password", &MailCallRequest::password, 88003);
    mail->addProperty("tlsMode", &MailCallRequest::tlsMode, 88004);
    mail->addProperty("from", &MailCallRequest::from, 88005);
    mail->addProperty("to", &MailCallRequest::to, 88006);
    mail->addProperty("cc", &MailCallRequest::cc, 88007);
    mail->addProperty("subject", &MailCallRequest::subject, 88008);
    mail->addProperty("body", &MailCallRequest::body, 88009);
    MailCallRequest::objectInterface = mail;

    ObjectInterface* syslog = new ObjectInterface(&create<SyslogCallRequest>, request);
    syslog->addProperty("address", &SyslogCallRequest::address, 91000);
    syslog->addProperty("port", &SyslogCallRequest::port, 91001);
    syslog->addProperty("text", &SyslogCallRequest::text, 91002);
    SyslogCallRequest::objectInterface = syslog;

    // Compact keys for every class but the syslog request. The base classes'
    // descriptors are shared, so the syslog request's inherited properties
    // travel under the same bytes as everywhere (0, 1, 2); its own keep
    // their names.
    ObjectInterface* compacted[] = {request, reply, ping, pingReply, oidRequest, snmp, oidReply, snmpReply,
        tcp, tcpReply, udp, dns, dnsReply, netbios, netbiosReply, mail};
    for (ObjectInterface* type : compacted)
        type->useCompactKeys();
}

CallReply* createCallReply(uint32_t requestType) {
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

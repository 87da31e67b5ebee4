#pragma once
// The request and reply classes of the network calls and their
// registration with the object model, through which they travel to agents
// and the server as messages.

#include "net/call.h"

#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

class Message;

class PingCallRequest : public ObjectType<PingCallRequest, CallRequest> {
public:
    OBJECT_TYPE("PingCallRequest");
    PingCallRequest();

    uint32_t host;  // IPv4, network order
    uint32_t size;
    uint32_t ttl;
    bool acceptAll;
};

class PingCallReply : public ObjectType<PingCallReply, CallReply> {
public:
    OBJECT_TYPE("PingCallReply");
    PingCallReply();

    uint32_t address;  // IPv4, network order
    uint32_t size;
    uint32_t ttl;
};

// One OID that an SNMP request asks for.
class SnmpOidRequest : public ObjectType<SnmpOidRequest, BaseObject> {
public:
    OBJECT_TYPE("SnmpOidRequest");
    SnmpOidRequest();

    vector<uint32_t> oid;
};

class SnmpCallRequest : public ObjectType<SnmpCallRequest, CallRequest> {
public:
    OBJECT_TYPE("SnmpCallRequest");
    SnmpCallRequest();
    // Also reads the packed OID requests and the nested profile; a profile
    // is made with the "Snmp Profile" defaults when the message has one and
    // the request none yet.
    void load(const Message& message, uint32_t mask) override;

    bool getNext;
    vector<RefPtr<SnmpOidRequest>> oids;
    uint32_t address;  // IPv4, network order
    // An "Snmp Profile" object; null until set.
    RefPtr<BaseObject> profile;
    uint32_t tryTimeout;
    uint32_t tries;
    // A get-next of this many repetitions of the OIDs, as a GetBulkRequest
    // (no non-repeaters) where the profile's version has one (2c, 3); 0 for
    // a plain get-next. The process's own: it is not sent with the request.
    uint32_t bulkRepetitions = 0;
};

// One value received: the OID, its ASN.1 tag and the field of the tag.
class SnmpOidReply : public ObjectType<SnmpOidReply, BaseObject> {
public:
    OBJECT_TYPE("SnmpOidReply");
    SnmpOidReply();

    vector<uint32_t> oid;
    uint32_t type;
    uint32_t valueNumber;
    uint32_t valueIP;  // IPv4, network order
    string valueString;
    vector<uint32_t> valueOid;
    uint64_t valueBigNumber;
};

class SnmpCallReply : public ObjectType<SnmpCallReply, CallReply> {
public:
    OBJECT_TYPE("SnmpCallReply");
    SnmpCallReply();
    // Also reads the packed OID replies.
    void load(const Message& message, uint32_t mask) override;

    vector<RefPtr<SnmpOidReply>> replies;
    // The id of the profile that answered, -1 until an answer came; not a
    // property.
    uint32_t profileId;
};

class TcpCallRequest : public ObjectType<TcpCallRequest, CallRequest> {
public:
    OBJECT_TYPE("TcpCallRequest");
    TcpCallRequest();

    uint32_t address;  // IPv4, network order
    uint32_t port;
    bool onlyConnect;
    bool firstReceive;
    string send1;
    string receive1;
    string send2;
    string receive2;
    string send3;
    string receive3;
};

class TcpCallReply : public ObjectType<TcpCallReply, CallReply> {
public:
    OBJECT_TYPE("TcpCallReply");
    TcpCallReply();

    bool connected;
};

class UdpCallRequest : public ObjectType<UdpCallRequest, CallRequest> {
public:
    OBJECT_TYPE("UdpCallRequest");
    UdpCallRequest();

    uint32_t address;  // IPv4, network order
    uint32_t port;
    string send1;
    string receive1;
    string send2;
    string receive2;
    string send3;
    string receive3;
};

class DnsCallRequest : public ObjectType<DnsCallRequest, CallRequest> {
public:
    OBJECT_TYPE("DnsCallRequest");
    DnsCallRequest();

    // The DNS server, network order.
    uint32_t server;
    // An address to look up (network order), or 0 to look up `name`.
    uint32_t host;
    string name;
    uint32_t port;
};

class DnsCallReply : public ObjectType<DnsCallReply, CallReply> {
public:
    OBJECT_TYPE("DnsCallReply");
    DnsCallReply();
    // The first of `names`, or the empty text.
    string getName() override;

    vector<uint32_t> addresses;  // IPv4, network order
    vector<string> names;
};

class NetbiosCallRequest : public ObjectType<NetbiosCallRequest, CallRequest> {
public:
    OBJECT_TYPE("NetbiosCallRequest");
    NetbiosCallRequest();

    uint32_t address;  // IPv4, network order
};

class NetbiosCallReply : public ObjectType<NetbiosCallReply, CallReply> {
public:
    OBJECT_TYPE("NetbiosCallReply");
    NetbiosCallReply();

    string group;
};

class MailCallRequest : public ObjectType<MailCallRequest, CallRequest> {
public:
    OBJECT_TYPE("MailCallRequest");
    MailCallRequest();

    uint32_t server;  // IPv4, network order
    // These four travel with the request; the local mail handler does not
    // use them.
    uint32_t port;
    string user;
    string password;
    uint32_t tlsMode;
    string from;
    string to;
    vector<string> cc;
    string subject;
    string body;
};

class SyslogCallRequest : public ObjectType<SyslogCallRequest, CallRequest> {
public:
    OBJECT_TYPE("SyslogCallRequest");
    SyslogCallRequest();

    uint32_t address;  // IPv4, network order
    uint32_t port;
    string text;
};

// Registers the seventeen classes with their properties, and gives every
// class but the syslog request compact (one-byte) message keys. Called once
// by the data model's registration, after the "Snmp Profile" type (whose
// factory makes the profile of a loaded SNMP request); a second call does
// nothing.
void registerCallTypes();
// A new reply of the class that answers the request type (a bare CallReply
// for the types whose replies carry nothing more): what a call run
// elsewhere loads its answer into, whatever handlers this client has.
RefPtr<CallReply> createCallReply(uint32_t requestType);

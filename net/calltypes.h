#pragma once
// The request and reply classes of the network calls and their
// registration with the object model, through which they travel to agents
// and the server as messages.

#include "net/call.h"

#include "refptr.h"
#include "text.h"
#include "vector.h"

#include <stdint.h>

class Message;

class PingCallRequest : public CallRequest {
public:
    PingCallRequest();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;
    static ObjectInterface* objectInterface;

    uint32_t host;  // IPv4, network order
    uint32_t size;
    uint32_t ttl;
    bool acceptAll;
};

class PingCallReply : public CallReply {
public:
    PingCallReply();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;
    static ObjectInterface* objectInterface;

    uint32_t address;  // IPv4, network order
    uint32_t size;
    uint32_t ttl;
};

// One OID that an SNMP request asks for.
class SnmpOidRequest : public BaseObject {
public:
    SnmpOidRequest();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;
    static ObjectInterface* objectInterface;

    vector<uint32_t> oid;
};

class SnmpCallRequest : public CallRequest {
public:
    SnmpCallRequest();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;
    // Also reads the packed OID requests and the nested profile; a profile
    // is made with the "Snmp Profile" defaults when the message has one and
    // the request none yet.
    void load(const Message& message, uint32_t mask) override;
    static ObjectInterface* objectInterface;

    bool getNext;
    vector<RefPtr<SnmpOidRequest>> oids;
    uint32_t address;  // IPv4, network order
    // An "Snmp Profile" object; null until set.
    RefPtr<BaseObject> profile;
    uint32_t tryTimeout;
    uint32_t tries;
};

// One value received: the OID, its ASN.1 tag and the field of the tag.
class SnmpOidReply : public BaseObject {
public:
    SnmpOidReply();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;
    static ObjectInterface* objectInterface;

    vector<uint32_t> oid;
    uint32_t type;
    uint32_t valueNumber;
    uint32_t valueIP;  // IPv4, network order
    string valueString;
    vector<uint32_t> valueOid;
    uint64_t valueBigNumber;
};

class SnmpCallReply : public CallReply {
public:
    SnmpCallReply();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;
    // Also reads the packed OID replies.
    void load(const Message& message, uint32_t mask) override;
    static ObjectInterface* objectInterface;

    vector<RefPtr<SnmpOidReply>> replies;
    // The id of the profile that answered, -1 until an answer came; not a
    // property.
    uint32_t profileId;
};

class TcpCallRequest : public CallRequest {
public:
    TcpCallRequest();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;
    static ObjectInterface* objectInterface;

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

class TcpCallReply : public CallReply {
public:
    TcpCallReply();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;
    static ObjectInterface* objectInterface;

    bool connected;
};

class UdpCallRequest : public CallRequest {
public:
    UdpCallRequest();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;
    static ObjectInterface* objectInterface;

    uint32_t address;  // IPv4, network order
    uint32_t port;
    string send1;
    string receive1;
    string send2;
    string receive2;
    string send3;
    string receive3;
};

class DnsCallRequest : public CallRequest {
public:
    DnsCallRequest();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;
    static ObjectInterface* objectInterface;

    // The DNS server, network order.
    uint32_t server;
    // An address to look up (network order), or 0 to look up `name`.
    uint32_t host;
    string name;
    uint32_t port;
};

class DnsCallReply : public CallReply {
public:
    DnsCallReply();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;
    // The first of `names`, or the empty text.
    string getName() override;
    static ObjectInterface* objectInterface;

    vector<uint32_t> addresses;  // IPv4, network order
    vector<string> names;
};

class NetbiosCallRequest : public CallRequest {
public:
    NetbiosCallRequest();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;
    static ObjectInterface* objectInterface;

    uint32_t address;  // IPv4, network order
};

class NetbiosCallReply : public CallReply {
public:
    NetbiosCallReply();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;
    static ObjectInterface* objectInterface;

    string group;
};

class MailCallRequest : public CallRequest {
public:
    MailCallRequest();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;
    static ObjectInterface* objectInterface;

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

class SyslogCallRequest : public CallRequest {
public:
    SyslogCallRequest();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;
    static ObjectInterface* objectInterface;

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
// A new reply (count 0) of the class that answers the request type (a bare
// CallReply for the types whose replies carry nothing more): what a call
// run elsewhere loads its answer into, whatever handlers this client has.
CallReply* createCallReply(uint32_t requestType);

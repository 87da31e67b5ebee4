// The call classes as model objects: their registration, their message keys
// (compact for every class but the syslog request) and their round trip
// through the wire form that carries them to agents and the server.

#include "net/calltypes.h"

#include "common/devicetypes.h"
#include "common/registertypes.h"

#include "base/baseobjecttype.h"
#include "base/message.h"
#include "base/objectinterface.h"
#include "base/typeregistry.h"
#include "core/stdtext.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Saved, flattened to the wire form, parsed and loaded into a new object.
template <class T>
RefPtr<T> throughWire(T& object) {
    Message saved;
    object.save(saved, MASK_CONFIG);
    string wire;
    REQUIRE(saved.flatten(wire));
    Message parsed;
    if (!wire.empty())
        REQUIRE(parsed.unflatten(wire.begin(), wire.size()));
    RefPtr<T> loaded = new T;
    loaded->load(parsed, MASK_CONFIG);
    return loaded;
}

std::vector<std::string> keys(const Message& message) {
    std::vector<std::string> result;
    for (const MessageField& field : message)
        result.emplace_back(field.name.data(), field.name.size());
    return result;
}

}  // namespace

TEST_CASE("registerCallTypes registers the seventeen classes with their parents' properties first") {
    registerTypes();
    registerCallTypes();  // a second call changes nothing
    const char* names[] = {"CallRequest", "CallReply", "PingCallRequest", "PingCallReply", "SnmpOidRequest",
        "SnmpCallRequest", "SnmpOidReply", "SnmpCallReply", "TcpCallRequest", "TcpCallReply", "UdpCallRequest",
        "DnsCallRequest", "DnsCallReply", "NetbiosCallRequest", "NetbiosCallReply", "MailCallRequest",
        "SyslogCallRequest"};
    for (const char* name : names) {
        CAPTURE(name);
        ObjectInterface* type = findTypeByName(name);
        REQUIRE(type);
        CHECK(type->prototype->getObjectInterface() == type);
    }
    ObjectInterface* dns = findTypeByName("DnsCallRequest");
    std::vector<std::string> order;
    for (const RefPtr<ObjectProperty>& property : dns->properties)
        order.push_back(text(property->name));
    CHECK(order == std::vector<std::string>{"sys-id", "sys-name", "requestType", "agentID", "timeout", "server",
                       "host", "name", "port"});
    CHECK(dns->findProperty("agentID")->type == PROP_OBJECT_ID);
    CHECK(dns->findProperty("timeout")->id == 74002);
    CHECK(dns->findProperty("port")->id == 89003);
    CHECK(findTypeByName("PingCallRequest")->findProperty("host")->type == PROP_IP);
    CHECK(findTypeByName("DnsCallReply")->findProperty("addresses")->type == PROP_IP_LIST);
    CHECK(findTypeByName("MailCallRequest")->findProperty("cc")->type == PROP_STRING_LIST);
    CHECK(findTypeByName("SnmpCallRequest")->findProperty("oids")->isList);
}

TEST_CASE("Every class but the syslog request travels under one-byte keys; the syslog request's own keep names") {
    registerTypes();
    struct Case {
        const char* type;
        const char* property;
        std::string key;
    } cases[] = {
        {"CallRequest", "requestType", std::string(1, '\0')},
        {"CallRequest", "agentID", "\x01"},
        {"CallRequest", "timeout", "\x02"},
        {"DnsCallRequest", "server", "\x03"},
        {"DnsCallRequest", "port", "\x06"},
        {"CallReply", "error", std::string(1, '\0')},
        {"DnsCallReply", "names", "\x04"},
        {"SnmpCallRequest", "tries", "\x08"},
        {"SnmpOidRequest", "oid", std::string(1, '\0')},
        {"MailCallRequest", "body", "\x0C"},
        {"SyslogCallRequest", "timeout", "\x02"},
        {"SyslogCallRequest", "address", "address"},
        {"SyslogCallRequest", "port", "port"},
        {"SyslogCallRequest", "text", "text"},
        {"DnsCallRequest", "sys-id", "sys-id"},
        {"DnsCallRequest", "sys-name", "sys-name"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.type);
        CAPTURE(c.property);
        ObjectProperty* property = findTypeByName(c.type)->findProperty(c.property);
        REQUIRE(property);
        CHECK(text(property->key) == c.key);
    }
}

TEST_CASE("Requests and replies come back from the wire form as they were sent") {
    registerTypes();
    DnsCallRequest dns;
    dns.agentID = 17;
    dns.timeout = 2500;
    dns.server = 0x0101A8C0;
    dns.name = "www.example.com";
    dns.port = 5353;
    RefPtr<DnsCallRequest> dnsCopy = throughWire(dns);
    CHECK(dnsCopy->requestType == CALL_DNS);
    CHECK(dnsCopy->agentID == 17);
    CHECK(dnsCopy->timeout == 2500);
    CHECK(dnsCopy->server == 0x0101A8C0);
    CHECK(text(dnsCopy->name) == "www.example.com");
    CHECK(dnsCopy->port == 5353);

    DnsCallReply answer;
    answer.error = 3;
    answer.errorString = "name error";
    answer.duration = 42;
    answer.addresses = {0x0100000A, 0x0200000A};
    answer.names = {"www.example.com", "alias.example.com"};
    RefPtr<DnsCallReply> answerCopy = throughWire(answer);
    CHECK(answerCopy->error == 3);
    CHECK(text(answerCopy->errorString) == "name error");
    CHECK(answerCopy->duration == 42);
    CHECK(answerCopy->addresses == answer.addresses);
    CHECK(answerCopy->names == answer.names);
    CHECK(text(answerCopy->getName()) == "www.example.com");

    SyslogCallRequest syslog;
    syslog.address = 0x0100007F;
    syslog.port = 514;
    syslog.text = "disk full";
    Message saved;
    syslog.save(saved, MASK_CONFIG);
    std::vector<std::string> savedKeys = keys(saved);
    CHECK(std::find(savedKeys.begin(), savedKeys.end(), "text") != savedKeys.end());
    CHECK(std::find(savedKeys.begin(), savedKeys.end(), std::string(1, '\0')) != savedKeys.end());
    RefPtr<SyslogCallRequest> syslogCopy = throughWire(syslog);
    CHECK(syslogCopy->requestType == CALL_SYSLOG);
    CHECK(syslogCopy->port == 514);
    CHECK(text(syslogCopy->text) == "disk full");

    MailCallRequest mail;
    mail.cc = {"a@example.com", "b@example.com"};
    mail.body = string(70000, 'x');  // longer than one wire-form value may be
    mail.subject = "report";
    Message mailSaved;
    mail.save(mailSaved, MASK_CONFIG);
    string mailWire;
    CHECK_FALSE(mailSaved.flatten(mailWire));
    mail.body = "short";
    RefPtr<MailCallRequest> mailCopy = throughWire(mail);
    CHECK(mailCopy->cc == mail.cc);
    CHECK(text(mailCopy->subject) == "report");
}

TEST_CASE("An SNMP request brings its OID requests and profile; without a profile field it has none") {
    registerTypes();
    SnmpCallRequest request;
    request.getNext = true;
    request.address = 0x0A00000A;
    request.tries = 5;
    for (uint32_t last : {1u, 2u, 3u}) {
        RefPtr<SnmpOidRequest> oid = new SnmpOidRequest;
        oid->oid = {1, 3, 6, 1, 2, 1, 1, last};
        request.oids.push_back(oid);
    }
    // An element with nothing but defaults packs to an empty message.
    request.oids.push_back(RefPtr<SnmpOidRequest>(new SnmpOidRequest));
    RefPtr<SnmpProfile> profile = new SnmpProfile;
    profile->community = "secret";
    profile->port = 1161;
    request.profile = profile.get();

    RefPtr<SnmpCallRequest> copy = throughWire(request);
    CHECK(copy->getNext);
    CHECK(copy->address == 0x0A00000A);
    CHECK(copy->tries == 5);
    REQUIRE(copy->oids.size() == 4);
    CHECK(copy->oids[2]->oid == vector<uint32_t>{1, 3, 6, 1, 2, 1, 1, 3});
    CHECK(copy->oids[3]->oid.empty());
    REQUIRE(copy->profile);
    SnmpProfile* copiedProfile = static_cast<SnmpProfile*>(copy->profile.get());
    CHECK(text(copiedProfile->community) == "secret");
    CHECK(copiedProfile->port == 1161);
    // Defaults that did not travel come from a fresh profile.
    CHECK(copiedProfile->tryTimeout == 3000);

    SnmpCallRequest bare;
    RefPtr<SnmpCallRequest> bareCopy = throughWire(bare);
    CHECK_FALSE(bareCopy->profile);
    CHECK(bareCopy->oids.empty());
    CHECK(bareCopy->tryTimeout == 3000);
}

TEST_CASE("An SNMP reply brings its values; a cut packed list keeps the whole elements before the cut") {
    registerTypes();
    SnmpCallReply reply;
    RefPtr<SnmpOidReply> value = new SnmpOidReply;
    value->oid = {1, 3, 6, 1, 2, 1, 1, 5, 0};
    value->type = 4;
    value->valueString = "router";
    value->valueBigNumber = 1ull << 40;
    reply.replies.push_back(value);
    reply.replies.push_back(value);
    RefPtr<SnmpCallReply> copy = throughWire(reply);
    REQUIRE(copy->replies.size() == 2);
    CHECK(text(copy->replies[1]->valueString) == "router");
    CHECK(copy->replies[1]->valueBigNumber == 1ull << 40);
    CHECK(copy->profileId == 0xFFFFFFFFu);

    Message saved;
    reply.save(saved, MASK_CONFIG);
    const string& key = findTypeByName("SnmpCallReply")->findProperty("replies")->key;
    const string* packed = saved.find(key);
    REQUIRE(packed);
    saved.set(key, packed->substr(0, packed->size() - 3));
    RefPtr<SnmpCallReply> cut = new SnmpCallReply;
    cut->load(saved, MASK_CONFIG);
    CHECK(cut->replies.size() == 1);
}

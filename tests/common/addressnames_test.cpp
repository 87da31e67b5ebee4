// Address name lookups: each address is asked once, the answer arrives
// later and fires the event source, failures keep the empty text, and the
// combined convertor joins the three lookups.

#include "common/addressnames.h"

#include "base/event.h"
#include "common/devicetypes.h"
#include "net/callfixture.h"
#include "net/calltypes.h"
#include "core/stdtext.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

// Records the requests of every type; the test completes the replies.
class ScriptedHandler : public CallHandler {
public:
    explicit ScriptedHandler(uint32_t type) : type(type) {}
    RefPtr<CallReply> call(CallRequest* request) override {
        requests.push_back(request);
        CallReply* reply = type == CALL_DNS       ? static_cast<CallReply*>(new DnsCallReply)
                           : type == CALL_NETBIOS ? static_cast<CallReply*>(new NetbiosCallReply)
                                                  : static_cast<CallReply*>(new SnmpCallReply);
        replies.push_back(reply);
        return reply;
    }
    uint32_t type;
    std::vector<RefPtr<CallRequest>> requests;
    std::vector<RefPtr<CallReply>> replies;
};

class Counter : public EventListener {
public:
    void onEvent(IEvent*) override { ++count; }
    void retain() override { ++references; }
    void release() override { --references; }
    int count = 0;
    int references = 0;
};

struct Fixture : CallFixture {
    RefPtr<ScriptedHandler> dns = new ScriptedHandler(CALL_DNS);
    RefPtr<ScriptedHandler> netbios = new ScriptedHandler(CALL_NETBIOS);
    RefPtr<ScriptedHandler> snmp = new ScriptedHandler(CALL_SNMP);
    vector<RefPtr<SnmpProfile>> profiles;
    Counter counter;

    Fixture() {
        state->setHandler(CALL_DNS, dns);
        state->setHandler(CALL_NETBIOS, netbios);
        state->setHandler(CALL_SNMP, snmp);
        SnmpProfile* profile = new SnmpProfile;
        profile->version = 1;
        profile->tryCount = 1;
        profile->tryTimeout = 500;
        profiles.push_back(profile);
    }
    DnsServerSource dnsServer() {
        return []() { return uint32_t(0x08080808); };
    }
    SnmpProfileSource profileSource() {
        return [this]() { return profiles; };
    }
};

const uint32_t host = 0x0a00000a;  // 10.0.0.10
const uint32_t other = 0x0b00000a;

}  // namespace

TEST_CASE("a DNS lookup asks once per address and shows the names when they come") {
    Fixture fixture;
    RefPtr<Convertor> names = createDnsNameLookupConvertor(7, fixture.dnsServer());
    RefPtr<Subscription> subscription = subscribe(names->getDependee(), &fixture.counter);

    CHECK(text(names->toString(&host)) == "");
    CHECK(text(names->toString(&host)) == "");  // asked twice before the answer: one request
    REQUIRE(fixture.dns->requests.size() == 1);
    DnsCallRequest* request = static_cast<DnsCallRequest*>(fixture.dns->requests[0].get());
    CHECK(request->server == 0x08080808u);
    CHECK(request->host == host);
    CHECK(request->port == 53);
    CHECK(request->name.empty());
    CHECK(request->agentID == 7);

    DnsCallReply* reply = static_cast<DnsCallReply*>(fixture.dns->replies[0].get());
    reply->names.push_back("a.example");
    reply->names.push_back("b.example");
    reply->addresses.push_back(host);
    reply->addresses.push_back(other);
    reply->finish();
    CHECK(fixture.counter.count == 1);
    CHECK(text(names->toString(&host)) == "a.example, b.example");
    // The other address of the answer is known without asking.
    CHECK(text(names->toString(&other)) == "a.example, b.example");
    CHECK(fixture.dns->requests.size() == 1);
}

TEST_CASE("the names of a window's addresses ask the system for its DNS server once; the next window asks again") {
    Fixture fixture;
    uint32_t system = 0x0100007f;  // 127.0.0.1
    int asked = 0;
    DnsServerSource counted = [&system, &asked]() {
        ++asked;
        return system;
    };
    // The Name column of a ping or traceroute window, over many addresses.
    RefPtr<Convertor> names = createAddressNamesConvertor(uint32_t(-1), counted, fixture.profileSource());
    for (uint32_t address = host; address < host + 20; ++address)
        names->toString(&address);
    REQUIRE(fixture.dns->requests.size() == 20);
    CHECK(asked == 1);
    for (const RefPtr<CallRequest>& request : fixture.dns->requests)
        CHECK(static_cast<DnsCallRequest*>(request.get())->server == system);
    // The system's setting changed: the next window takes the new server.
    system = 0x0200007f;
    RefPtr<Convertor> next = createAddressNamesConvertor(uint32_t(-1), counted, fixture.profileSource());
    next->toString(&host);
    REQUIRE(fixture.dns->requests.size() == 21);
    CHECK(asked == 2);
    CHECK(static_cast<DnsCallRequest*>(fixture.dns->requests.back().get())->server == system);
}

TEST_CASE("a lookup without an answer keeps the empty text and does not ask again") {
    Fixture fixture;
    RefPtr<Convertor> names = createNetbiosNameLookupConvertor(0);
    RefPtr<Subscription> subscription = subscribe(names->getDependee(), &fixture.counter);
    names->toString(&host);
    REQUIRE(fixture.netbios->requests.size() == 1);
    CHECK(static_cast<NetbiosCallRequest*>(fixture.netbios->requests[0].get())->address == host);
    fixture.advance(defaultCallTimeout);
    CHECK(fixture.counter.count == 0);
    CHECK(text(names->toString(&host)) == "");
    CHECK(fixture.netbios->requests.size() == 1);
}

TEST_CASE("a NetBIOS answer gives the name") {
    Fixture fixture;
    RefPtr<Convertor> names = createNetbiosNameLookupConvertor(0);
    names->toString(&host);
    fixture.netbios->replies[0]->name = "WORKSTATION";
    fixture.netbios->replies[0]->finish();
    CHECK(text(names->toString(&host)) == "WORKSTATION");
}

TEST_CASE("an SNMP lookup asks for sysName.0 through the profiles") {
    Fixture fixture;
    RefPtr<Convertor> names = createSnmpNameLookupConvertor(4294967295u, fixture.profileSource());
    names->toString(&host);
    REQUIRE(fixture.snmp->requests.size() == 1);
    SnmpCallRequest* request = static_cast<SnmpCallRequest*>(fixture.snmp->requests[0].get());
    CHECK(request->address == host);
    CHECK(request->agentID == 4294967295u);
    REQUIRE(request->oids.size() == 1);
    const uint32_t sysName[] = {1, 3, 6, 1, 2, 1, 1, 5, 0};
    REQUIRE(request->oids[0]->oid.size() == 9);
    for (size_t i = 0; i < 9; ++i)
        CHECK(request->oids[0]->oid[i] == sysName[i]);

    SnmpCallReply* reply = static_cast<SnmpCallReply*>(fixture.snmp->replies[0].get());
    SnmpOidReply* value = new SnmpOidReply;
    value->type = 4;
    value->valueString = "router-1";
    reply->replies.push_back(value);
    reply->finish();
    CHECK(text(names->toString(&host)) == "router-1");
}

TEST_CASE("releasing a lookup before the answer abandons its calls") {
    Fixture fixture;
    RefPtr<Convertor> dns = createDnsNameLookupConvertor(0, fixture.dnsServer());
    RefPtr<Convertor> snmp = createSnmpNameLookupConvertor(0, fixture.profileSource());
    dns->toString(&host);
    snmp->toString(&host);
    dns = nullptr;
    snmp = nullptr;
    // The handlers still hold the replies; their answers reach nobody.
    fixture.dns->replies[0]->finish();
    fixture.snmp->replies[0]->finish();
    fixture.advance(defaultCallTimeout);
}

TEST_CASE("the three lookups are display-only") {
    Fixture fixture;
    RefPtr<Convertor> names = createNetbiosNameLookupConvertor(0);
    uint32_t address = host;
    CHECK(names->isValid("anything"));
    names->fromString(&address, "1.2.3.4");
    CHECK(address == host);
    CHECK(names->isSet(&address));
    names->reset(&address);
    CHECK(address == 0);
    CHECK_FALSE(names->isSet(&address));
    CHECK(text(names->describe()) == "convertor");
}

TEST_CASE("the combined convertor joins the non-empty names and fires with each lookup") {
    Fixture fixture;
    RefPtr<Convertor> names = createAddressNamesConvertor(0, fixture.dnsServer(), fixture.profileSource());
    RefPtr<Subscription> subscription = subscribe(names->getDependee(), &fixture.counter);
    CHECK(text(names->toString(&host)) == "");
    REQUIRE(fixture.dns->requests.size() == 1);
    REQUIRE(fixture.netbios->requests.size() == 1);
    REQUIRE(fixture.snmp->requests.size() == 1);

    DnsCallReply* dns = static_cast<DnsCallReply*>(fixture.dns->replies[0].get());
    dns->names.push_back("host.example");
    dns->addresses.push_back(host);
    dns->finish();
    CHECK(fixture.counter.count == 1);
    fixture.netbios->replies[0]->failLater("no answer", CALL_FAILED);
    fixture.advance(1);
    SnmpCallReply* snmp = static_cast<SnmpCallReply*>(fixture.snmp->replies[0].get());
    SnmpOidReply* value = new SnmpOidReply;
    value->type = 4;
    value->valueString = "HOST";
    snmp->replies.push_back(value);
    snmp->finish();
    CHECK(fixture.counter.count == 2);
    CHECK(text(names->toString(&host)) == "host.example, HOST");
    CHECK_FALSE(names->isValid("x"));
}

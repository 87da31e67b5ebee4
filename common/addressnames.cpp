#include "common/addressnames.h"

#include "base/combineddependee.h"
#include "base/event.h"
#include "base/textbound.h"
#include "common/devicetypes.h"
#include "common/snmptabletypes.h"
#include "net/call.h"
#include "net/calltypes.h"

#include <map>

namespace {

// The shared part of the three lookups: the cache, the calls on their way
// and the event source.
class NameLookupConvertor : public AddressNameLookup {
public:
    NameLookupConvertor(uint32_t agent, const CallRunner& runner)
        : agent(agent), run(runner ? runner : localCallRunner()), events(new Dependee) {}
    ~NameLookupConvertor() override {
        // The replies' callbacks point here; someone else may still hold one.
        for (auto& entry : pending)
            entry.second->callback = nullptr;
    }

    string toString(const void* value) override {
        uint32_t address = *static_cast<const uint32_t*>(value);
        auto found = cache.find(address);
        if (found != cache.end())
            return found->second;
        // Asked once: a lookup without an answer keeps the empty text.
        cache[address] = string();
        RefPtr<CallReply> reply = send(address, [this, address](CallReply* done) { onReply(address, done); });
        if (reply)
            pending[address] = reply;
        else
            ends[address] = AddressNameState{AddressNameState::Outcome::failed, notSent()};
        return string();
    }
    void fromString(void*, const string&) override {}
    bool isValid(const string&) override { return true; }
    bool isSet(const void* value) override { return *static_cast<const uint32_t*>(value) != 0; }
    void reset(void* value) override { *static_cast<uint32_t*>(value) = 0; }
    string describe() override { return "convertor"; }
    Dependee* getDependee() override { return events.get(); }
    bool isAsking(uint32_t address) const override { return pending.count(address) != 0; }
    size_t askingCount() const override { return pending.size(); }
    AddressNameState stateOf(uint32_t address) const override {
        AddressNameState state;
        if (pending.count(address)) {
            state.outcome = AddressNameState::Outcome::asking;
            return state;
        }
        auto found = ends.find(address);
        return found == ends.end() ? state : found->second;
    }

protected:
    // Starts the call for the address, or null when nothing was started.
    virtual RefPtr<CallReply> send(uint32_t address, function<void(CallReply*)> callback) = 0;
    // Stores the texts of a successful reply.
    virtual void store(uint32_t address, CallReply* reply) = 0;
    // Why send started nothing.
    virtual string notSent() const { return "not sent"; }

    void onReply(uint32_t address, CallReply* reply) {
        RefPtr<CallReply> held = reply;
        RefPtr<NameLookupConvertor> self(this);
        pending.erase(address);
        AddressNameState& end = ends[address];
        if (reply->error == CALL_TIMEOUT) {
            end.outcome = AddressNameState::Outcome::noAnswer;
        } else if (reply->error == CALL_FAILED) {
            end.outcome = AddressNameState::Outcome::failed;
            end.note = boundedText(reply->errorString, addressNameLimit);
        } else if (reply->error != CALL_SUCCESS) {
            // The agent answered with an error: no such name.
            end.outcome = AddressNameState::Outcome::none;
            end.note = boundedText(reply->errorString, addressNameLimit);
        } else {
            store(address, reply);
            bool named = !cache[address].empty();
            end.outcome = named ? AddressNameState::Outcome::named : AddressNameState::Outcome::none;
        }
        if (reply->error == CALL_SUCCESS)
            events->fire();
    }
    // A name as it is kept.
    void keep(uint32_t address, const string& name) { cache[address] = boundedText(name, addressNameLimit); }

    uint32_t agent;
    CallRunner run;
    std::map<uint32_t, string> cache;
    std::map<uint32_t, RefPtr<CallReply>> pending;
    // How each question asked ended.
    std::map<uint32_t, AddressNameState> ends;
    RefPtr<Dependee> events;
};

class DnsNameLookup : public NameLookupConvertor {
public:
    DnsNameLookup(uint32_t agent, DnsServerSource dnsServer, const CallRunner& runner)
        : NameLookupConvertor(agent, runner), dnsServer(dnsServer) {}

protected:
    RefPtr<CallReply> send(uint32_t address, function<void(CallReply*)> callback) override {
        RefPtr<DnsCallRequest> request(new DnsCallRequest);
        request->agentID = agent;
        // The system is asked once a lookup, not once an address.
        if (!serverKnown) {
            server = dnsServer ? dnsServer() : 0;
            serverKnown = true;
        }
        request->server = server;
        request->host = address;
        request->port = 53;
        return run(request.get(), callback);
    }
    void store(uint32_t address, CallReply* reply) override {
        DnsCallReply* answer = static_cast<DnsCallReply*>(reply);
        string names;
        for (size_t i = 0; i < answer->names.size(); ++i) {
            if (i)
                names += ", ";
            names += answer->names[i];
        }
        for (uint32_t each : answer->addresses)
            keep(each, names);
        // The address asked for shows its names even when the answer does
        // not repeat it.
        if (!names.empty())
            keep(address, names);
    }

private:
    DnsServerSource dnsServer;
    bool serverKnown = false;
    uint32_t server = 0;
};

class NetbiosNameLookup : public NameLookupConvertor {
public:
    NetbiosNameLookup(uint32_t agent, const CallRunner& runner) : NameLookupConvertor(agent, runner) {}

protected:
    RefPtr<CallReply> send(uint32_t address, function<void(CallReply*)> callback) override {
        RefPtr<NetbiosCallRequest> request(new NetbiosCallRequest);
        request->agentID = agent;
        request->address = address;
        return run(request.get(), callback);
    }
    void store(uint32_t address, CallReply* reply) override { keep(address, reply->name); }
};

class SnmpNameLookup : public NameLookupConvertor {
public:
    SnmpNameLookup(uint32_t agent, SnmpProfileSource profiles, const CallRunner& runner)
        : NameLookupConvertor(agent, runner), profiles(profiles) {}

protected:
    RefPtr<CallReply> send(uint32_t address, function<void(CallReply*)> callback) override {
        if (!profiles)
            return nullptr;
        static const uint32_t sysName[] = {1, 3, 6, 1, 2, 1, 1, 5, 0};
        vector<uint32_t> oid;
        for (uint32_t arc : sysName)
            oid.push_back(arc);
        vector<vector<uint32_t>> oids;
        oids.push_back(oid);
        // Kept in the reply's own callback, which the lookup clears when it
        // goes before the answer.
        RefPtr<SnmpFetchReply> fetch = fetchThroughProfiles(profiles(), oids, address, agent, [](SnmpCallReply* reply) {
            if (reply->callback)
                reply->callback(reply);
        }, run);
        if (fetch)
            fetch->callback = callback;
        return fetch;
    }
    string notSent() const override { return "no SNMP profile"; }
    void store(uint32_t address, CallReply* reply) override {
        SnmpCallReply* answer = static_cast<SnmpCallReply*>(reply);
        if (!answer->replies.empty() && answer->replies[0])
            keep(address, snmpValueText(*answer->replies[0], nullptr, nullptr));
    }

private:
    SnmpProfileSource profiles;
};

class AddressNamesConvertor : public Convertor {
public:
    AddressNamesConvertor(Convertor* dns, Convertor* netbios, Convertor* snmp) {
        parts[0] = dns;
        parts[1] = netbios;
        parts[2] = snmp;
        events = combineDependees(combineDependees(dns->getDependee(), netbios->getDependee()), snmp->getDependee());
    }
    string toString(const void* value) override {
        string joined;
        for (const RefPtr<Convertor>& part : parts) {
            string text = part->toString(value);
            if (text.empty())
                continue;
            if (!joined.empty())
                joined += ", ";
            joined += text;
        }
        return joined;
    }
    Dependee* getDependee() override { return events.get(); }

private:
    RefPtr<Convertor> parts[3];
    RefPtr<Dependee> events;
};

}  // namespace

RefPtr<AddressNameLookup> createDnsNameLookupConvertor(uint32_t agent, DnsServerSource dnsServer,
                                                       const CallRunner& runner) {
    return new DnsNameLookup(agent, dnsServer, runner);
}

RefPtr<AddressNameLookup> createNetbiosNameLookupConvertor(uint32_t agent, const CallRunner& runner) {
    return new NetbiosNameLookup(agent, runner);
}

RefPtr<AddressNameLookup> createSnmpNameLookupConvertor(uint32_t agent, SnmpProfileSource profiles,
                                                        const CallRunner& runner) {
    return new SnmpNameLookup(agent, profiles, runner);
}

RefPtr<Convertor> createAddressNamesConvertor(uint32_t agent, DnsServerSource dnsServer, SnmpProfileSource profiles,
                                       const CallRunner& runner) {
    return new AddressNamesConvertor(new DnsNameLookup(agent, dnsServer, runner), new NetbiosNameLookup(agent, runner),
                                     new SnmpNameLookup(agent, profiles, runner));
}

// Template variables over real model objects: the expansions of each kind,
// the tokens that must stay, values that hold tokens, objects of the wrong
// type, and related objects found through a lookup.

#include "base/enum.h"
#include "base/listaccessor.h"
#include "base/objectinterface.h"
#include "common/config.h"
#include "common/devicetypes.h"
#include "common/networktypes.h"
#include "common/registertypes.h"
#include "common/routertypes.h"
#include "common/servicerow.h"
#include "common/snmprowtypes.h"
#include "common/templatecontext.h"
#include "common/templateobjectlookup.h"
#include "common/templatevariableset.h"
#include "core/stdtext.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

// A constant enumeration of model objects, in id order.
class Objects : public IEnum {
public:
    BaseObject* get(uint32_t id) override {
        map<uint32_t, RefPtr<BaseObject>>::iterator found = items.find(id);
        return found == items.end() ? nullptr : found->value.get();
    }
    BaseObject* next(BaseObject* item) override {
        map<uint32_t, RefPtr<BaseObject>>::iterator at = item ? items.find(item->getId()) : items.begin();
        if (item && at != items.end())
            ++at;
        return at == items.end() ? nullptr : at->value.get();
    }
    RefPtr<Subscription> subscribe(const EnumCallback&) override { return nullptr; }

    template <class T>
    T* add(uint32_t id, const char* name) {
        T* object = new T;
        object->id = id;
        object->name = name;
        items[id] = object;
        return object;
    }

    map<uint32_t, RefPtr<BaseObject>> items;
};

// Finds objects in the enumerations by type, as the session's mirrors do.
class Lookup : public TemplateObjectLookup {
public:
    BaseObject* find(ObjectInterface* type, uint32_t id) override {
        ++calls;
        for (size_t index = 0; index < types.size(); ++index)
            if (types[index] == type)
                return enums[index]->get(id);
        return nullptr;
    }
    void serve(ObjectInterface* type, IEnum* enumeration) {
        types.push_back(type);
        enums.push_back(enumeration);
    }
    vector<ObjectInterface*> types;
    vector<RefPtr<IEnum>> enums;
    int calls = 0;
};

struct Fixture {
    Fixture() {
        registerTypes();
        config = new Config;
        devices = new Objects;
        deviceTypes = new Objects;
        services = new Objects;
        probes = new Objects;
        probeTypes = new Objects;
        netMaps = new Objects;
        lookup = new Lookup;
        lookup->serve(Device::descriptor(), devices.get());
        lookup->serve(DeviceType::descriptor(), deviceTypes.get());
        lookup->serve(Probe::descriptor(), probes.get());
        lookup->serve(ProbeType::descriptor(), probeTypes.get());

        deviceTypes->add<DeviceType>(3, "Router")->url = "http://router";
        netMaps->add<NetworkMap>(5, "Core");
        probeTypes->add<ProbeType>(9, "tcp");
        probes->add<Probe>(20, "http")->typeID = 9;
        probes->add<Probe>(21, "ping")->typeID = 9;

        gateway = devices->add<Device>(1, "gw");
        gateway->status = 3;
        gateway->typeID = 3;
        gateway->addresses = makeU32Vector(0x0100000Au, 0x0200000Au, 0xFFFFFFFFu);
        gateway->dnsNames.push_back("gw.example");
        gateway->dnsNames.push_back("gateway.example");
        const unsigned char macs[] = {0x00, 0x0C, 0x29, 0xAB, 0xCD, 0xEF, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60};
        gateway->macs.assign(macs, macs + sizeof(macs));
        gateway->pwd = "secret";
        gateway->user = "admin";
        gateway->zorvanix = true;
        gateway->netMapIDs.push_back(5);

        web = services->add<Service>(30, "");
        web->deviceID = 1;
        web->probeID = 20;
        web->status = 2;
        web->problemDescription = "timeout";
        Service* ping = services->add<Service>(31, "");
        ping->deviceID = 1;
        ping->probeID = 21;
        ping->status = 1;

        TemplateSources sources;
        sources.config = config.get();
        sources.lookup = lookup.get();
        sources.devices = devices.get();
        sources.deviceTypes = deviceTypes.get();
        sources.services = services.get();
        sources.probes = probes.get();
        sources.probeTypes = probeTypes.get();
        sources.netMaps = netMaps.get();
        context = new TemplateContext(sources);
    }

    RefPtr<Config> config;
    RefPtr<Objects> devices, deviceTypes, services, probes, probeTypes, netMaps;
    RefPtr<Lookup> lookup;
    RefPtr<TemplateContext> context;
    Device* gateway;
    Service* web;
};

std::string expand(TemplateVariableSet* set, const char* pattern, const TemplateSubject& subject) {
    return text(set->substitute(string(pattern), subject));
}

bool isClockText(const std::string& value) {
    return value.size() == 8 && value[2] == ':' && value[5] == ':';
}

}  // namespace

TEST_CASE_FIXTURE(Fixture, "device variables expand the device's members") {
    struct Case {
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"[Device.Name] is [Device.Status]", "gw is down"},
        {"[Device.FirstAddress]", "10.0.0.1"},
        {"[Device.AddressesCommaList]", "10.0.0.1, 10.0.0.2"},
        {"[Device.AddressesColumn]", "10.0.0.1\r\n10.0.0.2"},
        {"[Device.FirstDnsName]", "gw.example"},
        {"[Device.DnsNamesCommaList]", "gw.example, gateway.example"},
        {"[Device.FirstMacAddress]", "00:0C:29:AB:CD:EF"},
        {"[Device.MacAddressesCommaList]", "00:0C:29:AB:CD:EF, 10:20:30:40:50:60"},
        {"[Device.Type]", "Router"},
        {"[Device.UserName]/[Device.Password]", "admin/secret"},
        {"[Device.Zor]", "yes"},
        {"[Device.NetMaps]", "Core"},
        {"[Device.NotesCommaList]", ""},
        {"[Device.ServicesDown]", "http"},
        {"[Device.ServicesUp]", "ping"},
        {"x[Device.Name]y[Device.Name]z", "xgwygwz"},
        // Not variables of the set: they stay as they are.
        {"[Device.Nme]", "[Device.Nme]"},
        {"[device.Name]", "[device.Name]"},
        {"[Device.name]", "[Device.name]"},
        {"[Service.Status]", "[Service.Status]"},
        {"[Device.Name", "[Device.Name"},
        {"[]", "[]"},
        {"[[Device.Name]]", "[gw]"},
        {"[Device.Name][Device.Nme]", "gw[Device.Nme]"},
    };
    for (const Case& item : cases) {
        CAPTURE(item.pattern);
        CHECK(expand(context->devices(), item.pattern, gateway) == item.expected);
    }
}

TEST_CASE_FIXTURE(Fixture, "an inserted value is never searched for variables") {
    gateway->name = "[Device.Password]";
    CHECK(expand(context->devices(), "[Device.Name]", gateway) == "[Device.Password]");
    gateway->name = "[Device.Name]";
    CHECK(expand(context->devices(), "[Device.Name] [Device.Name]", gateway) == "[Device.Name] [Device.Name]");
    // A value completing a token with the text that follows does not form one.
    gateway->name = "[Device.";
    CHECK(expand(context->devices(), "[Device.Name]Password]", gateway) == "[Device.Password]");
    // A later variable's value is not expanded either.
    gateway->customField1 = "[Time]";
    CHECK(expand(context->devices(), "[Device.CustomField1]", gateway) == "[Time]");
}

TEST_CASE_FIXTURE(Fixture, "a variable reads only from an object of its own type") {
    RefPtr<ProbeType> small = new ProbeType;
    small->name = "bare";
    // The device variables given a much smaller object must not read past it.
    CHECK(expand(context->devices(), "<[Device.Password]|[Device.AddressesCommaList]>", small.get()) == "<|>");
    CHECK(expand(context->services(), "<[Service.ProblemDescription]>", gateway) == "<>");
    // Without a lookup the device of a service is not found either.
    TemplateSources bare;
    RefPtr<TemplateContext> alone = new TemplateContext(bare);
    CHECK(expand(alone->serviceNotification(), "<[Device.Name]>[Service.Status]", web) == "<>down");
}

TEST_CASE_FIXTURE(Fixture, "a service notification shows the service's device, type, probe and probe type") {
    const char* pattern = "[Service.Status] [Device.Name] [DeviceType.Name] [Probe.Name] [ProbeType.Name]";
    CHECK(expand(context->serviceNotification(), pattern, web) == "down gw Router http tcp");
    CHECK(expand(context->serviceNotification(), "[Service.ProblemDescription]", web) == "timeout");
    CHECK(expand(context->devicesWithType(), "[Device.Name] [DeviceType.Url]", gateway) == "gw http://router");

    // A reference to nothing gives the empty text, not another object.
    web->deviceID = 77;
    CHECK(expand(context->serviceNotification(), "<[Device.Name]|[DeviceType.Name]>", web) == "<|>");
}

TEST_CASE_FIXTURE(Fixture, "an answer of the wrong type from the lookup is not read") {
    // The device table answers a probe for id 1.
    lookup->enums[0] = probes.get();
    web->deviceID = 20;
    CHECK(expand(context->serviceNotification(), "<[Device.Password]>", web) == "<>");
}

TEST_CASE_FIXTURE(Fixture, "up and down times come only from a service row") {
    CHECK(expand(context->servicesWithTimes(), "<[Service.TimeUp]>", web) == "<>");
    RefPtr<ServiceRow> row = new ServiceRow(*web);
    row->timeUp = 1000;
    row->timeDown = 0xFFFFFFFFu;
    CHECK(expand(context->servicesWithTimes(), "[Service.TimeUp]", row.get()) != "");
    CHECK(expand(context->servicesWithTimes(), "<[Service.TimeDown]>", row.get()) == "<>");
    // The plain services set does not know them.
    CHECK(expand(context->services(), "[Service.TimeUp]", row.get()) == "[Service.TimeUp]");
}

TEST_CASE_FIXTURE(Fixture, "interface variables of a link label") {
    RefPtr<ZorvanixInterface> port = new ZorvanixInterface;
    port->name = "ether1";
    port->running = true;
    port->disabled = false;
    port->type = 1;
    CHECK(expand(context->routerInterfaces(), "[Interface.Name] [Interface.Type] [Interface.OperStatus] "
                                              "[Interface.AdminStatus]",
              port.get()) == "ether1 ethernet up enabled");
    port->running = false;
    port->disabled = true;
    CHECK(expand(context->routerInterfaces(), "[Interface.OperStatus] [Interface.AdminStatus]", port.get()) ==
          "down disabled");

    RefPtr<SnmpInterface> snmp = new SnmpInterface;
    snmp->name = "eth0";
    snmp->type = 6;
    snmp->operStatus = 2;
    snmp->mtu = 1500;
    CHECK(expand(context->snmpInterfaces(), "[Interface.Name] [Interface.Type] [Interface.OperStatus] [Interface.Mtu]",
              snmp.get()) == "eth0 ethernet-csmacd down 1500");
    snmp->type = 7000;
    CHECK(expand(context->snmpInterfaces(), "<[Interface.Type]>", snmp.get()) == "<>");
    // Each set reads only its own kind of interface.
    CHECK(expand(context->snmpInterfaces(), "<[Interface.Name]>", port.get()) == "<>");
}

TEST_CASE_FIXTURE(Fixture, "every router interface variable is named as an SNMP interface variable") {
    // A link's label offers the SNMP set's names, and a link that follows a
    // router interface expands each of them that the router set has.
    TemplateVariableSet* router = context->routerInterfaces();
    TemplateVariableSet* snmp = context->snmpInterfaces();
    REQUIRE(router->size() > 2);
    for (size_t index = 0; index < router->size(); ++index) {
        const string& token = router->at(index)->token();
        CAPTURE(std::string(token.c_str()));
        CHECK(snmp->findToken(token.data(), token.size()) != nullptr);
    }
}

TEST_CASE_FIXTURE(Fixture, "the clock variables are in every set and use the server time") {
    TemplateVariableSet* sets[] = {context->devices(), context->deviceTypes(), context->services(),
        context->servicesWithTimes(), context->probes(), context->probeTypes(), context->networks(),
        context->netMaps(), context->snmpInterfaces(), context->routerInterfaces(), context->devicesWithType(),
        context->serviceNotification()};
    for (TemplateVariableSet* set : sets) {
        CHECK(isClockText(expand(set, "[Time]", gateway)));
        std::string full = expand(set, "[TimeAndDate]", gateway);
        CHECK(full.size() == 20);
        CHECK(full[3] == '/');
        CHECK(set->at(0)->getName() == "Time");
        CHECK(set->at(1)->getName() == "TimeAndDate");
    }
}

TEST_CASE_FIXTURE(Fixture, "no object leaves the text as it is") {
    CHECK(expand(context->devices(), "[Device.Name] at [Time]", static_cast<BaseObject*>(nullptr)) ==
          "[Device.Name] at [Time]");
}

TEST_CASE_FIXTURE(Fixture, "a set lists its variables in order as an enumeration") {
    TemplateVariableSet* set = context->devicesWithType();
    IEnum* items = static_cast<IEnum*>(set->getIface(IEnum::interfaceNumber));
    REQUIRE(items != nullptr);
    CHECK(set->getIface(7) == nullptr);
    std::vector<std::string> names;
    for (BaseObject* item = items->next(nullptr); item; item = items->next(item))
        names.push_back(text(item->getName()));
    REQUIRE(names.size() == set->size());
    CHECK(names[0] == "Time");
    CHECK(names[1] == "TimeAndDate");
    CHECK(names[2] == "Device.Name");
    CHECK(names.back() == "DeviceType.NotesColumn");
    CHECK(items->get(2) == set->at(2));
    CHECK(items->get(uint32_t(names.size())) == nullptr);
    // Every token of every set is reachable.
    for (size_t index = 0; index < set->size(); ++index)
        CHECK(set->findToken(set->at(index)->token().data(), set->at(index)->token().size()) == set->at(index));
}

#include "common/templatevariables.h"

#include "base/addressconvertors.h"
#include "base/booleanconvertors.h"
#include "base/enum.h"
#include "base/listaccessor.h"
#include "base/listconvertor.h"
#include "base/numberconvertors.h"
#include "base/objectinterface.h"
#include "base/textconvertors.h"
#include "base/timeconvertors.h"
#include "common/choiceconvertors.h"
#include "common/devicetypes.h"
#include "common/mapperconvertors.h"
#include "common/networktypes.h"
#include "common/objectfilter.h"
#include "common/presetmappers.h"
#include "common/quantityconvertors.h"
#include "common/routertypes.h"
#include "common/servicerow.h"
#include "common/snmpconvertors.h"
#include "common/snmprowtypes.h"
#include "common/templatevariableset.h"

#include <stdint.h>

TemplateSources::TemplateSources()
    : config(nullptr), lookup(nullptr), devices(nullptr), deviceTypes(nullptr), services(nullptr), probes(nullptr),
      probeTypes(nullptr), networks(nullptr), netMaps(nullptr), notes(nullptr), architectures(nullptr),
      packages(nullptr) {}

namespace {

IEnum* orEmpty(IEnum* enumeration) {
    static const MapEntry none[] = {{0, nullptr}};
    return enumeration ? enumeration : new ArrayEnum(none);
}

RefPtr<Convertor> decimal() {
    return createNumberConvertor(10, 0, 0xFFFFFFFFu);
}
RefPtr<Convertor> text() {
    return createTextConvertor();
}
RefPtr<Convertor> age() {
    return createAgeConvertor(nullptr);
}
RefPtr<Convertor> interval() {
    return createTimeIntervalConvertor(0, 0xFFFFFFFFu, 1);
}
RefPtr<Convertor> selection(const MapEntry* table) {
    return createSelectionConvertor(new ArrayEnum(table));
}
RefPtr<Convertor> firstOf(const RefPtr<ListAccessor>& accessor, const RefPtr<Convertor>& element) {
    return createListConvertor(accessor, element, ListArgs().firstOnly());
}
RefPtr<Convertor> commaList(const RefPtr<ListAccessor>& accessor, const RefPtr<Convertor>& element) {
    return createListConvertor(accessor, element);
}
RefPtr<Convertor> column(const RefPtr<ListAccessor>& accessor, const RefPtr<Convertor>& element) {
    return createListConvertor(accessor, element, ListArgs().multiline());
}

void addNotes(TemplateVariableSet& set, const TemplateSources& sources) {
    IEnum* notes = orEmpty(sources.notes);
    set.add("NotesCommaList", createNotesConvertor(notes, false), "sys-id");
    set.add("NotesColumn", createNotesConvertor(notes, true), "sys-id");
}

}  // namespace

void addServiceVariables(TemplateVariableSet& set, const TemplateSources& sources) {
    set.setPrefix("Service", Service::descriptor());
    set.add("ProbeTimeout", decimal(), "probeTimeout");
    set.add("ProbeInterval", decimal(), "probeInterval");
    set.add("Status", selection(serviceStatusChoices), "status");
    set.add("ProblemDescription", text(), "problemDescription");
    set.add("TimeSinceChanged", age(), "timeSinceChanged");
    set.add("TimeLastUp", interval(), "timeLastUp");
    set.add("TimeLastDown", interval(), "timeLastDown");
    addNotes(set, sources);
}

void addServiceTimeVariables(TemplateVariableSet& set) {
    set.setPrefix("Service", Service::descriptor());
    set.addRowMember("TimeUp", age(), &ServiceRow::timeUp);
    set.addRowMember("TimeDown", age(), &ServiceRow::timeDown);
}

void addDeviceVariables(TemplateVariableSet& set, const TemplateSources& sources) {
    set.setPrefix("Device", Device::descriptor());
    set.add("Name", text(), "sys-name");
    set.add("FirstAddress", firstOf(createU32ListAccessor(), createIpAddressConvertor(true)), "addresses");
    set.add("AddressesCommaList", commaList(createU32ListAccessor(), createIpAddressConvertor(true)), "addresses");
    set.add("AddressesColumn", column(createU32ListAccessor(), createIpAddressConvertor(true)), "addresses");
    set.add("FirstDnsName", firstOf(createStringListAccessor(), text()), "dnsNames");
    set.add("DnsNamesCommaList", commaList(createStringListAccessor(), text()), "dnsNames");
    set.add("DnsNamesColumn", column(createStringListAccessor(), text()), "dnsNames");
    set.add("Lookup", selection(deviceLookupChoices), "lookup");
    set.add("LookupInterval", decimal(), "lookupInterval");
    set.add("FirstMacAddress", firstOf(createChunkListAccessor(6), createMacAddressConvertor()), "macs");
    set.add("MacAddressesCommaList", commaList(createChunkListAccessor(6), createMacAddressConvertor()), "macs");
    set.add("MacAddressesColumn", column(createChunkListAccessor(6), createMacAddressConvertor()), "macs");
    set.add("MacLookup", selection(deviceMacLookupChoices), "macLookup");
    set.add("UserName", text(), "user");
    set.add("Password", text(), "pwd");
    set.add("Type", createSelectionConvertor(orEmpty(sources.deviceTypes)), "typeID");
    set.add("CustomField1", text(), "customField1");
    set.add("CustomField2", text(), "customField2");
    set.add("CustomField3", text(), "customField3");
    set.add("ServicesCount", decimal(), "servicesCount");
    set.add("Status", selection(deviceStatusChoices), "status");
    IEnum* devices = orEmpty(sources.devices);
    IEnum* services = orEmpty(sources.services);
    IEnum* probes = orEmpty(sources.probes);
    set.add("ServicesUnknown", createServicesByStatusConvertor(devices, services, probes, 0), "sys-id");
    set.add("ServicesUp", createServicesByStatusConvertor(devices, services, probes, 1), "sys-id");
    set.add("ServicesUnstable", createServicesByStatusConvertor(devices, services, probes, 4), "sys-id");
    set.add("ServicesDown", createServicesByStatusConvertor(devices, services, probes, 2), "sys-id");
    set.add("ServicesAcked", createServicesByStatusConvertor(devices, services, probes, 3), "sys-id");
    set.add("ServicesUnknownCount", decimal(), "servicesUnknown");
    set.add("ServicesUpCount", decimal(), "servicesUp");
    set.add("ServicesUnstableCount", decimal(), "servicesUnstable");
    set.add("ServicesDownCount", decimal(), "servicesDown");
    set.add("ServicesAckedCount", decimal(), "servicesAcked");
    addNotes(set, sources);
    set.add("NetMaps", commaList(createU32ListAccessor(), createSelectionConvertor(orEmpty(sources.netMaps))),
        "netMapIDs");
    set.add("Zor", createBooleanConvertor("yes", "no"), "zorvanix");
    set.add("ZorVersion", createVersionConvertor(), "zorVersion");
    set.add("ZorArchitecture", createSelectionConvertor(orEmpty(sources.architectures)), "zorArch");
    // Only the packages that stand alone, not those inside a bundle.
    RefPtr<ObjectFilter> standalone = fieldEqualsFilter(memberOffset(&ZorvanixPackage::bundle), 0xFFFFFFFFu);
    set.add("ZorPackagesCommaList",
        createFastMapperConvertor(nullptr, orEmpty(sources.packages), memberOffset(&ZorvanixPackage::deviceID),
            memberOffset(&ZorvanixPackage::name), text(), MapperArgs().only(standalone.get())),
        "sys-id");
}

void addDeviceTypeVariables(TemplateVariableSet& set, const TemplateSources& sources) {
    set.setPrefix("DeviceType", DeviceType::descriptor());
    set.add("Name", text(), "sys-name");
    set.add("Url", text(), "url");
    addNotes(set, sources);
}

void addProbeVariables(TemplateVariableSet& set, const TemplateSources& sources) {
    set.setPrefix("Probe", Probe::descriptor());
    set.add("Name", text(), "sys-name");
    addNotes(set, sources);
}

void addProbeTypeVariables(TemplateVariableSet& set) {
    set.setPrefix("ProbeType", ProbeType::descriptor());
    set.add("Name", text(), "sys-name");
}

void addNetworkVariables(TemplateVariableSet& set, const TemplateSources& sources) {
    set.setPrefix("Network", Network::descriptor());
    set.add("Name", text(), "sys-name");
    AddressArgs subnets = AddressArgs().zeroAllowed().exact();
    set.add("SubnetsCommaList", commaList(createRangeListAccessor(), createNetworkAddressConvertor(subnets)),
            "subnets");
    set.add("SubnetsColumn", column(createRangeListAccessor(), createNetworkAddressConvertor(subnets)), "subnets");
    set.add("NetMap", createSelectionConvertor(orEmpty(sources.netMaps)), "netMapID");
    addNotes(set, sources);
}

void addNetMapVariables(TemplateVariableSet& set, const TemplateSources& sources) {
    set.setPrefix("NetMap", NetworkMap::descriptor());
    set.add("Name", text(), "sys-name");
    set.add("Status", selection(deviceStatusChoices), "status");
    IEnum* maps = orEmpty(sources.netMaps);
    IEnum* devices = orEmpty(sources.devices);
    set.add("DevicesUnknown", createDevicesByStatusConvertor(maps, devices, 0), "sys-id");
    set.add("DevicesUp", createDevicesByStatusConvertor(maps, devices, 1), "sys-id");
    set.add("DevicesPartiallyDown", createDevicesByStatusConvertor(maps, devices, 2), "sys-id");
    set.add("DevicesDown", createDevicesByStatusConvertor(maps, devices, 3), "sys-id");
    set.add("DevicesAcked", createDevicesByStatusConvertor(maps, devices, 4), "sys-id");
    set.add("DevicesCount", decimal(), "devicesCount");
    set.add("DevicesUnknownCount", decimal(), "devicesUnknown");
    set.add("DevicesUpCount", decimal(), "devicesUp");
    set.add("DevicesPartiallyDownCount", decimal(), "devicesPartiallyDown");
    set.add("DevicesDownCount", decimal(), "devicesDown");
    set.add("DevicesAckedCount", decimal(), "devicesAcked");
    addNotes(set, sources);
}

void addSnmpInterfaceVariables(TemplateVariableSet& set) {
    set.setPrefix("Interface", SnmpInterface::descriptor());
    set.add("Name", text(), "sys-name");
    set.add("Index", decimal(), "ifIndex");
    set.add("Type", selection(snmpInterfaceTypeChoices), "type");
    set.add("Mtu", decimal(), "mtu");
    set.add("Speed", createBitrate64Convertor(), "speed");
    set.add("PhysAddress", createPhysAddressConvertor(), "physAddress");
    set.add("AdminStatus", selection(snmpInterfaceStatusChoices), "adminStatus");
    set.add("OperStatus", selection(snmpInterfaceStatusChoices), "operStatus");
    set.add("LastChange", createTimeticksConvertor(), "lastChange");
    static const char* const counters[][2] = {{"InOctets", "inOctets"}, {"InUnicastPackets", "inUnicastPackets"},
        {"InNonUnicastPackets", "inNonUnicastPackets"}, {"InDiscards", "inDiscards"}, {"InErrors", "inErrors"},
        {"InUnknownProtos", "inUnknownProtos"}, {"OutOctets", "outOctets"},
        {"OutUnicastPackets", "outUnicastPackets"}, {"OutNonUnicastPackets", "outNonUnicastPackets"},
        {"OutDiscards", "outDiscards"}, {"OutErrors", "outErrors"}, {"OutQueueLen", "outQueueLen"}};
    for (const auto& counter : counters)
        set.add(counter[0], decimal(), counter[1]);
    set.add("MediaOid", createSnmpOidConvertor(nullptr), "mediaOid");
    set.add("InBitRate", createBitrate64Convertor(), "inOctetsRate");
    static const char* const inRates[][2] = {{"InUnicastPacketsRate", "inUnicastPacketsRate"},
        {"InNonUnicastPacketsRate", "inNonUnicastPacketsRate"}, {"InDiscardsRate", "inDiscardsRate"},
        {"InErrorsRate", "inErrorsRate"}, {"InUnknownProtosRate", "inUnknownProtosRate"}};
    for (const auto& rate : inRates)
        set.add(rate[0], decimal(), rate[1]);
    set.add("OutBitRate", createBitrate64Convertor(), "outOctetsRate");
    static const char* const outRates[][2] = {{"OutUnicastPacketsRate", "outUnicastPacketsRate"},
        {"OutNonUnicastPacketsRate", "outNonUnicastPacketsRate"}, {"OutDiscardsRate", "outDiscardsRate"},
        {"OutErrorsRate", "outErrorsRate"}};
    for (const auto& rate : outRates)
        set.add(rate[0], decimal(), rate[1]);
}

void addRouterInterfaceVariables(TemplateVariableSet& set) {
    set.setPrefix("Interface", ZorvanixInterface::descriptor());
    set.add("Name", text(), "name");
    set.add("Index", decimal(), "oid");
    set.add("Type", selection(routerInterfaceTypeChoices), "type");
    set.add("Mtu", decimal(), "mtu");
    set.add("Speed", createBitrate64Convertor(), "speedBps");
    set.add("PhysAddress", createMacAddressConvertor(), "hwaddr");
    set.add("AdminStatus", createBooleanConvertor("disabled", "enabled"), "disabled");
    set.add("OperStatus", createBooleanConvertor("up", "down"), "running");
    set.add("InBitRate", createBitrate64Convertor(), "answRxB");
    set.add("InUnicastPacketsRate", decimal(), "answRxP");
    set.add("OutBitRate", createBitrate64Convertor(), "answTxB");
    set.add("OutUnicastPacketsRate", decimal(), "answTxP");
}

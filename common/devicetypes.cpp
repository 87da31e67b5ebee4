#include "common/devicetypes.h"

#include "base/addressconvertors.h"
#include "base/clock.h"
#include "base/enum.h"
#include "base/listaccessor.h"
#include "base/listconvertor.h"
#include "base/objectinterface.h"
#include "base/timeconvertors.h"
#include "common/choiceconvertors.h"
#include "common/snmpconvertors.h"

#include <stddef.h>

// The profile is the SNMP client's; its properties and choices are the data
// model's.
void SnmpProfile::describe(ObjectInterface* iface) {
    iface->addProperty("version", &SnmpProfile::version, 81000, -1,
                       createSelectionConvertor(getEnum(snmpProfileVersionChoices)));
    iface->addProperty("community", &SnmpProfile::community, 81001);
    iface->addProperty("port", &SnmpProfile::port, 81002);
    iface->addProperty("v3Security", &SnmpProfile::v3Security, 81003, -1,
                       createSelectionConvertor(getEnum(snmpProfileV3SecurityChoices)));
    iface->addProperty("v3AuthMethod", &SnmpProfile::v3AuthMethod, 81004, -1,
                       createSelectionConvertor(getEnum(snmpProfileV3AuthMethodChoices)));
    iface->addProperty("v3AuthPassword", &SnmpProfile::v3AuthPassword, 81005)->isSecret = true;
    iface->addProperty("v3CryptMethod", &SnmpProfile::v3CryptMethod, 81006, -1,
                       createSelectionConvertor(getEnum(snmpProfileV3CryptMethodChoices)));
    iface->addProperty("v3CryptPassword", &SnmpProfile::v3CryptPassword, 81007)->isSecret = true;
    iface->addProperty("hash", &SnmpProfile::hash, 81008, -1, nullptr, nullptr, MASK_STATE);
    iface->addProperty("tryCount", &SnmpProfile::tryCount, 81009);
    iface->addProperty("tryTimeout", &SnmpProfile::tryTimeout, 81010);
}

Agent::Agent()
    : parentID(0xFFFFFFFFu),
      origID(0),
      enabled(true),
      address(0),
      port(2211u),
      user(string("admin")),
      secure(true),
      status(0) {}

void Agent::describe(ObjectInterface* iface) {
    iface->addProperty("uniqueID", &Agent::uniqueID, 5000);
    iface->addIdProperty("parentID", &Agent::parentID, 5001);
    iface->addProperty("origID", &Agent::origID, 5002);
    iface->addProperty("enabled", &Agent::enabled, 5003);
    iface->addAddressProperty("address", &Agent::address, 5004);
    iface->addProperty("port", &Agent::port, 5005);
    iface->addProperty("user", &Agent::user, 5006);
    iface->addProperty("pwd", &Agent::pwd, 5007)->isSecret = true;
    iface->addProperty("secure", &Agent::secure, 5008);
    iface->addProperty("status", &Agent::status, 5009, -1, createSelectionConvertor(getEnum(agentStatusChoices)),
                       nullptr, MASK_STATE);
    iface->addProperty("statusString", &Agent::statusString, 5010, -1, nullptr, nullptr, MASK_STATE);
}

SyslogRule::SyslogRule()
    : enabled(true),
      src{0, 0},
      srcNot(false),
      regexpNot(false),
      srcSet(false),
      regexpSet(false),
      action(0),
      notifyID(0xFFFFFFFFu) {}

void SyslogRule::describe(ObjectInterface* iface) {
    iface->addProperty("enabled", &SyslogRule::enabled, 6000);
    iface->addAddressRangeProperty("src", &SyslogRule::src, 0xFFFFFFFFu);
    iface->addAddressRangeEnds("src", &SyslogRule::src, 6001, 6002);
    iface->addProperty("regexp", &SyslogRule::regexp, 6003);
    iface->addProperty("srcNot", &SyslogRule::srcNot, 6004);
    iface->addProperty("regexpNot", &SyslogRule::regexpNot, 6005);
    iface->addProperty("srcSet", &SyslogRule::srcSet, 6006);
    iface->addProperty("regexpSet", &SyslogRule::regexpSet, 6007);
    iface->addProperty("action", &SyslogRule::action, 6008, -1,
                       createSelectionConvertor(getEnum(syslogRuleActionChoices)));
    iface->addIdProperty("notifyID", &SyslogRule::notifyID, 6009);
}

SnmpTrapRule::SnmpTrapRule()
    : enabled(true),
      src{0, 0},
      srcNot(false),
      trapNot(false),
      srcSet(false),
      trapSet(false),
      action(0),
      notifyID(0xFFFFFFFFu) {}

void SnmpTrapRule::describe(ObjectInterface* iface) {
    iface->addProperty("enabled", &SnmpTrapRule::enabled, 7000);
    iface->addAddressRangeEnds("src", &SnmpTrapRule::src, 7001, 7002);
    iface->addProperty("trapIDs", &SnmpTrapRule::trapIDs, 7003);
    iface->addProperty("srcNot", &SnmpTrapRule::srcNot, 7004);
    iface->addProperty("trapNot", &SnmpTrapRule::trapNot, 7005);
    iface->addProperty("srcSet", &SnmpTrapRule::srcSet, 7006);
    iface->addProperty("trapSet", &SnmpTrapRule::trapSet, 7007);
    iface->addProperty("action", &SnmpTrapRule::action, 7008, -1,
                       createSelectionConvertor(getEnum(syslogRuleActionChoices)));
    iface->addIdProperty("notifyID", &SnmpTrapRule::notifyID, 7009);
}

Device::Device()
    : lookup(0),
      lookupInterval(60u),
      macLookup(1u),
      user(string("admin")),
      secureMode(false),
      zorvanix(false),
      veskServer(false),
      typeID(0xFFFFFFFFu),
      agentID(0xFFFFFFFFu),
      snmpProfileID(0xFFFFFFFFu),
      probeEnabled(true),
      probeInterval(0),
      probeTimeout(0),
      probeDownCount(0),
      notifyUse(false),
      status(0),
      servicesCount(0),
      servicesUnknown(0),
      servicesUp(0),
      servicesUnstable(0),
      servicesDown(0),
      servicesAcked(0),
      zorConnected(false),
      zorVersion(0),
      zorArch(0xFFFFFFFFu),
      passwordTyped(false) {}

void Device::describe(ObjectInterface* iface) {
    iface->addAddressListProperty("addresses", &Device::addresses, 8000);
    iface->addProperty("dnsNames", &Device::dnsNames, 8001);
    iface->addProperty("lookup", &Device::lookup, 8002, -1, createSelectionConvertor(getEnum(deviceLookupChoices)));
    iface->addProperty("lookupInterval", &Device::lookupInterval, 8003);
    iface->addProperty("macs", &Device::macs, 8004, -1,
                       createListConvertor(createChunkListAccessor(6), createMacAddressConvertor()));
    iface->addProperty("macLookup", &Device::macLookup, 8005, -1,
                       createSelectionConvertor(getEnum(deviceMacLookupChoices)));
    iface->addProperty("user", &Device::user, 8006);
    iface->addProperty("pwd", &Device::pwd, 8007)->isSecret = true;
    iface->addProperty("passwordCopy", &Device::passwordCopy, 8008, -1, nullptr, nullptr, MASK_STATE);
    iface->addProperty("secureMode", &Device::secureMode, 8009);
    iface->addProperty("zorvanix", &Device::zorvanix, 8010);
    iface->addProperty("veskServer", &Device::veskServer, 8011);
    iface->addIdProperty("typeID", &Device::typeID, 8012);
    iface->addIdProperty("agentID", &Device::agentID, 8013);
    iface->addIdProperty("snmpProfileID", &Device::snmpProfileID, 8014);
    iface->addProperty("netMapIDs", &Device::netMapIDs, 8015, -1, nullptr, nullptr, MASK_STATE);
    iface->addProperty("netMapElementIDs", &Device::netMapElementIDs, 8016, -1, nullptr, nullptr, MASK_STATE);
    iface->addProperty("probeEnabled", &Device::probeEnabled, 8017);
    iface->addProperty("probeInterval", &Device::probeInterval, 8018);
    iface->addProperty("probeTimeout", &Device::probeTimeout, 8019);
    iface->addProperty("probeDownCount", &Device::probeDownCount, 8020);
    iface->addProperty("notifyUse", &Device::notifyUse, 8021);
    iface->addProperty("notifyIDs", &Device::notifyIDs, 8022);
    iface->addProperty("parentIDs", &Device::parentIDs, 8023);
    iface->addProperty("customField1", &Device::customField1, 8024);
    iface->addProperty("customField2", &Device::customField2, 8025);
    iface->addProperty("customField3", &Device::customField3, 8026);
    iface->addProperty("status", &Device::status, 8027, -1, createSelectionConvertor(getEnum(deviceStatusChoices)),
                       nullptr, MASK_STATE);
    iface->addProperty("servicesCount", &Device::servicesCount, 8028, -1, nullptr, nullptr, MASK_STATE);
    iface->addProperty("servicesUnknown", &Device::servicesUnknown, 8029, -1, nullptr, nullptr, MASK_STATE);
    iface->addProperty("servicesUp", &Device::servicesUp, 8030, -1, nullptr, nullptr, MASK_STATE);
    iface->addProperty("servicesUnstable", &Device::servicesUnstable, 8031, -1, nullptr, nullptr, MASK_STATE);
    iface->addProperty("servicesDown", &Device::servicesDown, 8032, -1, nullptr, nullptr, MASK_STATE);
    iface->addProperty("servicesAcked", &Device::servicesAcked, 8033, -1, nullptr, nullptr, MASK_STATE);
    iface->addProperty("zorConnected", &Device::zorConnected, 8034, -1, nullptr, nullptr, MASK_STATE);
    iface->addProperty("zorStatus", &Device::zorStatus, 8035, -1, nullptr, nullptr, MASK_STATE);
    iface->addProperty("zorVersion", &Device::zorVersion, 8036, -1, nullptr, nullptr, MASK_STATE);
    iface->addProperty("zorArch", &Device::zorArch, 8037, -1, nullptr, nullptr, MASK_STATE);
    iface->addProperty("zorBoard", &Device::zorBoard, 8038, -1, nullptr, nullptr, MASK_STATE);
    iface->addProperty("zorUpgradeStatus", &Device::zorUpgradeStatus, 8039, -1, nullptr, nullptr, MASK_STATE);
}

DeviceGroup::DeviceGroup() {}

void DeviceGroup::describe(ObjectInterface* iface) {
    iface->addProperty("deviceIDs", &DeviceGroup::deviceIDs, 9000);
}

DeviceType::DeviceType() : imageID(0xFFFFFFFFu), imageScale(100u), url(string("http://[Device.FirstAddress]")) {}

void DeviceType::describe(ObjectInterface* iface) {
    iface->addProperty("requiredServices", &DeviceType::requiredServices, 10000);
    iface->addProperty("allowedServices", &DeviceType::allowedServices, 10001);
    iface->addProperty("ignoredServices", &DeviceType::ignoredServices, 10002);
    iface->addIdProperty("imageID", &DeviceType::imageID, 10003);
    iface->addProperty("imageScale", &DeviceType::imageScale, 10004);
    iface->addProperty("url", &DeviceType::url, 10005);
}

Service::Service()
    : enabled(true),
      deviceID(0xFFFFFFFFu),
      agentID(0xFFFFFFFFu),
      probeID(0xFFFFFFFFu),
      probePort(0),
      probeInterval(0),
      probeTimeout(0),
      probeDownCount(0),
      notifyUse(false),
      acked(false),
      history(true),
      dataSourceID(0xFFFFFFFFu),
      status(0),
      value(0),
      timeSinceChanged(getCurrentTime()),
      timeLastUp(0),
      timeLastDown(0),
      timePrevUp(0),
      timePrevDown(0),
      probesDown(0) {}

void Service::describe(ObjectInterface* iface) {
    iface->addProperty("enabled", &Service::enabled, 12000);
    iface->addIdProperty("deviceID", &Service::deviceID, 12001);
    iface->addIdProperty("agentID", &Service::agentID, 12002);
    iface->addIdProperty("probeID", &Service::probeID, 12003);
    iface->addProperty("probePort", &Service::probePort, 12004);
    iface->addProperty("probeInterval", &Service::probeInterval, 12005);
    iface->addProperty("probeTimeout", &Service::probeTimeout, 12006);
    iface->addProperty("probeDownCount", &Service::probeDownCount, 12007);
    iface->addProperty("notifyUse", &Service::notifyUse, 12008);
    iface->addProperty("notifyIDs", &Service::notifyIDs, 12009);
    iface->addProperty("acked", &Service::acked, 12010);
    iface->addProperty("history", &Service::history, 12011);
    iface->addIdProperty("dataSourceID", &Service::dataSourceID, 12012);
    iface->addProperty("status", &Service::status, 12013, -1, createSelectionConvertor(getEnum(serviceStatusChoices)));
    iface->addProperty("value", &Service::value, 12014);
    iface->addProperty("timeSinceChanged", &Service::timeSinceChanged, 12015, PROP_TIME);
    iface->addProperty("timeLastUp", &Service::timeLastUp, 12016, -1, createTimeIntervalConvertor(0, 0xFFFFFFFFu, 1));
    iface->addProperty("timeLastDown", &Service::timeLastDown, 12017, -1,
                       createTimeIntervalConvertor(0, 0xFFFFFFFFu, 1));
    iface->addProperty("timePrevUp", &Service::timePrevUp, 12018, -1, createTimeIntervalConvertor(0, 0xFFFFFFFFu, 1));
    iface->addProperty("timePrevDown", &Service::timePrevDown, 12019, -1,
                       createTimeIntervalConvertor(0, 0xFFFFFFFFu, 1));
    iface->addProperty("probesDown", &Service::probesDown, 12020);
    iface->addProperty("problemDescription", &Service::problemDescription, 12021, -1, nullptr, nullptr, MASK_STATE);
}

ProbeType::ProbeType() {}

void ProbeType::describe(ObjectInterface*) {}

Probe::Probe()
    : typeID(0xFFFFFFFFu),
      agentID(0xFFFFFFFFu),
      defaultPort(0),
      icmpSize(32u),
      icmpTtl(64u),
      icmpRetryCount(3u),
      icmpRetryInterval(1000u),
      randomProbability(50u),
      tcpOnlyConnect(false),
      tcpFirstReceive(false),
      snmpProfileID(0xFFFFFFFFu),
      snmpAvailIfUp(false),
      snmpOidType(0),
      snmpCompareMethod(0),
      snmpValueNumber(0),
      snmpValueIP(0),
      snmpValueBigNumber(0),
      logicType(0),
      logicProbeIDs(1, 0xFFFFFFFFu),
      functionAvailable(string("1")),
      functionError(string("\"\"")),
      functionValue(string("2 + 2")) {}

void Probe::describe(ObjectInterface* iface) {
    iface->addIdProperty("typeID", &Probe::typeID, 14000);
    iface->addIdProperty("agentID", &Probe::agentID, 14001);
    iface->addProperty("defaultPort", &Probe::defaultPort, 14002);
    iface->addProperty("icmpSize", &Probe::icmpSize, 14003);
    iface->addProperty("icmpTtl", &Probe::icmpTtl, 14004);
    iface->addProperty("icmpRetryCount", &Probe::icmpRetryCount, 14005);
    iface->addProperty("icmpRetryInterval", &Probe::icmpRetryInterval, 14006);
    iface->addProperty("randomProbability", &Probe::randomProbability, 14007);
    iface->addProperty("tcpOnlyConnect", &Probe::tcpOnlyConnect, 14008);
    iface->addProperty("tcpFirstReceive", &Probe::tcpFirstReceive, 14009);
    iface->addProperty("tcpSend1", &Probe::tcpSend1, 14010);
    iface->addProperty("tcpReceive1", &Probe::tcpReceive1, 14011);
    iface->addProperty("tcpSend2", &Probe::tcpSend2, 14012);
    iface->addProperty("tcpReceive2", &Probe::tcpReceive2, 14013);
    iface->addProperty("tcpSend3", &Probe::tcpSend3, 14014);
    iface->addProperty("tcpReceive3", &Probe::tcpReceive3, 14015);
    iface->addProperty("dnsName", &Probe::dnsName, 14016);
    iface->addAddressListProperty("dnsAddresses", &Probe::dnsAddresses, 14017);
    iface->addIdProperty("snmpProfileID", &Probe::snmpProfileID, 14019);
    iface->addProperty("snmpAvailIfUp", &Probe::snmpAvailIfUp, 14018);
    iface->addProperty("snmpOid", &Probe::snmpOid, 14020, -1, createSnmpOidConvertor(nullptr));
    iface->addProperty("snmpOidType", &Probe::snmpOidType, 14021, -1,
                       createSelectionConvertor(getEnum(probeSnmpOidTypeChoices)));
    iface->addProperty("snmpCompareMethod", &Probe::snmpCompareMethod, 14022, -1,
                       createSelectionConvertor(getEnum(probeSnmpCompareMethodChoices)));
    iface->addProperty("snmpValueNumber", &Probe::snmpValueNumber, 14023);
    iface->addAddressProperty("snmpValueIP", &Probe::snmpValueIP, 14024);
    iface->addProperty("snmpValueBigNumber", &Probe::snmpValueBigNumber, 14025);
    iface->addProperty("snmpValueString", &Probe::snmpValueString, 14026);
    iface->addProperty("snmpValueOid", &Probe::snmpValueOid, 14027, -1, createSnmpOidConvertor(nullptr));
    iface->addProperty("logicType", &Probe::logicType, 14028, -1,
                       createSelectionConvertor(getEnum(probeLogicTypeChoices)));
    iface->addProperty("logicProbeIDs", &Probe::logicProbeIDs, 14029);
    iface->addProperty("functionAvailable", &Probe::functionAvailable, 14030);
    iface->addProperty("functionError", &Probe::functionError, 14031);
    iface->addProperty("functionValue", &Probe::functionValue, 14032);
    iface->addProperty("functionUnit", &Probe::functionUnit, 14033);
}

NotificationType::NotificationType() {}

void NotificationType::describe(ObjectInterface*) {}

Notification::Notification()
    : enabled(true),
      typeID(0xFFFFFFFFu),
      activity(vector<uint32_t>(7, 0xFFFFFFFFu)),
      textTemplate(
              string("Service [Probe.Name] on [Device.Name] is now [Service.Status] ([Service.ProblemDescription])")),
      mailServer(0),
      mailPort(25u),
      mailTlsMode(0),
      mailSubject(string("Service [Probe.Name] on [Device.Name] is now [Service.Status]")),
      syslogServer(0),
      syslogPort(514u),
      soundFileID(0xFFFFFFFFu),
      logUseColor(false),
      logColor(0),
      speakRate(10u),
      speakVolume(100u),
      statusList(makeU32Vector(0x10002u, 0x40002u, 0x20001u, 0xFFFFFFFFu)),
      delayInterval(0),
      repeatInterval(0),
      repeatCount(0) {}

void Notification::describe(ObjectInterface* iface) {
    iface->addProperty("enabled", &Notification::enabled, 16000);
    iface->addIdProperty("typeID", &Notification::typeID, 16001);
    iface->addProperty("activity", &Notification::activity, 16002);
    iface->addProperty("textTemplate", &Notification::textTemplate, 16003);
    iface->addAddressProperty("mailServer", &Notification::mailServer, 16004);
    iface->addProperty("mailPort", &Notification::mailPort, 16005);
    iface->addProperty("mailUser", &Notification::mailUser, 16006);
    iface->addProperty("mailPassword", &Notification::mailPassword, 16007)->isSecret = true;
    iface->addProperty("mailTlsMode", &Notification::mailTlsMode, 16008);
    iface->addProperty("mailTo", &Notification::mailTo, 16009);
    iface->addProperty("mailCc", &Notification::mailCc, 16010);
    iface->addProperty("mailSubject", &Notification::mailSubject, 16011);
    iface->addAddressProperty("syslogServer", &Notification::syslogServer, 16012);
    iface->addProperty("syslogPort", &Notification::syslogPort, 16013);
    iface->addIdProperty("soundFileID", &Notification::soundFileID, 16014);
    iface->addProperty("groupNotifyIDs", &Notification::groupNotifyIDs, 16015);
    iface->addProperty("logPrefix", &Notification::logPrefix, 16016);
    iface->addProperty("logUseColor", &Notification::logUseColor, 16017);
    iface->addProperty("logColor", &Notification::logColor, 16018, PROP_COLOR);
    iface->addProperty("speakRate", &Notification::speakRate, 16019);
    iface->addProperty("speakVolume", &Notification::speakVolume, 16020);
    iface->addProperty("statusList", &Notification::statusList, 16021);
    iface->addProperty("delayInterval", &Notification::delayInterval, 16022, -1,
                       createTimeIntervalConvertor(0, 0xFFFFFFFFu, 1));
    iface->addProperty("repeatInterval", &Notification::repeatInterval, 16023, -1,
                       createTimeIntervalConvertor(0, 0xFFFFFFFFu, 1));
    iface->addProperty("repeatCount", &Notification::repeatCount, 16024);
}

RemoteAction::RemoteAction()
    : type(0),
      deviceID(0xFFFFFFFFu),
      popupTime(0),
      popupColor(0),
      soundFileID(0xFFFFFFFFu),
      speakRate(0),
      speakVolume(0) {}

void RemoteAction::describe(ObjectInterface* iface) {
    iface->addProperty("type", &RemoteAction::type, 17000, -1,
                       createSelectionConvertor(getEnum(remoteActionTypeChoices)));
    iface->addProperty("admin", &RemoteAction::admin, 17001);
    iface->addIdProperty("deviceID", &RemoteAction::deviceID, 17002);
    iface->addProperty("popupTime", &RemoteAction::popupTime, 17003);
    iface->addProperty("popupText", &RemoteAction::popupText, 17004);
    iface->addProperty("popupColor", &RemoteAction::popupColor, 17005, PROP_COLOR);
    iface->addIdProperty("soundFileID", &RemoteAction::soundFileID, 17006);
    iface->addProperty("speakText", &RemoteAction::speakText, 17008);
    iface->addProperty("speakRate", &RemoteAction::speakRate, 17009);
    iface->addProperty("speakVolume", &RemoteAction::speakVolume, 17010);
    iface->addProperty("executeCommand", &RemoteAction::executeCommand, 17007);
}


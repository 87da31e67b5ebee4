#include "common/basetypes.h"

#include "base/addressconvertors.h"
#include "base/enum.h"
#include "base/objectinterface.h"
#include "common/choiceconvertors.h"
#include "common/filecontentconvertor.h"
#include "common/filetype.h"
#include "core/refptr.h"

#include <stddef.h>

OrderObject::OrderObject() : nextID(0xFFFFFFFFu) {}

void OrderObject::describe(ObjectInterface* iface) {
    iface->addProperty("sys-nextID", &OrderObject::nextID, 0xFE0005);
}

ObjectList::ObjectList() : ordered(false) {}

void ObjectList::describe(ObjectInterface* iface) {
    iface->addProperty("type", &ObjectList::type, 2000);
    iface->addProperty("ordered", &ObjectList::ordered, 2001);
}

HistoryAction::HistoryAction() : status(0), time(0) {}

void HistoryAction::describe(ObjectInterface* iface) {
    iface->addProperty("status", &HistoryAction::status, 3000);
    iface->addProperty("time", &HistoryAction::time, 3001);
}

LogEntry::LogEntry() : time(0) {}

void LogEntry::describe(ObjectInterface* iface) {
    iface->addProperty("time", &LogEntry::time, 18000, PROP_TIME);
}

Note::Note() : objID(0xFFFFFFFFu), timeAdded(0) {}

void Note::describe(ObjectInterface* iface) {
    iface->addIdProperty("objID", &Note::objID, 21000);
    iface->addProperty("timeAdded", &Note::timeAdded, 21001, PROP_TIME);
}

File::File()
    : parentID(0xFFFFFFFFu),
      type(0),
      size(0),
      creationTime(0),
      modificationTime(0),
      temporary(false),
      packageVersion(0),
      packageArch(0) {}

void File::describe(ObjectInterface* iface) {
    iface->addProperty("fileName", &File::fileName, 27000);
    iface->addProperty("fullName", &File::fullName, 27001);
    iface->addIdProperty("parentID", &File::parentID, 27002);
    iface->addProperty("type", &File::type, 27003, -1, createSelectionConvertor(getEnum(fileTypeChoices)));
    iface->addProperty("size", &File::size, 27004, -1, nullptr, nullptr, MASK_STATE);
    iface->addProperty("creationTime", &File::creationTime, 27005, PROP_TIME, nullptr, nullptr, MASK_STATE);
    iface->addProperty("modificationTime", &File::modificationTime, 27006, PROP_TIME, nullptr, nullptr, MASK_STATE);
    iface->addProperty("temporary", &File::temporary, 27007, -1, nullptr, nullptr, MASK_STATE);
    // The content is reached through the object itself, so the offset is 0.
    iface->addMember("data", 0, MemberKind::none, 0xFFFFFFFFu, PROP_NONE,
                     createFileContentConvertor(memberOffset(&File::fullName), memberOffset(&File::fileName),
                                                memberOffset(&File::type)),
                     nullptr, MASK_CONFIG);
    iface->addProperty("packageName", &File::packageName, 27008, -1, nullptr, nullptr, MASK_STATE);
    iface->addProperty("packageVersion", &File::packageVersion, 27009, -1, nullptr, nullptr, MASK_STATE);
    iface->addProperty("packageArch", &File::packageArch, 27010, -1, nullptr, nullptr, MASK_STATE);
}

Version::Version() : verID(0), arch(0xFFFFFFFFu) {}

void Version::describe(ObjectInterface* iface) {
    iface->addProperty("verID", &Version::verID, 28000);
    iface->addIdProperty("arch", &Version::arch, 28001);
}

Architecture::Architecture() {}

Tool::Tool() : type(0xFFFFFFFFu), builtin(false), deviceID(0xFFFFFFFFu) {}

void Tool::describe(ObjectInterface* iface) {
    iface->addProperty("type", &Tool::type, 30000, -1, createSelectionConvertor(getEnum(toolTypeChoices)));
    iface->addProperty("builtin", &Tool::builtin, 30001);
    iface->addProperty("command", &Tool::command, 30002);
    iface->addIdProperty("deviceID", &Tool::deviceID, 30003);
}

void Architecture::describe(ObjectInterface*) {}

PingRequest::PingRequest() : from(0), addr(0), size(32u), time(1000u), ttl(0), error(0) {}

void PingRequest::describe(ObjectInterface* iface) {
    iface->addProperty("from", &PingRequest::from, 31000);
    iface->addAddressProperty("addr", &PingRequest::addr, 31002);
    iface->addProperty("size", &PingRequest::size, 31003);
    iface->addProperty("time", &PingRequest::time, 31004);
    iface->addProperty("ttl", &PingRequest::ttl, 31005);
    iface->addProperty("error", &PingRequest::error, 31006);
    iface->addProperty("errorDescr", &PingRequest::errorDescr, 31007);
    iface->useCompactKeys();
}

TerminalSettings::TerminalSettings() : devid(0xFFFFFFFFu), width(0), height(0), type(0) {}

void TerminalSettings::describe(ObjectInterface* iface) {
    iface->addIdProperty("devid", &TerminalSettings::devid, 32000);
    iface->addProperty("addr", &TerminalSettings::addr, 32001);
    iface->addProperty("user", &TerminalSettings::user, 32002);
    iface->addProperty("password", &TerminalSettings::password, 32003)->isSecret = true;
    iface->addProperty("term", &TerminalSettings::term, 32004);
    iface->addProperty("width", &TerminalSettings::width, 32005);
    iface->addProperty("height", &TerminalSettings::height, 32006);
    iface->addProperty("type", &TerminalSettings::type, 32007);
    iface->useCompactKeys();
}

MibNode::MibNode()
    : parentID(0xFFFFFFFFu), denseParentID(0xFFFFFFFFu), oid(0), type(0), access(0), status(0), augments(0xFFFFFFFFu) {}

void MibNode::describe(ObjectInterface* iface) {
    iface->addIdProperty("parentID", &MibNode::parentID, 45000);
    iface->addProperty("childrenIDs", &MibNode::childrenIDs, 45001);
    iface->addProperty("denseName", &MibNode::denseName, 45002);
    iface->addIdProperty("denseParentID", &MibNode::denseParentID, 45003);
    iface->addProperty("oid", &MibNode::oid, 45004);
    iface->addProperty("moduleIDs", &MibNode::moduleIDs, 45005);
    iface->addProperty("type", &MibNode::type, 45006);
    iface->addProperty("access", &MibNode::access, 45007);
    iface->addProperty("status", &MibNode::status, 45008);
    iface->addProperty("enumIDs", &MibNode::enumIDs, 45009);
    iface->addProperty("enumStrings", &MibNode::enumStrings, 45010);
    iface->addProperty("ranges", &MibNode::ranges, 45011);
    iface->addProperty("indexes", &MibNode::indexes, 45012);
    iface->addIdProperty("augments", &MibNode::augments, 45013);
    iface->addProperty("varbinds", &MibNode::varbinds, 45014);
    iface->addProperty("hint", &MibNode::hint, 45015);
    iface->addProperty("unit", &MibNode::unit, 45016);
    iface->addProperty("description", &MibNode::description, 45017);
    iface->addProperty("defaultValue", &MibNode::defaultValue, 45018);
    iface->useCompactKeys();
}

MibModule::MibModule() : available(false) {}

void MibModule::describe(ObjectInterface* iface) {
    iface->addProperty("available", &MibModule::available, 46000);
    iface->addProperty("importIDs", &MibModule::importIDs, 46001);
    iface->addProperty("missingImports", &MibModule::missingImports, 46002);
    iface->useCompactKeys();
}

DataSource::DataSource()
    : enabled(true),
      type(2u),
      keepTimeRaw(0),
      keepTime10min(0),
      keepTime2hour(0),
      keepTime1day(0),
      functionDevice(0xFFFFFFFFu),
      functionInterval(30u),
      lastValueTime(0) {}

void DataSource::describe(ObjectInterface* iface) {
    iface->addProperty("enabled", &DataSource::enabled, 49000);
    iface->addProperty("type", &DataSource::type, 49001, -1, createSelectionConvertor(getEnum(dataSourceTypeChoices)));
    iface->addProperty("unit", &DataSource::unit, 49002);
    iface->addProperty("keepTimeRaw", &DataSource::keepTimeRaw, 49003);
    iface->addProperty("keepTime10min", &DataSource::keepTime10min, 49004);
    iface->addProperty("keepTime2hour", &DataSource::keepTime2hour, 49005);
    iface->addProperty("keepTime1day", &DataSource::keepTime1day, 49006);
    iface->addIdProperty("functionDevice", &DataSource::functionDevice, 49007);
    iface->addProperty("functionCode", &DataSource::functionCode, 49008);
    iface->addProperty("functionInterval", &DataSource::functionInterval, 49009);
    iface->addProperty("lastValueTime", &DataSource::lastValueTime, 49010, -1, nullptr, nullptr, MASK_STATE);
    iface->addProperty("lastValue", &DataSource::lastValue, 49011, -1, nullptr, nullptr, MASK_STATE);
}

ChartLine::ChartLine()
    : chartID(0xFFFFFFFFu),
      sourceID(0xFFFFFFFFu),
      lineStyle(1u),
      lineColor(0),
      lineOpacity(30u),
      fillColor(0),
      fillOpacity(30u) {}

void ChartLine::describe(ObjectInterface* iface) {
    iface->addIdProperty("chartID", &ChartLine::chartID, 50000);
    iface->addIdProperty("sourceID", &ChartLine::sourceID, 50001);
    iface->addProperty("lineStyle", &ChartLine::lineStyle, 50002, -1,
                       createSelectionConvertor(getEnum(chartLineLineStyleChoices)));
    iface->addProperty("lineColor", &ChartLine::lineColor, 50003, PROP_COLOR);
    iface->addProperty("lineOpacity", &ChartLine::lineOpacity, 50004);
    iface->addProperty("fillColor", &ChartLine::fillColor, 50005, PROP_COLOR);
    iface->addProperty("fillOpacity", &ChartLine::fillOpacity, 50006);
}

Chart::Chart() {
    // Lists name the type of their elements.
    type = ChartLine::typeName;
    ordered = true;
}

void Chart::describe(ObjectInterface*) {}

Function::Function() : builtin(false), minArguments(0), maxArguments(0) {}

void Function::describe(ObjectInterface* iface) {
    iface->addProperty("builtin", &Function::builtin, 52000);
    iface->addProperty("code", &Function::code, 52001);
    iface->addProperty("descr", &Function::descr, 52002);
    iface->addProperty("minArguments", &Function::minArguments, 52003);
    iface->addProperty("maxArguments", &Function::maxArguments, 52004);
    iface->addProperty("argumentDescrs", &Function::argumentDescrs, 52005);
    iface->addProperty("error", &Function::error, 52006, -1, nullptr, nullptr, MASK_STATE);
}

MacMapping::MacMapping() : address(0), sourceDeviceID(0xFFFFFFFFu), sourceType(0) {}

void MacMapping::describe(ObjectInterface* iface) {
    iface->addAddressProperty("address", &MacMapping::address, 54000);
    iface->addProperty("mac", &MacMapping::mac, 54001);
    iface->addIdProperty("sourceDeviceID", &MacMapping::sourceDeviceID, 54002);
    iface->addProperty("sourceType", &MacMapping::sourceType, 54003);
    iface->useCompactKeys();
}


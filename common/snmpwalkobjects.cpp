#include "common/snmpwalkobjects.h"

#include "base/ipaddress.h"
#include "common/basetypes.h"
#include "common/devicetypes.h"
#include "net/oid.h"

namespace {

enum : uint32_t { snmpProbeType = 5, compareEqual = 1, tagCounter = 65, tagCounter64 = 70 };

}  // namespace

string quotedFunctionArgument(const string& text) {
    string quoted("\"");
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text.c_str()[i];
        if (c == '"' || c == '\\')
            quoted += "\\";
        quoted += string(&text.c_str()[i], 1);
    }
    quoted += "\"";
    return quoted;
}

RefPtr<Probe> createSnmpProbe(const SnmpOidReply& variable, uint32_t profileId) {
    Probe* probe = new Probe;
    probe->typeID = snmpProbeType;
    probe->snmpProfileID = profileId;
    probe->snmpOid = variable.oid;
    probe->snmpOidType = variable.type;
    probe->snmpCompareMethod = compareEqual;
    probe->snmpValueNumber = variable.valueNumber;
    probe->snmpValueIP = variable.valueIP;
    probe->snmpValueBigNumber = variable.valueBigNumber;
    probe->snmpValueString = variable.valueString;
    probe->snmpValueOid = variable.valueOid;
    return probe;
}

RefPtr<DataSource> createSnmpDataSource(const SnmpOidReply& variable, uint32_t address, const string& profileName) {
    DataSource* source = new DataSource;
    string oid = oidToDotted(variable.oid);
    string host = ipToString(address);
    source->name = "oid " + oid + " on " + host;
    string code = "oid_raw(" + quotedFunctionArgument(oid) + ", 5, 5, " + quotedFunctionArgument(host) + ", " +
                  quotedFunctionArgument(profileName) + ")";
    if (variable.type == tagCounter || variable.type == tagCounter64) {
        code = string(variable.type == tagCounter ? "rate(diff32(" : "rate(diff64(") + code + "))";
        source->unit = "x/s";
    }
    source->functionCode = code;
    return source;
}

#include "net/snmpprofile.h"

namespace {

ObjectInterface* descriptor = nullptr;

}  // namespace

SnmpProfile::SnmpProfile()
    : version(0),
      community(string("kobalt")),
      port(161u),
      v3Security(0),
      v3AuthMethod(0),
      v3CryptMethod(0),
      hash(0),
      tryCount(3u),
      tryTimeout(3000u) {}

const char* SnmpProfile::getTypeName() const {
    return "Snmp Profile";
}

ObjectInterface* SnmpProfile::getObjectInterface() const {
    return descriptor;
}

void setSnmpProfileInterface(ObjectInterface* value) {
    descriptor = value;
}

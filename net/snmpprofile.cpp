#include "net/snmpprofile.h"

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

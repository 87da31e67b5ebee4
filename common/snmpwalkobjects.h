#pragma once
// The objects a walked variable can become: an SNMP probe comparing the
// variable with its value, and a data source that reads it through the
// server's function oid_raw (as a rate for counters).

#include "core/refptr.h"
#include "net/calltypes.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

class DataSource;
class Probe;

// The text inside double quotes of a function's argument: `"` and `\`
// escaped with `\`, so that a name cannot end the argument early.
string quotedFunctionArgument(const string& text);

// A probe of type 5 (SNMP) for the variable, compared by equality.
RefPtr<Probe> createSnmpProbe(const SnmpOidReply& variable, uint32_t profileId);

// A data source named "oid OID on ADDRESS" whose function reads the
// variable from the address with the named profile; counters as a rate
// ("x/s").
RefPtr<DataSource> createSnmpDataSource(const SnmpOidReply& variable, uint32_t address, const string& profileName);

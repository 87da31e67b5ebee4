#pragma once
// Convertors of SNMP values: object identifiers, with names from a MIB
// when one is given, and received values formatted by their MIB node.

#include "base/convertor.h"
#include "core/refptr.h"

class MibNodeView;
class MibSource;

// A vector<uint32_t> object identifier (common/oidtext.h), named through
// the MIB when one is given (null: numbers only). Unset: no arcs. Ordered
// arc by arc, then the shorter first.
RefPtr<Convertor> createSnmpOidConvertor(MibSource* mib);
// A value received for the node: a string for a node of type 2, else a
// u32 (i32 for types 3 and 16), written by the node's display hint or as
// its enumeration name ("up (5)"). Display only; always set.
RefPtr<Convertor> createMibValueConvertor(MibNodeView* node);

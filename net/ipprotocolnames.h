#pragma once
// Names of IP protocol numbers (the protocol field of an IPv4 header), for
// the traffic monitor's fields and columns.

#include "base/enum.h"

// By number, ascending, ended by a null name.
extern const MapEntry ipProtocolTable[];

// The shared enumeration of the table.
IEnum* ipProtocolNames();

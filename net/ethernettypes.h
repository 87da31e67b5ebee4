#pragma once
// Names of Ethernet types (the type field of a frame), for the traffic
// monitor's fields and columns.

#include "base/enum.h"

// By type, ascending, ended by a null name. Type 0 stands for plain IP, as
// the traffic monitor stores it.
extern const MapEntry ethernetTypeTable[];

// The shared enumeration of the table.
IEnum* ethernetTypeNames();

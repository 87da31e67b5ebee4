#pragma once
// Names of TCP and UDP ports (the names of a classic services file), for the
// traffic monitor's fields and columns.

#include "base/enum.h"

// By port, ascending, ended by a null name. A name may stand for several
// ports (6665 to 6669 are all "ircu").
extern const MapEntry portTable[];

// The shared enumeration of the table.
IEnum* portNames();

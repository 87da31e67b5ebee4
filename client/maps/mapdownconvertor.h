#pragma once
// The map list's "Down" column: a map's id (a u32 member) shown as the
// names of its down devices from a MapDownIndex, firing its change source
// when the index reports that a map's down devices changed, so that the
// table repaints without joining any other map's text.

#include "core/refptr.h"

class Convertor;
class MapDownIndex;

// A new display-only convertor over the index.
RefPtr<Convertor> createMapDownConvertor(MapDownIndex* index);

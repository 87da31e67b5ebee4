#pragma once
// The default convertor of properties that hold other objects: display only
// (it accepts no text). An object shows as a line end followed by its text
// dump (objectdump.h), a null one as "NULL"; a list as a line end and then,
// per element, its text dump (or "NULL") and a line end.

#include "core/refptr.h"

class Convertor;

RefPtr<Convertor> createObjectDumpConvertor(bool list);

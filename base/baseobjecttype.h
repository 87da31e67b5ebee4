#pragma once
// The descriptor of "Base Object", the root of every object type: its two
// properties "sys-id" (id 1000) and "sys-name" (id 0xFE0010, the standard
// name of the typed-field message) come first in every type's list.

#include "core/refptr.h"

class BaseObject;
class ObjectInterface;

// Builds and registers the descriptor on the first call; later calls answer
// the same one. The type registration calls it first.
ObjectInterface* registerBaseObjectType();
// The descriptor, or null before registration.
ObjectInterface* baseObjectInterface();
// The factory of "Base Object": id -1, empty name.
RefPtr<BaseObject> createBaseObject();

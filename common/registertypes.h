#pragma once
// Builds the descriptors of every object type of the data model once, in a
// fixed order, and enters them in the registries (base/typeregistry.h).
// Called by the client context while the program starts, after the base
// globals exist; later calls do nothing.

void registerTypes();

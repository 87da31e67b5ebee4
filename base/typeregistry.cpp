#include "base/typeregistry.h"

// Made on first use and never destroyed: descriptors are looked up until the
// very end of the run, static destructors included.
map<string, ObjectInterface*>& typeToIface() {
    static map<string, ObjectInterface*>* registry = new map<string, ObjectInterface*>;
    return *registry;
}

map<string, ObjectInterface*>& strippedTypeToIface() {
    static map<string, ObjectInterface*>* registry = new map<string, ObjectInterface*>;
    return *registry;
}

namespace {

ObjectInterface* findIn(const map<string, ObjectInterface*>& registry, const string& name) {
    map<string, ObjectInterface*>::const_iterator found = registry.find(name);
    return found == registry.end() ? nullptr : found->value;
}

}  // namespace

ObjectInterface* findTypeByName(const string& displayName) {
    return findIn(typeToIface(), displayName);
}

ObjectInterface* findTypeByStrippedName(const string& strippedName) {
    return findIn(strippedTypeToIface(), strippedName);
}

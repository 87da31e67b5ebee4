#include "common/typename.h"

#include "common/mirrorregistry.h"

namespace {
RootTypeIndex* installedIndex = nullptr;
}

bool MirrorRegistryTypeIndex::findTypeNumber(const string& name, uint32_t& number) const {
    BaseObject* entry = registry ? registry->findType(name) : nullptr;
    if (!entry)
        return false;
    number = entry->id;
    return true;
}

RootTypeIndex* setRootTypeIndex(RootTypeIndex* index) {
    RootTypeIndex* previous = installedIndex;
    installedIndex = index;
    return previous;
}

RootTypeIndex* getRootTypeIndex() {
    return installedIndex;
}

TypeNumberResult findTypeNumber(const string& name) {
    TypeNumberResult result = {false, BaseObject::noId, string()};
    if (!installedIndex) {
        result.error = string("No server types are known yet (not connected)");
        return result;
    }
    uint32_t number = BaseObject::noId;
    if (!installedIndex->findTypeNumber(name, number)) {
        result.error = string("The server does not know the type \"") + name + string("\"");
        return result;
    }
    result.found = true;
    result.number = number;
    return result;
}

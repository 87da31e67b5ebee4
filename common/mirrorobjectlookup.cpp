#include "common/mirrorobjectlookup.h"

#include "base/objectinterface.h"

BaseObject* MirrorObjectLookup::find(ObjectInterface* type, uint32_t id) {
    if (!registry || !type)
        return nullptr;
    BaseObject* entry = registry->findType(type->typeName);
    AMirror* mirror = entry ? registry->find(entry->id) : nullptr;
    return mirror ? mirror->find(id) : nullptr;
}

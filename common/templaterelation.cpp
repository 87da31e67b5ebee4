#include "common/templaterelation.h"

#include "base/object.h"
#include "base/objectinterface.h"
#include "common/devicetypes.h"
#include "common/templateobjectlookup.h"

#include <stddef.h>
#include <stdint.h>

namespace {

struct TemplateRelation {
    ObjectInterface* (*from)();
    ObjectInterface* (*to)();
    size_t idOffset;
};

const TemplateRelation* relations(size_t& count) {
    static const TemplateRelation table[] = {
        {&Service::descriptor, &Device::descriptor, memberOffset(&Service::deviceID)},
        {&Service::descriptor, &Probe::descriptor, memberOffset(&Service::probeID)},
        {&Device::descriptor, &DeviceType::descriptor, memberOffset(&Device::typeID)},
        {&Probe::descriptor, &ProbeType::descriptor, memberOffset(&Probe::typeID)},
    };
    count = sizeof(table) / sizeof(table[0]);
    return table;
}

BaseObject* findWithin(BaseObject* object, ObjectInterface* type, TemplateObjectLookup* lookup, int depth) {
    if (!object || !type)
        return nullptr;
    if (object->getObjectInterface() == type)
        return object;
    if (!lookup || depth == 0)
        return nullptr;
    size_t count = 0;
    const TemplateRelation* table = relations(count);
    for (size_t index = 0; index < count; ++index) {
        if (table[index].to() != type)
            continue;
        BaseObject* source = findWithin(object, table[index].from(), lookup, depth - 1);
        if (!source)
            continue;
        uint32_t id = *reinterpret_cast<const uint32_t*>(reinterpret_cast<const char*>(source) + table[index].idOffset);
        BaseObject* found = lookup->find(type, id);
        // A lookup that answers an object of another type is not believed.
        if (found && found->getObjectInterface() == type)
            return found;
    }
    return nullptr;
}

}  // namespace

BaseObject* findTemplateObject(BaseObject* object, ObjectInterface* type, TemplateObjectLookup* lookup) {
    return findWithin(object, type, lookup, 2);
}

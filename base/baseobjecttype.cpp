#include "base/baseobjecttype.h"

#include "base/object.h"
#include "base/objectinterface.h"

namespace {

ObjectInterface* descriptor = nullptr;

}  // namespace

RefPtr<BaseObject> createBaseObject() {
    return new BaseObject(BaseObject::noId, string());
}

ObjectInterface* registerBaseObjectType() {
    if (descriptor)
        return descriptor;
    descriptor = new ObjectInterface(createBaseObject, nullptr);
    descriptor->addProperty("sys-id", &BaseObject::id, 1000, PROP_U32);
    descriptor->addProperty("sys-name", &BaseObject::name, 0xFE0010, PROP_STRING);
    return descriptor;
}

// Registers on first use: a type derived from the base object and registered before it would otherwise get no
// "sys-id", and its mirror would drop every object it loads.
ObjectInterface* baseObjectInterface() {
    return descriptor ? descriptor : registerBaseObjectType();
}

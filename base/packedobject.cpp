#include "base/packedobject.h"

#include "base/log.h"
#include "base/message.h"
#include "base/object.h"
#include "base/propertytype.h"

namespace {

// The one scratch buffer of all packing. Nested objects are packed (and
// their bytes copied out) while the outer object is saved, before the outer
// message is flattened here, so one buffer serves every level.
unsigned char scratch[packedObjectLimit];

// False when the object's wire form does not fit (the packed form is then
// empty).
bool pack(BaseObject* object, string& packed) {
    packed.clear();
    if (!object)
        return true;
    Message message;
    object->save(message, SAVE_NON_DEFAULT | MASK_CONFIG);
    ptrdiff_t length = message.flatten(scratch, sizeof scratch);
    if (length < 0)
        return false;
    packed.assign(reinterpret_cast<const char*>(scratch), size_t(length));
    return true;
}

}  // namespace

string packObject(BaseObject* object) {
    string packed;
    pack(object, packed);
    return packed;
}

string packObjectList(const vector<RefPtr<BaseObject>>& objects) {
    string packed;
    for (const RefPtr<BaseObject>& object : objects) {
        string element;
        if (!pack(object.get(), element)) {
            debugLog() << "packed obj too long" << endl;
            return string();
        }
        char length[2] = {char(element.size() >> 8), char(element.size() & 0xFF)};
        packed.append(length, 2);
        packed.append(element);
    }
    return packed;
}

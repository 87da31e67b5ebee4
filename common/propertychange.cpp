#include "common/propertychange.h"

#include "base/message.h"
#include "base/object.h"
#include "base/propertytype.h"
#include "base/objectinterface.h"
#include "base/objectproperty.h"
#include "core/refptr.h"

namespace {

bool changesSettings(const BaseObject& before, const BaseObject& after) {
    ObjectInterface* iface = after.getObjectInterface();
    if (!iface)
        return false;
    for (const RefPtr<ObjectProperty>& property : iface->properties)
        if ((property->mask & MASK_CONFIG) && property->encode(before) != property->encode(after))
            return true;
    return false;
}

} // namespace

RefPtr<Request> requestPropertyChange(AMirror* mirror, BaseObject* current, const function<void(BaseObject*)>& edit,
                                         const AMirror::ReplyCallback& callback, bool undoable) {
    if (!mirror || !current)
        return nullptr;
    RefPtr<BaseObject> copy(mirror->createObject());
    if (!copy)
        return nullptr;
    mirror->copyObject(copy, current);
    // The first save of changes takes the snapshot they are measured from.
    Message scratch;
    copy->save(scratch, MASK_CONFIG | SAVE_CHANGED);
    edit(copy);
    if (!changesSettings(*current, *copy))
        return nullptr;
    return mirror->request(AMirror::commandChange, callback, copy, undoable, MASK_CONFIG | SAVE_CHANGED);
}

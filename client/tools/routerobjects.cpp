#include "client/tools/routerobjects.h"

#include "base/message.h"
#include "common/amirror.h"
#include "common/mirrorregistry.h"
#include "common/routertypes.h"
#include "common/session.h"
#include "net/pendingreply.h"

void requestZorvanixObjects(Session* session, AMirror* mirror, uint32_t deviceId, uint32_t filter,
                            uint32_t acceptableAge, uint32_t stdid) {
    if (!session || !mirror)
        return;
    Message message;
    message.setU32("sys-cmd", 0x10001);
    message.setU32("sys-type", mirror->id);
    message.setU32("deviceID", deviceId);
    message.setU32("filter", filter);
    message.setU32("acceptableAge", acceptableAge);
    message.setU32("stdid", stdid);
    RefPtr<PendingReply> ignored = session->request(message, Session::ReplyCallback());
}

RouterInterfaceChoices::RouterInterfaceChoices(Session* session, uint32_t typeFilter)
    : session(session), typeFilter(typeFilter), device(BaseObject::noId),
      mirror(session ? getMirror<ZorvanixInterface>(session->registry()) : nullptr) {
    CallbackList::create(listeners);
    if (mirror && mirror->enumeration())
        mirrorConnection = mirror->enumeration()->subscribe([this](ListChange, BaseObject*) {
            rebuild();
            listeners->emit(ListChange::reset, nullptr);
        });
}

RouterInterfaceChoices::~RouterInterfaceChoices() {
    mirrorConnection = nullptr;
}

void RouterInterfaceChoices::setDevice(uint32_t deviceId) {
    device = deviceId;
    requestZorvanixObjects(session, mirror, deviceId, 5, 0, BaseObject::noId);
    rebuild();
    listeners->emit(ListChange::reset, nullptr);
}

void RouterInterfaceChoices::rebuild() {
    items.clear();
    if (!mirror)
        return;
    for (BaseObject* object = mirror->next(nullptr); object; object = mirror->next(object)) {
        ZorvanixInterface* iface = static_cast<ZorvanixInterface*>(object);
        if (device != BaseObject::noId && iface->deviceID != device)
            continue;
        if (typeFilter != BaseObject::noId && iface->type != typeFilter)
            continue;
        items.push_back(RefPtr<BaseObject>(new BaseObject(iface->oid, iface->name)));
    }
}

BaseObject* RouterInterfaceChoices::get(uint32_t id) {
    for (const RefPtr<BaseObject>& item : items)
        if (item->id == id)
            return item;
    return nullptr;
}

BaseObject* RouterInterfaceChoices::next(BaseObject* item) {
    if (!item)
        return items.empty() ? nullptr : items[0].get();
    for (size_t at = 0; at + 1 < items.size(); ++at)
        if (items[at].get() == item)
            return items[at + 1];
    return nullptr;
}

RefCounted* RouterInterfaceChoices::subscribe(const EnumCallback& callback) {
    return listeners->connect(callback);
}

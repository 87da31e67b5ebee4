#include "client/tools/routerobjects.h"

#include "base/callbacklist.h"
#include "common/session.h"

RouterInterfaceChoices::RouterInterfaceChoices(Session* session, uint32_t typeFilter)
    : session(session), typeFilter(typeFilter), device(BaseObject::noId), names(getEmptyEnum()) {
    CallbackList::create(listeners);
}

RouterInterfaceChoices::~RouterInterfaceChoices() {
    namesConnection = nullptr;
}

void RouterInterfaceChoices::setDevice(uint32_t deviceId) {
    device = deviceId;
    namesConnection = nullptr;
    names = getDeviceInterfaceEnum(session, deviceId, typeFilter);
    namesConnection = names->subscribe([this](ListChange, BaseObject*) {
        RefPtr<CallbackList> held = listeners;
        held->emit(ListChange::reset, nullptr);
    });
    listeners->emit(ListChange::reset, nullptr);
}

BaseObject* RouterInterfaceChoices::get(uint32_t id) {
    return names->get(id);
}

BaseObject* RouterInterfaceChoices::next(BaseObject* item) {
    return names->next(item);
}

RefPtr<Subscription> RouterInterfaceChoices::subscribe(const EnumCallback& callback) {
    return listeners->connect(callback);
}

#pragma once
// The choice of one router's interfaces by their "oid", which is how router
// objects name an interface: the router panel's interface names of the
// device it is set to, following the mirror.

#include "base/enum.h"
#include "client/session/routerrequests.h"
#include "core/refptr.h"

#include <stdint.h>

class Session;

class RouterInterfaceChoices : public IEnum {
public:
    // Interfaces of one "type" only, unless the filter is -1.
    RouterInterfaceChoices(Session* session, uint32_t typeFilter);
    ~RouterInterfaceChoices() override;

    // Fetches the device's interfaces and lists them (a reset to the
    // listeners); -1 lists those of every device.
    void setDevice(uint32_t deviceId);
    uint32_t getDevice() const { return device; }

    BaseObject* get(uint32_t id) override;
    BaseObject* next(BaseObject* item) override;
    RefPtr<Subscription> subscribe(const EnumCallback& callback) override;

private:
    Session* session;
    uint32_t typeFilter;
    uint32_t device;
    RefPtr<IEnum> names;
    RefPtr<Subscription> namesConnection;
    RefPtr<CallbackList> listeners;
};

#pragma once
// A managed router's objects as the server relays them: the fetch that asks
// for them (they arrive as pushes to the type's mirror), and the choice of
// one router's interfaces by their "oid", which is how router objects name
// an interface. The choice follows the device it is set to and the mirror.

#include "base/enum.h"
#include "refptr.h"
#include "vector.h"

#include <stdint.h>

class AMirror;
class Session;

// {"sys-cmd" 0x10001, "sys-type" the mirror's type, "deviceID", "filter",
// "acceptableAge", "stdid"}; no reply is awaited.
void requestZorvanixObjects(Session* session, AMirror* mirror, uint32_t deviceId, uint32_t filter,
                            uint32_t acceptableAge, uint32_t stdid);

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
    RefCounted* subscribe(const EnumCallback& callback) override;

private:
    void rebuild();

    Session* session;
    uint32_t typeFilter;
    uint32_t device;
    AMirror* mirror;
    RefPtr<RefCounted> mirrorConnection;
    RefPtr<CallbackList> listeners;
    vector<RefPtr<BaseObject>> items;
};

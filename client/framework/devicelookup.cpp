#include "client/framework/devicelookup.h"

#include "base/addresstext.h"
#include "base/enum.h"
#include "base/objectinterface.h"
#include "common/amirror.h"
#include "common/basetypes.h"
#include "common/devicetypes.h"
#include "common/filteredenum.h"
#include "common/mirrorregistry.h"
#include "common/objectfilter.h"
#include "common/session.h"

RefPtr<Device> findDeviceByAddress(Session* session, uint32_t address) {
    AMirror* devices = session ? getMirror<Device>(session->registry()) : nullptr;
    if (!devices)
        return nullptr;
    for (BaseObject* object = devices->next(nullptr); object; object = devices->next(object)) {
        Device* device = static_cast<Device*>(object);
        for (size_t at = 0; at < device->addresses.size(); ++at) {
            if (device->addresses[at] != address)
                continue;
            if (at == 0)
                return device;
            RefPtr<Device> copy = static_cast<Device*>(devices->createObject().get());
            devices->copyObject(copy, device);
            copy->addresses.clear();
            copy->addresses.push_back(address);
            return copy;
        }
    }
    return nullptr;
}

RefPtr<Device> findOrMakeDeviceByAddress(Session* session, uint32_t address) {
    RefPtr<Device> device = findDeviceByAddress(session, address);
    if (device)
        return device;
    device = new Device;
    device->addresses.push_back(address);
    return device;
}

RefPtr<IEnum> getToolsForDevice(Session* session, Device* device) {
    AMirror* tools = session ? getMirror<Tool>(session->registry()) : nullptr;
    if (!tools)
        return nullptr;
    RefPtr<ObjectFilter> filter = toolsForDeviceFilter(device);
    return filterEnum(tools->enumeration(), filter);
}

RefPtr<ObjectFilter> toolsForDeviceFilter(Device* device) {
    size_t deviceField = memberOffset(&Tool::deviceID);
    // The filter caches, when installed, share these between the menus.
    RefPtr<ObjectFilter> anyDevice = fieldEqualsFilter(deviceField, BaseObject::noId);
    if (!device)
        return anyDevice;
    RefPtr<ObjectFilter> ofType = fieldEqualsFilter(deviceField, device->typeID);
    RefPtr<ObjectFilter> typeOrAny = orFilter(ofType, anyDevice);
    RefPtr<ObjectFilter> itself = fieldEqualsFilter(deviceField, device->id);
    return orFilter(itself, typeOrAny);
}

string describeAddressDevices(Session* session, uint32_t address) {
    AMirror* devices = session ? getMirror<Device>(session->registry()) : nullptr;
    string text;
    if (!devices)
        return text;
    for (BaseObject* object = devices->next(nullptr); object; object = devices->next(object)) {
        Device* device = static_cast<Device*>(object);
        bool has = false;
        for (uint32_t each : device->addresses)
            has = has || each == address;
        if (!has)
            continue;
        if (!text.empty())
            text += "\r\n";
        text += device->name;
        // The device's MAC addresses, six bytes each.
        const vector<unsigned char>& macs = device->macs;
        for (size_t at = 0; at + 6 <= macs.size(); at += 6) {
            text += at == 0 ? " - " : ", ";
            text += formatPhysAddress(macs.data() + at, 6);
        }
    }
    return text;
}

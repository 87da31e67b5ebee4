#include "client/tools/devicelookups.h"

#include "base/addresstext.h"
#include "base/enum.h"
#include "base/ipaddress.h"
#include "base/macvendornames.h"
#include "client/framework/devicelookup.h"
#include "common/agentchoices.h"
#include "common/amirror.h"
#include "common/basetypes.h"
#include "common/devicetypes.h"
#include "common/mirrorregistry.h"
#include "common/session.h"
#include "core/set.h"

namespace {

AMirror* macMappings(Session* session) {
    return session ? getMirror<MacMapping>(session->registry()) : nullptr;
}

bool sameMac(const vector<unsigned char>& a, const vector<unsigned char>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t at = 0; at < a.size(); ++at)
        if (a[at] != b[at])
            return false;
    return true;
}

string macWithVendor(const vector<unsigned char>& mac) {
    return formatPhysAddress(mac) + " - " + macManufacturer(mac.data(), mac.size());
}

// MAC addresses as 48-bit numbers, sorted by the set.
uint64_t macKey(const vector<unsigned char>& mac) {
    uint64_t key = 0;
    for (unsigned char byte : mac)
        key = key << 8 | byte;
    return key;
}

}  // namespace

RefPtr<Device> findDeviceByMac(Session* session, const vector<unsigned char>& mac) {
    AMirror* mappings = macMappings(session);
    if (!mappings)
        return nullptr;
    for (BaseObject* object = mappings->next(nullptr); object; object = mappings->next(object)) {
        MacMapping* mapping = static_cast<MacMapping*>(object);
        if (!sameMac(mapping->mac, mac))
            continue;
        if (RefPtr<Device> device = findDeviceByAddress(session, mapping->address))
            return device;
    }
    return nullptr;
}

string describeUnknownAddress(Session* session, uint32_t address) {
    string text = ipToString(address);
    AMirror* mappings = macMappings(session);
    if (!mappings)
        return text;
    map<uint64_t, vector<unsigned char>> macs;
    for (BaseObject* object = mappings->next(nullptr); object; object = mappings->next(object)) {
        MacMapping* mapping = static_cast<MacMapping*>(object);
        if (mapping->address == address && mapping->mac.size() == 6)
            macs.insert(macKey(mapping->mac), mapping->mac);
    }
    if (macs.empty())
        return text;
    text += "\r\nMAC Addresses:";
    for (auto entry = macs.begin(); entry != macs.end(); ++entry)
        text += "\r\n" + macWithVendor(entry->value);
    return text;
}

string describeUnknownMac(Session* session, const vector<unsigned char>& mac) {
    string text = macWithVendor(mac);
    AMirror* mappings = macMappings(session);
    if (!mappings)
        return text;
    // Sorted as numbers in host order, the way the addresses read.
    set<uint32_t> addresses;
    for (BaseObject* object = mappings->next(nullptr); object; object = mappings->next(object)) {
        MacMapping* mapping = static_cast<MacMapping*>(object);
        if (sameMac(mapping->mac, mac))
            addresses.insert(byteSwap32(mapping->address));
    }
    if (addresses.empty())
        return text;
    text += "\r\nIP Addresses:";
    for (auto address = addresses.begin(); address != addresses.end(); ++address)
        text += "\r\n" + ipToString(byteSwap32(*address));
    return text;
}

RefPtr<IEnum> createToolAgentChoiceList(Session* session) {
    return createAgentChoiceEnum(session, -1, "server", 0, "local");
}

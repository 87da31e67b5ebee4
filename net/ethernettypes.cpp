#include "net/ethernettypes.h"

const MapEntry ethernetTypeTable[] = {
    {0x0000, "ip"},
    {0x0004, "802.2"},
    {0x0060, "loop"},
    {0x0800, "ip"},
    {0x0806, "arp"},
    {0x8035, "rarp"},
    {0x8100, "vlan"},
    {0x8137, "ipx"},
    {0x86DD, "ipv6"},
    {0, nullptr},
};

IEnum* ethernetTypeNames() {
    return getEnum(ethernetTypeTable);
}

#pragma once
// Which interface each link of a map is bound to, and which link each
// interface: a link whose mastering names an SNMP interface (its master
// device's agent, first address and interface index) or a router interface
// (its device and index) shows that interface's load and name. The
// interfaces are found through an index over their lists, built again after
// those changed.

#include "core/map.h"
#include "core/refptr.h"

#include <stdint.h>

class BaseObject;
class Link;
class LinkView;
class MapMirrors;

// What binds a link to an interface: (agent, address, index) of an SNMP
// interface, (device, index, 0) of a router interface.
struct MapInterfaceKey {
    uint32_t a;
    uint32_t b;
    uint32_t c;
};
template <>
struct KeyOrder<MapInterfaceKey> {
    static bool less(const MapInterfaceKey& x, const MapInterfaceKey& y) {
        if (x.a != y.a)
            return x.a < y.a;
        if (x.b != y.b)
            return x.b < y.b;
        return x.c < y.c;
    }
};

class MapLinkBindings {
public:
    // Reads the interfaces, devices and configuration of the mirrors, which
    // outlive it.
    explicit MapLinkBindings(const MapMirrors& mirrors);

    // Binds the view to the interface its link names, when that is there.
    void bind(LinkView* view);
    // Drops the view's binding; relabels it when it had one.
    void unbind(LinkView* view);
    // Drops the view's binding, relabelling nothing.
    void drop(LinkView* view);
    // Forgets every binding.
    void clear();
    // An interface list changed: its index is built again before the next
    // bind.
    void interfacesChanged(bool snmp);
    // The view bound to the interface, or null.
    LinkView* boundTo(uint32_t interfaceId, bool snmp) const;

private:
    void rebuildIndexes();
    bool snmpKeyOf(Link* link, MapInterfaceKey& key);

    const MapMirrors& mirrors;
    map<uint32_t, RefPtr<LinkView>> bySnmpInterface;
    map<uint32_t, RefPtr<LinkView>> byZorvanixInterface;
    map<MapInterfaceKey, BaseObject*> snmpIndex;
    map<MapInterfaceKey, BaseObject*> zorvanixIndex;
    bool snmpIndexStale;
    bool zorvanixIndexStale;
};

#pragma once
// The view of a map item: a device, a network, a submap or a static
// element, drawn as its shape around its picture and label and filled by
// its status colour. It knows the links and dependency arrows that end at
// it, and for a device the parents it last saw.

#include "client/maps/mapelementview.h"
#include "core/refptr.h"
#include "core/vector.h"

#include <stdint.h>

class AMirror;
class BaseObject;
class Device;
class DeviceType;
class NetworkMap;

class NodeView : public MapElementView {
public:
    // Finds its device, device type and submap, relabels and asks for its
    // picture.
    NodeView(NetMapDrawer* drawer, NetworkMapElement* element);
    ~NodeView() override;

    NodeView* asNode() override { return this; }

    // The device item's label expanded for its device, a network's or
    // submap's template expanded for it, a static item's name.
    string getLabel() override;
    uint32_t getShape() override;
    RefPtr<ScaledFont> getFont() override;
    // By the device's or submap's status; a network's or static item's
    // colour; -1 without what it shows.
    uint32_t getColor() override;
    uint32_t getImageId() override;
    uint32_t getImageScale() override;
    MapPath buildPath(Rect& bounds) override;
    void draw(cairo_t* cr, const Point& scroll, bool selected) override;
    bool hitTest(const Point& point) override;

    // The element's position, or the drawer's local one, zoomed (kept
    // within the map's 0..65535).
    Point elementPosition() const;
    // Moves the view to the point (zoomed map pixels) with its bounds.
    void moveTo(const Point& point);
    bool isDeviceItem() const;
    // The device (or type, or submap) it shows, found again.
    void setDevice(Device* device);
    // The server removed the device it shows: labelled so until one with
    // its id comes back.
    void markDeviceRemoved();
    void setDeviceType(DeviceType* type);
    void setSubmap(NetworkMap* map);

    vector<LinkView*> linkViews;
    vector<DependencyView*> dependencyViews;
    // The path search's mark.
    bool visited;
    uint32_t deviceTypeId;
    // The device's "parentIDs" as last seen.
    vector<uint32_t> parents;
    // Parents not yet on the map.
    uint32_t waitingParents;
    RefPtr<Device> device;
    RefPtr<DeviceType> deviceType;
    RefPtr<NetworkMap> submap;

private:
    // The mirror did not read the object the element shows.
    bool notRead(AMirror* mirror) const;

    bool removed = false;
};

#pragma once
// Cached choice lists whose items carry a picture (a status or a map
// element's shape), for the combo boxes, lists and filters that offer
// them. Each list is built on its first request and kept, by the address
// of its names table, until the process ends.

#include "base/object.h"

#include <stdint.h>

class Bitmap;
class IEnum;
class Icon;
struct MapEntry;

// One value of a list and the resource id of its picture; a table ends at
// resource id 0. Resource id -1: no picture.
struct IconChoicePair {
    int32_t value;
    int32_t resourceId;
};

// An item of such a list: the value as its id, its name, and the
// picture's cached icon and menu bitmap.
class IconChoice : public BaseObject {
public:
    IconChoice(int32_t value, const string& name, int32_t resourceId);

    Icon* getIcon() override;
    Bitmap* getBitmap() override;

    int32_t resourceId;
};

// The list of the pairs in their order, each named by its value's row in
// the names table (the value -1 is "all"). Kept per names table.
IEnum* getIconChoices(const MapEntry* names, const IconChoicePair* pairs);
// The shapes of map elements (NodeShape), in their order.
IEnum* getShapeChoices();
// The service states (ServiceStatus), in the order unknown, up, unstable,
// down, acked.
IEnum* getServiceStatusChoices();
// The device and map states (DeviceStatus), in their order.
IEnum* getStatusChoices();
// The icon of the value's picture; null when the value is not in the
// table or has none.
Icon* getChoicePicture(const IconChoicePair* pairs, int32_t value);
// The tables of the built-in lists.
extern const IconChoicePair shapeChoicePairs[];
extern const IconChoicePair serviceStatusChoicePairs[];
extern const IconChoicePair statusChoicePairs[];
// Drops the cached lists (the end of the process; tests).
void releaseIconChoices();

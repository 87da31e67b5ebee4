#include "gui/win32.h"

#include "client/tools/choicelists.h"

#include "base/enum.h"
#include "base/valueset.h"
#include "client/tools/toolframe.h"
#include "common/devicetypes.h"
#include "common/networktypes.h"
#include "gui/resourcecache.h"
#include "core/map.h"
#include "core/refptr.h"
#include "core/vector.h"

namespace {

// The items in the order of the pairs table.
class IconChoiceList : public FixedItemsEnum {
public:
    IconChoiceList(const MapEntry* names, const IconChoicePair* pairs) {
        for (const IconChoicePair* pair = pairs; pair->resourceId != 0; ++pair) {
            string name = pair->value == -1 ? string("all") : string(choiceName(names, uint32_t(pair->value)));
            add(new IconChoice(pair->value, name, pair->resourceId));
        }
    }
};

map<const MapEntry*, RefPtr<IEnum>>* lists = nullptr;

}  // namespace

const IconChoicePair shapeChoicePairs[] = {
    {int32_t(NodeShape::rectangle), 2054},    {int32_t(NodeShape::diamond), 2060},
    {int32_t(NodeShape::oval), 2055},         {int32_t(NodeShape::cloud), 2053},
    {int32_t(NodeShape::hexagonSides), 2056}, {int32_t(NodeShape::hexagonPoints), 2057},
    {int32_t(NodeShape::triangleUp), 2058},   {int32_t(NodeShape::triangleDown), 2059},
    {0, 0}};
const IconChoicePair serviceStatusChoicePairs[] = {
    {int32_t(ServiceStatus::unknown), 2012}, {int32_t(ServiceStatus::up), 2010},
    {int32_t(ServiceStatus::unstable), 2013}, {int32_t(ServiceStatus::down), 2009},
    {int32_t(ServiceStatus::acked), 2011}, {0, 0}};
const IconChoicePair statusChoicePairs[] = {
    {int32_t(DeviceStatus::unknown), 2012}, {int32_t(DeviceStatus::up), 2010},
    {int32_t(DeviceStatus::partiallyDown), 2013}, {int32_t(DeviceStatus::down), 2009},
    {int32_t(DeviceStatus::acked), 2011}, {0, 0}};

IconChoice::IconChoice(int32_t value, const string& name, int32_t resourceId)
    : BaseObject(uint32_t(value), name), resourceId(resourceId) {}

Icon* IconChoice::getIcon() {
    return resourceId > 0 ? getResourceCache()->getIcon(resourceId) : nullptr;
}

Bitmap* IconChoice::getBitmap() {
    return resourceId > 0 ? getResourceCache()->getMenuBitmap(resourceId) : nullptr;
}

IEnum* getIconChoices(const MapEntry* names, const IconChoicePair* pairs) {
    if (!lists)
        lists = new map<const MapEntry*, RefPtr<IEnum>>;
    auto found = lists->find(names);
    if (found != lists->end())
        return found->value.get();
    RefPtr<IEnum> list = new IconChoiceList(names, pairs);
    lists->insert(names, list);
    return list.get();
}

IEnum* getShapeChoices() {
    return getIconChoices(nodeShapeChoices, shapeChoicePairs);
}

IEnum* getServiceStatusChoices() {
    return getIconChoices(serviceStatusChoices, serviceStatusChoicePairs);
}

IEnum* getStatusChoices() {
    return getIconChoices(deviceStatusChoices, statusChoicePairs);
}

Icon* getChoicePicture(const IconChoicePair* pairs, int32_t value) {
    for (const IconChoicePair* pair = pairs; pair->resourceId != 0; ++pair)
        if (pair->value == value)
            return pair->resourceId > 0 ? getResourceCache()->getIcon(pair->resourceId) : nullptr;
    return nullptr;
}

void releaseIconChoices() {
    delete lists;
    lists = nullptr;
}

#include "client/views/chartslots.h"

#include "base/enum.h"
#include "common/basetypes.h"
#include "common/config.h"
#include "common/devicetypes.h"
#include "set.h"

vector<ServicePieSlice> servicePieSlices(const Device& device, const Config* config) {
    vector<ServicePieSlice> slices;
    slices.push_back(ServicePieSlice{"Unknown", device.servicesUnknown, config ? config->mapUnknownColor : 0x808080u});
    slices.push_back(ServicePieSlice{"Up", device.servicesUp, config ? config->mapUpColor : 0x00C000u});
    slices.push_back(
        ServicePieSlice{"Unstable", device.servicesUnstable, config ? config->mapDownPartialColor : 0x00C0E0u});
    slices.push_back(ServicePieSlice{"Down", device.servicesDown, config ? config->mapDownCompleteColor : 0x0000E0u});
    slices.push_back(ServicePieSlice{"Acked", device.servicesAcked, config ? config->mapAckedColor : 0xE08000u});
    return slices;
}

vector<HistoryGroup> deviceHistoryGroups(IEnum* services, IEnum* dataSources, uint32_t deviceId) {
    vector<HistoryGroup> groups;
    if (!services || !dataSources)
        return groups;
    set<uint32_t> seen;
    for (BaseObject* item = services->next(nullptr); item; item = services->next(item)) {
        Service* service = static_cast<Service*>(item);
        if (service->deviceID != deviceId || service->dataSourceID == BaseObject::noId)
            continue;
        DataSource* source = static_cast<DataSource*>(dataSources->get(service->dataSourceID));
        if (!source || seen.contains(source->id))
            continue;
        seen.insert(source->id);
        HistoryGroup* group = nullptr;
        for (HistoryGroup& each : groups)
            if (each.unit == source->unit)
                group = &each;
        if (!group) {
            groups.push_back(HistoryGroup{source->unit, vector<uint32_t>()});
            group = &groups.back();
        }
        group->sourceIds.push_back(source->id);
    }
    return groups;
}

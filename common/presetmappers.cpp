#include "common/presetmappers.h"

#include "base/enum.h"
#include "base/objectinterface.h"
#include "base/textconvertors.h"
#include "common/basetypes.h"
#include "common/choiceconvertors.h"
#include "common/devicetypes.h"
#include "common/mapperconvertors.h"
#include "common/objectfilter.h"

RefPtr<Convertor> createNotesConvertor(IEnum* notes, bool multiline) {
    return createFastMapperConvertor(nullptr, notes, memberOffset(&Note::objID), memberOffset(&Note::name),
                                     createOneLineConvertor(), MapperArgs().multiline(multiline));
}

RefPtr<Convertor> createServicesByStatusConvertor(IEnum* devices, IEnum* services, IEnum* probes, uint32_t status) {
    RefPtr<ObjectFilter> inStatus = fieldEqualsFilter(memberOffset(&Service::status), status);
    return createFastMapperConvertor(devices, services, memberOffset(&Service::deviceID),
                                     memberOffset(&Service::probeID), createSelectionConvertor(probes),
                                     MapperArgs().only(inStatus.get()));
}

RefPtr<Convertor> createDevicesByStatusConvertor(IEnum* maps, IEnum* devices, uint32_t status) {
    RefPtr<ObjectFilter> inStatus = fieldEqualsFilter(memberOffset(&Device::status), status);
    return createFastMapperConvertor(maps, devices, memberOffset(&Device::netMapIDs), memberOffset(&Device::name),
                                     createTextConvertor(), MapperArgs().keyIsList().only(inStatus.get()));
}

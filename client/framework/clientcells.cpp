#include "client/framework/clientcells.h"

#include "base/addressconvertors.h"
#include "base/timeconvertors.h"
#include "common/choiceconvertors.h"
#include "common/snmpconvertors.h"
#include "gui/cellfactories.h"
#include "refptr.h"

namespace {

// Left-aligned, showing nothing while unset.
ICellRenderer* optionalLeft(uint32_t offset, Convertor* convertor) {
    RefPtr<Convertor> held(convertor);
    return createOptionalCell(offset, convertor, convertor, true);
}

}  // namespace

ICellRenderer* createOidCell(uint32_t offset, MibSource* mib) {
    RefPtr<Convertor> convertor = createSnmpOidConvertor(mib);
    return createMemberCell(offset, convertor.get(), convertor.get(), true);
}

ICellRenderer* createMacAddressCell(uint32_t offset, ConfigView* config) {
    return optionalLeft(offset, createMacManufacturerConvertor(config));
}

ICellRenderer* createIpAddressCell(uint32_t offset) {
    return optionalLeft(offset, createIpAddressConvertor(true));
}

ICellRenderer* createIpRangeMemberCell(uint32_t offset) {
    return optionalLeft(offset, createIpRangeConvertor(true, true));
}

ICellRenderer* createNetworkAddressCell(uint32_t offset) {
    return optionalLeft(offset, createNetworkAddressConvertor(true, true));
}

ICellRenderer* createAgeCell(uint32_t offset, ConfigView* config) {
    RefPtr<Convertor> convertor = createAgeConvertor(config);
    return createMemberCell(offset, convertor.get(), convertor.get(), false);
}

ICellRenderer* createOptionalAgeCell(uint32_t offset, ConfigView* config) {
    RefPtr<Convertor> convertor = createAgeConvertor(config);
    return createOptionalCell(offset, convertor.get(), convertor.get(), false);
}

ICellRenderer* createDateCell(uint32_t offset, ConfigView* config) {
    RefPtr<Convertor> convertor = createDateConvertor(config, false);
    return createMemberCell(offset, convertor.get(), convertor.get(), false);
}

ICellRenderer* createDeviceCell(uint32_t offset, IEnum* devices) {
    return optionalLeft(offset, createSelectionConvertor(devices));
}

#include "client/framework/clientcells.h"

#include "base/addressconvertors.h"
#include "base/listaccessor.h"
#include "base/listconvertor.h"
#include "base/textconvertors.h"
#include "base/timeconvertors.h"
#include "common/choiceconvertors.h"
#include "common/compositeconvertors.h"
#include "common/snmpconvertors.h"
#include "gui/cellfactories.h"
#include "core/refptr.h"

namespace {

// Left-aligned, showing nothing while unset.
ICellRenderer* optionalLeft(uint32_t offset, Convertor* convertor) {
    RefPtr<Convertor> held(convertor);
    return createOptionalCell(offset, convertor);
}

// The address and its maker joined by " - ", for the tooltip.
Convertor* addressWithMaker(Convertor* address) {
    RefPtr<Convertor> held(address);
    RefPtr<Convertor> maker = createManufacturerConvertor();
    return createDoubleFieldConvertor(0, address, 0, maker.get(), " - ");
}

}  // namespace

ICellRenderer* createOidCell(uint32_t offset, MibSource* mib) {
    RefPtr<Convertor> convertor = createSnmpOidConvertor(mib);
    return createMemberCell(offset, convertor.get());
}

ICellRenderer* createRegexCell(uint32_t offset) {
    RefPtr<Convertor> convertor = createRegexConvertor();
    return createMemberCell(offset, convertor.get());
}

ICellRenderer* createMacAddressCell(uint32_t offset, ConfigView* config) {
    RefPtr<Convertor> display = createMacManufacturerConvertor(config);
    RefPtr<Convertor> tooltip = addressWithMaker(createMacAddressConvertor());
    return createOptionalCell(offset, display.get(), MemberCellArgs().tooltip(tooltip.get()));
}

ICellRenderer* createMacListCell(uint32_t offset, ConfigView* config) {
    RefPtr<ListAccessor> accessor = createChunkListAccessor(6);
    RefPtr<Convertor> maker = createMacManufacturerConvertor(config);
    RefPtr<Convertor> withMaker = addressWithMaker(createMacAddressConvertor());
    RefPtr<Convertor> display = createListConvertor(accessor.get(), maker.get());
    RefPtr<Convertor> tooltip = createListConvertor(accessor.get(), withMaker.get(), ListArgs().multiline());
    return createOptionalCell(offset, display.get(), MemberCellArgs().tooltip(tooltip.get()));
}

ICellRenderer* createPhysAddressCell(uint32_t offset, ConfigView* config) {
    RefPtr<Convertor> display = createPhysAddressManufacturerConvertor(config);
    RefPtr<Convertor> tooltip = addressWithMaker(createPhysAddressConvertor());
    return createOptionalCell(offset, display.get(), MemberCellArgs().tooltip(tooltip.get()));
}

ICellRenderer* createIpAddressCell(uint32_t offset) {
    return optionalLeft(offset, createIpAddressConvertor(true));
}

ICellRenderer* createIpListCell(uint32_t offset) {
    RefPtr<ListAccessor> accessor = createU32ListAccessor();
    RefPtr<Convertor> address = createIpAddressConvertor(true);
    return optionalLeft(offset, createListConvertor(accessor.get(), address.get()));
}

ICellRenderer* createIpRangeMemberCell(uint32_t offset) {
    return optionalLeft(offset, createIpRangeConvertor(AddressArgs().zeroAllowed().exact()));
}

ICellRenderer* createNetworkAddressCell(uint32_t offset) {
    return optionalLeft(offset, createNetworkAddressConvertor(AddressArgs().zeroAllowed().exact()));
}

ICellRenderer* createNetworkListCell(uint32_t offset) {
    RefPtr<ListAccessor> accessor = createRangeListAccessor();
    RefPtr<Convertor> network = createNetworkAddressConvertor(AddressArgs().zeroAllowed().exact());
    return optionalLeft(offset, createListConvertor(accessor.get(), network.get()));
}

ICellRenderer* createAgeCell(uint32_t offset, ConfigView* config) {
    RefPtr<Convertor> convertor = createAgeConvertor(config);
    return createMemberCell(offset, convertor.get(), MemberCellArgs().rightAligned());
}

ICellRenderer* createOptionalAgeCell(uint32_t offset, ConfigView* config) {
    RefPtr<Convertor> convertor = createAgeConvertor(config);
    return createOptionalCell(offset, convertor.get(), MemberCellArgs().rightAligned());
}

ICellRenderer* createDateCell(uint32_t offset, ConfigView* config) {
    RefPtr<Convertor> convertor = createDateConvertor(config, false);
    return createMemberCell(offset, convertor.get(), MemberCellArgs().rightAligned());
}

ICellRenderer* createDeviceCell(uint32_t offset, IEnum* devices) {
    return optionalLeft(offset, createSelectionConvertor(devices));
}

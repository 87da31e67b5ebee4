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
RefPtr<ICellRenderer> optionalLeft(uint32_t offset, const RefPtr<Convertor>& convertor) {
    return createOptionalCell(offset, convertor);
}

// The address and its maker joined by " - ", for the tooltip.
RefPtr<Convertor> addressWithMaker(const RefPtr<Convertor>& address) {
    RefPtr<Convertor> maker = createManufacturerConvertor();
    return createDoubleFieldConvertor(0, address, 0, maker.get(), " - ");
}

}  // namespace

RefPtr<ICellRenderer> createOidCell(uint32_t offset, MibSource* mib) {
    RefPtr<Convertor> convertor = createSnmpOidConvertor(mib);
    return createMemberCell(offset, convertor.get());
}

RefPtr<ICellRenderer> createRegexCell(uint32_t offset) {
    RefPtr<Convertor> convertor = createRegexConvertor();
    return createMemberCell(offset, convertor.get());
}

RefPtr<ICellRenderer> createMacAddressCell(uint32_t offset, ConfigView* config) {
    RefPtr<Convertor> display = createMacManufacturerConvertor(config);
    RefPtr<Convertor> tooltip = addressWithMaker(createMacAddressConvertor());
    return createOptionalCell(offset, display.get(), MemberCellArgs().tooltip(tooltip.get()));
}

RefPtr<ICellRenderer> createMacListCell(uint32_t offset, ConfigView* config) {
    RefPtr<ListAccessor> accessor = createChunkListAccessor(6);
    RefPtr<Convertor> maker = createMacManufacturerConvertor(config);
    RefPtr<Convertor> withMaker = addressWithMaker(createMacAddressConvertor());
    RefPtr<Convertor> display = createListConvertor(accessor.get(), maker.get());
    RefPtr<Convertor> tooltip = createListConvertor(accessor.get(), withMaker.get(), ListArgs().multiline());
    return createOptionalCell(offset, display.get(), MemberCellArgs().tooltip(tooltip.get()));
}

RefPtr<ICellRenderer> createPhysAddressCell(uint32_t offset, ConfigView* config) {
    RefPtr<Convertor> display = createPhysAddressManufacturerConvertor(config);
    RefPtr<Convertor> tooltip = addressWithMaker(createPhysAddressConvertor());
    return createOptionalCell(offset, display.get(), MemberCellArgs().tooltip(tooltip.get()));
}

RefPtr<ICellRenderer> createIpAddressCell(uint32_t offset) {
    return optionalLeft(offset, createIpAddressConvertor(true));
}

RefPtr<ICellRenderer> createIpListCell(uint32_t offset) {
    RefPtr<ListAccessor> accessor = createU32ListAccessor();
    RefPtr<Convertor> address = createIpAddressConvertor(true);
    return optionalLeft(offset, createListConvertor(accessor.get(), address.get()));
}

RefPtr<ICellRenderer> createIpRangeMemberCell(uint32_t offset) {
    return optionalLeft(offset, createIpRangeConvertor(AddressArgs().zeroAllowed().exact()));
}

RefPtr<ICellRenderer> createNetworkAddressCell(uint32_t offset) {
    return optionalLeft(offset, createNetworkAddressConvertor(AddressArgs().zeroAllowed().exact()));
}

RefPtr<ICellRenderer> createNetworkListCell(uint32_t offset) {
    RefPtr<ListAccessor> accessor = createRangeListAccessor();
    RefPtr<Convertor> network = createNetworkAddressConvertor(AddressArgs().zeroAllowed().exact());
    return optionalLeft(offset, createListConvertor(accessor.get(), network.get()));
}

RefPtr<ICellRenderer> createAgeCell(uint32_t offset, ConfigView* config) {
    RefPtr<Convertor> convertor = createAgeConvertor(config);
    return createMemberCell(offset, convertor.get(), MemberCellArgs().rightAligned());
}

RefPtr<ICellRenderer> createOptionalAgeCell(uint32_t offset, ConfigView* config) {
    RefPtr<Convertor> convertor = createAgeConvertor(config);
    return createOptionalCell(offset, convertor.get(), MemberCellArgs().rightAligned());
}

RefPtr<ICellRenderer> createDateCell(uint32_t offset, ConfigView* config) {
    RefPtr<Convertor> convertor = createDateConvertor(config, false);
    return createMemberCell(offset, convertor.get(), MemberCellArgs().rightAligned());
}

RefPtr<ICellRenderer> createDeviceCell(uint32_t offset, IEnum* devices) {
    return optionalLeft(offset, createSelectionConvertor(devices));
}

#include "base/defaultconvertor.h"

#include "base/addressconvertors.h"
#include "base/booleanconvertors.h"
#include "base/listaccessor.h"
#include "base/listconvertor.h"
#include "base/numberconvertors.h"
#include "base/objectdumpconvertor.h"
#include "base/propertytype.h"
#include "base/rawdataconvertors.h"
#include "base/textconvertors.h"
#include "base/timeconvertors.h"

namespace {

RefPtr<Convertor> makeConvertor(uint32_t type) {
    switch (type) {
    case PROP_BOOL:
        return createBooleanConvertor("yes", "no");
    case PROP_U32:
        return createNumberConvertor(10, 0, 0xFFFFFFFFu, 0);
    case PROP_U64:
        return createU64Convertor();
    case PROP_STRING:
        return createTextConvertor(0, 0xFFFFFFFFu);
    case PROP_BYTES:
        return createRawDataConvertor();
    case PROP_U32_LIST:
        return createListConvertor(createU32ListAccessor(), createDefaultConvertor(PROP_U32));
    case PROP_U64_LIST:
        return createListConvertor(createU64ListAccessor(), createDefaultConvertor(PROP_U64));
    case PROP_STRING_LIST:
        return createListConvertor(createStringListAccessor(), createDefaultConvertor(PROP_STRING));
    case PROP_OBJECT_ID:
        return createIdConvertor();
    case PROP_COLOR:
        return createColorConvertor();
    case PROP_TIME:
        return createPlainDateConvertor();
    case PROP_NONE:
        return nullptr;
    case PROP_IP:
        return createIpAddressConvertor(true);
    case PROP_IP_RANGE:
        return createIpRangeConvertor(AddressArgs().zeroAllowed().exact());
    case PROP_IP_LIST:
        return createListConvertor(createU32ListAccessor(), createDefaultConvertor(PROP_IP));
    default:
        return nullptr;
    }
}

}  // namespace

RefPtr<Convertor> createDefaultConvertor(uint32_t type) {
    if (isObjectType(type)) {
        // One for single objects, one for lists.
        static RefPtr<Convertor>* objects = new RefPtr<Convertor>[2];
        RefPtr<Convertor>& shared = objects[(type & PROP_LIST_FLAG) ? 1 : 0];
        if (!shared)
            shared = createObjectDumpConvertor((type & PROP_LIST_FLAG) != 0);
        return shared;
    }
    // Kept for the whole run (never released): every descriptor may hold
    // one until the end, static destructors included.
    static RefPtr<Convertor>* byCode = new RefPtr<Convertor>[PROP_IP_LIST - PROP_BOOL + 1];
    RefPtr<Convertor>& shared = byCode[type - PROP_BOOL];
    if (!shared)
        shared = makeConvertor(type);
    return shared;
}

// The convertors' readers over arbitrary texts (the first byte picks the
// kind): whatever a kind accepts, it writes as a text that it accepts again
// and that reads back to the same value. The display-hint formatters take
// arbitrary hints without hanging.

#include "base/addressconvertors.h"
#include "base/booleanconvertors.h"
#include "base/numberconvertors.h"
#include "base/rawdataconvertors.h"
#include "base/textconvertors.h"
#include "base/timeconvertors.h"
#include "common/displayhint.h"
#include "common/snmpconvertors.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

namespace {

template <class T>
void roundTrip(const RefPtr<Convertor>& convertor, const string& text) {
    if (!convertor->isValid(text))
        return;
    T value{};
    convertor->fromString(&value, text);
    string written = convertor->toString(&value);
    if (!convertor->isValid(written))
        abort();
    T back{};
    convertor->fromString(&back, written);
    if (!(back == value) || convertor->toString(&back) != written)
        abort();
}

struct Pair {
    uint32_t first;
    uint32_t second;
    bool operator==(const Pair& other) const { return first == other.first && second == other.second; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    string text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 32) {
    case 0:
        roundTrip<uint32_t>(createNumberConvertor(), text);
        break;
    case 1:
        roundTrip<uint32_t>(createNumberConvertor(16, 0, 0xFFFFFFFFu, 0), text);
        break;
    case 2:
        roundTrip<uint32_t>(createNumberConvertor(2, 0, 0xFFFFFFFFu, 0), text);
        break;
    case 3:
        roundTrip<int32_t>(createIntegerConvertor(INT32_MIN, INT32_MAX, 0), text);
        break;
    case 4:
        roundTrip<uint64_t>(createU64Convertor(), text);
        break;
    case 5:
        roundTrip<uint32_t>(createSuffixNumberConvertor(), text);
        break;
    case 6:
        roundTrip<int32_t>(createFixedPointConvertor(100), text);
        break;
    case 7:
        roundTrip<int32_t>(createFixedPointConvertor(60), text);
        break;
    case 8:
        roundTrip<Pair>(createRangeConvertor(16, 0, 0xFFFFFFFFu), text);
        break;
    case 9:
        roundTrip<vector<uint32_t>>(createNumberListConvertor(0, 1000, 10, 0, 0xFFFFFFFFu), text);
        break;
    case 10:
        roundTrip<vector<int32_t>>(createIntegerListConvertor(0, 1000, 10, INT32_MIN, INT32_MAX), text);
        break;
    case 11:
        roundTrip<uint32_t>(createIdConvertor(), text);
        break;
    case 12:
        roundTrip<uint32_t>(createVersionConvertor(), text);
        break;
    case 13:
        roundTrip<vector<unsigned char>>(createRawDataConvertor(), text);
        break;
    case 14:
        roundTrip<uint32_t>(createColorConvertor(), text);
        break;
    case 15:
        roundTrip<uint32_t>(createIpAddressConvertor(true), text);
        break;
    case 16:
        roundTrip<uint32_t>(createNetmaskConvertor(true), text);
        break;
    case 17:
        roundTrip<Pair>(createNetworkAddressConvertor(AddressArgs().zeroAllowed()), text);
        break;
    case 18:
        roundTrip<Pair>(createIpRangeConvertor(AddressArgs().zeroAllowed()), text);
        break;
    case 19:
        roundTrip<vector<unsigned char>>(createMacAddressConvertor(), text);
        break;
    case 20:
        roundTrip<vector<unsigned char>>(createPhysAddressConvertor(), text);
        break;
    case 21:
        roundTrip<uint32_t>(createTimeIntervalConvertor(0, 0xFFFFFFFFu, 1), text);
        break;
    case 22:
        roundTrip<uint32_t>(createTimeIntervalConvertor(0, 0xFFFFFFFFu, 1000), text);
        break;
    case 23:
        roundTrip<uint32_t>(createTimeIntervalConvertor(0, 0xFFFFFFFFu, 7), text);
        break;
    case 24:
        roundTrip<uint32_t>(createPlainDateConvertor(), text);
        break;
    case 25:
        roundTrip<uint32_t>(createTimeticksConvertor(), text);
        break;
    case 26:
        roundTrip<string>(createEscapedTextConvertor(), text);
        break;
    case 27:
        roundTrip<string>(createEmailConvertor(), text);
        break;
    case 28:
        roundTrip<vector<uint32_t>>(createSnmpOidConvertor(nullptr), text);
        break;
    case 29:
        roundTrip<bool>(createBooleanConvertor("yes", "no"), text);
        break;
    case 30: {
        // Hint, then the bytes.
        size_t split = text.size() / 2;
        string hint = text.substr(0, split);
        formatOctetHint(reinterpret_cast<const unsigned char*>(text.c_str()) + split, text.size() - split, hint);
        break;
    }
    default: {
        uint32_t value = 0;
        for (size_t i = 0; i < 4 && i < text.size(); ++i)
            value = value << 8 | (unsigned char)text[i];
        formatIntegerHint(value, (data[0] & 0x80) != 0, text.size() > 4 ? text.substr(4) : string());
        break;
    }
    }
    return 0;
}

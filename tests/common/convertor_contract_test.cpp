// The contract every convertor kind keeps, over a table of kinds with
// sample values (the unset value and the extremes among them): the text of
// a value reads back to the same value and is valid, less is a strict weak
// order, describe says something. Display-only kinds reject every text,
// their own included, and leave the value alone.

#include "base/addressconvertors.h"
#include "base/booleanconvertors.h"
#include "base/convertor.h"
#include "base/enum.h"
#include "base/listaccessor.h"
#include "base/listconvertor.h"
#include "base/nulldependee.h"
#include "base/numberconvertors.h"
#include "base/rawdataconvertors.h"
#include "base/textconvertors.h"
#include "base/timeconvertors.h"
#include "common/choiceconvertors.h"
#include "common/compositeconvertors.h"
#include "common/mibview.h"
#include "common/quantityconvertors.h"
#include "common/snmpconvertors.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <doctest/doctest.h>

#include <stdint.h>
#include <string.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

typedef std::array<uint32_t, 2> Pair;
typedef vector<unsigned char> Bytes;

uint32_t ip(unsigned a, unsigned b, unsigned c, unsigned d) {
    unsigned char bytes[4] = {(unsigned char)a, (unsigned char)b, (unsigned char)c, (unsigned char)d};
    uint32_t address;
    memcpy(&address, bytes, 4);
    return address;
}

Bytes bytes(std::initializer_list<unsigned char> list) {
    return Bytes(list);
}

// A MIB with "iso" (1) and "org" (3 under iso), enough for names in OIDs.
class SmallMib : public MibSource {
public:
    uint32_t findByArc(uint32_t parent, uint32_t arc) override {
        if (parent == noNode && arc == 1)
            return 10;
        if (parent == 10 && arc == 3)
            return 11;
        return noNode;
    }
    uint32_t findByName(uint32_t parent, const string& name) override {
        if (parent == noNode && name == "iso")
            return 10;
        if (parent == 10 && name == "org")
            return 11;
        return noNode;
    }
    string getName(uint32_t node) override { return node == 10 ? "iso" : node == 11 ? "org" : ""; }
    uint32_t getArc(uint32_t node) override { return node == 10 ? 1 : 3; }
    Dependee* getDependee() override { return getNullDependee(); }
};

enum Mode {
    parses,       // every sample's text reads back
    displayOnly,  // no text is accepted
};

template <class T>
struct Kind {
    const char* name;
    std::function<RefPtr<Convertor>()> make;
    Mode mode;
    std::vector<T> samples;
    // reset stores a value that isSet denies, and (for parse kinds) its text
    // reads back to it.
    bool hasUnset;
};

template <class T>
void checkKind(const Kind<T>& kind) {
    CAPTURE(kind.name);
    RefPtr<Convertor> convertor = kind.make();
    CHECK(!convertor->describe().empty());
    CHECK(convertor->getDependee() != nullptr);

    std::vector<T> samples = kind.samples;
    if (kind.hasUnset) {
        T unset = samples.front();
        convertor->reset(&unset);
        CHECK_FALSE(convertor->isSet(&unset));
        samples.push_back(unset);
    }

    for (size_t i = 0; i < samples.size(); ++i) {
        const T& value = samples[i];
        string text = convertor->toString(&value);
        CAPTURE(std::string(text.c_str(), text.size()));
        // Read into a value that differs, so that a fromString that does
        // nothing is caught.
        T back = samples[(i + 1) % samples.size()];
        if (kind.mode == parses) {
            CHECK(convertor->isValid(text));
            convertor->fromString(&back, text);
            CHECK(back == value);
            CHECK(convertor->toString(&back) == text);
        } else {
            T before = back;
            CHECK_FALSE(convertor->isValid(text));
            convertor->fromString(&back, text);
            CHECK(back == before);
        }
    }

    // Strict weak order: irreflexive, asymmetric, transitive, and
    // incomparability transitive too.
    for (const T& a : samples) {
        CHECK_FALSE(convertor->less(&a, &a));
        for (const T& b : samples) {
            bool ab = convertor->less(&a, &b);
            bool ba = convertor->less(&b, &a);
            CHECK_FALSE((ab && ba));
            if (a == b)
                CHECK_FALSE(ab);
            for (const T& c : samples) {
                bool bc = convertor->less(&b, &c);
                bool cb = convertor->less(&c, &b);
                if (ab && bc)
                    CHECK(convertor->less(&a, &c));
                if (!ab && !ba && !bc && !cb)
                    CHECK_FALSE(convertor->less(&a, &c));
            }
        }
    }
}

// Items for the choice kinds: an id 0 item, one whose name is digits of
// another id, and one named like the decimal of a value without an item.
const MapEntry choiceItems[] = {{0, "zero"}, {1, "eth0"}, {2, "eth1"}, {6, "ethernet-csmacd"}, {0, nullptr}};

struct Fields {
    uint32_t number = 0;
    uint32_t other = 0;
    string text;
    bool operator==(const Fields& o) const { return number == o.number && other == o.other && text == o.text; }
};

Fields fields(uint32_t number, uint32_t other, const char* text) {
    Fields value;
    value.number = number;
    value.other = other;
    value.text = text;
    return value;
}

template <class M>
size_t fieldOffset(M Fields::*member) {
    static Fields probe;
    return size_t(reinterpret_cast<const char*>(&(probe.*member)) - reinterpret_cast<const char*>(&probe));
}

template <class T>
void checkKinds(const std::vector<Kind<T>>& kinds) {
    for (const Kind<T>& kind : kinds)
        checkKind(kind);
}

}  // namespace

TEST_CASE("u32 kinds") {
    checkKinds<uint32_t>({
        {"number (default)", [] { return createNumberConvertor(); }, parses, {0, 1, 9, 10, 12345, 0xFFFFFFFFu}, true},
        {"number base 2",
         [] { return createNumberConvertor(2, 0, 0xFFFFFFFFu, 0); },
         parses,
         {0, 1, 5, 0xFFFFFFFFu},
         true},
        {"number base 8",
         [] { return createNumberConvertor(8, 0, 0xFFFFFFFFu, 0); },
         parses,
         {0, 8, 0xFFFFFFFFu},
         true},
        {"number base 16",
         [] { return createNumberConvertor(16, 0, 0xFFFFFFFFu, 0); },
         parses,
         {0, 255, 0xFFFFFFFFu},
         true},
        {"number base 36 (read as decimal)",
         [] { return createNumberConvertor(36, 0, 100, 0); },
         parses,
         {0, 35, 100},
         true},
        {"number in range", [] { return createNumberConvertor(10, 1, 100, 7); }, parses, {1, 7, 50, 100}, true},
        {"suffix number",
         [] { return createSuffixNumberConvertor(); },
         parses,
         {0, 999, 1000, 1500, 2000, 2500000, 3000000, 0xFFFFFFFFu, 4294000000u},
         true},
        {"id", [] { return createIdConvertor(); }, parses, {0, 1, 4294967294u, 0xFFFFFFFFu}, true},
        {"version",
         [] { return createVersionConvertor(); },
         parses,
         {0x02076600u, 0x02076603u, 0x02076202u, 0x02076300u, 0x02076680u, 0xFFFF66FFu},
         true},
        {"colour", [] { return createColorConvertor(); }, parses, {0, 0x336699, 0xFFFFFF}, false},
        {"ip address",
         [] { return createIpAddressConvertor(true); },
         parses,
         {ip(0, 0, 0, 0), ip(10, 0, 0, 1), ip(9, 0, 0, 0), ip(255, 255, 255, 255)},
         true},
        {"non-zero ip address",
         [] { return createIpAddressConvertor(false); },
         parses,
         {ip(0, 0, 0, 1), ip(192, 168, 1, 1), ip(255, 255, 255, 255)},
         false},
        {"netmask",
         [] { return createNetmaskConvertor(true); },
         parses,
         {ip(0, 0, 0, 0), ip(255, 0, 0, 0), ip(255, 255, 255, 0), ip(255, 255, 255, 255)},
         true},
        {"time interval",
         [] { return createTimeIntervalConvertor(0, 0xFFFFFFFFu, 1); },
         parses,
         {0, 59, 3600, 86400, 86401, 90000, 0xFFFFFFFFu},
         true},
        {"time interval in thousandths",
         [] { return createTimeIntervalConvertor(0, 0xFFFFFFFFu, 1000); },
         parses,
         {0, 1, 999, 1000, 1500, 86400000, 0xFFFFFFFFu},
         true},
        {"time interval in tenths",
         [] { return createTimeIntervalConvertor(0, 0xFFFFFFFFu, 10); },
         parses,
         {0, 5, 864000, 0xFFFFFFFFu},
         true},
        {"time interval in sevenths",
         [] { return createTimeIntervalConvertor(0, 0xFFFFFFFFu, 7); },
         parses,
         {0, 1, 6, 8, 0xFFFFFFFFu},
         true},
        {"plain date", [] { return createPlainDateConvertor(); }, parses, {0, 1, 1231149600u, 0xFFFFFFFFu}, true},
        {"timeticks", [] { return createTimeticksConvertor(); }, parses, {0, 123456, 8640000, 0xFFFFFFFFu}, false},
        {"bit rate", [] { return createBitrateConvertor(); }, displayOnly, {0, 999, 1500, 0xFFFFFFFFu}, false},
        {"bytes", [] { return createBytesConvertor(); }, displayOnly, {0, 5000, 5100, 0xFFFFFFFFu}, false},
        {"age", [] { return createAgeConvertor(nullptr); }, displayOnly, {0, 1000, 0xFFFFFFFFu}, false},
        {"selection", [] { return createSelectionConvertor(getEnum(choiceItems)); }, parses, {0, 1, 2, 6}, false},
        {"selection by id",
         [] { return createSelectionByIdConvertor(getEnum(choiceItems)); },
         parses,
         {0, 1, 6},
         false},
        {"enumeration number",
         [] { return createEnumNumberConvertor(getEnum(choiceItems), 10, 0, 300); },
         parses,
         {0, 1, 6, 7, 300},
         true},
        {"enumeration number base 16",
         [] { return createEnumNumberConvertor(getEnum(choiceItems), 16, 0, 0xFFFFFFFFu); },
         parses,
         {0, 2, 16, 255, 0xFFFFFFFFu},
         true},
        {"enumeration number base 2",
         [] { return createEnumNumberConvertor(getEnum(choiceItems), 2, 0, 0xFFFFFFFFu); },
         parses,
         {0, 1, 5, 7},
         true},
        {"number and name",
         [] { return createNumberNameConvertor(getEnum(choiceItems)); },
         parses,
         {0, 1, 6, 7, 0xFFFFFFFFu},
         true},
        {"set", [] { return createSetConvertor(getEnum(choiceItems)); }, displayOnly, {0, 9, 0x47, 0xFFFFFFFFu}, false},
        {"special value",
         [] { return createSpecialValueConvertor(createNumberConvertor(), 0xFFFFFFFFu, "none"); },
         displayOnly,
         {0, 5, 0xFFFFFFFFu},
         false},
        {"function",
         [] { return createFunctionConvertor([](const void*) { return string("f"); }); },
         displayOnly,
         {0, 5},
         false},
    });
}

TEST_CASE("other fixed-size kinds") {
    checkKinds<int32_t>({
        {"integer", [] { return createIntegerConvertor(INT32_MIN, INT32_MAX, 0); }, parses,
         {0, -1, 1, INT32_MIN, INT32_MAX}, true},
        {"fixed point /10", [] { return createFixedPointConvertor(10); }, parses, {0, -5, 5, INT32_MIN, INT32_MAX},
         false},
        {"fixed point /100", [] { return createFixedPointConvertor(100); }, parses,
         {0, -5, 7, 12345, -100, INT32_MIN, INT32_MAX}, false},
        {"fixed point /1000", [] { return createFixedPointConvertor(1000); }, parses, {0, 1, -999, INT32_MAX}, false},
        {"fixed point /60", [] { return createFixedPointConvertor(60); }, parses, {0, 1, 59, 61, -1, -59, INT32_MIN},
         false},
        {"fixed point /1", [] { return createFixedPointConvertor(1); }, parses, {0, -3, INT32_MAX}, false},
    });
    checkKinds<uint64_t>({
        {"u64", [] { return createU64Convertor(); }, parses, {0, 1, 0xFFFFFFFFFFFFFFFFull}, true},
        {"bit rate 64", [] { return createBitrate64Convertor(); }, displayOnly, {0, 2500000000ull, ~0ull}, false},
        {"bytes 64", [] { return createBytes64Convertor(); }, displayOnly, {0, 5000000000ull, ~0ull}, false},
    });
    checkKinds<bool>({
        {"boolean", [] { return createBooleanConvertor("yes", "no"); }, parses, {false, true}, false},
        {"negated boolean", [] { return createNegatedBooleanConvertor(); }, parses, {false, true}, false},
        {"flag", [] { return createFlagConvertor(); }, parses, {false, true}, false},
    });
    checkKinds<Pair>({
        {"range", [] { return createRangeConvertor(10, 0, 0xFFFFFFFFu); }, parses,
         {Pair{5, 5}, Pair{3, 7}, Pair{0, 0xFFFFFFFFu}}, true},
        {"range base 16", [] { return createRangeConvertor(16, 0, 0xFFFFFFFFu); }, parses,
         {Pair{10, 255}, Pair{0, 0}, Pair{0, 0xFFFFFFFFu}}, true},
        {"range base 8", [] { return createRangeConvertor(8, 0, 100); }, parses, {Pair{8, 10}, Pair{0, 100}}, true},
        {"range base 2", [] { return createRangeConvertor(2, 0, 100); }, parses, {Pair{0, 5}, Pair{0, 0}}, true},
        {"network", [] { return createNetworkAddressConvertor(AddressArgs().zeroAllowed().exact()); }, parses,
         {Pair{ip(192, 168, 1, 0), ip(255, 255, 255, 0)}, Pair{ip(10, 0, 0, 0), ip(255, 0, 0, 0)},
          Pair{ip(1, 2, 3, 4), ip(255, 255, 255, 255)}},
         true},
        {"ip range", [] { return createIpRangeConvertor(AddressArgs().zeroAllowed().exact()); }, parses,
         {Pair{ip(10, 0, 0, 0), ip(10, 0, 0, 255)}, Pair{ip(10, 0, 0, 1), ip(10, 0, 0, 255)},
          Pair{ip(0, 0, 0, 0), ip(255, 255, 255, 255)}, Pair{ip(10, 0, 0, 9), ip(10, 0, 0, 1)},
          Pair{ip(10, 0, 0, 5), ip(10, 0, 0, 5)}, Pair{ip(0, 0, 0, 0), ip(0, 0, 0, 0)}},
         false},
        {"ip and port", [] { return createIpPortConvertor(); }, displayOnly,
         {Pair{ip(10, 0, 0, 1), 80}, Pair{ip(10, 0, 0, 1), 0}}, false},
    });
}

TEST_CASE("byte-string kinds") {
    checkKinds<Bytes>({
        {"raw data",
         [] { return createRawDataConvertor(); },
         parses,
         {bytes({}), bytes({0}), bytes({0xFF, 0x00, 0xab})},
         true},
        {"MAC address",
         [] { return createMacAddressConvertor(); },
         parses,
         {bytes({0, 0x0c, 0x29, 0xaa, 0xbb, 0xcc}), bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
         true},
        {"physaddr",
         [] { return createPhysAddressConvertor(); },
         parses,
         {bytes({}), bytes({1}), bytes({0, 0x0c, 0x29, 0xaa, 0xbb, 0xcc, 0xdd})},
         true},
        {"physaddr with vendor",
         [] { return createPhysAddressManufacturerConvertor(nullptr); },
         parses,
         {bytes({}), bytes({0xab, 0xcd})},
         true},
        {"manufacturer", [] { return createManufacturerConvertor(); }, displayOnly, {bytes({1, 2, 3, 4, 5, 6})}, false},
        {"manufacturer name", [] { return createManufacturerNameConvertor(); }, displayOnly, {bytes({1, 2})}, false},
        {"MAC with vendor",
         [] { return createMacManufacturerConvertor(nullptr); },
         displayOnly,
         {bytes({1, 2, 3, 4, 5, 6}), bytes({})},
         false},
    });
}

TEST_CASE("text kinds") {
    checkKinds<string>({
        {"text", [] { return createTextConvertor(); }, parses,
         {string(""), string("abc"), string("line\r\nbreak"), string("\xc3\xa9t\xc3\xa9")}, true},
        {"escaped text", [] { return createEscapedTextConvertor(); }, parses,
         {string(""), string("a\tb\\"), string("\0\x01\xff\x7f", 4), string("\0" "12", 3)}, true},
        {"regular expression", [] { return createRegexConvertor(); }, parses,
         {string(""), string("^a.*b$"), string("\\d+\t")}, true},
        {"e-mail address", [] { return createEmailConvertor(); }, parses,
         {string(""), string("ops@example.com"), string("a@b")}, true},
        {"DNS name", [] { return createDnsNameConvertor(); }, parses,
         {string(""), string("example.com"), string("host."), string(63, 'a')}, true},
        {"one line", [] { return createOneLineConvertor(); }, displayOnly, {string("a\r\nb"), string("")}, false},
    });
}

TEST_CASE("list kinds") {
    typedef vector<uint32_t> U32s;
    typedef vector<int32_t> I32s;
    checkKinds<U32s>({
        {"number list", [] { return createNumberListConvertor(0, 100, 10, 0, 0xFFFFFFFFu); }, parses,
         {U32s{}, U32s{0}, U32s{1, 2, 3}, U32s{0xFFFFFFFFu, 0}}, true},
        {"number list base 2", [] { return createNumberListConvertor(0, 100, 2, 0, 0xFFFFFFFFu); }, parses,
         {U32s{}, U32s{0, 0}, U32s{5}}, true},
        {"range list", [] { return createRangeListConvertor(10); }, displayOnly, {U32s{1, 5, 7, 7}, U32s{}}, false},
        {"SNMP OID", [] { return createSnmpOidConvertor(nullptr); }, parses,
         {U32s{}, U32s{1, 3, 6, 1}, U32s{0xFFFFFFFFu}, U32s(128, 7)}, true},
        {"SNMP OID with names", [] { return createSnmpOidConvertor(new SmallMib); }, parses,
         {U32s{}, U32s{1, 3, 6, 1}, U32s{1}, U32s{2, 3}}, true},
        // Defaults of the list type codes (elements joined by ", ").
        {"u32 list", [] { return createListConvertor(createU32ListAccessor(), createNumberConvertor()); }, parses,
         {U32s{1, 2, 3}, U32s{0}, U32s{0xFFFFFFFFu}, U32s{}}, false},
        {"IPv4 list",
         [] { return createListConvertor(createU32ListAccessor(), createIpAddressConvertor(true)); }, parses,
         {U32s{ip(10, 0, 0, 1)}, U32s{ip(10, 0, 0, 1), ip(0, 0, 0, 0)}, U32s{}}, false},
    });
    checkKinds<I32s>({
        {"integer list", [] { return createIntegerListConvertor(0, 10, 10, INT32_MIN, INT32_MAX); }, parses,
         {I32s{}, I32s{-1, 0, 1}, I32s{INT32_MIN, INT32_MAX}}, true},
    });
    checkKinds<vector<uint64_t>>({
        {"u64 list", [] { return createListConvertor(createU64ListAccessor(), createU64Convertor()); }, parses,
         {vector<uint64_t>{0}, vector<uint64_t>{1, ~0ull}, vector<uint64_t>{}}, false},
    });
    checkKinds<vector<string>>({
        {"text list", [] { return createListConvertor(createStringListAccessor(), createTextConvertor()); }, parses,
         {vector<string>{"a"}, vector<string>{"a", "b c"}, vector<string>{}}, false},
        {"joined texts", [] { return createTextListConvertor(); }, displayOnly,
         {vector<string>{"a", "b"}, vector<string>{}}, false},
    });
}

TEST_CASE("composite kinds") {
    size_t number = fieldOffset(&Fields::number);
    size_t other = fieldOffset(&Fields::other);
    size_t text = fieldOffset(&Fields::text);
    checkKinds<Fields>({
        {"double field",
         [=] {
             return createDoubleFieldConvertor(number, createNumberConvertor(), text, createTextConvertor(), " - ");
         },
         parses,
         {fields(0, 0, ""), fields(5, 0, "x"), fields(7, 0, "y - z")},
         false},
        {"triple field",
         [=] {
             return createTripleFieldConvertor(number, createNumberConvertor(), other, createNumberConvertor(), text,
                                               createTextConvertor(), ":");
         },
         parses,
         {fields(0, 0, ""), fields(1, 2, "c"), fields(1, 2, "c:d"), fields(0xFFFFFFFFu, 0, "")},
         false},
        {"pair field",
         [=] { return createPairFieldConvertor(number, createNumberConvertor(), other, createNumberConvertor(), "/"); },
         parses,
         {fields(0, 0, ""), fields(5, 5, ""), fields(3, 7, ""), fields(0xFFFFFFFFu, 0, "")},
         true},
        {"or",
         [=] { return createOrConvertor(number, createNumberConvertor(), text, createTextConvertor()); },
         parses,
         {fields(12, 0, ""), fields(0, 0, "abc"), fields(0, 0, ""), fields(0, 0, "a b")},
         true},
        {"alternatives",
         [=] {
             vector<size_t> offsets{number, text};
             vector<RefPtr<Convertor>> convertors{createNumberConvertor(), createTextConvertor()};
             return createAlternativesConvertor(offsets, convertors);
         },
         parses,
         {fields(42, 0, ""), fields(0, 0, "host"), fields(0, 0, "")},
         true},
    });
}

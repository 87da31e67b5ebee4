#include <doctest/doctest.h>

#include "base/addressconvertors.h"
#include "base/listaccessor.h"
#include "base/listconvertor.h"
#include "base/numberconvertors.h"
#include "base/rawdataconvertors.h"
#include "base/textconvertors.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"
#include "core/stdtext.h"

#include <string>


TEST_CASE("a single-line list of numbers shows, parses and checks element by element") {
    RefPtr<Convertor> list = createListConvertor(createU32ListAccessor(), createNumberConvertor());
    vector<uint32_t> numbers{1, 2, 3};
    CHECK(text(list->toString(&numbers)) == "1, 2, 3");

    list->fromString(&numbers, "4, 5");
    CHECK(numbers == vector<uint32_t>{4, 5});
    CHECK(list->isValid("4, 5"));
    // ", " is the separator: "4,5" is one piece, and no decimal number.
    CHECK(!list->isValid("4,5"));
    // The empty text is the empty list, as the empty list is written: an
    // emptied list pastes back empty, not as {0}.
    CHECK(list->isValid(""));
    list->fromString(&numbers, "");
    CHECK(numbers.empty());
    vector<uint32_t> zero{0};
    CHECK(text(list->toString(&zero)) == "0");

    vector<uint32_t> none;
    CHECK(list->isSet(&zero));
    CHECK(!list->isSet(&none));
    CHECK(text(list->toString(&none)).empty());
    CHECK(text(list->describe()) == "decimal number in range [0;-1]");
}

TEST_CASE("a list of addresses reads the empty text as the empty list, and rejects an empty piece") {
    RefPtr<Convertor> list = createListConvertor(createU32ListAccessor(), createIpAddressConvertor(true));
    vector<uint32_t> none;
    vector<uint32_t> emptied{0x0100000A};
    list->fromString(&emptied, list->toString(&none));
    CHECK(emptied.empty());
    CHECK(list->isValid(""));
    CHECK(!list->isValid("10.0.0.1, "));
    CHECK(!list->isValid(", 10.0.0.1"));
    CHECK(list->isValid("10.0.0.1, 0.0.0.0"));
    vector<uint32_t> addresses;
    list->fromString(&addresses, "10.0.0.1, 10.0.0.2");
    CHECK(addresses == vector<uint32_t>{0x0100000A, 0x0200000A});
    CHECK(text(list->toString(&addresses)) == "10.0.0.1, 10.0.0.2");
}

TEST_CASE("sorted and first-only lists show the texts as the options say") {
    struct Case {
        bool multiline;
        bool firstOnly;
        bool sorted;
        vector<string> items;
        const char* shown;
    };
    const Case cases[] = {
        {false, false, true, {"b", "a", "b", ""}, "a, b"},
        {false, true, true, {"b", "a", "b", ""}, "a"},
        {false, true, false, {"", "x", "y"}, "x"},
        {false, false, false, {"", "x", "", "y"}, "x, , y"},
        {true, false, false, {"x", "y"}, "x\r\ny"},
        {true, false, true, {"y", "x", "y"}, "x\r\ny"},
    };
    for (const Case& item : cases) {
        CAPTURE(item.shown);
        RefPtr<Convertor> list =
            createListConvertor(createStringListAccessor(), createTextConvertor(),
                                ListArgs().multiline(item.multiline).firstOnly(item.firstOnly).sorted(item.sorted));
        CHECK(text(list->toString(&item.items)) == item.shown);
    }

    RefPtr<Convertor> first =
        createListConvertor(createStringListAccessor(), createTextConvertor(), ListArgs().firstOnly());
    vector<string> parsed;
    first->fromString(&parsed, "p, q");
    CHECK(parsed == vector<string>{"p"});
    RefPtr<Convertor> lines =
        createListConvertor(createStringListAccessor(), createTextConvertor(), ListArgs().multiline());
    lines->fromString(&parsed, "p, q\r\nr");
    CHECK(parsed == vector<string>{"p, q", "r"});
}

TEST_CASE("lists order element by element, then the shorter first") {
    RefPtr<Convertor> list = createListConvertor(createU32ListAccessor(), createNumberConvertor());
    struct Case {
        vector<uint32_t> first;
        vector<uint32_t> second;
        bool less;
    };
    const Case cases[] = {
        {{1, 9}, {2}, true},
        {{2}, {1, 9}, false},
        {{1}, {1, 0}, true},
        {{1, 0}, {1}, false},
        {{10}, {9}, false},  // by the element's order, not by text
        {{}, {}, false},
        {{}, {0}, true},
    };
    for (const Case& item : cases)
        CHECK(list->less(&item.first, &item.second) == item.less);
}

TEST_CASE("range and chunk accessors cut their member into elements") {
    RefPtr<ListAccessor> ranges = createRangeListAccessor();
    vector<uint32_t> pairs{1, 2, 5, 9, 7};
    CHECK(ranges->count(&pairs) == 2);
    uint32_t* range = static_cast<uint32_t*>(ranges->newElement());
    ranges->get(&pairs, 1, range);
    CHECK(range[0] == 5);
    CHECK(range[1] == 9);
    ranges->get(&pairs, 2, range);
    CHECK(range[0] == 5);
    range[0] = 3;
    range[1] = 4;
    vector<uint32_t> built;
    ranges->append(&built, range);
    CHECK(built == vector<uint32_t>{3, 4});
    ranges->freeElement(range);

    RefPtr<Convertor> macs = createListConvertor(createChunkListAccessor(6), createRawDataConvertor());
    vector<unsigned char> bytes{0, 1, 2, 3, 4, 5, 0xA, 0xB, 0xC, 0xD, 0xE, 0xF, 0xFF};
    CHECK(text(macs->toString(&bytes)) == "000102030405, 0A0B0C0D0E0F");
    // Each element takes exactly six bytes, cut or padded.
    macs->fromString(&bytes, "0102, 0A0B0C0D0E0F1011");
    CHECK(bytes == vector<unsigned char>{1, 2, 0, 0, 0, 0, 0xA, 0xB, 0xC, 0xD, 0xE, 0xF});

    CHECK(makeU32Vector(4, 0, 7, 0xFFFFFFFFu) == vector<uint32_t>{4, 0, 7});
    CHECK(makeU32Vector(0xFFFFFFFFu).empty());
}

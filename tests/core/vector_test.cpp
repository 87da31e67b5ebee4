#include <doctest/doctest.h>

#include "core/platform/platform.h"
#include "core/shellsort.h"
#include "core/text.h"
#include "core/vector.h"
#include "exactsizes.h"

#include <math.h>
#include <stdlib.h>

#include <algorithm>
#include <vector>

namespace {

size_t roundUpTo8(size_t bytes) {
    return (bytes + 7) & ~size_t(7);
}

// An element that records its destructions in a log the test owns.
struct Logged {
    Logged(int id, std::vector<int>* log) : id(id), log(log) {}
    Logged(const Logged& other) = default;
    ~Logged() {
        if (log)
            log->push_back(id);
    }
    int id;
    std::vector<int>* log;
};

vector<string> letters(const char* text) {
    vector<string> result;
    for (const char* c = text; *c; ++c)
        result.push_back(string(c, 1));
    return result;
}

string joined(const vector<string>& items) {
    string result;
    for (const string& item : items)
        result += item;
    return result;
}

}  // namespace

TEST_CASE("an empty array owns no block; push back of a 4-byte element asks for 8 bytes") {
    vector<uint32_t> values;
    CHECK(values.begin() == nullptr);
    CHECK(values.capacity() == 0);
    values.push_back(7);
    size_t block = platform::heapBlockSize(values.begin());
    CHECK(block >= 8);
    if (allocatorReportsExactSizes())
        CHECK(block == 8);
    // The block holds two elements, so the second push needs no growth.
    const uint32_t* first = values.begin();
    values.push_back(8);
    CHECK(values.begin() == first);
    CHECK(values.size() == 2);
    CHECK(values[0] == 7);
    CHECK(values[1] == 8);
}

TEST_CASE("push back on a full array doubles the room") {
    vector<uint32_t> values;
    for (uint32_t i = 0; i < 3000; ++i) {
        size_t size = values.size();
        bool full = size == values.capacity();
        values.push_back(i);
        if (full)
            CHECK(values.capacity() >= (size ? 2 * size : 1));
    }
    for (uint32_t i = 0; i < 3000; ++i)
        REQUIRE(values[i] == i);
    if (allocatorReportsExactSizes()) {
        vector<uint32_t> three;
        three.push_back(1);
        three.push_back(2);
        three.push_back(3);  // two to four elements: 16 bytes, room for four
        three.push_back(4);
        CHECK(three.capacity() == 4);
        vector<uint32_t> full(3);  // exactly 3 elements: a 16-byte block, room for four
        full.push_back(4);
        full.push_back(5);  // full at four: room for eight
        CHECK(platform::heapBlockSize(full.begin()) == 32);
        vector<uint64_t> fullAtThree(3);  // 24 bytes: full
        fullAtThree.push_back(4);         // room for six: 48 bytes
        CHECK(platform::heapBlockSize(fullAtThree.begin()) == 48);
    }
}

TEST_CASE("bulk insertion grows to the exact need, not by doubling") {
    vector<uint32_t> values;
    std::vector<uint32_t> source(1000, 5);
    values.insert(values.end(), source.data(), source.data() + source.size());
    size_t block = platform::heapBlockSize(values.begin());
    CHECK(block >= 4000);
    CHECK(block < 4400);  // doubling would give 8000; allocators add little slack
    if (allocatorReportsExactSizes())
        CHECK(block == 4000);
    vector<uint32_t> copy(values);
    CHECK(platform::heapBlockSize(copy.begin()) < 4400);
    vector<uint32_t> sized(3);
    if (allocatorReportsExactSizes())
        CHECK(platform::heapBlockSize(sized.begin()) == roundUpTo8(12));
}

TEST_CASE("a sized array is zero-filled") {
    vector<double> numbers(4);
    for (double number : numbers)
        CHECK(number == 0.0);
    vector<string> texts(3);
    CHECK(texts.size() == 3);
    CHECK(texts[2].begin() == nullptr);
}

TEST_CASE("insert, erase and resize keep the order of elements") {
    vector<string> items = letters("ace");
    items.insert(items.begin() + 1, string("b"));
    items.insert(items.begin() + 3, size_t(1), string("d"));
    CHECK(joined(items) == "abcde");
    vector<string> more = letters("xy");
    items.insert(items.end(), more.begin(), more.end());
    CHECK(joined(items) == "abcdexy");
    items.erase(items.begin() + 5, items.end());
    CHECK(joined(items) == "abcde");
    items.erase(items.begin());
    CHECK(joined(items) == "bcde");
    items.resize(6, string("z"));
    CHECK(joined(items) == "bcdezz");
    items.resize(2);
    CHECK(joined(items) == "bc");
    items.resize(2);
    CHECK(joined(items) == "bc");
    const string* block = items.begin();
    items.clear();
    CHECK(items.empty());
    CHECK(items.begin() == block);  // the block is kept
}

TEST_CASE("erase destroys the elements of the range in order, and nothing for an empty range") {
    std::vector<int> log;
    {
        vector<Logged> items;
        for (int id = 1; id <= 4; ++id)
            items.push_back(Logged(id, &log));
        log.clear();  // the temporaries
        items.erase(items.begin() + 1, items.begin() + 1);
        CHECK(log.empty());
        CHECK(items.size() == 4);
        items.erase(items.begin() + 1, items.begin() + 3);
        CHECK(log == std::vector<int>{2, 3});
        REQUIRE(items.size() == 2);
        CHECK(items[0].id == 1);
        CHECK(items[1].id == 4);
        log.clear();
    }
    CHECK(log == std::vector<int>{1, 4});
}

TEST_CASE("copying and assigning copy every element") {
    vector<string> items = letters("abc");
    vector<string> copy(items);
    CHECK(copy == items);
    vector<string> target = letters("xyzw");
    target = items;
    CHECK(joined(target) == "abc");
    vector<string> moved(static_cast<vector<string>&&>(target));
    CHECK(target.empty());
    CHECK(joined(moved) == "abc");
    target = static_cast<vector<string>&&>(moved);
    CHECK(joined(target) == "abc");
    CHECK(moved.empty());
}

TEST_CASE("assigning an array to itself keeps its data") {
    vector<string> items = letters("abc");
    vector<string>& same = items;
    items = same;
    CHECK(joined(items) == "abc");
    vector<unsigned char> bytes{1, 2, 3};
    vector<unsigned char>& sameBytes = bytes;
    bytes = sameBytes;
    CHECK(bytes == vector<unsigned char>{1, 2, 3});
}

TEST_CASE("push back of an own element survives the growth of the block") {
    vector<string> items;
    items.push_back(string("first element, long enough to own a block"));
    for (int i = 0; i < 20; ++i)
        items.push_back(items[0]);  // grows at 1, 2, 4, 8 and 16 elements
    for (const string& item : items)
        CHECK(item == "first element, long enough to own a block");
    vector<uint32_t> numbers;
    numbers.push_back(9);
    for (int i = 0; i < 20; ++i)
        numbers.push_back(numbers.back());
    CHECK(numbers.size() == 21);
    CHECK(numbers[20] == 9);
}

TEST_CASE("inserting from the array itself copies the source as it was") {
    struct Case {
        const char* start;
        size_t position;
        size_t first;
        size_t last;
        const char* expected;
    };
    const Case cases[] = {
        {"abcd", 1, 0, 4, "aabcdbcd"},  // the whole array, straddling the position
        {"abcd", 0, 2, 4, "cdabcd"},    // a source behind the position
        {"abcd", 4, 0, 2, "abcdab"},    // a source before the position
        {"abcd", 2, 1, 3, "abbccd"},    // a source around the position
    };
    for (const Case& c : cases) {
        CAPTURE(c.start);
        CAPTURE(c.position);
        vector<string> items = letters(c.start);
        items.insert(items.begin() + c.position, items.begin() + c.first, items.begin() + c.last);
        CHECK(joined(items) == c.expected);
    }
    vector<string> items = letters("ab");
    items.insert(items.begin(), size_t(5), items[1]);
    CHECK(joined(items) == "bbbbbab");
    items.resize(12, items[6]);
    CHECK(joined(items) == "bbbbbabbbbbb");
}

TEST_CASE("equality compares sizes and elements; NaN equals nothing") {
    vector<uint32_t> a{1, 2, 3};
    CHECK(a == vector<uint32_t>{1, 2, 3});
    CHECK(a != vector<uint32_t>{1, 2});
    CHECK(a != vector<uint32_t>{1, 2, 4});
    vector<double> withNaN{1.0, NAN};
    CHECK_FALSE(withNaN == withNaN);
    CHECK(vector<double>{0.0} == vector<double>{-0.0});
}

TEST_CASE("swap exchanges the arrays") {
    vector<uint32_t> a{1, 2};
    vector<uint32_t> b{3};
    a.swap(b);
    CHECK(a == vector<uint32_t>{3});
    CHECK(b == vector<uint32_t>{1, 2});
}

TEST_CASE("a sized byte array: none for 0, zero bytes in an 8-byte block for 5") {
    vector<unsigned char> none(size_t(0));
    CHECK(none.begin() == nullptr);
    CHECK(none.capacity() == 0);
    vector<unsigned char> five(size_t(5));
    REQUIRE(five.size() == 5);
    for (unsigned char byte : five)
        CHECK(byte == 0);
    CHECK(platform::heapBlockSize(five.begin()) >= 8);
    if (allocatorReportsExactSizes())
        CHECK(platform::heapBlockSize(five.begin()) == 8);
    vector<unsigned char> filled(size_t(3), 0xAB);
    CHECK(filled == vector<unsigned char>{0xAB, 0xAB, 0xAB});
}

TEST_CASE("byte arrays order as unsigned bytes, a proper prefix first") {
    struct Case {
        vector<unsigned char> left;
        vector<unsigned char> right;
        bool less;
        bool equal;
    };
    const Case cases[] = {
        {{0x7F}, {0x80}, true, false},
        {{0x80}, {0x7F}, false, false},
        {{0x01}, {0x01, 0x00}, true, false},
        {{0x01, 0x00}, {0x01}, false, false},
        {{}, {0x00}, true, false},
        {{}, {}, false, true},
        {{1, 2, 3}, {1, 2, 3}, false, true},
        {{1, 2, 3}, {1, 2, 4}, true, false},
    };
    for (const Case& c : cases) {
        CHECK((c.left < c.right) == c.less);
        CHECK((c.left == c.right) == c.equal);
    }
}

TEST_CASE("byte array editing") {
    vector<unsigned char> bytes;
    for (unsigned char b = 1; b <= 5; ++b)
        bytes.push_back(b);
    CHECK(bytes == vector<unsigned char>{1, 2, 3, 4, 5});
    const unsigned char middle[] = {9, 9};
    bytes.insert(bytes.begin() + 2, middle, middle + 2);
    CHECK(bytes == vector<unsigned char>{1, 2, 9, 9, 3, 4, 5});
    bytes.erase(bytes.begin() + 1, bytes.begin() + 4);
    CHECK(bytes == vector<unsigned char>{1, 3, 4, 5});
    bytes.insert(bytes.begin(), size_t(2), 7);
    CHECK(bytes == vector<unsigned char>{7, 7, 1, 3, 4, 5});
    bytes.resize(8, 6);
    CHECK(bytes == vector<unsigned char>{7, 7, 1, 3, 4, 5, 6, 6});
    bytes.resize(3);
    CHECK(bytes == vector<unsigned char>{7, 7, 1});
    const unsigned char* block = bytes.begin();
    const unsigned char other[] = {4, 2};
    bytes.assign(other, other + 2);
    CHECK(bytes == vector<unsigned char>{4, 2});
    CHECK(bytes.begin() == block);  // assign keeps the block
}

TEST_CASE("byte array push back doubles when full") {
    vector<unsigned char> bytes;
    for (int i = 0; i < 1000; ++i) {
        size_t size = bytes.size();
        bool full = size == bytes.capacity();
        bytes.push_back(static_cast<unsigned char>(i));
        if (full)
            CHECK(bytes.capacity() >= (size ? 2 * size : 1));
    }
    for (int i = 0; i < 1000; ++i)
        REQUIRE(bytes[size_t(i)] == static_cast<unsigned char>(i));
}

TEST_CASE("byte array operations on its own bytes") {
    vector<unsigned char> bytes{1, 2, 3, 4};
    SUBCASE("inserting the whole array into itself") {
        bytes.insert(bytes.begin() + 1, bytes.begin(), bytes.end());
        CHECK(bytes == vector<unsigned char>{1, 1, 2, 3, 4, 2, 3, 4});
    }
    SUBCASE("inserting a part behind the position") {
        bytes.insert(bytes.begin(), bytes.begin() + 2, bytes.end());
        CHECK(bytes == vector<unsigned char>{3, 4, 1, 2, 3, 4});
    }
    SUBCASE("assigning a part of itself") {
        bytes.assign(bytes.begin() + 1, bytes.begin() + 3);
        CHECK(bytes == vector<unsigned char>{2, 3});
    }
}

TEST_CASE("reserveZeroed keeps the size and zeroes the rest of the block") {
    vector<unsigned char> bytes(size_t(40), 0xEE);
    bytes.resize(3);  // leaves 0xEE behind the end
    reserveZeroed(bytes, 100);
    REQUIRE(bytes.size() == 3);
    CHECK(bytes[0] == 0xEE);
    CHECK(bytes[2] == 0xEE);
    size_t block = bytes.capacity();
    CHECK(block >= 100);
    const unsigned char* data = bytes.data();
    for (size_t i = 3; i < block; ++i)
        REQUIRE(data[i] == 0);
    vector<unsigned char> none;
    reserveZeroed(none, 5);
    CHECK(none.size() == 0);
    CHECK(none.capacity() >= 5);
    for (size_t i = 0; i < none.capacity(); ++i)
        REQUIRE(none.data()[i] == 0);
}

TEST_CASE("shellSort orders unsigned values ascending") {
    struct Case {
        std::vector<uint32_t> input;
        std::vector<uint32_t> expected;
    };
    const Case cases[] = {
        {{}, {}},
        {{5}, {5}},
        {{2, 1}, {1, 2}},
        {{0xFFFFFFFFu, 1, 0x80000000u, 0}, {0, 1, 0x80000000u, 0xFFFFFFFFu}},
        {{3, 3, 1, 3, 2}, {1, 2, 3, 3, 3}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> values = c.input;
        shellSort(values.data(), values.data() + values.size());
        CHECK(values == c.expected);
    }
}

TEST_CASE("shellSort of more values than the largest gap") {
    std::vector<uint32_t> values(500000);
    uint32_t seed = 12345;
    for (uint32_t& value : values) {
        seed = seed * 1103515245u + 12345u;
        value = seed;
    }
    std::vector<uint32_t> expected = values;
    std::sort(expected.begin(), expected.end());
    shellSort(values.data(), values.data() + values.size());
    CHECK(values == expected);
}

TEST_CASE("shellSortBy orders by the caller's comparator") {
    // Ids ordered by the names they stand for, as the tables do.
    static const char* const names[] = {"delta", "alpha", "charlie", "bravo", "alpha"};
    struct ByName : SortComparator {
        bool before(uint32_t first, uint32_t second) const override {
            return string(names[first]) < string(names[second]);
        }
    };
    std::vector<uint32_t> ids{0, 1, 2, 3, 4};
    shellSortBy(ids.data(), ids.data() + ids.size(), ByName());
    std::vector<string> sorted;
    for (uint32_t id : ids)
        sorted.push_back(string(names[id]));
    CHECK(sorted[0] == "alpha");  // the two alphas in either order
    CHECK(sorted[1] == "alpha");
    CHECK(sorted[2] == "bravo");
    CHECK(sorted[3] == "charlie");
    CHECK(sorted[4] == "delta");

    std::vector<uint32_t> descending{1, 3, 2};
    shellSortBy(descending.data(), descending.data() + 3, [](uint32_t a, uint32_t b) { return a > b; });
    CHECK(descending == std::vector<uint32_t>{3, 2, 1});
}

#include <doctest/doctest.h>

#include "core/indexedkey.h"
#include "core/platform/platform.h"
#include "core/text.h"
#include "exactsizes.h"

#include <stdlib.h>
#include <string.h>

namespace {

size_t blockOf(const string& text) {
    return platform::heapBlockSize(text.begin());
}

// Checks the invariant every operation keeps: with a block, the text ends in
// a NUL in place.
bool terminated(const string& text) {
    return !text.begin() || *text.end() == '\0';
}

}  // namespace

TEST_CASE("a default string is empty, has no block, and stays so when assigned an empty text") {
    string text;
    CHECK(text.size() == 0);
    CHECK(text.empty());
    CHECK(text.begin() == nullptr);
    CHECK(strcmp(text.c_str(), "") == 0);
    CHECK(text.capacity() == 0);
    text = "";
    CHECK(text.begin() == nullptr);
    text.assign("", 0);
    CHECK(text.begin() == nullptr);
    text.clear();
    text.erase(0, 5);
    text.append("");
    CHECK(text.begin() == nullptr);
}

TEST_CASE("a copy always has a block of the exact size") {
    string none;
    string copy(none);
    REQUIRE(copy.begin() != nullptr);
    CHECK(copy.size() == 0);
    CHECK(*copy.begin() == '\0');
    CHECK(blockOf(copy) >= 8);

    // n bytes and the NUL, rounded up to 8: 0 -> 8, 7 -> 8, 8 -> 16.
    struct Case {
        size_t length;
        size_t block;
    };
    const Case cases[] = {{0, 8}, {1, 8}, {7, 8}, {8, 16}, {15, 16}, {16, 24}, {100, 104}};
    for (const Case& c : cases) {
        CAPTURE(c.length);
        string text(c.length, 'x');
        CHECK(text.size() == c.length);
        CHECK(terminated(text));
        CHECK(blockOf(text) >= c.block);
        if (allocatorReportsExactSizes())
            CHECK(blockOf(text) == c.block);
        string copied(text);
        CHECK(copied == text);
        if (allocatorReportsExactSizes())
            CHECK(blockOf(copied) == c.block);
    }
}

TEST_CASE("reserve grows to the exact need, at least 16 bytes, and never shrinks") {
    string text("");
    const char* block = text.begin();
    text.reserve(1);  // capacity 7 at least
    CHECK(text.begin() == block);
    text.reserve(8);
    CHECK(text.capacity() >= 8);
    if (allocatorReportsExactSizes()) {
        CHECK(text.begin() != block);
        CHECK(blockOf(text) == 16);
    }
    CHECK(terminated(text));

    string grown;
    grown.reserve(1);  // a first growth makes room for 15 bytes
    CHECK(grown.capacity() >= 15);
    if (allocatorReportsExactSizes())
        CHECK(blockOf(grown) == 16);
    grown.reserve(40);
    if (allocatorReportsExactSizes())
        CHECK(blockOf(grown) == 48);
    string keep("a long text that owns a big block");
    size_t before = keep.capacity();
    keep.reserve(2);
    keep = "x";
    CHECK(keep.capacity() == before);
}

TEST_CASE("appending one byte at a time reallocates by exact need, not by doubling") {
    string text;
    for (int i = 0; i < 1000; ++i)
        text.push_back(char('a' + i % 26));
    CHECK(text.size() == 1000);
    CHECK(terminated(text));
    CHECK(text.capacity() < 1100);
    CHECK(text[26] == 'a');
    CHECK(text.back() == char('a' + 999 % 26));
}

TEST_CASE("compare orders signed bytes, a proper prefix first") {
    struct Case {
        const char* left;
        const char* right;
        int expected;
    };
    const Case cases[] = {
        {"\xc3\xa9t\xc3\xa9", "abc", -1},  // a non-ASCII letter sorts before ASCII
        {"abc", "\xc3\xa9t\xc3\xa9", 1},
        {"\x80", "\x7f", -1},
        {"ab", "abc", -1},
        {"abc", "ab", 1},
        {"abc", "abc", 0},
        {"", "", 0},
        {"", "a", -1},
        {"b", "a", 1},
        // Past the first eight bytes, and a difference inside a later word.
        {"device-00017.example.net", "device-00017.example.net", 0},
        {"device-00017.example.net", "device-00017.example.neu", -1},
        {"device-00017.example", "device-00017.example.net", -1},
        {"device-0001\xc3\xa9", "device-00017", -1},
        {"device-00017", "device-0001\xc3\xa9", 1},
        {"abcdefgh\x80", "abcdefgh\x7f", -1},
    };
    for (const Case& c : cases) {
        CAPTURE(c.left);
        CAPTURE(c.right);
        CHECK(string(c.left).compare(string(c.right)) == c.expected);
        CHECK(string(c.left).compare(c.right) == c.expected);
        CHECK((string(c.left) < string(c.right)) == (c.expected < 0));
        CHECK((string(c.left) == string(c.right)) == (c.expected == 0));
    }
    CHECK(string() == string(""));
    CHECK(string() == "");
    CHECK(string("a", 1) != string("a\0", 2));
}

TEST_CASE("find") {
    struct Case {
        const char* text;
        const char* needle;
        size_t position;
        size_t expected;
    };
    const size_t none = string::npos;
    const Case cases[] = {
        {"", "", 0, none},      // an empty needle on an empty text
        {"abc", "", 0, 0},      // an empty needle on a text
        {"abc", "", 3, none},   // at the end nothing is found
        {"abcabc", "bc", 0, 1},
        {"abcabc", "bc", 2, 4},
        {"abcabc", "bc", 5, none},
        {"abcabc", "abcd", 0, none},
        {"aaab", "aab", 0, 1},
        {"abc", "c", 2, 2},
        {"abc", "x", 0, none},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        CAPTURE(c.needle);
        CAPTURE(c.position);
        CHECK(string(c.text).find(c.needle, c.position) == c.expected);
        CHECK(string(c.text).find(string(c.needle), c.position) == c.expected);
    }
    CHECK(string("abc").find('c', 3) == none);
    CHECK(string("abc").find('b') == 1);
    CHECK(string().find('a') == none);
    CHECK(string("a\0b", 3).find('b') == 2);
}

TEST_CASE("rfind") {
    const size_t none = string::npos;
    CHECK(string("a,b,c").rfind(',') == 3);
    CHECK(string("a,b,c").rfind(',', 2) == 1);
    CHECK(string("a,b,c").rfind(',', 0) == none);
    CHECK(string().rfind(',') == none);
    CHECK(string("").rfind("") == none);
    CHECK(string("abcabc").rfind("bc") == 4);
    CHECK(string("abcabc").rfind("bc", 3) == 1);
    CHECK(string("abcabc").rfind("abc", 0) == 0);
    CHECK(string("ab").rfind("abc") == none);
}

TEST_CASE("find_first_of, find_first_not_of, find_last_of, find_last_not_of") {
    const size_t none = string::npos;
    string text("  key = value  ");
    CHECK(text.find_first_not_of(" ") == 2);
    CHECK(text.find_last_not_of(" ") == 12);
    CHECK(text.find_first_of("=:") == 6);
    CHECK(text.find_first_of("=:", 7) == none);
    CHECK(text.find_last_of("ek") == 12);
    CHECK(text.find_last_of("ek", 5) == 3);
    CHECK(text.find_first_of('=') == 6);
    CHECK(string().find_last_of("a") == none);
    CHECK(string().find_last_not_of("a") == none);
    CHECK(string("aaa").find_first_not_of("a") == none);
    CHECK(string("aaa").find_last_not_of("a") == none);
    CHECK(string("abc").find_last_of("a", 100) == 0);
}

TEST_CASE("split keeps empty pieces") {
    struct Case {
        const char* text;
        const char* pieces[4];
        size_t count;
    };
    const Case cases[] = {
        {"a,,b", {"a", "", "b"}, 3},
        {",", {"", ""}, 2},
        {"", {""}, 1},
        {"abc", {"abc"}, 1},
        {"a,b,", {"a", "b", ""}, 3},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        vector<string> pieces = string(c.text).split(',');
        REQUIRE(pieces.size() == c.count);
        for (size_t i = 0; i < c.count; ++i)
            CHECK(pieces[i] == c.pieces[i]);
    }
    CHECK(string().split(',').size() == 1);
}

TEST_CASE("replaceAll") {
    struct Case {
        const char* text;
        const char* from;
        const char* to;
        const char* expected;
    };
    const Case cases[] = {
        {"xa", "a", "b", "xb"},        // an occurrence that ends at the last byte
        {"abc", "abc", "z", "z"},      // the whole text
        {"aa", "a", "aa", "aaaa"},     // inserted text is not scanned again
        {"abc", "", "x", "abc"},       // an empty from changes nothing
        {"aXbXc", "X", "", "abc"},
        {"aaaa", "aa", "b", "bb"},
        {"", "a", "b", ""},
        {"one two", "two", "three", "one three"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        CAPTURE(c.from);
        string text(c.text);
        text.replaceAll(c.from, c.to);
        CHECK(text == c.expected);
        CHECK(terminated(text));
        string other(c.text);
        other.replaceAll(string(c.from), string(c.to));
        CHECK(other == c.expected);
    }
}

TEST_CASE("replace clamps the range and grows or shrinks the text") {
    struct Case {
        const char* text;
        size_t position;
        size_t length;
        const char* with;
        const char* expected;
    };
    const Case cases[] = {
        {"hello world", 6, 5, "there", "hello there"},
        {"hello world", 6, 5, "you", "hello you"},
        {"hello world", 6, 5, "everybody", "hello everybody"},
        {"hello", 3, 100, "p!", "help!"},
        {"hello", 5, 0, "!", "hello!"},
        {"hello", 0, 0, ">", ">hello"},
        {"", 0, 0, "new", "new"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        string text(c.text);
        text.replace(c.position, c.length, c.with);
        CHECK(text == c.expected);
        CHECK(terminated(text));
    }
    string text("abcdef");
    text.replace(1, 2, size_t(4), '-');
    CHECK(text == "a----def");
    text.replace(1, 4, size_t(1), '+');
    CHECK(text == "a+def");
    string none;
    none.replace(0, 0, "x");
    CHECK(none == "x");
}

TEST_CASE("insert, erase, substr, resize and clear") {
    string text("ace");
    text.insert(1, "b");
    text.insert(3, size_t(1), 'd');
    CHECK(text == "abcde");
    const char tail[] = "xyz";
    text.insert(5, tail, tail + 2);
    CHECK(text == "abcdexy");
    text.insert(0, string("<"));
    CHECK(text == "<abcdexy");
    text.erase(6);
    CHECK(text == "<abcde");
    text.erase(0, 1);
    CHECK(text == "abcde");
    text.erase(text.begin() + 1);
    CHECK(text == "acde");
    text.erase(text.begin() + 1, text.begin() + 3);
    CHECK(text == "ae");
    text.erase(1, 100);
    CHECK(text == "a");
    CHECK(terminated(text));

    string source("hello world");
    CHECK(source.substr(6) == "world");
    CHECK(source.substr(0, 5) == "hello");
    CHECK(source.substr(6, 100) == "world");
    CHECK(source.substr(11) == "");
    CHECK(string().substr(0).size() == 0);

    string sized("abc");
    sized.resize(5, '!');
    CHECK(sized == "abc!!");
    const char* block = sized.begin();
    sized.resize(1);
    CHECK(sized == "a");
    CHECK(sized.begin() == block);
    sized.clear();
    CHECK(sized.empty());
    CHECK(sized.begin() == block);
    CHECK(terminated(sized));
}

TEST_CASE("assignment, append and concatenation") {
    string text;
    text = "abc";
    text += "def";
    text += string("gh");
    text += 'i';
    text.append("jkl", 2);
    text.append(size_t(2), 'z');
    CHECK(text == "abcdefghijkzz");
    text.assign("xy", 1);
    CHECK(text == "x");
    CHECK(string("a") + string("b") == "ab");
    CHECK(string("a") + "b" == "ab");
    CHECK("a" + string("b") == "ab");
    CHECK(string("a") + 'b' == "ab");
    string moved(static_cast<string&&>(text));
    CHECK(moved == "x");
    CHECK(text.begin() == nullptr);
    text = static_cast<string&&>(moved);
    CHECK(text == "x");
}

TEST_CASE("operations whose source is the string itself") {
    // Long enough that every growth moves the text to a new block.
    const char* start = "0123456789abcdefghij";
    SUBCASE("appending itself") {
        string text(start);
        text.append(text);
        CHECK(text == "0123456789abcdefghij0123456789abcdefghij");
    }
    SUBCASE("appending a part of itself as a pointer and length") {
        string text(start);
        text.append(text.begin() + 10, 10);
        text.append(text.c_str());
        CHECK(text == "0123456789abcdefghijabcdefghij0123456789abcdefghijabcdefghij");
    }
    SUBCASE("adding itself") {
        string text(start);
        text += text;
        CHECK(text.size() == 40);
    }
    SUBCASE("inserting itself") {
        string text(start);
        text.insert(10, text.c_str());
        CHECK(text == "0123456789" "0123456789abcdefghij" "abcdefghij");
        string small("abcd");
        small.insert(2, small.begin() + 1, small.begin() + 3);
        CHECK(small == "abbccd");
    }
    SUBCASE("replacing with itself") {
        string text(start);
        text.replace(5, 1, text);
        CHECK(text == "01234" "0123456789abcdefghij" "6789abcdefghij");
        string shorter("abcdef");
        shorter.replace(0, 4, shorter.c_str() + 4);
        CHECK(shorter == "efef");
    }
    SUBCASE("assigning a part of itself") {
        string text(start);
        text.assign(text.c_str() + 10);
        CHECK(text == "abcdefghij");
        text = text.c_str() + 5;
        CHECK(text == "fghij");
        string& same = text;
        text = same;
        CHECK(text == "fghij");
    }
    SUBCASE("replacing every occurrence of itself") {
        string text("abab");
        text.replaceAll(text, string("x"));
        CHECK(text == "x");
        string other("aXa");
        other.replaceAll("a", other.c_str());
        CHECK(other == "aXaXaXa");
    }
}

TEST_CASE("indexedKey joins the name, a hyphen and the number") {
    struct Case {
        const char* name;
        unsigned number;
        const char* expected;
    };
    const Case cases[] = {
        {"message", 0, "message-0"},
        {"tab", 12, "tab-12"},
        {"row", 4294967295u, "row-4294967295"},
        {"", 3, "-3"},
    };
    for (const Case& c : cases)
        CHECK(string(indexedKey(c.name, c.number)) == c.expected);
    CHECK(string(indexedKey(string("form"), 1)) == "form-1");

    string longName(500, 'n');
    string key(indexedKey(longName, 7));
    CHECK(key.size() == 502);
    CHECK(key.substr(500) == "-7");

    // The previous result as the name.
    const char* first = indexedKey("a", 1);
    CHECK(string(indexedKey(first, 2)) == "a-1-2");
}

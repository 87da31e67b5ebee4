#include <doctest/doctest.h>

#include "base/xmlescape.h"
#include "core/stdtext.h"

#include <string>

namespace {

string bytes(const std::string& value) {
    return string(value.data(), value.size());
}

}  // namespace

TEST_CASE("escaping turns markup into entities, backslashes into pairs and other bytes into hex") {
    struct Case {
        std::string plain;
        std::string escaped;
    };
    const Case cases[] = {
        {"", ""},
        {"plain text 123", "plain text 123"},
        {"<a href=\"x\">&</a>", "&lt;a href=&quot;x&quot;&gt;&amp;&lt;/a&gt;"},
        {"it's", "it's"},
        {"back\\slash", "back\\\\slash"},
        {"caf\xc3\xa9", "caf\\c3\\a9"},
        {std::string("nul\0tab\tcr\rlf\n", 14), "nul\\00tab\\09cr\\0dlf\\0a"},
        {"\x1f\x20\x7e\x7f\xff", "\\1f ~\\7f\\ff"},
    };
    for (const Case& item : cases) {
        CAPTURE(item.plain);
        CHECK(text(escapeXmlText(bytes(item.plain))) == item.escaped);
    }
}

TEST_CASE("unescaping reads pairs and hex escapes and rejects any other backslash") {
    struct Case {
        std::string escaped;
        bool good;
        std::string plain;
    };
    const Case cases[] = {
        {"", true, ""},
        {"a\\5cb", true, "a\\b"},
        {"a\\\\b", true, "a\\b"},
        {"\\C3\\a9", true, "\xc3\xa9"},
        {"\\00", true, std::string(1, '\0')},
        {"&lt; stays", true, "&lt; stays"},
        {"a\\q", false, ""},
        {"ends\\", false, ""},
        {"\\4", false, ""},
        {"\\4g", false, ""},
        {"\\\\\\", false, ""},
    };
    for (const Case& item : cases) {
        CAPTURE(item.escaped);
        string result;
        CHECK(unescapeXmlText(bytes(item.escaped), result) == item.good);
        if (item.good)
            CHECK(text(result) == item.plain);
    }
}

TEST_CASE("every byte survives escaping and unescaping") {
    std::string all;
    for (int byte = 0; byte < 256; ++byte)
        all += char(byte);
    // Entities are resolved by the XML parser before unescaping.
    std::string escaped = text(escapeXmlText(bytes(all)));
    std::string resolved;
    for (size_t at = 0; at < escaped.size();) {
        if (escaped[at] == '&') {
            size_t end = escaped.find(';', at);
            std::string entity = escaped.substr(at, end - at + 1);
            resolved += entity == "&lt;" ? '<' : entity == "&gt;" ? '>' : entity == "&amp;" ? '&' : '"';
            at = end + 1;
        } else {
            resolved += escaped[at++];
        }
    }
    string result;
    REQUIRE(unescapeXmlText(bytes(resolved), result));
    CHECK(text(result) == all);
}

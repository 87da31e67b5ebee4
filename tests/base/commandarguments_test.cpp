// Command-line arguments as the platform reads them: quoting a value so that
// it reads back as itself, splitting a line, and the values a command may
// be built from.

#include <doctest/doctest.h>

#include "base/commandarguments.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string> split(const std::string& line, size_t limit = size_t(-1)) {
    std::vector<std::string> result;
    for (const string& argument : splitCommandArguments(string(line.data(), line.size()), limit))
        result.push_back(std::string(argument.c_str(), argument.size()));
    return result;
}

typedef std::vector<std::string> Arguments;

}  // namespace

TEST_CASE("A command line splits as the platform's programs read it") {
    struct Case {
        const char* line;
        Arguments arguments;
    };
    const Case cases[] = {
        {"a b\tc", {"a", "b", "c"}},
        {"  lead  and  trail  ", {"lead", "and", "trail"}},
        {"\"C:\\Program Files\\t.exe\" -ssh 10.0.0.1", {"C:\\Program Files\\t.exe", "-ssh", "10.0.0.1"}},
        {"\"\" x", {"", "x"}},
        {"a\"b c\"d", {"ab cd"}},
        {"a\\\\b \\\\\\\\\"x y\"", {"a\\\\b", "\\\\x y"}},
        {"\\\"quoted\\\"", {"\"quoted\""}},
        {"\\\\\\\"odd", {"\\\"odd"}},
        {"\"in \"\"doubled\"\" quotes\"", {"in \"doubled\" quotes"}},
        {"\"unclosed quote", {"unclosed quote"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.line);
        CHECK(split(c.line) == c.arguments);
    }
    CHECK(split("a b c d", 2) == Arguments{"a", "b"});
}

TEST_CASE("A quoted argument reads back as itself") {
    const char* const values[] = {
        "plain", "", "with blank", "tab\there", "end\\", "C:\\dir with blank\\", "a\\\\\"b", "\"", "\\\\",
        "quote\"in the middle", "caf\xc3\xa9 router",
    };
    for (const char* value : values) {
        CAPTURE(value);
        string quoted = quoteCommandArgument(value);
        CHECK(split(std::string("first ") + quoted.c_str() + " last") == Arguments{"first", value, "last"});
    }
    // Values that need no quotes stay as they are.
    CHECK(quoteCommandArgument("10.0.0.1") == "10.0.0.1");
    CHECK(quoteCommandArgument("dom\\user") == "dom\\user");
    CHECK(quoteCommandArgument("my router") == "\"my router\"");
    CHECK(quoteCommandArgument("end\\ x\\") == "\"end\\ x\\\\\"");
}

TEST_CASE("Values with quotes or control characters are no plain argument values") {
    CHECK(isPlainArgumentValue(""));
    CHECK(isPlainArgumentValue("router 1 \\ caf\xc3\xa9 & | ; $(x)"));
    const char* const refused[] = {"a\"b", "line\nbreak", "cr\r", "tab\t", "del\x7f", "esc\x1b[2J"};
    for (const char* value : refused) {
        CAPTURE(value);
        CHECK_FALSE(isPlainArgumentValue(value));
    }
}

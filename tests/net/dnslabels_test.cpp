// Domain names typed as text, turned into the codec's label lists.

#include "base/dnslabels.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> strings(const vector<string>& labels) {
    std::vector<std::string> result;
    for (const string& label : labels)
        result.emplace_back(label.c_str(), label.size());
    return result;
}

}  // namespace

TEST_CASE("dnsNameToLabels accepts names and lower-cases their labels") {
    struct Case {
        std::string text;
        std::vector<std::string> labels;
    } cases[] = {
        {"www.Example.COM", {"www", "example", "com"}},
        {"www.example.com.", {"www", "example", "com"}},
        {"localhost", {"localhost"}},
        {std::string(63, 'a') + ".b", {std::string(63, 'a'), "b"}},
        {".", {}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        vector<string> labels;
        labels.push_back("kept");
        REQUIRE(dnsNameToLabels(string(c.text.c_str()), labels));
        std::vector<std::string> expected = {"kept"};
        expected.insert(expected.end(), c.labels.begin(), c.labels.end());
        CHECK(strings(labels) == expected);
    }
}

TEST_CASE("dnsNameToLabels rejects malformed names and leaves the list alone") {
    std::string sixtyFourLabels;
    for (int i = 0; i < 64; ++i)
        sixtyFourLabels += "a.";
    std::string sixtyFiveLabels = sixtyFourLabels + "a";
    const std::string cases[] = {
        "",
        "a..b",
        ".a",
        "a..",
        "..",
        std::string(64, 'a'),
        "b." + std::string(64, 'a'),
        std::string(64, 'a') + ".b",
        std::string(256, 'a'),
        sixtyFiveLabels,
    };
    for (const std::string& text : cases) {
        CAPTURE(text);
        vector<string> labels;
        labels.push_back("kept");
        CHECK_FALSE(dnsNameToLabels(string(text.c_str(), text.size()), labels));
        CHECK(labels.size() == 1);
    }
    // 64 labels are the most: with the trailing dot dropped this has 64.
    vector<string> labels;
    CHECK(dnsNameToLabels(string(sixtyFourLabels.c_str()), labels));
    CHECK(labels.size() == 64);
}

TEST_CASE("emailToLabels wants something before the at sign and a domain name after it") {
    vector<string> labels;
    CHECK(emailToLabels("x@Mail.example.org", labels));
    CHECK(strings(labels) == std::vector<std::string>{"mail", "example", "org"});
    const char* rejected[] = {"@example.org", "user", "user@", "user@a..b", ""};
    for (const char* text : rejected) {
        CAPTURE(text);
        vector<string> none;
        CHECK_FALSE(emailToLabels(text, none));
    }
}

TEST_CASE("labelsToText joins with dots") {
    CHECK(std::string(labelsToText({"1", "2", "0", "192", "in-addr", "arpa"}).c_str()) == "1.2.0.192.in-addr.arpa");
    CHECK(labelsToText({}).empty());
}

// The popup's template split into literal parts and variables.
#include <doctest/doctest.h>

#include "client/framework/templatepopup.h"

#include <string>
#include <vector>

TEST_CASE("label popup: splitting the template") {
    struct Case {
        const char* text;
        std::vector<std::string> parts;  // "[name]" for a variable
    };
    const Case cases[] = {
        {"[uptime] up, load [cpu]", {"[uptime]", " up, load ", "[cpu]"}},
        {"Uptime: [uptime]", {"Uptime: ", "[uptime]"}},
        {"no variables here", {"no variables here"}},
        {"unclosed [bracket and more", {"unclosed [bracket and more"}},
        {"a [b] c [d", {"a ", "[b]", " c [d"}},
        {"[[x]]", {"[[x]", "]"}},
        {"[]", {"[]"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        vector<RefPtr<TemplatePart>> parts = splitTemplate(c.text);
        std::vector<std::string> seen;
        for (TemplatePart* part : parts)
            seen.push_back(part->variable ? "[" + std::string(part->name.c_str()) + "]" : part->shown.c_str());
        CHECK(seen == c.parts);
    }
}

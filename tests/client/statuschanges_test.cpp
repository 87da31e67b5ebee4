// The state changes a notification offers: every row's code follows from
// its name (from * 65536 + to), so no row fires on another change.

#include "client/views/statuschanges.h"

#include <doctest/doctest.h>

#include <string.h>

#include <set>
#include <string>

namespace {

int stateNumber(const std::string& name) {
    const char* const names[] = {"unknown", "up", "down", "acked", "unstable"};
    for (int index = 0; index < 5; ++index)
        if (name == names[index])
            return index;
    return -1;
}

}  // namespace

TEST_CASE("every offered state change carries the code its name gives, acked -> unstable 196612") {
    std::set<int32_t> codes;
    int rows = 0;
    for (const MapEntry* entry = notificationStatusChanges(); entry->name; ++entry) {
        CAPTURE(entry->name);
        std::string text = entry->name;
        size_t arrow = text.find(" -> ");
        REQUIRE(arrow != std::string::npos);
        int from = stateNumber(text.substr(0, arrow));
        int to = stateNumber(text.substr(arrow + 4));
        REQUIRE(from >= 0);
        REQUIRE(to >= 0);
        CHECK(from != to);
        CHECK(uint32_t(entry->id) == statusChangeCode(uint32_t(from), uint32_t(to)));
        CHECK(codes.insert(entry->id).second);
        ++rows;
    }
    CHECK(rows == 16);
    CHECK(codes.count(196612) == 1);
    // "acked -> unknown" is not offered.
    CHECK(codes.count(196608) == 0);
}

// The rows of a wireless registration's signal strengths: whole triples
// only, whatever length the router sends.

#include <doctest/doctest.h>

#include "client/views/routernames.h"

TEST_CASE("signal strengths give one row per whole (strength, rate, unused) triple") {
    const struct {
        vector<uint32_t> values;
        size_t rows;
    } cases[] = {
        {{}, 0},
        {{70, 3}, 0},
        {{70, 3, 9}, 1},
        {{70, 3, 9, 55, 15, 9, 40}, 2},
        {{70, 3, 9, 55, 15, 9, 40, 0}, 2},
        {{70, 3, 9, 55, 15, 9, 40, 0, 1}, 3},
    };
    for (const auto& each : cases) {
        CAPTURE(each.values.size());
        vector<SignalStrengthRow> rows = signalStrengthRows(each.values);
        REQUIRE(rows.size() == each.rows);
        for (size_t index = 0; index < rows.size(); ++index) {
            CHECK(rows[index].strength == each.values[index * 3]);
            CHECK(rows[index].rate == each.values[index * 3 + 1]);
        }
    }
}

// The positions of preset sliders: time intervals and numbers within the
// field's range, names or convertor texts, "default" in front, and the
// unlabelled last position for other values.

#include "base/numberconvertors.h"
#include "client/framework/sliderpresets.h"
#include "refptr.h"

#include <doctest/doctest.h>

TEST_CASE("Slider presets: the intervals from one minute to one day") {
    SliderPresets presets = buildSliderPresets(intervalPresets(), &intervalPresetNames(), nullptr, 60, 86400, false);
    REQUIRE(presets.values.size() == 12);
    CHECK(presets.labels.front() == "1m");
    CHECK(presets.labels.back() == "1d");
    CHECK(presets.labels[presets.positionOf(7200)] == "2h");
    // No preset: the thirteenth, unlabelled position.
    CHECK(presets.positionOf(5000) == 12);
    CHECK(intervalPresets().size() == intervalPresetNames().size());
    CHECK(intervalPresets().back() == 315360000u);
}

TEST_CASE("Slider presets: default in front, numbers by the convertor, ranges and empty lists") {
    struct Case {
        const char* name;
        uint32_t minimum, maximum;
        bool withDefault;
        size_t count;
        const char* first;
        const char* last;
    };
    const Case cases[] = {
        {"every default number", 0, 0xFFFFFFFFu, false, 29, "0", "10000"},
        {"numbers from 10 to 1000", 10, 1000, false, 12, "10", "1000"},
        {"with default", 10, 1000, true, 13, "default", "1000"},
        {"nothing in range", 20000, 30000, false, 0, nullptr, nullptr},
        {"only default", 20000, 30000, true, 1, "default", "default"},
    };
    RefPtr<Convertor> number(createNumberConvertor(10, 0, 0xFFFFFFFFu));
    for (const Case& c : cases) {
        CAPTURE(c.name);
        SliderPresets presets =
            buildSliderPresets(defaultNumberPresets(), nullptr, number, c.minimum, c.maximum, c.withDefault);
        REQUIRE(presets.values.size() == c.count);
        REQUIRE(presets.labels.size() == c.count);
        if (!c.count)
            continue;
        CHECK(presets.labels.front() == c.first);
        CHECK(presets.labels.back() == c.last);
        if (c.withDefault) {
            CHECK(presets.values[0] == 0);
            CHECK(presets.positionOf(0) == 0);
        }
    }
}

// The positions of preset sliders: time intervals and numbers within the
// field's range, names or convertor texts, "default" in front, and where a
// value that is no preset stands.

#include "base/numberconvertors.h"
#include "base/timeconvertors.h"
#include "client/framework/sliderpresets.h"
#include "core/refptr.h"

#include <doctest/doctest.h>

TEST_CASE("Slider presets: the intervals from one minute to one day") {
    SliderPresets presets = buildSliderPresets(intervalPresets(), &intervalPresetNames(), nullptr, 60, 86400, false);
    REQUIRE(presets.values.size() == 12);
    CHECK(presets.labels.front() == "1m");
    CHECK(presets.labels.back() == "1d");
    CHECK(presets.labels[size_t(presets.positionOf(7200))] == "2h");
    CHECK(intervalPresets().size() == intervalPresetNames().size());
    CHECK(intervalPresets().back() == 315360000u);
}

TEST_CASE("Slider presets: a value that is no preset stands between its neighbours, never past the last") {
    SliderPresets seconds = buildSliderPresets(intervalPresets(), &intervalPresetNames(), nullptr, 1, 86400, false);
    SliderPresets numbers = buildSliderPresets(defaultNumberPresets(), nullptr, nullptr, 10, 10000, false);
    const struct {
        const char* name;
        const SliderPresets& presets;
        uint32_t value;
        double position;
    } cases[] = {
        {"a preset", seconds, 30, 5},
        {"45 s, halfway between 30s and 1m", seconds, 45, 5.5},
        {"a day, the last preset", seconds, 86400, 17},
        {"beyond the last preset", seconds, 100000, 17},
        {"below the first preset", seconds, 0, 0},
        {"200 ms between 100 and 250", numbers, 200, 8 + 100.0 / 150},
        {"10, the first", numbers, 10, 0},
    };
    for (const auto& c : cases) {
        CAPTURE(c.name);
        CHECK(c.presets.positionOf(c.value) == doctest::Approx(c.position));
    }
    CHECK(presetPosition({}, 5) == 0);
    // Presets in another order: still between the two neighbours.
    CHECK(presetPosition({100, 10, 1}, 55) == doctest::Approx(0.5));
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
        INFO(c.name);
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

TEST_CASE("Slider presets: the combo's convertor reads the labels, the inner texts and default") {
    RefPtr<Convertor> interval(createTimeIntervalConvertor(60, 86400, 1));
    SliderPresets plain = buildSliderPresets(intervalPresets(), &intervalPresetNames(), interval, 60, 86400, false);
    SliderPresets withDefault =
        buildSliderPresets(intervalPresets(), &intervalPresetNames(), interval, 60, 86400, true);
    RefPtr<Convertor> named(createPresetConvertor(interval, plain, false));
    RefPtr<Convertor> defaulted(createPresetConvertor(interval, withDefault, true));
    struct Case {
        const char* text;
        bool valid;
        uint32_t plainValue;  // stored by the convertor without default (12345 when rejected)
        bool validWithDefault;
        uint32_t defaultValue;
    };
    const Case cases[] = {
        {"2h", true, 7200, true, 7200},
        {"1m", true, 60, true, 60},
        {"02:00:00", true, 7200, true, 7200},
        {"1:23:20", true, 5000, true, 5000},
        {"default", false, 12345, true, 0},
        {"30s", false, 12345, false, 12345},  // a name of a preset out of range
        {"59", false, 12345, false, 12345},
        {"", false, 12345, false, 12345},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        CHECK(named->isValid(c.text) == c.valid);
        CHECK(defaulted->isValid(c.text) == c.validWithDefault);
        if (c.valid) {
            uint32_t value = 12345;
            named->fromString(&value, c.text);
            CHECK(value == c.plainValue);
        }
        if (c.validWithDefault) {
            uint32_t value = 12345;
            defaulted->fromString(&value, c.text);
            CHECK(value == c.defaultValue);
        }
    }
    uint32_t zero = 0, twoHours = 7200, other = 5000;
    CHECK(defaulted->toString(&zero) == "default");
    CHECK(named->toString(&twoHours) == "02:00:00");
    CHECK(defaulted->toString(&other) == "01:23:20");
    CHECK(defaulted->describe() == "time interval in range [00:01:00;24:00:00] or default");
}

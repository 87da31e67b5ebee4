#include "client/framework/sliderpresets.h"

#include "base/convertor.h"
#include "core/refptr.h"

#include <stdio.h>

namespace {

const uint32_t intervalValues[] = {0,       1,       2,       5,        10,       15,       30,       60,      120,
                                   300,     600,     900,     1800,     3600,     7200,     10800,    21600,   43200,
                                   86400,   172800,  259200,  432000,   604800,   864000,   1209600,  1728000, 2592000,
                                   5184000, 7776000, 15552000, 31536000, 63072000, 94608000, 157680000, 315360000};
const char* const intervalNames[] = {"0",   "1s",  "2s",  "5s",  "10s", "15s", "30s",  "1m",  "2m",
                                     "5m",  "10m", "15m", "30m", "1h",  "2h",  "3h",   "6h",  "12h",
                                     "1d",  "2d",  "3d",  "5d",  "7d",  "10d", "14d",  "20d", "30d",
                                     "60d", "90d", "180d", "365d", "2y", "3y", "5y", "10y"};
static_assert(sizeof(intervalValues) / sizeof(intervalValues[0]) == sizeof(intervalNames) / sizeof(intervalNames[0]),
              "one name per interval");

const uint32_t numberValues[] = {0,  1,  2,  3,   4,   5,   6,    7,    8,    9,    10,   12,   14,   16,  18,
                                 20, 25, 50, 100, 250, 500, 1000, 2000, 3000, 4000, 5000, 6000, 8000, 10000};

template <typename T, size_t N> size_t countOf(const T (&)[N]) {
    return N;
}

// One u32 member read by its labels first: two convertors over the same
// member that reset each other (as an "or" of two members does) would wipe
// what the other had just stored.
class PresetConvertor : public Convertor {
public:
    PresetConvertor(Convertor* inner, const SliderPresets& presets, bool withDefault)
        : inner(inner), presets(presets), withDefault(withDefault) {}

    string toString(const void* value) override {
        if (withDefault && *static_cast<const uint32_t*>(value) == 0)
            return "default";
        return inner->toString(value);
    }
    void fromString(void* value, const string& text) override {
        size_t label = labelOf(text);
        if (label < presets.values.size())
            *static_cast<uint32_t*>(value) = presets.values[label];
        else
            inner->fromString(value, text);
    }
    bool isValid(const string& text) override {
        return labelOf(text) < presets.values.size() || inner->isValid(text);
    }
    bool isSet(const void* value) override { return inner->isSet(value); }
    void reset(void* value) override { inner->reset(value); }
    bool normalize(string& text) override { return labelOf(text) >= presets.values.size() && inner->normalize(text); }
    string describe() override { return withDefault ? inner->describe() + " or default" : inner->describe(); }
    Dependee* getDependee() override { return inner->getDependee(); }
    bool less(const void* first, const void* second) override { return inner->less(first, second); }

private:
    size_t labelOf(const string& text) const {
        for (size_t i = 0; i < presets.labels.size(); ++i)
            if (!presets.labels[i].empty() && presets.labels[i] == text)
                return i;
        return presets.labels.size();
    }

    RefPtr<Convertor> inner;
    SliderPresets presets;
    bool withDefault;
};

} // namespace

double presetPosition(const vector<uint32_t>& values, uint32_t value) {
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i] == value)
            return double(i);
    for (size_t i = 0; i + 1 < values.size(); ++i) {
        uint32_t from = values[i];
        uint32_t to = values[i + 1];
        if ((from < value && value < to) || (to < value && value < from))
            return double(i) + (double(value) - double(from)) / (double(to) - double(from));
    }
    size_t least = 0;
    size_t most = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        if (values[i] < values[least])
            least = i;
        if (values[i] > values[most])
            most = i;
    }
    return values.empty() ? 0 : double(value < values[least] ? least : most);
}

const vector<uint32_t>& intervalPresets() {
    static const vector<uint32_t> presets(intervalValues, intervalValues + countOf(intervalValues));
    return presets;
}

const vector<string>& intervalPresetNames() {
    static vector<string> names;
    if (names.empty())
        for (size_t i = 0; i < countOf(intervalNames); ++i)
            names.push_back(intervalNames[i]);
    return names;
}

const vector<uint32_t>& defaultNumberPresets() {
    static const vector<uint32_t> presets(numberValues, numberValues + countOf(numberValues));
    return presets;
}

SliderPresets buildSliderPresets(const vector<uint32_t>& presets, const vector<string>* names, Convertor* convertor,
                                 uint32_t minimum, uint32_t maximum, bool withDefault) {
    SliderPresets result;
    if (withDefault) {
        result.values.push_back(0);
        result.labels.push_back("default");
    }
    for (size_t i = 0; i < presets.size(); ++i) {
        uint32_t value = presets[i];
        if (value < minimum || value > maximum)
            continue;
        string label;
        if (names && i < names->size())
            label = (*names)[i];
        else if (convertor)
            label = convertor->toString(&value);
        else {
            char digits[16];
            snprintf(digits, sizeof digits, "%u", value);
            label = digits;
        }
        result.values.push_back(value);
        result.labels.push_back(label);
    }
    return result;
}

RefPtr<Convertor> createPresetConvertor(Convertor* inner, const SliderPresets& presets, bool withDefault) {
    return new PresetConvertor(inner, presets, withDefault);
}

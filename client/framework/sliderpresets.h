#pragma once
// The positions of a preset slider: one position per preset value within
// the field's range (labelled with the preset's name or the convertor's
// text of the value), "default" for 0 in front when asked. A value that is
// no preset stands between the positions of its neighbouring presets.

#include "core/text.h"
#include "core/vector.h"
#include "core/refptr.h"

#include <stddef.h>
#include <stdint.h>

class Convertor;

// The slider's position of a value among the presets' values: the first
// preset equal to it; a value between two neighbouring presets as far
// between their positions as it lies between their values; one beyond
// every preset the position of the nearest end (the least or the greatest
// value). 0 without presets.
double presetPosition(const vector<uint32_t>& values, uint32_t value);

struct SliderPresets {
    // The value of each position.
    vector<uint32_t> values;
    vector<string> labels;

    double positionOf(uint32_t value) const { return presetPosition(values, value); }
};

// The time intervals, in seconds, from 0 to ten years, and their short
// names ("1s", "1m", "1h", "1d", "1y" ...).
const vector<uint32_t>& intervalPresets();
const vector<string>& intervalPresetNames();
// The numbers offered when the caller gives none: 0 to 10, then up to 10000.
const vector<uint32_t>& defaultNumberPresets();

// The positions for the presets within [minimum, maximum], in the given
// order. `names` (may be null or empty) name the presets by index; without
// a name the convertor (may be null: plain decimal) writes the value.
SliderPresets buildSliderPresets(const vector<uint32_t>& presets, const vector<string>* names, Convertor* convertor,
                                 uint32_t minimum, uint32_t maximum, bool withDefault);

// A new convertor (count 0) of the preset combo's u32 value: the inner
// convertor's texts, and every label of the presets (such as "2h" or
// "default") for its value, so that an entry picked from the combo's list is
// accepted. With `withDefault`, 0 is written "default".
RefPtr<Convertor> createPresetConvertor(Convertor* inner, const SliderPresets& presets, bool withDefault);

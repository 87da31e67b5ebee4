#pragma once
// The interference sources a router recognised in its spectrum, as
// labelled frequency bands for the graph ("WiFi (3)" over 2.41 to 2.42 GHz).

#include "base/event.h"
#include "base/valueset.h"
#include "client/charts/timebanddrawer.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/vector.h"

#include <stdint.h>

struct Interferer {
    uint32_t kind;
    uint32_t value;
    // kHz.
    uint32_t from;
    uint32_t to;
};

// The classes of source a router tells apart, by its numbers.
#define INTERFERER_CLASS_VALUES(row)                                                                          \
    row(bluetoothHeadset, 0, "Bluetooth headset") row(bluetoothStereo, 1, "Bluetooth stereo")                  \
    row(cordlessPhone, 2, "Cordless phone") row(microwaveOven, 3, "Microwave oven") row(cwa, 4, "CWA")       \
    row(videoBridge, 5, "Video bridge") row(wifi, 6, "WiFi")
VALUE_SET(InterfererClass, interfererClassChoices, INTERFERER_CLASS_VALUES)

// The class's name ("none" for an unknown one).
const char* interfererClassName(uint32_t kind);

class InterfererList : public Counted<IntervalSource> {
public:
    InterfererList();
    ~InterfererList() override;

    // Never fires: the graph repaints with the spectra.
    Dependee* getDependee() override { return quiet; }
    void rewind() override { cursor = records.size(); }
    void next() override;
    // Hz; none at the end.
    ChartRange getInterval() override;
    string getLabel() override;

    // The cursor goes to the end.
    void replace(const vector<Interferer>& list);
    const vector<Interferer>& getRecords() const { return records; }

private:
    RefPtr<Dependee> quiet;
    vector<Interferer> records;
    size_t cursor;
};

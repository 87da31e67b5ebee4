#pragma once
// One radio spectrum as a router measures it: signed levels in dBm, one a
// frequency bin, lowest frequency first, readable as a chart series whose
// "time" axis is frequency. The byte 127 marks a bin without a
// measurement; every reader clamps levels below -100 to -100.
//
// A NamedSpectrum is one of the graph's live lines ("current max"...): its
// change event fires 30 ms after the last notify of a burst. The
// CursorSpectrum answers everything from the spectrum it is pointed at.

#include "base/delayedforwarder.h"
#include "base/event.h"
#include "client/charts/chartdata.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stddef.h>
#include <stdint.h>

class TimerManager;

typedef vector<int8_t> SpectrumLevels;

const int8_t spectrumNoLevel = 127;
const int spectrumFloor = -100;

class Spectrum : public ChartData {
public:
    Spectrum(const string& name, const string& frequencyUnit, const string& levelUnit);
    ~Spectrum() override;

    string getName() override { return name; }
    string getTimeUnit() override { return frequencyUnit; }
    string getUnit() override { return levelUnit; }
    // {from, to}: -DBL_MAX each until set.
    ChartRange getTimeSpan() override;
    // {lowest, highest} level over the measured bins; {127, -100} with none.
    ChartRange getValueRange(double t0, double t1) override;
    // To the first measured bin, whatever the frequency.
    void find(double frequency) override;
    // {bin centre, level}; a run of unmeasured bins gives one gap.
    ChartSample getNext() override;
    // Linear between bin centres; -DBL_MAX outside them or next to an
    // unmeasured bin.
    double getValueAt(double frequency) override;
    // The highest level in [f0, f1]; an interval narrower than a bin
    // interpolates at its middle.
    double getRange(double f0, double f1) override;

    void setSpan(double from, double to);
    // Copies the levels; the bin width follows from the span.
    void setData(const SpectrumLevels& levels);
    const SpectrumLevels& getLevels() const { return levels; }
    double binWidth() const { return width; }

protected:
    string name;

private:
    double levelAt(size_t bin) const;
    void updateWidth();

    string frequencyUnit;
    string levelUnit;
    double from;
    double to;
    double width;
    double inverseWidth;
    SpectrumLevels levels;
    size_t cursor;
};

class NamedSpectrum : public Spectrum {
public:
    // The timers' manager: the process's when none is given (tests give one).
    NamedSpectrum(const string& name, const string& frequencyUnit, const string& levelUnit,
                  TimerManager* timers = nullptr);
    ~NamedSpectrum() override;

    void setName(const string& text) { name = text; }
    // The change event fires 30 ms later, once for a burst.
    void notify();

private:
    RefPtr<DelayedForwarder> forwarder;
};

class CursorSpectrum : public ChartData {
public:
    explicit CursorSpectrum(ChartData* target);
    ~CursorSpectrum() override;

    string getName() override { return "max at cursor position"; }
    string getTimeUnit() override { return "hz"; }
    string getUnit() override { return "dbm"; }
    ChartRange getTimeSpan() override { return target->getTimeSpan(); }
    ChartRange getValueRange(double t0, double t1) override { return target->getValueRange(t0, t1); }
    void find(double frequency) override { target->find(frequency); }
    ChartSample getNext() override { return target->getNext(); }
    double getValueAt(double frequency) override { return target->getValueAt(frequency); }
    double getRange(double f0, double f1) override { return target->getRange(f0, f1); }

    // Fires the change event at once.
    void setTarget(const RefPtr<ChartData>& spectrum);
    ChartData* getTarget() const { return target; }

private:
    RefPtr<ChartData> target;
};

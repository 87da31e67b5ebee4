#include "client/charts/spectrumhistogram.h"

SpectrumHistogram::SpectrumHistogram(SpectrumLevelSeries* series)
    : series(series), frequencyFrom(0), frequencyTo(0), columns(0), columnWidth(1.0), counted(0), windowFrom(0),
      windowTo(0) {
    dropSubscription = subscribe(series->getDropEvent(), this, &SpectrumHistogram::onDropped);
}

SpectrumHistogram::~SpectrumHistogram() {}

ChartRange SpectrumHistogram::getXRange() {
    series->find(0, 0);
    TimedSpectrum first = series->getNext();
    if (first.spectrum) {
        ChartRange span = first.spectrum->getTimeSpan();
        frequencyFrom = span.low;
        frequencyTo = span.high;
    }
    return ChartRange{frequencyFrom, frequencyTo};
}

const uint32_t* SpectrumHistogram::getCounts() {
    return columns > 0 && !counts.empty() ? counts.data() : nullptr;
}

void SpectrumHistogram::init(int columnCount, double from, double to) {
    frequencyFrom = from;
    frequencyTo = to;
    columns = columnCount > 0 ? columnCount : 0;
    columnWidth = columns > 0 ? (to - from) / double(columns) : 1.0;
    rebuild(0, 0);
}

void SpectrumHistogram::count(ChartData* spectrum, int delta) {
    if (delta > 0)
        ++counted;
    else if (counted > 0)
        --counted;
    for (int j = 0; j < columns; ++j) {
        // The column's middle: its left edge lies before the first bin's
        // centre, where a spectrum has no value.
        double value = spectrum->getValueAt((double(j) + 0.5) * columnWidth + frequencyFrom);
        if (value == -DBL_MAX || value != value)
            continue;
        double k = value - spectrumFloor;
        if (k < 0)
            continue;
        int row = rowCount - 1 - int(k);
        if (row < 0 || row >= rowCount)
            continue;
        uint32_t& cell = counts[size_t(j) + size_t(row) * size_t(columns)];
        if (delta > 0)
            ++cell;
        else if (cell > 0)
            --cell;
    }
}

void SpectrumHistogram::rebuild(double from, double to) {
    counted = 0;
    windowFrom = from;
    windowTo = to;
    counts.clear();
    counts.resize(size_t(columns) * rowCount, 0);
    series->find(from, 0);
    TimedSpectrum s = series->getNext();
    if (s.spectrum && s.time < from)
        s = series->getNext();
    while (s.spectrum && s.time <= to) {
        count(s.spectrum, 1);
        s = series->getNext();
    }
}

void SpectrumHistogram::setTimeRange(double from, double to) {
    ChartRange span = series->getTimeSpan();
    if (from < span.low)
        from = span.low;
    if (to > span.high)
        to = span.high;
    // A window that shares no time with the last one is counted anew:
    // moving across the gap would count out spectra that were never in.
    if (from > to || from > windowTo || to < windowFrom) {
        rebuild(from, to);
        return;
    }
    TimedSpectrum s;
    if (from < windowFrom) {
        series->find(from, 0);
        s = series->getNext();
        if (s.spectrum && s.time < from)
            s = series->getNext();
        for (; s.spectrum && s.time < windowFrom; s = series->getNext())
            count(s.spectrum, 1);
    } else if (from > windowFrom) {
        series->find(windowFrom, 0);
        s = series->getNext();
        if (s.spectrum && s.time < windowFrom)
            s = series->getNext();
        for (; s.spectrum && s.time < from; s = series->getNext())
            count(s.spectrum, -1);
    }
    if (to < windowTo) {
        series->find(to, 0);
        s = series->getNext();
        if (s.spectrum && s.time <= to)
            s = series->getNext();
        for (; s.spectrum && s.time <= windowTo; s = series->getNext())
            count(s.spectrum, -1);
    } else if (to > windowTo) {
        series->find(windowTo, 0);
        s = series->getNext();
        if (s.spectrum && s.time <= windowTo)
            s = series->getNext();
        for (; s.spectrum && s.time <= to; s = series->getNext())
            count(s.spectrum, 1);
    }
    windowFrom = from;
    windowTo = to;
}

void SpectrumHistogram::onDropped(SpectrumDropped* dropped) {
    if (dropped->time >= windowFrom && dropped->time <= windowTo)
        count(dropped->spectrum, -1);
}

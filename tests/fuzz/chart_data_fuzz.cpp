// A data source's four levels fed hostile pages and pushes (any bytes: torn
// rows, rows of other sources, NaN and infinite values, keys in any order,
// reloads in between), then read: every walk of the merged series ends
// within the rows held, never runs back in time, is the same read in batches,
// and holds no NaN (an infinite reading is one, drawn as an outlier); its
// value ranges are ordered numbers, and the value scale fitted to them
// returns.

#include "client/charts/chartvaluequery.h"
#include "client/charts/leveledchartdata.h"
#include "client/charts/valuescale.h"
#include "client/framework/scaledfont.h"
#include "core/refptr.h"

#include <math.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

namespace {

class FixedFont : public ScaledFont {
public:
    FixedFont() : ScaledFont(nullptr, nullptr) {}
    double lineHeight() override { return 12; }
    double textWidth(const string& text) override { return 7.0 * double(text.size()); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RefPtr<LeveledChartData> series = new LeveledChartData(7);
    series->start();
    size_t at = 0;
    // Operations: one byte (level and kind), one byte of length (in rows),
    // then that many rows of 16 bytes (fewer when the input ends).
    while (at + 2 <= size) {
        uint8_t operation = data[at], rows = data[at + 1];
        at += 2;
        size_t length = size_t(rows) * 16 + (operation & 0x80 ? 7 : 0);
        if (length > size - at)
            length = size - at;
        ChartValueQuery* query = series->levelQuery(operation & 3);
        if (query) {
            switch ((operation >> 2) & 7) {
            case 0: query->onData(data + at, length); break;
            case 1: query->onFetchDone(); break;
            case 2: query->onAdd(data + at, length); break;
            case 3: query->onChange(data + at, length); break;
            case 4: query->onRemove(data + at, length); break;
            case 5: query->reset(); break;
            case 6: query->wantsNextPage(); break;
            default: series->setWantedRange(double(rows) * 1e7, 4e9); break;
            }
        }
        at += length;
    }
    size_t held = 0;
    for (uint32_t level = 0; level < LeveledChartData::levelCount; ++level)
        held += series->levelQuery(level) ? series->levelQuery(level)->rows().size() : 0;
    series->find(-DBL_MAX);
    double previous = -DBL_MAX;
    size_t walked = 0;
    std::vector<ChartSample> walk;
    for (;; ++walked) {
        ChartSample sample = series->getNext();
        if (sample.isEnd())
            break;
        if (walked > held || sample.time < previous || isnan(sample.value))
            abort();
        previous = sample.time;
        walk.push_back(sample);
    }
    // The same walk read in batches of a size the input picks.
    size_t batch = 1 + (size ? data[size - 1] : 0) % 300;
    std::vector<ChartSample> buffer(batch);
    series->find(-DBL_MAX);
    size_t compared = 0;
    while (size_t read = series->getSamples(buffer.data(), batch)) {
        for (size_t i = 0; i < read; ++i, ++compared)
            if (compared >= walk.size() || memcmp(&buffer[i], &walk[compared], sizeof(ChartSample)) != 0)
                abort();
    }
    if (compared != walk.size())
        abort();
    ChartRange span = series->getTimeSpan();
    ChartRange values = series->getValueRange(span.low, span.high);
    if (!values.isNone() && (isnan(values.low) || isnan(values.high) || values.low > values.high))
        abort();
    if (!values.isNone()) {
        RefPtr<FixedFont> font = new FixedFont;
        ValueScale scale(font, 0);
        Rect area(0, 0, 300, 200);
        scale.layout(area, values.high > 0 ? values.high : 0, values.low < 0 ? values.low : 0);
    }
    return 0;
}

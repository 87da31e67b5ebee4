#pragma once
// The arithmetic of the chart pane: the visible interval (a number of
// seconds, 0 for "all") with its presets and zoom slider, and the scroll
// state of a time chart: how much data there is, how much of it the window
// shows and where, and whether the window follows the newest data.

#include "client/charts/chartdata.h"
#include "gui/scrollbar.h"
#include "core/text.h"

#include <stddef.h>
#include <stdint.h>

struct IntervalPreset {
    uint32_t seconds;
    const char* text;
};

// From "00:00:10" to "365d 00:00:00".
extern const IntervalPreset chartIntervalPresets[];
extern const size_t chartIntervalPresetCount;

// The zoom slider: positions 0 to 200, logarithmic from 10 seconds to 1000
// days; the last position is "all".
const int zoomSliderEnd = 200;
// The longest interval the slider reaches, in seconds.
const double longestChartInterval = 86400000;
// The interval of a slider position (0 for "all").
double intervalOfZoom(int position);
// The slider position of an interval (200 for "all", 0 for less than 10 s).
int zoomOfInterval(double seconds);
// An interval as read from stored state: whole seconds within what the
// pane offers; not a number or negative is "all", beyond the slider its
// end.
double clampChartInterval(double seconds);
// "all" for 0, else the whole seconds as "2d 03:04:05".
string chartIntervalText(double seconds);

// The scroll bar's state of one recomputation.
struct ChartScrollBar {
    // Hidden: nothing to scroll.
    bool shown;
    int maximum;
    int page;
    int position;

    // As the window's bar shows it: hidden, or 0 .. maximum.
    ScrollFigures figures() const {
        return shown ? ScrollFigures().range(0, maximum).page(page).at(position) : ScrollFigures();
    }
};

class ChartScroll {
public:
    ChartScroll();

    // Recomputes from the chart's time span ({first, last}; first > last
    // for none) for the interval (0 or DBL_MAX: all) and answers the time
    // window to draw ({-DBL_MAX, -DBL_MAX}: follow the data).
    ChartRange recompute(const ChartRange& span, double interval, bool scrollbarOn);
    const ChartScrollBar& bar() const { return scrollBar; }
    // Moves by seconds within the data; answers the seconds moved (0: no
    // change). Moving back stops following, reaching the end starts it.
    int scrollBy(double seconds);

    int getRange() const { return range; }
    int getPage() const { return page; }
    int getPosition() const { return position; }
    bool isFollowing() const { return follow; }

private:
    int range;
    int page;
    int position;
    bool follow;
    ChartScrollBar scrollBar;
};

#include "client/charts/chartscroll.h"

#include "base/timetext.h"

#include <float.h>
#include <limits.h>
#include <math.h>

const IntervalPreset chartIntervalPresets[] = {
    {10, "00:00:10"},          {20, "00:00:20"},          {30, "00:00:30"},          {60, "00:01:00"},
    {120, "00:02:00"},         {180, "00:03:00"},         {240, "00:04:00"},         {300, "00:05:00"},
    {600, "00:10:00"},         {900, "00:15:00"},         {1200, "00:20:00"},        {1800, "00:30:00"},
    {2700, "00:45:00"},        {3600, "01:00:00"},        {7200, "02:00:00"},        {10800, "03:00:00"},
    {21600, "06:00:00"},       {43200, "12:00:00"},       {86400, "24:00:00"},       {172800, "2d 00:00:00"},
    {259200, "3d 00:00:00"},   {604800, "7d 00:00:00"},   {1209600, "14d 00:00:00"}, {2592000, "30d 00:00:00"},
    {5184000, "60d 00:00:00"}, {7776000, "90d 00:00:00"}, {15552000, "180d 00:00:00"}, {31536000, "365d 00:00:00"},
};
const size_t chartIntervalPresetCount = sizeof chartIntervalPresets / sizeof chartIntervalPresets[0];

// log10 of 8,640,000: the slider spans 10 seconds to 1000 days.
static const double zoomDecades = 6.936513742478893;

double intervalOfZoom(int position) {
    if (position >= zoomSliderEnd)
        return 0;
    if (position < 0)
        position = 0;
    return pow(10, position * zoomDecades / zoomSliderEnd + 1);
}

int zoomOfInterval(double seconds) {
    if (seconds == 0 || seconds == DBL_MAX)
        return zoomSliderEnd;
    if (!(seconds > 10))
        return 0;
    double position = trunc((log10(seconds) - 1) / zoomDecades * zoomSliderEnd);
    return position >= zoomSliderEnd ? zoomSliderEnd - 1 : int(position);
}

double clampChartInterval(double seconds) {
    if (!(seconds > 0))
        return 0;
    if (seconds > longestChartInterval)
        return longestChartInterval;
    seconds = floor(seconds);
    return seconds < 1 ? 1 : seconds;
}

string chartIntervalText(double seconds) {
    if (!(seconds >= 1) || seconds == DBL_MAX)
        return "all";
    return formatTimeInterval(uint32_t(seconds >= 4294967295.0 ? 4294967295.0 : seconds), 1);
}

ChartScroll::ChartScroll() : range(0), page(0), position(0), follow(true), scrollBar{false, 0, 0, 0} {}

// Seconds as an int, within what a scroll bar holds.
static int clampSeconds(double seconds) {
    if (!(seconds > 0))
        return 0;
    return seconds >= double(INT_MAX) ? INT_MAX : int(seconds);
}

ChartRange ChartScroll::recompute(const ChartRange& span, double interval, bool scrollbarOn) {
    scrollBar = ChartScrollBar{false, 0, 0, 0};
    bool noSpan = span.isNone() || !(span.low <= span.high) || !isfinite(span.low) || !isfinite(span.high);
    if (interval == 0 || interval == DBL_MAX || !(interval > 0) || noSpan) {
        follow = true;
        return noChartRange;
    }
    double first = floor(span.low), last = ceil(span.high);
    range = clampSeconds(last - first);
    page = clampSeconds(interval);
    int maximum = range - page;
    if (follow) {
        position = maximum;
    } else if (maximum < position) {
        position = maximum;
        follow = true;
    }
    double s = range == 0 ? 0 : (last - first) / range;
    double end = last - s * (double(range) - position - page);
    ChartRange window = {end - interval, end};
    if (scrollbarOn && range > interval) {
        scrollBar = ChartScrollBar{true, range - 1, page, position};
        if (position == range - page)
            follow = true;
    }
    return window;
}

int ChartScroll::scrollBy(double seconds) {
    if (!(seconds == seconds) || range <= page)
        return 0;
    double wanted = position + seconds;
    double end = double(range) - page;
    if (wanted > end)
        wanted = end;
    if (wanted < 0)
        wanted = 0;
    int target = int(wanted);
    if (target == position)
        return 0;
    if (target < position)
        follow = false;
    if (target == range - page)
        follow = true;
    int moved = target - position;
    position = target;
    return moved;
}

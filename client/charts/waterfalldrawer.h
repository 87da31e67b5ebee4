#pragma once
// The waterfall picture of radio spectra: frequency across, time down
// (earliest at the top), every picture row one time step whose colour at
// each column is the strongest level measured in that frequency interval
// during the step. A colour legend runs down the left edge, time labels
// stand between it and the picture, frequency labels under it, and a light
// grid lies over it.
//
// The picture is a RowImage of whole rows kept between drawings: a new
// spectrum computes only the rows from the last filled one to its own, and
// scrolling in time moves the rows and computes those that come into view.
// A row covers scale x detail seconds and is detail pixels high.

#include "base/geometry.h"
#include "client/charts/spectrumdrawer.h"
#include "client/charts/spectrumsources.h"
#include "client/charts/timerepresentation.h"
#include "client/charts/ticklabels.h"
#include "core/refptr.h"
#include "core/vector.h"

#include <stdint.h>

class AxisLabelLayout;
class FontManager;
class Session;

struct SpectrumPoint {
    bool ok;
    double frequency;
    double time;
};

class WaterfallDrawer : public SpectrumDrawer {
public:
    WaterfallDrawer(Session* session, FontManager* fonts);
    ~WaterfallDrawer() override;

    void draw(cairo_t* cr, const Point& size) override;

    // Resets the view (units, frequencies, label widths, scale, start,
    // detail, time representation) and drops the picture.
    void setSource(SpectrumSeries* source);
    SpectrumSeries* getSource() const { return source; }
    // Seconds per pixel; a value that is not a positive number is refused.
    void setScale(double secondsPerPixel);
    // Pixels per row, from 1 (a smaller value is taken as 1).
    void setDetail(int pixelsPerRow);
    // The picture stays.
    void setTimeRepresentation(TimeRepresentation mode);
    // Moves the view by whole rows (n > 0: later), filling what comes into
    // view; a count of the picture's height or more fills it whole once.
    void scrollRows(int64_t n);
    // Moves the view so that the time is at the top, by the nearest whole
    // number of rows (halves away from zero).
    void scrollTo(double time);
    // {start, start + the picture's pixel height x scale} for a window of
    // the height; {0, 0} without a font.
    ChartRange getVisibleTimeRange(int height);
    // The source's time span; {0, 0} without a source.
    ChartRange getSourceTimeSpan();
    // The frequency and time under the point of the picture, inside the
    // source's time span.
    SpectrumPoint hitTest(const Point& point);

    double getScale() const { return scale; }
    double getStart() const { return start; }
    int getDetail() const { return int(detail); }
    TimeRepresentation getTimeRepresentation() const { return timeRepresentation; }
    RowImage* getPicture() const { return picture; }
    Point getPictureOrigin() const { return Point(pictureX, pictureY); }
    ChartRange getFrequencyRange() const { return ChartRange{frequencyMinimum, frequencyMaximum}; }
    // The time axis's ticks of the last drawing (never past the newest
    // spectrum).
    const TickLabels& getTimeLabels() const { return timeLabels; }
    // Rows computed from the source since the drawer was made.
    uint64_t rowsFilled() const { return rowsComputed; }

private:
    void reset();
    void dropPicture() override;
    void onSourceChanged(IEvent* event) override;
    // The spectrum at or before the time (or the first after it) and the
    // one after that.
    void seekRow(double t, TimedSpectrum& cur, TimedSpectrum& nxt);
    void fillRows(int first, int end);
    void combine(ChartData* spectrum, double columnWidth);
    void mapRow(uint32_t* pixels);

    double frequencyMinimum;
    double frequencyMaximum;
    int timeLabelWidth;
    vector<double> rowValues;
    bool freshRow;
    double scale;
    double start;
    double detail;
    TimeRepresentation timeRepresentation;
    int pictureX;
    int pictureY;
    int filledRows;
    RefPtr<SpectrumSeries> source;
    RefPtr<AxisLabelLayout> absoluteTime;
    RefPtr<AxisLabelLayout> relativeTime;
    // The labels of the time axis, formatted and measured once a scale.
    TickLabels timeLabels;
    uint64_t rowsComputed;
};

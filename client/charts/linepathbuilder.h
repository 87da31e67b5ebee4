#pragma once
// Draws one series of a line chart: runs of points between gaps, each run a
// line (when the style has one) with the area under it filled down to the
// plot's bottom edge.
//
// Points stand at the centre of their pixel column, and each column keeps a
// few of its points: the first, its lowest and highest, the last. Since
// the points of a column share one x, the line through them covers the
// span between the extremes whatever their order; with bevelled joins and
// butt ends only the direction in which the line leaves the first point
// and reaches the last one shapes the joins with the neighbouring columns.
// So the line is drawn as the span by itself and, from column to column,
// pieces from a stub of the last point (an eighth of a pixel along the
// column, the way the line reached it) to a stub of the next column's
// first point (the way the line leaves it). It covers exactly the pixels
// that the line through every point covers, the area is filled through the
// first and last point of each column (the points between stand on one x
// and enclose nothing), and a repaint costs the width of the chart, not
// the number of its samples. `reduced` false draws every point (the
// pictures are compared in the tests).
//
// Lines and areas are drawn opaque into a mask of coverage and then painted
// through it in their colours: cairo paints a translucent colour straight
// onto an image with a call of pixman's for every few pixels of partial
// coverage (a noisy line has many), an opaque one into a mask in a plain
// loop, and the mask goes onto the image in one call, with the same pixels.
// In the mask, the whole pixels of a span (a line of an odd width has its
// edges on pixel boundaries) are set at once and only the rows its ends
// cut are stroked: cairo's cost is the length of the edges it follows
// down the rows, and most of a noisy line's is its spans.

#include "core/refptr.h"
#include "core/vector.h"

typedef struct _cairo cairo_t;

class LineStyle;

class LinePathBuilder {
public:
    // Pixels from time and value: x = (t - tmin) * xScale + x0, y = y0 -
    // (v - vmin) * yScale, y0 being the plot's bottom edge. `mask` draws
    // into a clear A8 image of the size of cr's, with the same translation,
    // and is left clear.
    LinePathBuilder(cairo_t* cr, cairo_t* mask, double x0, double y0, double xScale, double yScale, double tmin,
                    double vmin, LineStyle* style, bool reduced);
    ~LinePathBuilder();

    // Notes the time of each pixel column's first point in the times,
    // indexed by the column's distance from the first column (null: not).
    void setColumnTimes(vector<double>* times, int firstColumn);

    void add(double time, double value) {
        // Within the times of the column being collected (addPoint places
        // the others exactly).
        if (time >= columnStart && time < columnEnd) {
            double y = y0 - (value - vmin) * yScale;
            if (y > -1e6 && y < 1e6) {
                stayInColumn(onFixedGrid(y));
                return;
            }
        }
        addPoint(time, value);
    }
    // Ends the run: strokes and fills it unless it covers one pixel
    // column only.
    void finish();

    // Points handed to cairo since construction.
    size_t pointsDrawn() const { return drawn; }

private:
    struct Vertex {
        double x;
        double y;
    };
    // A point in the column being collected.
    void stayInColumn(double y) {
        if (y != last) {
            int direction = y < last ? -1 : 1;
            if (!leaving)
                leaving = direction;
            arriving = direction;
        }
        if (y < top)
            top = y;
        if (y > bottom)
            bottom = y;
        last = y;
    }
    // The y that cairo's path will hold: device coordinates in fixed
    // point, 1/256 of a pixel, rounded to nearest (ties to even, as cairo
    // rounds, with the same addition of 1.5 * 2^44). So a column's points
    // that differ differ in the path too, and no stub is lost.
    double onFixedGrid(double y) const {
        const double magic = 6755399441055744.0 / 256;
        return (y + dy + magic) - magic - dy;
    }
    void addPoint(double time, double value);
    // A column's span between its extremes.
    struct Span {
        double x;
        double top;
        double bottom;
    };
    // Pixels of the mask (device space).
    struct Box {
        double left;
        double top;
        double right;
        double bottom;
        void take(double x1, double y1, double x2, double y2);
    };
    // The line's pieces and spans into the mask, then painted.
    void strokeLine();
    // A piece of a span, from and to a y, into the path to stroke.
    void stroke(double x, double from, double to);
    // The device box of the points, widened by `reach`.
    Box inkBox(const vector<Vertex>& outline, double reach) const;
    int clampColumn(double x) const;
    int clampRow(double y) const;
    // Paints the mask in the colour (opacity in percent) within the box,
    // then clears that part of the mask.
    void paint(const Box& ink, uint32_t color, uint32_t opacity);
    // Sets the mask's whole pixels in the boxes (device space, within the
    // mask) to the coverage.
    void setMask(const Box* boxes, size_t count, unsigned char coverage);
    void emit(double x, double y);
    void noteColumn(double x, double time);
    // The column's points after its first.
    void flushColumn();

    cairo_t* cr;
    cairo_t* mask;
    double x0;
    double y0;
    double xScale;
    double yScale;
    double tmin;
    double vmin;
    RefPtr<LineStyle> style;
    bool reduced;
    vector<double>* columnTimes;
    int firstColumn;
    // The run: the line's points (a new piece of it at each index of
    // `breaks`), the columns' spans and the area's outline.
    vector<Vertex> line;
    vector<size_t> breaks;
    vector<Span> spans;
    vector<Vertex> area;
    // The mask's offset from user space (a translation) and size.
    double dx;
    double dy;
    int maskWidth;
    int maskHeight;
    // The column being collected (reduced drawing).
    bool inColumn;
    double columnX;
    // Times from the column's first to a little before the next column's
    // (the position of a time only grows with it): in the column for sure.
    // An empty range when no column is collected.
    double columnStart;
    double columnEnd;
    double first;
    double top;
    double bottom;
    double last;
    // The direction (-1 up, 1 down, 0 none yet) in which the column's
    // points leave the first and reach the last.
    int leaving;
    int arriving;
    size_t drawn;
};

#pragma once
// Draws one series of a line chart: runs of points between gaps, each run a
// line (when the style has one) with the area under it filled down to the
// plot's bottom edge.
//
// Points stand at the centre of their pixel column, and each column keeps
// at most four of its points: the first, the lowest, the highest and the
// last, in their order. Since the points of a column share one x, the line
// through the kept points covers exactly the pixels that the line through
// every point covers (round joins, so the ink is the same set of points),
// and the filled area is the same: a repaint costs the width of the chart,
// not the number of its samples. The area is filled through the first and
// last point of each column only (the points between stand on the same x
// and enclose nothing), and the line visits the column's extremes in the
// shorter order. `reduced` false draws every point (the pictures are
// compared in the tests).

#include "refptr.h"
#include "vector.h"

typedef struct _cairo cairo_t;

class LineStyle;

class LinePathBuilder {
public:
    // Pixels from time and value: x = (t - tmin) * xScale + x0, y = y0 -
    // (v - vmin) * yScale, y0 being the plot's bottom edge.
    LinePathBuilder(cairo_t* cr, double x0, double y0, double xScale, double yScale, double tmin, double vmin,
                    LineStyle* style, bool reduced);
    ~LinePathBuilder();

    void add(double time, double value);
    // Ends the run: strokes and fills it unless it covers one pixel
    // column only.
    void finish();

    // Points handed to cairo since construction.
    size_t pointsDrawn() const { return drawn; }

private:
    struct Kept {
        double y;
        unsigned order;
    };
    struct Vertex {
        double x;
        double y;
    };
    void emit(double x, double y);
    // The column's points after its first.
    void flushColumn();

    cairo_t* cr;
    double x0;
    double y0;
    double xScale;
    double yScale;
    double tmin;
    double vmin;
    RefPtr<LineStyle> style;
    bool reduced;
    // The run: the line's points and the area's outline.
    vector<Vertex> line;
    vector<Vertex> area;
    // The column being collected (reduced drawing).
    bool inColumn;
    double columnX;
    unsigned columnCount;
    double first;
    Kept lowest;
    Kept highest;
    Kept last;
    size_t drawn;
};

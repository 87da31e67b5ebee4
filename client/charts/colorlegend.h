#pragma once
// What the waterfall and density pictures share: the colour legend down the
// left edge (the labels of the colour scale's range in a unit, and the
// colour bar beside them), the frequency labels under the picture, the
// picture painted stretched without smoothing, and the light grid.

#include "client/charts/colorscale.h"
#include "text.h"

#include <stdint.h>

typedef struct _cairo cairo_t;

class AxisLabelLayout;
class RowImage;
class ScaledFont;

// The width of the widest tick label of the layout's last layout.
int widestAxisLabel(AxisLabelLayout* layout, ScaledFont* font);

// Draws the legend into a picture of the height; labelWidth is the width
// of the widest label so far and only grows (labels do not jitter while
// values change). False when the labels do not fit (nothing of the bar is
// drawn then).
bool drawColorLegend(cairo_t* cr, ScaledFont* font, uint32_t textColor, const ColorScale& colors, const string& unit,
                     int height, int& labelWidth);

// The frequency labels of the laid-out axis, centred under their ticks
// from x0, with their baseline at y.
void drawFrequencyLabels(cairo_t* cr, ScaledFont* font, AxisLabelLayout* axis, int x0, int baseline);
// The picture at (x, y), each pixel sx wide and sy high, nearest-neighbour.
void paintStretched(cairo_t* cr, RowImage* picture, int x, int y, double sx, double sy);
// The grid: a vertical line per tick of `across` (from x0) between top and
// bottom, and a horizontal line at each y the function answers for a tick
// of `down`, from x0 to right.
void drawSpectrumGrid(cairo_t* cr, AxisLabelLayout* across, int x0, int top, int bottom, AxisLabelLayout* down,
                      double (*rowOf)(AxisLabelLayout* axis, double value, int origin), int origin, int right);

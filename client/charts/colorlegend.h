#pragma once
// The colour legend of the waterfall and density pictures, down the left
// edge of a picture: the labels of the colour scale's range in a unit, and
// the colour bar beside them.

#include "client/charts/colorscale.h"
#include "text.h"

#include <stdint.h>

typedef struct _cairo cairo_t;

class AxisLabelLayout;
class ScaledFont;

// The width of the widest tick label of the layout's last layout.
int widestAxisLabel(AxisLabelLayout* layout, ScaledFont* font);

// Draws the legend into a picture of the height; labelWidth is the width
// of the widest label so far and only grows (labels do not jitter while
// values change). False when the labels do not fit (nothing of the bar is
// drawn then).
bool drawColorLegend(cairo_t* cr, ScaledFont* font, uint32_t textColor, const ColorScale& colors, const string& unit,
                     int height, int& labelWidth);

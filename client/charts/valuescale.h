#pragma once
// The vertical value scale of bar charts: it claims a label column at the
// left of a rectangle, picks a step of 1, 1.5, 2, 2.5, 4, 5 or 7.5 times a
// power of ten so that at most ten steps fit, and draws the labels and the
// horizontal grid lines.

#include "base/geometry.h"
#include "core/refptr.h"
#include "core/text.h"

#include <stdint.h>

typedef struct _cairo cairo_t;

class ScaledFont;

// A scale label: formatSiValue's in three digits ("500 m", "42", "1.23 K",
// "-2 M", "7 G", "1 T", "1E+15"), "?" for no number.
string formatScaleValue(double value);

class ValueScale {
public:
    // The label column is at least minimumWidth wide (the last drawing's,
    // so that the scale does not jump).
    ValueScale(ScaledFont* font, int minimumWidth);
    ~ValueScale();

    // Records the rectangle as the scale's area, fits the values between
    // minimum (0 or below) and maximum into it and moves the rectangle's
    // left edge past the label column. False when no step fits, the height
    // is too small or the labels are wider than the area.
    bool layout(Rect& rectangle, double maximum, double minimum);
    // The labels in the text colour, right-aligned one font height left of
    // the grid, and the grid lines.
    void draw(cairo_t* cr, uint32_t textColor, uint32_t gridColor);

    double getSpan() const { return span; }
    double getBottom() const { return bottom; }
    double getStep() const { return step; }
    int getLabelWidth() const { return labelWidth; }
    const Rect& getArea() const { return area; }

private:
    RefPtr<ScaledFont> font;
    int minimumWidth;
    double span;
    double bottom;
    double step;
    int labelWidth;
    Rect area;
};

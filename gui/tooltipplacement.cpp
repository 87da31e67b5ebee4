#include "gui/tooltipplacement.h"

#include "gui/windowfit.h"

Rect tooltipRect(const Point& cursor, const Point& size, bool textCursor, const Rect& workArea) {
    Point offset = textCursor ? Point(-1, 4) : Point(3, 16);
    Rect rect(cursor + offset, size);
    Rect area = workArea;
    area.deflate(Rect(tooltipEdgeMargin, tooltipEdgeMargin, tooltipEdgeMargin, tooltipEdgeMargin));
    fitRect(rect, size, area);
    return rect;
}

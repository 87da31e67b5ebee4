#include "gui/messageboxlayout.h"

namespace {

const int marginLeft = 12;
const int marginTop = 12;
const int marginRight = 5;
const int marginBottom = 5;
const int gap = 12;

int least(int a, int b) {
    return a < b ? a : b;
}

}  // namespace

Point messageBoxClientSize(const Point& label, const Point& buttons) {
    int labelHeight = label.y < 0 ? 0 : label.y;
    int textWidth = label.x + gap;
    int width = (textWidth > buttons.x ? textWidth : buttons.x) + marginLeft + marginRight;
    int height = buttons.y + labelHeight + gap + marginTop + marginBottom;
    return Point(width, height);
}

MessageBoxPlaces layoutMessageBox(const Point& clientSize, const Point& label) {
    Point available(clientSize.x - marginLeft - marginRight, clientSize.y - marginTop - marginBottom);
    Point labelSize(least(label.x, available.x - gap), least(label.y, available.y));
    if (labelSize.x < 0)
        labelSize.x = 0;
    if (labelSize.y < 0)
        labelSize.y = 0;
    MessageBoxPlaces places;
    places.label = Rect(Point(marginLeft, marginTop), labelSize);
    int buttonsTop = marginTop + labelSize.y + gap;
    int buttonsBottom = clientSize.y - marginBottom;
    places.buttons = Rect(marginLeft, buttonsTop, marginLeft + available.x,
                          buttonsBottom > buttonsTop ? buttonsBottom : buttonsTop);
    return places;
}

Rect messageBoxRect(const Point& windowSize, const Rect& desktop) {
    Point size(least(windowSize.x, desktop.width() - 10), least(windowSize.y, desktop.height() - 10));
    Point origin(desktop.left + (desktop.width() - size.x) / 2, desktop.top + (desktop.height() - size.y) / 2);
    return Rect(origin, size);
}

uint32_t messageBoxAnswer(uint32_t buttonId) {
    return buttonId == messageBoxNo ? 0 : 1;
}

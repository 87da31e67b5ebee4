#include "gui/win32.h"

#include "client/framework/rangetrack.h"

#include "client/framework/axislabellayout.h"
#include "client/framework/scaledfont.h"
#include "client/framework/trackpainting.h"
#include "common/session.h"
#include "gui/dc.h"
#include "gui/window.h"

#include <cairo.h>

RangeTrack::RangeTrack(IBase* parent, AxisLabelLayout* layout, Session* session, FontManager* fonts)
    : TrackControl(layout, session, fonts), grip(RangeGrip::none) {
    value = RangeTrackValue::fromVector(vector<double>());
    createCanvas(parent, true);
}

RangeTrack::~RangeTrack() {}

void RangeTrack::load(const void* member) {
    const vector<double>& stored = *static_cast<const vector<double>*>(member);
    value = RangeTrackValue::fromVector(stored);
    bool corrected = value.toVector() != stored;
    if (window)
        window->invalidate(false);
    if (corrected)
        fireChange();
}

void RangeTrack::store(void* member) {
    *static_cast<vector<double>*>(member) = value.toVector();
}

Point RangeTrack::getPreferredSize(int maxWidth, int) {
    int width = 20 * unit;
    return Point(maxWidth > width ? maxWidth : width, 5 * unit + unit / 2);
}

void RangeTrack::onWindowDestroyed() {
    grip = RangeGrip::none;
}

bool RangeTrack::onMouseDown(const MouseInput& mouse) {
    if (!enabled)
        return true;
    window->setFocus();
    Point point = mouse.point;
    bool paged = false;
    grip = pressRange(value, scale, point, &paged);
    if (grip != RangeGrip::none)
        window->setCapture();
    lastPoint = point;
    if (paged)
        changedByUser();
    return true;
}

bool RangeTrack::onMouseMove(const MouseInput& mouse) {
    Point point = mouse.point;
    if (grip == RangeGrip::none || !enabled || point.x == lastPoint.x)
        return true;
    RangeTrackValue before = value;
    if (!dragRange(value, grip, scale, lastPoint.x, point.x))
        lastPoint = point;
    if (value != before)
        changedByUser();
    return true;
}

bool RangeTrack::onMouseUp(const MouseInput&) {
    if (grip != RangeGrip::none) {
        grip = RangeGrip::none;
        window->releaseCapture();
    }
    return true;
}

bool RangeTrack::onCaptureLost() {
    grip = RangeGrip::none;
    return false;
}

bool RangeTrack::onMouseWheel(const MouseInput& mouse) {
    if (enabled && wheelRange(value, mouse.wheel))
        changedByUser();
    return true;
}

void RangeTrack::draw(cairo_t* cr, const Point& size) {
    Color background(COLOR_BTNFACE);
    int u = unit;
    int width = size.x;
    if (!drawScale(cr, width, 3 * u, 4 * u, value.minimum, value.maximum))
        return;
    uint32_t ticks = layout->getTickCount();
    int xLow = scale.position(value.low);
    int xHigh = scale.position(value.high);
    drawTrackBar(cr, Rect(xLow, 2 * u + u / 2, xHigh, 3 * u + u / 2), textColor, background);
    drawTrackHandle(cr, xLow, 2 * u + u / 2, u, textColor, background);
    drawTrackHandle(cr, xHigh, 2 * u + u / 2, u, textColor, background);

    for (uint32_t i = 0; i < ticks; ++i) {
        AxisTick tick = layout->getTick(i);
        int w = trackTextWidth(font, tick.label);
        int left = scale.position(tick.value) - w / 2;
        drawTrackText(cr, font, left, 5 * u, tick.label, textColor);
    }

    string lowText = layout->formatLabel(value.low);
    string highText = layout->formatLabel(value.high);
    int wl = trackTextWidth(font, lowText);
    int wh = trackTextWidth(font, highText);
    int left = xLow - wl / 2 > 0 ? xLow - wl / 2 : 0;
    int right = keptLabelLeft(xHigh - wh / 2, wh, width);
    if (left + wl + u <= right) {
        drawTrackText(cr, font, left, u, lowText, textColor);
        drawTrackText(cr, font, right, u, highText, textColor);
        return;
    }
    string text = value.low == value.high ? lowText : lowText + " - " + highText;
    int w = trackTextWidth(font, text);
    int middle = (xLow + xHigh - w) / 2;
    drawTrackText(cr, font, keptLabelLeft(middle > 0 ? middle : 0, w, width), u, text, textColor);
}

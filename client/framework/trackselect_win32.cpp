#include "gui/win32.h"

#include "client/framework/trackselect.h"

#include "client/framework/axislabellayout.h"
#include "client/framework/scaledfont.h"
#include "client/framework/trackpainting.h"
#include "common/session.h"
#include "gui/dc.h"
#include "gui/window.h"

#include <cairo.h>
#include <math.h>

TrackSelect::TrackSelect(IBase* parent, AxisLabelLayout* layout, Session* session, FontManager* fonts,
                         bool valueLabel)
    : TrackControl(layout, session, fonts), valueLabel(valueLabel), dragging(false) {
    top = valueLabel ? 2 * unit : unit;
    value = TrackSelectValue::fromVector(vector<double>());
    createCanvas(parent, true);
}

TrackSelect::~TrackSelect() {}

void TrackSelect::load(const void* member) {
    const vector<double>& stored = *static_cast<const vector<double>*>(member);
    value = TrackSelectValue::fromVector(stored);
    bool corrected = value.toVector() != stored;
    if (window)
        window->invalidate(false);
    if (corrected)
        fireChange();
}

void TrackSelect::store(void* member) {
    *static_cast<vector<double>*>(member) = value.toVector();
}

void TrackSelect::setValue(const TrackSelectValue& newValue) {
    value = newValue;
    value.normalise();
    if (window)
        window->invalidate(false);
}

Point TrackSelect::getPreferredSize(int maxWidth, int) {
    int width = 12 * unit;
    return Point(maxWidth > width ? maxWidth : width, top + 2 * unit + unit / 2);
}

void TrackSelect::onWindowDestroyed() {
    dragging = false;
}

bool TrackSelect::onMouseDown(const MouseInput& mouse) {
    if (!enabled)
        return true;
    window->setFocus();
    Point point = mouse.point;
    bool paged = false;
    dragging = pressTrackSelect(value, scale, top, point, &paged);
    if (dragging)
        window->setCapture();
    lastPoint = point;
    if (paged)
        changedByUser();
    return true;
}

bool TrackSelect::onMouseMove(const MouseInput& mouse) {
    Point point = mouse.point;
    if (!dragging || !enabled || point.x == lastPoint.x)
        return true;
    bool moved = false;
    if (!dragTrackSelect(value, scale, point.x, &moved))
        lastPoint = point;
    if (moved)
        changedByUser();
    return true;
}

bool TrackSelect::onMouseUp(const MouseInput&) {
    if (dragging) {
        dragging = false;
        window->releaseCapture();
    }
    return true;
}

bool TrackSelect::onCaptureLost() {
    dragging = false;
    return false;
}

bool TrackSelect::onMouseWheel(const MouseInput& mouse) {
    if (enabled && wheelTrackSelect(value, mouse.wheel))
        changedByUser();
    return true;
}

void TrackSelect::draw(cairo_t* cr, const Point& size) {
    Color background(COLOR_BTNFACE);
    int u = unit;
    int t = top;
    int width = size.x;
    if (!drawScale(cr, width, t + u / 2, t + u, value.minimum, value.maximum))
        return;
    uint32_t ticks = layout->getTickCount();
    int x = scale.position(value.value);
    drawTrackHandle(cr, x, t + u / 2, u, textColor, background);
    for (uint32_t i = 0; i < ticks; ++i) {
        AxisTick tick = layout->getTick(i);
        int w = trackTextWidth(font, tick.label);
        int centre = scale.position(tick.value);
        drawTrackText(cr, font, centredLabelLeft(centre, w, width), t + 2 * u, tick.label, textColor);
    }
    if (valueLabel) {
        string text = layout->formatLabel(value.value);
        int w = trackTextWidth(font, text);
        int left = x - w / 2 > 0 ? x - w / 2 : 0;
        drawTrackText(cr, font, keptLabelLeft(left, w, width), u, text, textColor);
    }
}

IntTrackSelect::IntTrackSelect(IBase* parent, AxisLabelLayout* layout, Session* session, FontManager* fonts,
                               double minimum, double maximum, double step)
    : TrackSelect(parent, layout, session, fonts, false), minimum(minimum), maximum(maximum), step(step) {}

void IntTrackSelect::load(const void* member) {
    vector<double> stored = {minimum, maximum, (double)*static_cast<const uint32_t*>(member), step};
    TrackSelect::load(&stored);
}

void IntTrackSelect::store(void* member) {
    double number = trunc(getValue().value);
    *static_cast<uint32_t*>(member) = number <= 0 ? 0 : number >= 4294967295.0 ? 0xFFFFFFFFu : (uint32_t)number;
}

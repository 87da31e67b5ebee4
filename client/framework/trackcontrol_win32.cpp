#include "gui/win32.h"

#include "client/framework/trackcontrol.h"

#include "client/framework/axislabellayout.h"
#include "client/framework/scaledfont.h"
#include "client/framework/trackfont.h"
#include "client/framework/trackpainting.h"
#include "common/session.h"
#include "gui/dc.h"
#include "gui/selfpainting.h"
#include "gui/window.h"

#include <cairo.h>

class TrackControl::Drawing : public DrawContext {
public:
    explicit Drawing(TrackControl* track) : track(track) {}
    void detach() { track = nullptr; }
    void draw(cairo_t* cr, const Point& size) override {
        if (track)
            track->draw(cr, size);
    }

private:
    TrackControl* track;
};

TrackControl::TrackControl(AxisLabelLayout* layout, Session* session, FontManager* fonts)
    : layout(layout), session(session), enabled(true) {
    font = getTrackFont(session, fonts);
    textColor = getTrackTextColor(session);
    unit = getTrackUnit(font);
    drawing = new Drawing(this);
}

TrackControl::~TrackControl() {
    drawing->detach();
}

void TrackControl::setEnabled(bool enable) {
    enabled = enable;
}

void TrackControl::changedByUser() {
    if (window)
        window->invalidate(false);
    fireChange();
}

void TrackControl::onPaint(HDC given) {
    RefPtr<IWindow> target = window;
    if (!target)
        return;
    RefPtr<DC> dc = createPaintOrPrintDC(target, given);
    if (!dc)
        return;
    RefPtr<Drawing> keep = drawing;
    drawing->paintTo(*dc, target->getClientRect().size());
}

bool TrackControl::drawScale(cairo_t* cr, int width, int lineY, int tickEnd, double minimum, double maximum) {
    Color background(COLOR_BTNFACE);
    Color white = Color::fromValue(0xFFFFFF);
    cairo_set_source_rgb(cr, background.red() / 255.0, background.green() / 255.0, background.blue() / 255.0);
    cairo_paint(cr);
    int u = unit;
    scale = TrackScale();
    if (u <= 0 || !layout)
        return false;
    cairo_set_line_width(cr, 1);
    cairo_translate(cr, 0.5, 0.5);
    drawTrackLine(cr, u, lineY + 1, width - u, lineY + 1, white);
    drawTrackLine(cr, u, lineY, width - u, lineY, textColor);
    if (width - 2 * u <= 0 || !layout->layout(minimum, maximum, u, width - 2 * u, u, font, true))
        return false;
    scale = TrackScale(u, layout);
    uint32_t ticks = layout->getTickCount();
    for (uint32_t i = 0; i < ticks; ++i) {
        int x = scale.position(layout->getTick(i).value);
        drawTrackLine(cr, x, lineY + 1, x, tickEnd, white);
    }
    for (uint32_t i = 0; i < ticks; ++i) {
        int x = scale.position(layout->getTick(i).value);
        drawTrackLine(cr, x - 1, lineY, x - 1, tickEnd, textColor);
    }
    return true;
}

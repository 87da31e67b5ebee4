#pragma once
// The base of the sliders of the forms (the range slider and the one-handle
// slider): a canvas drawn with cairo in units of the line height of the
// configuration's "chartFont", lines and texts in its "chartTextColor" on
// the button face, a scale over [minimum, maximum] laid out by an axis label
// layout, and the positions of values along it after the last paint. A
// slider draws its handles and labels and handles the mouse; this base
// paints, draws the scale line with its ticks and keeps the enabled flag.

#include "base/color.h"
#include "client/framework/drawcontext.h"
#include "client/framework/fieldcanvas.h"
#include "client/framework/trackscale.h"

class AxisLabelLayout;
class FontManager;
class ScaledFont;
class Session;

class TrackControl : public FieldCanvasControl {
public:
    void setEnabled(bool enabled) override;

    // Where values lie after the last paint (not ready before one).
    const TrackScale& getScale() const { return scale; }
    int getUnit() const { return unit; }

protected:
    // Without a session: the default chart font in black. Without a font
    // manager: the machine's fonts. The slider makes its canvas itself.
    TrackControl(AxisLabelLayout* layout, Session* session, FontManager* fonts);
    ~TrackControl() override;

    // The painting messages; every other one is the slider's.
    // The whole picture of the window.
    virtual void draw(cairo_t* cr, const Point& size) = 0;

    // Fills the background and, with a unit and a layout, draws the scale
    // line at y from u to width - u with its ticks down to tickEnd, after
    // laying out [minimum, maximum] over it (the context is left shifted by
    // half a pixel, line width 1). False when there is nothing more to draw:
    // no unit, no room or no layout (the scale is then not ready).
    bool drawScale(cairo_t* cr, int width, int lineY, int tickEnd, double minimum, double maximum);
    // Repaints and fires the change event.
    void changedByUser();

    RefPtr<AxisLabelLayout> layout;
    RefPtr<Session> session;
    RefPtr<ScaledFont> font;
    Color textColor;
    int unit;
    TrackScale scale;
    bool enabled;
    Point lastPoint;

private:
    class Drawing;
    friend class Drawing;
    void onPaint(HDC given) override;

    RefPtr<Drawing> drawing;
};

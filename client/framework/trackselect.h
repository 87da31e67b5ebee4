#pragma once
// The one-handle slider of the forms: a scale with ticks and labels over
// [minimum, maximum] from an axis label layout and a pointer-shaped handle
// at the value, optionally with the value's text above it. The user drags
// the handle, presses beside it to page by a fifth of the range, or turns
// the wheel to step it (client/framework/trackselectvalue.h). Painting,
// font, colours, unit and scale are those of the range slider
// (client/framework/trackcontrol.h). The member is a vector<double> {minimum, maximum,
// value, step}; IntTrackSelect binds a u32 member over a fixed range.

#include "client/framework/trackcontrol.h"
#include "client/framework/trackselectvalue.h"

class TrackSelect : public TrackControl {
public:
    TrackSelect(IBase* parent, AxisLabelLayout* layout, Session* session, FontManager* fonts, bool valueLabel);
    ~TrackSelect() override;

    // Fires the change event when the value had to be corrected.
    void load(const void* value) override;
    void store(void* value) override;

    const TrackSelectValue& getValue() const { return value; }
    void setValue(const TrackSelectValue& newValue);
    // The y of the scale line.
    int getTop() const { return top; }

protected:
    bool onMouseDown(const MouseInput& mouse) override;
    bool onMouseMove(const MouseInput& mouse) override;
    bool onMouseUp(const MouseInput& mouse) override;
    bool onCaptureLost() override;
    bool onMouseWheel(const MouseInput& mouse) override;
    Point getPreferredSize(int maxWidth, int maxHeight) override;
    void onWindowDestroyed() override;

    void draw(cairo_t* cr, const Point& size) override;

private:
    int top;
    bool valueLabel;
    TrackSelectValue value;
    bool dragging;
};

// A slider over a u32 member: whole numbers from minimum to maximum in
// steps; stores the value cut towards zero.
class IntTrackSelect : public TrackSelect {
public:
    IntTrackSelect(IBase* parent, AxisLabelLayout* layout, Session* session, FontManager* fonts, double minimum,
                   double maximum, double step);

    void load(const void* value) override;
    void store(void* value) override;

private:
    double minimum;
    double maximum;
    double step;
};

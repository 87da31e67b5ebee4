#pragma once
// The range slider of a form row: a horizontal scale with ticks and labels
// over [minimum, maximum] (from an axis label layout: time axes for charts,
// number axes for tools), a raised bar for the chosen range [low, high] and
// two pointer-shaped handles at its ends, with the ends' texts above them.
// The user drags a handle or the bar, presses beside the bar to page the
// range by its width, or turns the wheel to step it
// (client/framework/rangetrackvalue.h). Sizes are in units of the line
// height of the configuration's "chartFont"; lines and texts take its
// "chartTextColor". The member is a vector<double> {minimum, maximum, low,
// high, step}.

#include "client/framework/rangetrackvalue.h"
#include "client/framework/trackcontrol.h"

class RangeTrack : public TrackControl {
public:
    // Without a session: the default chart font in black. Without a font
    // manager: the machine's fonts.
    RangeTrack(IBase* parent, AxisLabelLayout* layout, Session* session, FontManager* fonts);
    ~RangeTrack() override;

    // Fires the change event when the value had to be corrected.
    void load(const void* value) override;
    void store(void* value) override;

    const RangeTrackValue& getValue() const { return value; }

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
    RangeTrackValue value;
    RangeGrip grip;
};

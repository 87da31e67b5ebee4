#pragma once
// The platform's trackbar as a field control over an int member, for
// windows that use it without a form (the zoom slider). The change event
// fires once the trackbar reports a new position (after a drag, a key or a
// click); loading the same value again neither moves the thumb nor fires.

#include "client/framework/fieldcanvas.h"

class Subscription;

class TrackbarControl : public FieldCanvasControl {
public:
    TrackbarControl(IBase* parent, int minimum, int maximum);
    ~TrackbarControl() override;

    void setEnabled(bool enabled) override;
    void load(const void* value) override;
    void store(void* value) override;

    int getValue() const { return value; }

protected:
    Point getPreferredSize(int maxWidth, int maxHeight) override;

private:
    void onNotify(IEvent* event);

    int value;
    RefPtr<Subscription> releasedCapture;
    RefPtr<Subscription> customDraw;
};

// A new trackbar (count 0) over minimum..maximum, at the minimum.
TrackbarControl* createTrackbar(IBase* parent, int minimum, int maximum);

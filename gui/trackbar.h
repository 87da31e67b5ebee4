#pragma once
// The platform's trackbar: a thumb over a range of whole numbers (the chart
// pane's zoom slider). Its change event fires once the trackbar reports a
// new position (after a drag, a key or a click); setting the position from
// code neither fires nor moves a thumb already there.
//
//     RefPtr<Trackbar> slider = createTrackbar(row, TrackbarArgs().range(0, 100));
//     subscriptions->subscribe(slider->getChangeEvent(), this, &Pane::onSliderMoved);

#include "base/event.h"
#include "base/geometry.h"
#include "gui/windowowner.h"
#include "core/refptr.h"

class Subscription;

class Trackbar : public WindowOwner {
public:
    ~Trackbar() override;

    int getPosition() const { return position; }
    // Moves the thumb; no change event.
    void setPosition(int position);
    // Fired with a WidgetEvent whose source is the trackbar.
    Dependee* getChangeEvent() { return changeEvent; }

    void onDestroy() override;
    // As wide as offered (100 at least), 22 high.
    Point getPreferredSize(int maxWidth, int maxHeight) override;

private:
    friend RefPtr<Trackbar> createTrackbar(IBase* parent, const struct TrackbarArgs& args);
    explicit Trackbar(int minimum);
    void onNotify(IEvent* event);

    int position;
    RefPtr<Dependee> changeEvent;
    RefPtr<Subscription> releasedCapture;
    RefPtr<Subscription> customDraw;
};

// The range of a trackbar, its thumb at the first.
//   createTrackbar(parent, TrackbarArgs().range(0, 100))
struct TrackbarArgs {
    TrackbarArgs& range(int low, int high) {
        minimum = low;
        maximum = high;
        return *this;
    }

    int minimum = 0;
    int maximum = 100;
};

// A new trackbar in a child window (WS_CHILD, WS_VISIBLE,
// WS_TABSTOP) of the parent.
RefPtr<Trackbar> createTrackbar(IBase* parent, const TrackbarArgs& args);

#include "gui/win32.h"

#include "client/framework/trackbar.h"

#include "base/membercallback.h"
#include "gui/window.h"
#include "gui/windoweventregistry.h"

#include <commctrl.h>

TrackbarControl::TrackbarControl(IBase* parent, int minimum, int maximum)
    : FieldCanvasControl(false), value(minimum) {
    if (!createSystemWindow(parent, "msctls_trackbar32", WS_CHILD | WS_VISIBLE | WS_TABSTOP | TBS_FIXEDLENGTH))
        return;
    window->send(TBM_SETTHUMBLENGTH, 12, 0);
    window->send(TBM_SETRANGE, FALSE, MAKELPARAM(minimum, maximum));
    window->send(TBM_SETPOS, TRUE, minimum);
    WindowEventRegistry* registry = getWindowEventRegistry();
    releasedCapture = subscribe(registry->getEvent(window, WM_NOTIFY, uint32_t(NM_RELEASEDCAPTURE)),
        this, &TrackbarControl::onNotify);
    customDraw = subscribe(registry->getEvent(window, WM_NOTIFY, uint32_t(NM_CUSTOMDRAW)),
        this, &TrackbarControl::onNotify);
}

TrackbarControl::~TrackbarControl() {
    releasedCapture = nullptr;
    customDraw = nullptr;
}

void TrackbarControl::setEnabled(bool enabled) {
    if (window)
        window->enable(enabled);
}

void TrackbarControl::load(const void* member) {
    int loaded = *static_cast<const int*>(member);
    if (loaded == value)
        return;
    value = loaded;
    if (window)
        window->send(TBM_SETPOS, TRUE, loaded);
}

void TrackbarControl::store(void* member) {
    *static_cast<int*>(member) = value;
}

Point TrackbarControl::getPreferredSize(int maxWidth, int) {
    return Point(maxWidth > 100 ? maxWidth : 100, 22);
}

void TrackbarControl::onNotify(IEvent*) {
    if (!window)
        return;
    int position = int(window->send(TBM_GETPOS, 0, 0));
    if (position == value)
        return;
    value = position;
    RefPtr<TrackbarControl> keep = this;
    fireChange();
}

TrackbarControl* createTrackbar(IBase* parent, int minimum, int maximum) {
    return new TrackbarControl(parent, minimum, maximum);
}

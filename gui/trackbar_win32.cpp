#include "gui/win32.h"

#include "gui/trackbar.h"

#include "gui/widgetevent.h"
#include "gui/window.h"
#include "gui/windoweventregistry.h"

#include <commctrl.h>

Trackbar::Trackbar(int minimum) : position(minimum), changeEvent(new Dependee) {}

Trackbar::~Trackbar() {
    releasedCapture = nullptr;
    customDraw = nullptr;
}

void Trackbar::setPosition(int moved) {
    if (moved == position)
        return;
    position = moved;
    if (window)
        window->send(TBM_SETPOS, TRUE, moved);
}

void Trackbar::onDestroy() {
    releasedCapture = nullptr;
    customDraw = nullptr;
    window = nullptr;
}

Point Trackbar::getPreferredSize(int maxWidth, int) {
    return Point(maxWidth > 100 ? maxWidth : 100, 22);
}

// The trackbar tells its parent after a drag, a key or a click, and at each
// paint: the position is read again each time, and only a new one fires.
void Trackbar::onNotify(IEvent*) {
    if (!window)
        return;
    int reported = int(window->send(TBM_GETPOS, 0, 0));
    if (reported == position)
        return;
    position = reported;
    RefPtr<Trackbar> held(this);
    RefPtr<Dependee> event = changeEvent;
    WidgetEvent widgetEvent(static_cast<IWindowOwner*>(this));
    event->fire(&widgetEvent);
}

RefPtr<Trackbar> createTrackbar(IBase* parent, const TrackbarArgs& args) {
    Trackbar* trackbar = new Trackbar(args.minimum);
    trackbar->window = createWindow(parent, trackbar, "msctls_trackbar32", string(),
                                    WS_CHILD | WS_VISIBLE | WS_TABSTOP | TBS_FIXEDLENGTH, 0);
    IWindow* window = trackbar->window;
    if (!window)
        return trackbar;
    window->send(TBM_SETTHUMBLENGTH, 12, 0);
    window->send(TBM_SETRANGE, FALSE, MAKELPARAM(args.minimum, args.maximum));
    window->send(TBM_SETPOS, TRUE, args.minimum);
    WindowEventRegistry* registry = getWindowEventRegistry();
    trackbar->releasedCapture =
        subscribe(registry->getEvent(window, WM_NOTIFY, uint32_t(NM_RELEASEDCAPTURE)), trackbar, &Trackbar::onNotify);
    trackbar->customDraw =
        subscribe(registry->getEvent(window, WM_NOTIFY, uint32_t(NM_CUSTOMDRAW)), trackbar, &Trackbar::onNotify);
    return trackbar;
}

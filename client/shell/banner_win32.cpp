#include <winsock2.h>
#include <windows.h>

#include "client/shell/banner.h"

#include "client/shell/programstarter.h"
#include "gui/cairocanvas.h"
#include "gui/dc.h"
#include "gui/drawingobjects.h"
#include "gui/selfpainting.h"
#include "gui/window.h"

#include <algorithm>

namespace {

// Where the gradient ends, under the pictures' own left edge.
const Color gradientEnd = Color::fromRgb(212, 208, 200);

}  // namespace

Banner::Banner() : InputWindowOwner(Painting::wholeClient), index(0) {}

RefPtr<Banner> createBanner(IBase* parent) {
    Banner* banner = new Banner;
    for (int i = 0; i < Banner::pictureCount; ++i)
        banner->pictures[i] = loadBitmap(getModuleInstance(), Banner::firstPicture + i);
    banner->hand = loadSystemCursor(IDC_HAND);
    if (banner->pictures[0])
        banner->pictureSize = banner->pictures[0]->getSize();
    banner->window = createCanvasWindow(parent, banner, CanvasWindowArgs(WS_CHILD | WS_VISIBLE).arrowCursor());
    banner->timer.start(Banner::rotationInterval, [banner] { banner->rotate(); });
    return banner;
}

void Banner::rotate() {
    index = (index + 1) % pictureCount;
    if (window)
        window->invalidate(false);
    timer.start(rotationInterval, [this] { rotate(); });
}

void Banner::onDestroy() {
    timer.stop();
}

Point Banner::getPreferredSize(int maxWidth, int maxHeight) {
    return Point(std::max(pictureSize.x + 50, maxWidth), std::max(pictureSize.y, 0));
}

void Banner::onPaint(HDC given) {
    paintClient(window, given, Color(COLOR_BTNFACE), [this](CairoCanvas& canvas, const Rect& area) {
        int pictureLeft = area.right - pictureSize.x;
        if (pictureLeft > 0 && pictureSize.y > 0) {
            cairo_t* cr = canvas.cairo();
            Color face(COLOR_BTNFACE);
            cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, pictureLeft, 0);
            cairo_pattern_add_color_stop_rgb(gradient, 0, face.red() / 255.0, face.green() / 255.0,
                                             face.blue() / 255.0);
            cairo_pattern_add_color_stop_rgb(gradient, 1, gradientEnd.red() / 255.0, gradientEnd.green() / 255.0,
                                             gradientEnd.blue() / 255.0);
            cairo_set_source(cr, gradient);
            cairo_rectangle(cr, 0, 0, pictureLeft, pictureSize.y);
            cairo_fill(cr);
            cairo_pattern_destroy(gradient);
        }
        // The picture is copied unchanged, as the platform's bitmap.
        if (Bitmap* picture = pictures[index].get()) {
            DC* dc = canvas.gdi();
            RefPtr<DC> source = createCompatibleDC(dc);
            if (source && source->selectBitmap(picture))
                dc->bitBlt(Rect(pictureLeft, 0, pictureLeft + pictureSize.x, pictureSize.y), source.get(), SRCCOPY,
                           Point(0, 0));
        }
    });
}

bool Banner::onMouseMove(const MouseInput&) {
    if (hand && GetCursor() != hand->getHandle())
        SetCursor(hand->getHandle());
    return true;
}

bool Banner::onSetCursor(bool) {
    if (!hand)
        return false;
    SetCursor(hand->getHandle());
    return true;
}

bool Banner::onMouseUp(const MouseInput&) {
    if (!webPage.empty())
        openProgram(webPage, string(), string(), "banner");
    return true;
}

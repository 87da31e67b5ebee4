#include <winsock2.h>
#include <windows.h>

#include "client/shell/banner.h"

#include "client/shell/programstarter.h"
#include "gui/drawingobjects.h"
#include "gui/window.h"

#include <algorithm>

namespace {

// Where the gradient ends, under the pictures' own left edge.
const COLORREF gradientEnd = RGB(212, 208, 200);

}  // namespace

Banner::Banner() : InputWindowOwner(Painting::onPaintOnly), index(0) {}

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

void Banner::onPaint(HDC) {
    HWND handle = window->getHandle();
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(handle, &paint);
    RECT area;
    GetClientRect(handle, &area);
    int pictureLeft = area.right - pictureSize.x;
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    int height = std::max<int>(pictureSize.y, area.bottom);
    // The gradient, in bands of two pixels.
    for (int x = 0; x < pictureLeft; x += 2) {
        int weight = pictureLeft > 1 ? x * 256 / (pictureLeft - 1) : 256;
        auto mix = [weight](int from, int to) { return from + (to - from) * weight / 256; };
        COLORREF colour =
            RGB(mix(GetRValue(face), GetRValue(gradientEnd)), mix(GetGValue(face), GetGValue(gradientEnd)),
                mix(GetBValue(face), GetBValue(gradientEnd)));
        HBRUSH brush = CreateSolidBrush(colour);
        RECT band = {x, 0, std::min(x + 2, pictureLeft), height};
        FillRect(dc, &band, brush);
        DeleteObject(brush);
    }
    if (Bitmap* picture = pictures[index]) {
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, picture->getHandle());
        BitBlt(dc, pictureLeft, 0, pictureSize.x, pictureSize.y, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteDC(memory);
    }
    if (area.bottom > pictureSize.y) {
        RECT below = {0, pictureSize.y, area.right, area.bottom};
        FillRect(dc, &below, GetSysColorBrush(COLOR_BTNFACE));
    }
    EndPaint(handle, &paint);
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

// Icons drawn through DC::drawIcon, which keeps an image of each icon at
// each size: pixel for pixel what DrawIconEx draws, inside the DC's clip,
// and the kept images freed with their icon.

#include "gui/win32.h"

#include "gui/dc.h"
#include "gui/dibsection.h"
#include "gui/drawingobjects.h"
#include "gui/window.h"

#include "guiharness.h"
#include "screenshot.h"

#include <doctest/doctest.h>

#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

// How many more GDI objects the process could make: Wine's GetGuiResources
// answers 0, but its table of GDI handles is bounded, so what stays in use
// shows as room lost.
size_t iconImageGdiRoom() {
    std::vector<HBRUSH> made;
    while (made.size() < 1000000) {
        HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
        if (!brush)
            break;
        made.push_back(brush);
    }
    for (HBRUSH brush : made)
        DeleteObject(brush);
    return made.size();
}

// A memory DC over a section painted with a pattern in which neighbours
// differ in every channel, so that any difference of blending shows.
struct IconImageTarget {
    RefPtr<DibSection> section;
    RefPtr<DC> dc;

    explicit IconImageTarget(const Point& size) {
        section = createDibSection(size);
        dc = createCompatibleDC(nullptr);
        dc->selectBitmap(section);
        GdiFlush();
        uint32_t* bits = reinterpret_cast<uint32_t*>(section->getBits());
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x)
                bits[y * size.x + x] = uint32_t((x * 37 + y * 11) & 0xFF) << 16 |
                                       uint32_t((x * 5 + y * 53) & 0xFF) << 8 | uint32_t((x * 97 + y * 29) & 0xFF);
    }
    // As 0x00RRGGBB: what a blit shows of the pixel.
    uint32_t at(int x, int y) const { return section->getPixel(x, y) & 0xFFFFFF; }
};

// The first pixel where two targets differ, as text; empty when none.
std::string iconImageDifference(const IconImageTarget& ours, const IconImageTarget& theirs) {
    Point size = ours.section->getPixelSize();
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
            if (ours.at(x, y) != theirs.at(x, y)) {
                char text[96];
                snprintf(text, sizeof text, "(%d, %d): drawIcon %06x, DrawIconEx %06x", x, y, ours.at(x, y),
                         theirs.at(x, y));
                return text;
            }
    return std::string();
}

// A one-bit bitmap from a function of the pixel (rows padded to words).
HBITMAP iconImageMask(int width, int height, bool (*set)(int x, int y)) {
    int stride = (width + 15) / 16 * 2;
    std::vector<uint8_t> bits(size_t(stride) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (set(x, y))
                bits[size_t(y * stride + x / 8)] |= uint8_t(0x80 >> (x % 8));
    return CreateBitmap(width, height, 1, 1, bits.data());
}

// A 32 x 32 icon from a 32-bit colour image and a mask. With `alpha` the
// image's alpha runs through every value; without, its alpha bytes are 0
// and the mask's ring at the edge is transparent (black in the colour).
HICON iconImageFromColour(bool alpha) {
    const int side = 32;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = side;
    info.bmiHeader.biHeight = -side;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP color = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    REQUIRE(color);
    uint32_t* pixels = static_cast<uint32_t*>(bits);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            bool ring = x < 3 || y < 3 || x >= side - 3 || y >= side - 3;
            uint32_t rgb = uint32_t(x * 8) << 16 | uint32_t(y * 8) << 8 | uint32_t(255 - x * 4 - y * 3);
            if (alpha)
                pixels[y * side + x] = uint32_t((y * side + x) * 255 / (side * side - 1)) << 24 | rgb;
            else
                pixels[y * side + x] = ring ? 0 : rgb;
        }
    HBITMAP mask = alpha ? iconImageMask(side, side, [](int, int) { return false; })
                         : iconImageMask(side, side, [](int x, int y) {
                               return x < 3 || y < 3 || x >= 29 || y >= 29;
                           });
    ICONINFO icon = {TRUE, 0, 0, mask, color};
    HICON made = CreateIconIndirect(&icon);
    DeleteObject(mask);
    DeleteObject(color);
    return made;
}

// A 24 x 24 icon of a mask alone (the AND half over the XOR half):
// transparent, black and white parts, and with `inverting` a block that
// inverts what lies under it, as cursors have.
HICON iconImageMonochrome(bool inverting) {
    const int side = 24;
    HBITMAP mask = inverting ? iconImageMask(side, side * 2, [](int x, int y) {
        // AND: transparent left half; XOR: white stripes, an inverting block.
        return y < 24 ? x < 12 : (y % 4 == 0) || (x < 8 && y >= 32 && y < 40);
    })
                             : iconImageMask(side, side * 2, [](int x, int y) {
                                   return y < 24 ? x < 12 || y < 4 : (y % 4 == 0 && x >= 12 && y >= 28);
                               });
    ICONINFO icon = {TRUE, 0, 0, mask, nullptr};
    HICON made = CreateIconIndirect(&icon);
    DeleteObject(mask);
    return made;
}

// Draws the icon at (x, y) in two targets over the same background, by
// DC::drawIcon and by DrawIconEx (twice each: the second drawIcon uses the
// kept image), and answers the first difference.
std::string iconImageCompare(Icon* icon, int size, const Point& at) {
    IconImageTarget ours(Point(48, 40));
    IconImageTarget theirs(Point(48, 40));
    for (int round = 0; round < 2; ++round) {
        CHECK(ours.dc->drawIcon(at.x, at.y, icon, size));
        CHECK(DrawIconEx(theirs.dc->getHandle(), at.x, at.y, icon->getHandle(), size, size, 0, nullptr, DI_NORMAL));
    }
    GdiFlush();
    return iconImageDifference(ours, theirs);
}

}  // namespace

TEST_CASE("An icon drawn by drawIcon has DrawIconEx's pixels: alpha, colour and mask, mask alone, at any size") {
    GuiTestSession session;
    HINSTANCE instance = getModuleInstance();
    std::vector<RefPtr<Icon>> icons = {
        new Icon(iconImageFromColour(true)),
        new Icon(iconImageFromColour(false)),
        new Icon(iconImageMonochrome(false)),
        new Icon(iconImageMonochrome(true)),
        // The toolkit's own: a palette icon, a tall one, the sort arrow, a cursor.
        loadIconFromBitmap(instance, 201),
        loadIconFromBitmap(instance, 315),
        loadIconFromBitmap(instance, 2030),
        loadCursor(instance, 2028),
    };
    const char* names[] = {"alpha", "colour and mask", "mask alone", "inverting mask", "palette 201",
                           "palette 315", "sort arrow", "cursor"};
    for (size_t i = 0; i < icons.size(); ++i) {
        std::string name = names[i];
        CAPTURE(name);
        REQUIRE(icons[i]);
        REQUIRE(icons[i]->getHandle());
        for (int size : {0, 16, 20, 40}) {
            CAPTURE(size);
            CHECK(iconImageCompare(icons[i], size, Point(3, 2)) == "");
            // Partly outside the target, on every side.
            CHECK(iconImageCompare(icons[i], size, Point(-7, -5)) == "");
            CHECK(iconImageCompare(icons[i], size, Point(30, 25)) == "");
        }
    }
}

TEST_CASE("An icon drawn straight into a window's DC has DrawIconEx's pixels") {
    GuiTestSession session;
    HWND window = CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 96, 40, nullptr,
                                  nullptr, nullptr, nullptr);
    REQUIRE(window);
    UpdateWindow(window);
    IconImageTarget pattern(Point(48, 40));
    std::vector<RefPtr<Icon>> icons = {new Icon(iconImageFromColour(true)), new Icon(iconImageFromColour(false)),
                                       new Icon(iconImageMonochrome(false))};
    for (size_t i = 0; i < icons.size(); ++i)
        for (int size : {0, 16}) {
            CAPTURE(i);
            CAPTURE(size);
            // No message is taken between the drawing and the capture: nothing paints over it.
            HDC handle = GetDC(window);
            REQUIRE(handle);
            RefPtr<DC> dc = wrapDC(nullptr, handle);
            for (int left : {0, 48})
                BitBlt(handle, left, 0, 48, 40, pattern.dc->getHandle(), 0, 0, SRCCOPY);
            CHECK(dc->drawIcon(3, 2, icons[i], size));
            CHECK(DrawIconEx(handle, 48 + 3, 2, icons[i]->getHandle(), size, size, 0, nullptr, DI_NORMAL));
            TestImage shown = captureArea(handle, Rect(0, 0, 96, 40));
            dc = nullptr;
            ReleaseDC(window, handle);
            int differing = 0;
            int drawn = 0;
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 48; ++x) {
                    differing += shown.at(x, y) != shown.at(x + 48, y);
                    drawn += shown.at(x, y) != pattern.at(x, y);
                }
            CHECK(differing == 0);
            CHECK(drawn > 100);
        }
    DestroyWindow(window);
}

TEST_CASE("An icon is drawn at the DC's logical coordinates and only inside its clip") {
    GuiTestSession session;
    RefPtr<Icon> icon = new Icon(iconImageFromColour(true));
    RefPtr<Icon> masked = new Icon(iconImageFromColour(false));
    IconImageTarget untouched(Point(48, 40));
    // In the section's pixels; the window origin moves by (-4, -3), so the
    // clip's logical rectangle lies 4 left and 3 up of it.
    const Rect clip(10, 8, 30, 20);
    for (Icon* drawn : {icon.get(), masked.get()}) {
        IconImageTarget ours(Point(48, 40));
        IconImageTarget theirs(Point(48, 40));
        for (IconImageTarget* target : {&ours, &theirs})
            target->dc->offsetWindowOrg(-4, -3);
        {
            ClipScope oursClipped(ours.dc, Rect(clip.left - 4, clip.top - 3, clip.right - 4, clip.bottom - 3));
            ClipScope theirsClipped(theirs.dc, Rect(clip.left - 4, clip.top - 3, clip.right - 4, clip.bottom - 3));
            CHECK(ours.dc->drawIcon(2, 1, drawn, 0));
            CHECK(DrawIconEx(theirs.dc->getHandle(), 2, 1, drawn->getHandle(), 0, 0, 0, nullptr, DI_NORMAL));
        }
        GdiFlush();
        CHECK(iconImageDifference(ours, theirs) == "");
        int changedInside = 0;
        int changedOutside = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 48; ++x) {
                bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
                (inside ? changedInside : changedOutside) += ours.at(x, y) != untouched.at(x, y);
            }
        CHECK(changedOutside == 0);
        CHECK(changedInside > 100);
    }
}

TEST_CASE("An icon let go frees the images drawIcon kept of it") {
    GuiTestSession session;
    IconImageTarget target(Point(48, 40));
    auto drawAndFree = [&target](int times) {
        for (int i = 0; i < times; ++i) {
            RefPtr<Icon> icon = new Icon(iconImageFromColour(i % 2 == 0));
            REQUIRE(target.dc->drawIcon(1, 1, icon, 0));
            REQUIRE(target.dc->drawIcon(1, 1, icon, 16));
        }
    };
    // The first round makes what stays for the process (the platform's own).
    drawAndFree(4);
    size_t before = iconImageGdiRoom();
    drawAndFree(200);
    size_t after = iconImageGdiRoom();
    CHECK(before > 1000);
    CHECK(after == before);
}

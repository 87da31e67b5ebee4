#pragma once
// Screenshot checks: a window's client area (or an area of the screen, with
// whatever windows lie there: frames with their captions, tooltips, open
// menus) captured into a 32-bit image and compared with a golden PNG kept
// beside the test, in golden/NAME.png.
//
//     CHECK_SCREENSHOT(window, "canvas-basic");
//     CHECK_SCREEN_AREA(Rect(40, 40, 480, 360), "frame-with-menu");
//
// A mismatch (beyond a small per-channel tolerance) fails and writes the
// actual image and a difference image (differing pixels in red) into the
// build tree, naming both in the failure. After an intended change,
// tools/update-goldens runs the GUI tests with VESK_UPDATE_GOLDENS=1, which
// writes every golden anew instead of comparing.
//
// What a picture depends on is pinned by the session (fonts, DPI, colours);
// a test parks the pointer (parkMouse) and keeps the focus and caret where
// it wants them before it captures.

#include "gui/window.h"

#include "goldenimage.h"
#include "guiharness.h"
#include "testimage.h"

#include <doctest/doctest.h>

#include <string>

// The pixels of a DC's rectangle.
inline TestImage captureArea(HDC source, const Rect& area) {
    TestImage image(area.width(), area.height());
    if (image.width <= 0 || image.height <= 0)
        return image;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = image.width;
    info.bmiHeader.biHeight = -image.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = CreateCompatibleDC(source);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, image.width, image.height, source, area.left, area.top, SRCCOPY);
    GdiFlush();
    const uint32_t* pixels = static_cast<const uint32_t*>(bits);
    for (size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = pixels[i] & 0xFFFFFF;
    SelectObject(memory, previous);
    DeleteDC(memory);
    DeleteObject(bitmap);
    return image;
}

// The client area as the screen shows it, child controls included
// (GetDC and BitBlt; PrintWindow draws only the background in Wine 8).
inline TestImage captureClientArea(IWindow* window) {
    GuiTestSession::settleWindows();
    HWND handle = window->getHandle();
    RedrawWindow(handle, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    GdiFlush();
    HDC dc = GetDC(handle);
    TestImage image = captureArea(dc, window->getClientRect());
    ReleaseDC(handle, dc);
    return image;
}

// A rectangle of the screen with every window that shows there. Inside a
// modal loop that must not be run from outside (an open menu's), pass
// `settle` false.
inline TestImage captureScreenArea(const Rect& area, bool settle = true) {
    if (settle) {
        GuiTestSession::settleWindows();
        RedrawWindow(nullptr, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    GdiFlush();
    HDC screen = GetDC(nullptr);
    TestImage image = captureArea(screen, area);
    ReleaseDC(nullptr, screen);
    return image;
}

// The same with the caret hidden, for a window whose edit has the focus
// (a blinking caret would make the picture depend on the moment).
inline TestImage captureClientAreaWithoutCaret(IWindow* window) {
    HideCaret(nullptr);
    TestImage image = captureClientArea(window);
    ShowCaret(nullptr);
    return image;
}

#define CHECK_SCREENSHOT(window, name) CHECK_PICTURE(captureClientArea(window), name)
#define CHECK_SCREENSHOT_WITHOUT_CARET(window, name) CHECK_PICTURE(captureClientAreaWithoutCaret(window), name)
#define CHECK_SCREEN_AREA(rect, name) CHECK_PICTURE(captureScreenArea(rect), name)

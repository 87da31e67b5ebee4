// What the platform draws itself with its own UI fonts (titles, menus,
// message boxes' captions) shows the letters of every script a name may
// come in: the prefix links those fonts to the Noto faces of the scripts
// they lack (tools/wine-fontlinks.reg).
//
// Not yet Hebrew in a line of Hebrew and Latin alone: the platform's
// bidirectional layout takes the glyphs of such a line from the UI font
// itself, which has none, and so never reaches a linked face (a line that
// also holds a script the UI font cannot shape, as the title below does,
// is drawn by characters, and shows its Hebrew).

#include "gui/win32.h"

#include "gui/resourcecache.h"
#include "gui/topwindow.h"
#include "gui/window.h"

#include "guiharness.h"
#include "screenshot.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

// The pixels of the text drawn black on white in the font, in a box of
// its own.
std::vector<uint32_t> drawnText(const LOGFONTW& face, const std::u16string& text) {
    const int width = 96, height = 40;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    HFONT font = CreateFontIndirectW(&face);
    HGDIOBJ oldFont = SelectObject(memory, font);
    RECT all = {0, 0, width, height};
    FillRect(memory, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    SetTextColor(memory, RGB(0, 0, 0));
    SetBkMode(memory, TRANSPARENT);
    RECT inner = {4, 4, width - 4, height - 4};
    DrawTextW(memory, reinterpret_cast<const wchar_t*>(text.c_str()), int(text.size()), &inner,
              DT_SINGLELINE | DT_NOPREFIX);
    GdiFlush();
    const uint32_t* pixels = static_cast<const uint32_t*>(bits);
    std::vector<uint32_t> shown;
    for (int at = 0; at < width * height; ++at)
        shown.push_back(pixels[at] & 0xFFFFFF);
    SelectObject(memory, oldFont);
    DeleteObject(font);
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return shown;
}

bool hasInk(const std::vector<uint32_t>& pixels) {
    for (uint32_t pixel : pixels)
        if (pixel != 0xFFFFFF)
            return true;
    return false;
}

struct Script {
    const char* name;
    std::u16string letters;
};

const Script scripts[] = {
    {"Arabic", u"\u062E\u0627\u062F\u0645"},
    {"CJK", u"\u670D\u52A1\u5668"},
    {"Devanagari", u"\u0938\u0930\u094D\u0935\u0930"},
    {"Thai", u"\u0E40\u0E0B\u0E34\u0E23\u0E4C"},
};

}  // namespace

TEST_CASE("The platform's caption, menu and message fonts draw Arabic, CJK, Devanagari and Thai letters") {
    GuiTestSession session;
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    REQUIRE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    struct Font {
        const char* name;
        LOGFONTW face;
    };
    const Font fonts[] = {
        {"caption", metrics.lfCaptionFont}, {"menu", metrics.lfMenuFont}, {"message", metrics.lfMessageFont}};
    for (const Font& font : fonts) {
        // Characters no font has: what a letter looks like where its font
        // lacks it. Each in a title's words, as a device's name shows.
        std::vector<uint32_t> missing = drawnText(font.face, u"42 \uE000\uE001\uE002");
        for (const Script& script : scripts) {
            std::string which = std::string(script.name) + " in the " + font.name + " font";
            std::vector<uint32_t> shown = drawnText(font.face, u"42 " + script.letters);
            CHECK_MESSAGE(hasInk(shown), which);
            CHECK_MESSAGE(shown != missing, which);
        }
    }
}

TEST_CASE("A title with names in every script shows their letters") {
    GuiTestSession session;
    // Device names a discovery may bring, as a device window's title shows
    // them.
    std::string title = "42 \xD7\xA9\xD7\xA8\xD7\xAA \xD8\xAE\xD8\xA7\xD8\xAF\xD9\x85 \xE6\x9C\x8D\xE5\x8A\xA1\xE5\x99\xA8 "
                        "\xE0\xA4\xB8\xE0\xA4\xB0\xE0\xA5\x8D\xE0\xA4\xB5\xE0\xA4\xB0 "
                        "\xE0\xB9\x80\xE0\xB8\x8B\xE0\xB8\xB4\xE0\xB8\xA3\xE0\xB9\x8C - Device";
    // An icon of its own: without one a frame shows the first icon any
    // frame was made with, which depends on the tests run before.
    RefPtr<TopWindow> frame = createTopWindow(nullptr, title.c_str(), getResourceCache()->getIcon(202), 0, 0, true, Point());
    REQUIRE(frame->getWindow());
    Rect shown(40, 40, 560, 140);
    frame->getWindow()->setRect(nullptr, shown, 0);
    frame->getWindow()->show(true);
    SetForegroundWindow(frame->getWindow()->getHandle());
    parkMouse();
    CHECK_SCREEN_AREA(Rect(shown.left, shown.top, shown.right, shown.top + 40), "title-scripts");
    frame->getWindow()->destroy();
}

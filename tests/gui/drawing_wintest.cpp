// Device contexts, the cairo canvas over a DIB section, the drawing
// resources and their art, and the first screenshot check of a custom-drawn
// window.

#include "gui/win32.h"

#include "base/log.h"
#include "gui/cairocanvas.h"
#include "gui/dc.h"
#include "gui/dibsection.h"
#include "gui/drawingobjects.h"
#include "gui/resourcecache.h"

#include "guiinput.h"
#include "base/log_capture.h"
#include "recordingowner.h"
#include "screenshot.h"

#include <doctest/doctest.h>

namespace {

// The pixel of a section as a colour (0x00BBGGRR).
Color pixelColor(DibSection* section, int x, int y) {
    uint32_t pixel = section->getPixel(x, y);
    return Color::fromRgb(pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF);
}

Color capturedColor(const TestImage& image, int x, int y) {
    uint32_t pixel = image.at(x, y);
    return Color::fromRgb(pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF);
}

// A memory DC over a fresh section, filled with one colour.
struct Offscreen {
    RefPtr<DibSection> section;
    RefPtr<DC> dc;

    Offscreen(int width, int height, Color fill) {
        section = createDibSection(Point(width, height));
        dc = createCompatibleDC(nullptr);
        dc->selectBitmap(section);
        RefPtr<Brush> brush = createSolidBrush(fill);
        dc->fillRect(Rect(0, 0, width, height), brush);
        GdiFlush();
    }
};

const Color drawingRed = Color::fromRgb(255, 0, 0);
const Color drawingBlue = Color::fromRgb(0, 0, 255);
const Color paper = Color::fromRgb(250, 250, 240);

// The demonstration canvas: cairo shapes and text, then GDI icons and text
// into the same pixels.
void paintDemonstration(IWindow* window) {
    RefPtr<DC> paint = createPaintDC(window);
    Rect client = window->getClientRect();
    CairoCanvas canvas(paint, client);
    cairo_t* cr = canvas.cairo();
    setSourceColor(cr, Color(COLOR_BTNFACE));
    cairo_paint(cr);
    cairo_pattern_t* gradient = cairo_pattern_create_linear(10, 10, 130, 60);
    cairo_pattern_add_color_stop_rgb(gradient, 0, 0.20, 0.45, 0.80);
    cairo_pattern_add_color_stop_rgb(gradient, 1, 0.05, 0.20, 0.45);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 22, 22, 12, 3.14159265, 1.5 * 3.14159265);
    cairo_arc(cr, 118, 22, 12, 1.5 * 3.14159265, 0);
    cairo_arc(cr, 118, 58, 12, 0, 0.5 * 3.14159265);
    cairo_arc(cr, 22, 58, 12, 0.5 * 3.14159265, 3.14159265);
    cairo_close_path(cr);
    cairo_set_source(cr, gradient);
    cairo_fill(cr);
    cairo_pattern_destroy(gradient);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 18);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_move_to(cr, 30, 47);
    cairo_show_text(cr, "vesk");
    // A solid block to check exactly.
    setSourceColor(cr, drawingRed);
    cairo_rectangle(cr, 150, 10, 20, 20);
    cairo_fill(cr);
    cairo_set_line_width(cr, 2);
    setSourceColor(cr, drawingBlue);
    cairo_move_to(cr, 150, 70);
    cairo_line_to(cr, 230, 40);
    cairo_stroke(cr);

    DC* gdi = canvas.gdi();
    ResourceCache* icons = getResourceCache();
    gdi->drawIcon(180, 10, icons->getIcon(201), 0);
    gdi->drawIcon(200, 10, icons->getIcon(202), 0);
    gdi->drawIcon(150, 80, icons->getIcon(306), 0);
    gdi->drawIcon(150, 80, icons->getIcon(307), 0);
    gdi->drawIcon(170, 80, icons->getIcon(308), 0);
    gdi->drawIcon(170, 80, icons->getIcon(309), 0);
    gdi->drawIcon(190, 80, icons->getIcon(311), 0);
    gdi->drawIcon(210, 80, icons->getIcon(312), 0);
    gdi->selectFont(getDefaultGuiFont());
    gdi->setBkMode(TRANSPARENT);
    gdi->setTextColor(Color(COLOR_BTNTEXT));
    gdi->textOut(10, 80, "Lamps, boxes, trees");
    // cairo again after GDI: a frame around everything.
    cr = canvas.cairo();
    cairo_set_line_width(cr, 1);
    setSourceColor(cr, Color(COLOR_BTNSHADOW));
    cairo_rectangle(cr, 0.5, 0.5, client.width() - 1, client.height() - 1);
    cairo_stroke(cr);
}

}  // namespace

TEST_CASE("A custom-drawn window shows what cairo and GDI drew into its off-screen bitmap") {
    GuiTestSession session;
    RefPtr<RecordingOwner> owner = new RecordingOwner;
    owner->handler = [&owner](UINT message, WPARAM, LPARAM, LRESULT*) {
        if (message != WM_PAINT)
            return false;
        paintDemonstration(owner->getWindow());
        return true;
    };
    RefPtr<IWindow> window = owner->createTopLevel(Rect(40, 40, 280, 150));
    REQUIRE(window);
    parkMouse();
    TestImage shot = captureClientArea(window);
    REQUIRE(shot.width == 240);
    REQUIRE(shot.height == 110);
    // Exact pixels first: cairo's solid block, the face, GDI's icon colours.
    CHECK(capturedColor(shot, 160, 20) == drawingRed);
    CHECK(capturedColor(shot, 5, 100) == Color(COLOR_BTNFACE));
    CHECK(capturedColor(shot, 0, 0) == Color(COLOR_BTNSHADOW));
    // The check box face (window colour) and its transparent corner.
    CHECK(capturedColor(shot, 150 + 3, 80 + 10) == Color(COLOR_WINDOW));
    CHECK(capturedColor(shot, 150 + 15, 80 + 15) == Color(COLOR_BTNFACE));
    CHECK(lentCanvasBitmaps() == 0);
    CHECK_SCREENSHOT(window, "canvas-demonstration");
    window->destroy();
}

TEST_CASE("A canvas over part of a DC draws in the DC's coordinates and copies only its rectangle") {
    GuiTestSession session;
    Offscreen target(60, 40, paper);
    {
        CairoCanvas canvas(target.dc, Rect(10, 5, 30, 25));
        CHECK(canvas.isBuffered());
        cairo_t* cr = canvas.cairo();
        setSourceColor(cr, drawingRed);
        cairo_paint(cr);  // the whole canvas: (10, 5) to (30, 25)
        setSourceColor(cr, drawingBlue);
        cairo_rectangle(cr, 20, 15, 2, 2);
        cairo_fill(cr);
        // GDI in the same coordinates, between two cairo turns.
        RefPtr<Brush> brush = createSolidBrush(Color::fromRgb(0, 128, 0));
        canvas.gdi()->fillRect(Rect(10, 5, 12, 7), brush);
        cairo_rectangle(canvas.cairo(), 28, 23, 2, 2);
        cairo_fill(cr);
        CHECK(lentCanvasBitmaps() == 1);
    }
    GdiFlush();
    CHECK(lentCanvasBitmaps() == 0);
    CHECK(pixelColor(target.section, 9, 5) == paper);
    CHECK(pixelColor(target.section, 30, 10) == paper);
    CHECK(pixelColor(target.section, 10, 25) == paper);
    CHECK(pixelColor(target.section, 15, 20) == drawingRed);
    CHECK(pixelColor(target.section, 20, 15) == drawingBlue);
    CHECK(pixelColor(target.section, 11, 6) == Color::fromRgb(0, 128, 0));
    CHECK(pixelColor(target.section, 29, 24) == drawingBlue);
}

TEST_CASE("The canvas bitmap is lent to one canvas at a time; a nested canvas gets its own") {
    GuiTestSession session;
    Offscreen target(40, 40, paper);
    {
        CairoCanvas outer(target.dc, Rect(0, 0, 40, 20));
        {
            CairoCanvas inner(target.dc, Rect(0, 20, 40, 40));
            CHECK(inner.isBuffered());
            CHECK(lentCanvasBitmaps() == 2);
            setSourceColor(inner.cairo(), drawingBlue);
            cairo_paint(inner.cairo());
        }
        setSourceColor(outer.cairo(), drawingRed);
        cairo_paint(outer.cairo());
    }
    CHECK(lentCanvasBitmaps() == 0);
    CHECK(pixelColor(target.section, 5, 5) == drawingRed);
    CHECK(pixelColor(target.section, 5, 35) == drawingBlue);
    // An empty rectangle draws nowhere and does not fail.
    {
        CairoCanvas empty(target.dc, Rect(5, 5, 5, 30));
        CHECK_FALSE(empty.isBuffered());
        setSourceColor(empty.cairo(), drawingBlue);
        cairo_paint(empty.cairo());
    }
    CHECK(pixelColor(target.section, 5, 5) == drawingRed);
}

TEST_CASE("A canvas starts from a fresh DC's state, whatever the canvas before it left in the DC") {
    GuiTestSession session;
    Offscreen target(60, 40, paper);
    HDC fresh = CreateCompatibleDC(nullptr);
    int bkMode = GetBkMode(fresh);
    COLORREF textColor = GetTextColor(fresh);
    UINT align = GetTextAlign(fresh);
    int rop = GetROP2(fresh);
    HGDIOBJ font = GetCurrentObject(fresh, OBJ_FONT);
    HGDIOBJ pen = GetCurrentObject(fresh, OBJ_PEN);
    DeleteDC(fresh);
    RefPtr<Pen> redPen = createSolidPen(drawingRed);
    {
        CairoCanvas first(target.dc, Rect(0, 0, 60, 40));
        setSourceColor(first.cairo(), paper);
        cairo_paint(first.cairo());
        DC* dc = first.gdi();
        HDC handle = dc->getHandle();
        IntersectClipRect(handle, 0, 0, 5, 5);
        OffsetWindowOrgEx(handle, 7, 3, nullptr);
        SetBkMode(handle, bkMode == OPAQUE ? TRANSPARENT : OPAQUE);
        SetTextColor(handle, RGB(1, 2, 3));
        SetTextAlign(handle, TA_RIGHT | TA_BOTTOM);
        SetROP2(handle, R2_XORPEN);
        dc->selectFont(getDefaultGuiFont());
        dc->selectPen(redPen);
    }
    RefPtr<Brush> brush = createSolidBrush(drawingBlue);
    {
        CairoCanvas second(target.dc, Rect(10, 10, 50, 30));
        DC* dc = second.gdi();
        HDC handle = dc->getHandle();
        CHECK(GetBkMode(handle) == bkMode);
        CHECK(GetTextColor(handle) == textColor);
        CHECK(GetTextAlign(handle) == align);
        CHECK(GetROP2(handle) == rop);
        CHECK(GetCurrentObject(handle, OBJ_FONT) == font);
        CHECK(GetCurrentObject(handle, OBJ_PEN) == pen);
        // All of its rectangle takes drawing, in the target's coordinates.
        dc->fillRect(Rect(0, 0, 60, 40), brush);
    }
    GdiFlush();
    CHECK(pixelColor(target.section, 10, 10) == drawingBlue);
    CHECK(pixelColor(target.section, 49, 29) == drawingBlue);
    CHECK(pixelColor(target.section, 9, 10) == paper);
    CHECK(pixelColor(target.section, 50, 29) == paper);
    CHECK(pixelColor(target.section, 10, 30) == paper);
    // Wider than any canvas before: a larger bitmap, drawn and copied the same.
    Offscreen wide(5000, 4, paper);
    {
        CairoCanvas canvas(wide.dc, Rect(0, 0, 5000, 4));
        CHECK(canvas.isBuffered());
        setSourceColor(canvas.cairo(), drawingRed);
        cairo_paint(canvas.cairo());
        canvas.gdi()->fillRect(Rect(4990, 0, 5000, 4), brush);
    }
    GdiFlush();
    CHECK(pixelColor(wide.section, 0, 0) == drawingRed);
    CHECK(pixelColor(wide.section, 4989, 3) == drawingRed);
    CHECK(pixelColor(wide.section, 4999, 3) == drawingBlue);
    CHECK(lentCanvasBitmaps() == 0);
}

TEST_CASE("drawRect covers the rectangle's pixels: last column right - 1, last row bottom - 1") {
    GuiTestSession session;
    Offscreen target(20, 10, Color::fromRgb(255, 255, 255));
    RefPtr<Pen> pen = createSolidPen(Color::fromRgb(0, 0, 0));
    target.dc->selectPen(pen);
    CHECK(target.dc->drawRect(Rect(0, 0, 10, 5)));
    GdiFlush();
    CHECK(pixelColor(target.section, 9, 4) == Color::fromRgb(0, 0, 0));
    CHECK(pixelColor(target.section, 0, 4) == Color::fromRgb(0, 0, 0));
    CHECK(pixelColor(target.section, 10, 4) == Color::fromRgb(255, 255, 255));
    CHECK(pixelColor(target.section, 9, 5) == Color::fromRgb(255, 255, 255));
    CHECK(pixelColor(target.section, 5, 2) == Color::fromRgb(255, 255, 255));
}

TEST_CASE("A DC puts back what its first selection of each kind displaced") {
    GuiTestSession session;
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ originalBrush = GetCurrentObject(memory, OBJ_BRUSH);
    HGDIOBJ originalFont = GetCurrentObject(memory, OBJ_FONT);
    RefPtr<Brush> first = createSolidBrush(drawingRed);
    RefPtr<Brush> second = createSolidBrush(drawingBlue);
    {
        RefPtr<DC> dc = wrapDC(nullptr, memory);
        CHECK(dc->selectBrush(first));
        CHECK(dc->selectBrush(second));
        CHECK(dc->getBrush() == second.get());
        CHECK(GetCurrentObject(memory, OBJ_BRUSH) == second->getHandle());
        CHECK(dc->selectFont(getDefaultGuiFont()));
        // Refused: the previous selection stays.
        LogCapture log(debugLog());
        RefPtr<Bitmap> none = wrapBitmap(nullptr);
        CHECK_FALSE(dc->selectBitmap(none));
        CHECK(log.text().find("WARNING: DC::selectBitmap failed f=") != std::string::npos);
    }
    CHECK(GetCurrentObject(memory, OBJ_BRUSH) == originalBrush);
    CHECK(GetCurrentObject(memory, OBJ_FONT) == originalFont);
    DeleteDC(memory);
}

TEST_CASE("A BitmapDC copies its rectangle back when released; outside the clip box it covers nothing") {
    GuiTestSession session;
    Offscreen target(20, 20, paper);
    RefPtr<Brush> brush = createSolidBrush(drawingRed);
    {
        RefPtr<DC> buffer = createBitmapDC(target.dc, Rect(5, 5, 15, 15));
        // Drawn in the target's coordinates; only the rectangle goes back.
        buffer->fillRect(Rect(0, 0, 20, 20), brush);
        GdiFlush();
        CHECK(pixelColor(target.section, 6, 6) == paper);
    }
    GdiFlush();
    CHECK(pixelColor(target.section, 6, 6) == drawingRed);
    CHECK(pixelColor(target.section, 14, 14) == drawingRed);
    CHECK(pixelColor(target.section, 4, 4) == paper);
    CHECK(pixelColor(target.section, 15, 15) == paper);
    {
        RefPtr<DC> outside = createBitmapDC(target.dc, Rect(50, 50, 60, 60));
        CHECK(static_cast<BitmapDC*>(outside.get())->getRect().isEmpty());
        RefPtr<Brush> other = createSolidBrush(drawingBlue);
        outside->fillRect(Rect(0, 0, 100, 100), other);
    }
    GdiFlush();
    CHECK(pixelColor(target.section, 1, 1) == paper);
    CHECK(pixelColor(target.section, 10, 10) == drawingRed);
}

TEST_CASE("A canvas's GDI drawing reaches its target when the canvas ends, inside its rectangle only") {
    GuiTestSession session;
    RefPtr<Brush> brush = createSolidBrush(drawingRed);
    struct CanvasCase {
        Rect area;
        // A pixel of the target the drawing reaches (none: -1) and one it does not.
        Point reached, untouched;
    };
    const CanvasCase cases[] = {
        {Rect(5, 5, 15, 15), Point(14, 5), Point(15, 15)},
        {Rect(12, 0, 20, 6), Point(19, 0), Point(11, 6)},
        {Rect(50, 50, 60, 60), Point(-1, -1), Point(10, 10)},
    };
    for (const CanvasCase& c : cases) {
        CAPTURE(c.area.left);
        Offscreen target(20, 20, paper);
        {
            CairoCanvas canvas(target.dc, c.area);
            canvas.gdi()->fillRect(Rect(0, 0, 100, 100), brush);
            GdiFlush();
            if (c.reached.x >= 0)
                CHECK(pixelColor(target.section, c.reached.x, c.reached.y) == paper);
        }
        GdiFlush();
        if (c.reached.x >= 0)
            CHECK(pixelColor(target.section, c.reached.x, c.reached.y) == drawingRed);
        CHECK(pixelColor(target.section, c.untouched.x, c.untouched.y) == paper);
        CHECK(lentCanvasBitmaps() == 0);
    }
}

TEST_CASE("ellipsize with the real font: whole, cut, dots alone, nothing") {
    GuiTestSession session;
    Offscreen target(10, 10, paper);
    target.dc->selectFont(getDefaultGuiFont());
    std::string text = "Interface ethernet0";
    int full = target.dc->getTextSize(text.c_str()).x;
    int dots = target.dc->getTextSize("...").x;
    REQUIRE(full > dots);
    int width = -1;
    CHECK(target.dc->ellipsize(text.c_str(), full, &width) == text.c_str());
    CHECK(width == full);
    string cut = target.dc->ellipsize(text.c_str(), full - 1, &width);
    CHECK(cut.size() > 3);
    CHECK(cut.substr(cut.size() - 3) == "...");
    CHECK(width < full - 1);
    CHECK(width == target.dc->getTextSize(cut).x);
    CHECK(target.dc->ellipsize(text.c_str(), dots, &width) == "...");
    CHECK(width == dots);
    CHECK(target.dc->ellipsize(text.c_str(), dots - 1, &width).empty());
    CHECK(width == 0);
    vector<int32_t> prefixes;
    Point size = target.dc->getTextExtents("ab", prefixes);
    REQUIRE(prefixes.size() == 2);
    CHECK(prefixes[1] == size.x);
    CHECK(target.dc->getFitCount(text.c_str(), full) == int(text.size()));
}

TEST_CASE("Every picture of the toolkit loads at its size; palette icons take the system colours") {
    GuiTestSession session;
    HINSTANCE instance = getModuleInstance();
    struct Picture {
        int id;
        Point size;
    };
    const Picture pictures[] = {{201, {16, 16}}, {202, {16, 16}}, {300, {16, 16}}, {301, {16, 16}},
                                {302, {16, 16}}, {303, {16, 16}}, {304, {16, 16}}, {306, {16, 16}},
                                {307, {16, 16}}, {308, {16, 16}}, {309, {16, 16}}, {311, {16, 16}},
                                {312, {16, 16}}, {313, {16, 16}}, {314, {16, 16}}, {315, {15, 20}},
                                {316, {15, 20}}, {317, {15, 20}}, {318, {16, 16}}, {319, {16, 16}},
                                {320, {15, 20}}, {321, {15, 20}}, {322, {15, 20}}, {323, {15, 20}},
                                {324, {15, 20}}, {2030, {11, 11}}, {2031, {11, 11}}, {2032, {11, 11}},
                                {2033, {11, 11}}, {2034, {11, 11}}, {2035, {11, 11}}, {2036, {11, 11}},
                                {2037, {16, 16}}};
    for (const Picture& picture : pictures) {
        CAPTURE(picture.id);
        RefPtr<Icon> icon = loadIconFromBitmap(instance, picture.id);
        REQUIRE(icon);
        CHECK(icon->getSize() == picture.size);
        RefPtr<Bitmap> menu = loadMenuBitmap(instance, picture.id);
        REQUIRE(menu);
        CHECK(menu->getSize() == picture.size);
    }
    RefPtr<Brush> focus = loadPatternBrush(instance, 305);
    CHECK(focus);
    RefPtr<Bitmap> pattern = loadBitmap(instance, 305);
    REQUIRE(pattern);
    CHECK(pattern->getSize() == Point(8, 8));

    // The cursors: 32 x 32 with their hot spots on the arrow tips; drawn
    // over the screen, black and white around a transparent rest.
    struct Cursor {
        int id;
        Point hotSpot;
    };
    for (const Cursor& cursor : {Cursor{2028, {16, 25}}, Cursor{2029, {25, 16}}, Cursor{2040, {1, 1}}}) {
        CAPTURE(cursor.id);
        RefPtr<Icon> loaded = loadCursor(instance, cursor.id);
        REQUIRE(loaded);
        CHECK(loaded->isCursor());
        CHECK(loaded->getSize() == Point(32, 32));
        ICONINFO info = {};
        REQUIRE(GetIconInfo(loaded->getHandle(), &info));
        CHECK(!info.fIcon);
        CHECK(Point(int(info.xHotspot), int(info.yHotspot)) == cursor.hotSpot);
        if (info.hbmColor)
            DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        Offscreen drawn(32, 32, paper);
        DrawIconEx(drawn.dc->getHandle(), 0, 0, loaded->getHandle(), 32, 32, 0, nullptr, DI_NORMAL);
        GdiFlush();
        CHECK(pixelColor(drawn.section, 0, 31) == paper);
        int black = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x)
                black += pixelColor(drawn.section, x, y) == Color::fromRgb(0, 0, 0);
        }
        CHECK(black > 20);
    }
    CHECK(loadCursor(instance, 2041) == nullptr);

    // The check box over a known background: its face is the window colour,
    // its border the shadows, its corner transparent; the mark is the text
    // colour.
    Offscreen target(16, 16, paper);
    RefPtr<Icon> box = loadIconFromBitmap(instance, 306);
    RefPtr<Icon> mark = loadIconFromBitmap(instance, 307);
    target.dc->drawIcon(0, 0, box, 0);
    target.dc->drawIcon(0, 0, mark, 0);
    GdiFlush();
    CHECK(pixelColor(target.section, 0, 0) == Color(COLOR_BTNSHADOW));
    CHECK(pixelColor(target.section, 1, 1) == Color(COLOR_3DDKSHADOW));
    CHECK(pixelColor(target.section, 2, 2) == Color(COLOR_WINDOW));
    CHECK(pixelColor(target.section, 12, 12) == Color(COLOR_WINDOW));
    CHECK(pixelColor(target.section, 14, 14) == paper);
    CHECK(pixelColor(target.section, 9, 3) == Color(COLOR_WINDOWTEXT));

    // A menu bitmap: the key colour is the menu colour.
    RefPtr<Bitmap> menuMark = loadMenuBitmap(instance, 307);
    RefPtr<DC> menuDc = createCompatibleDC(nullptr);
    menuDc->selectBitmap(menuMark);
    CHECK(GetPixel(menuDc->getHandle(), 0, 0) == Color(COLOR_MENU).rgbValue());
    CHECK(GetPixel(menuDc->getHandle(), 9, 3) == Color::fromRgb(0, 0, 0).rgbValue());
}

TEST_CASE("A missing picture is logged and gives nothing; the cache and the stock fonts keep one object") {
    GuiTestSession session;
    LogCapture log(debugLog());
    CHECK(loadIconFromBitmap(getModuleInstance(), 9999) == nullptr);
    CHECK(log.text().find("ERROR: Bitmap not found id=9999, error=") != std::string::npos);
    CHECK(loadBitmap(getModuleInstance(), 9999) == nullptr);
    CHECK(log.text().find("Bitmap not found id=9999\n") != std::string::npos);
    CHECK(loadIcon(getModuleInstance(), 9999) == nullptr);
    CHECK(log.text().find("Icon not found instance=") != std::string::npos);
    CHECK(getResourceCache()->getIcon(9999) == nullptr);
    Icon* lamp = getResourceCache()->getIcon(202);
    REQUIRE(lamp);
    CHECK(getResourceCache()->getIcon(202) == lamp);
    CHECK(getResourceCache()->getMenuBitmap(9999) == nullptr);
    Bitmap* menuLamp = getResourceCache()->getMenuBitmap(202);
    REQUIRE(menuLamp);
    CHECK(getResourceCache()->getMenuBitmap(202) == menuLamp);
    CHECK(getDefaultGuiFont() == getDefaultGuiFont());
    CHECK(getDefaultGuiFont()->getHandle() == GetStockObject(DEFAULT_GUI_FONT));
    RefPtr<Icon> arrow = loadSystemCursor(IDC_ARROW);
    REQUIRE(arrow);
    CHECK(arrow->isCursor());
}

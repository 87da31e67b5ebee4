// Winelib only: one 1920 x 1080 frame drawn by cairo into the off-screen
// bitmap of a CairoCanvas and blitted to a window, against the reference of
// a plain GDI BitBlt of the same size from a memory bitmap to the same
// window, in paired runs; medians and their ratio.
//
// The frame is what a busy map or chart paints: a background, 400 filled
// and outlined rectangles, 300 lines and 60 lines of text.

#include "gui/win32.h"

#include "base/processglobals.h"
#include "gui/cairocanvas.h"
#include "gui/dc.h"
#include "gui/dibsection.h"
#include "gui/window.h"
#include "gui/windowowner.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "benchloop.h"

namespace {

const int frameWidth = 1920;
const int frameHeight = 1080;
const int rounds = 40;

class BenchOwner : public WindowOwner {
public:
    bool isTopLevel() override { return true; }
    void open() {
        window = createCanvasWindow(nullptr, this, WS_POPUP | WS_VISIBLE, 0, false, true);
        window->setRect(nullptr, Rect(0, 0, frameWidth, frameHeight), SWP_NOACTIVATE);
    }
};

void drawFrame(cairo_t* cr, int frame) {
    cairo_set_source_rgb(cr, 0.94, 0.94, 0.92);
    cairo_paint(cr);
    cairo_set_line_width(cr, 1.5);
    for (int i = 0; i < 400; ++i) {
        double x = (i * 97 + frame * 3) % (frameWidth - 80);
        double y = (i * 53) % (frameHeight - 40);
        cairo_rectangle(cr, x, y, 72, 28);
        cairo_set_source_rgb(cr, (i % 7) / 7.0, (i % 5) / 5.0, 0.6);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        cairo_stroke(cr);
    }
    cairo_set_source_rgb(cr, 0.2, 0.3, 0.7);
    for (int i = 0; i < 300; ++i) {
        cairo_move_to(cr, (i * 31) % frameWidth, (i * 17) % frameHeight);
        cairo_line_to(cr, (i * 71 + 400) % frameWidth, (i * 43 + 200) % frameHeight);
    }
    cairo_stroke(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 13);
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (int i = 0; i < 60; ++i) {
        cairo_move_to(cr, 20 + (i % 3) * 600, 20 + i * 17);
        cairo_show_text(cr, "router-07 ge-0/0/1 up 1.2 Gbit/s  latency 3 ms  loss 0 %");
    }
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    ProcessGlobals* globals = new ProcessGlobals;
    {
        RefPtr<BenchOwner> owner = new BenchOwner;
        owner->open();
        IWindow* window = owner->getWindow();
        runUntil([] { return false; }, 200);
        Rect client = window->getClientRect();

        // The reference's source: a memory bitmap of the same size.
        RefPtr<DibSection> source = createDibSection(Point(frameWidth, frameHeight));
        RefPtr<DC> sourceDc = createCompatibleDC(nullptr);
        sourceDc->selectBitmap(source);
        memset(source->getBits(), 0x80, size_t(source->getStride()) * frameHeight);

        std::vector<double> cairoFrames;
        std::vector<double> drawOnly;
        std::vector<double> plainBlits;
        for (int round = 0; round < rounds + 3; ++round) {
            RefPtr<DC> target = createWindowDC(window);
            double start = wallSeconds();
            double drawn;
            {
                CairoCanvas canvas(target, Rect(0, 0, frameWidth, frameHeight));
                drawFrame(canvas.cairo(), round);
                cairo_surface_flush(cairo_get_target(canvas.cairo()));
                drawn = wallSeconds();
            }
            GdiFlush();
            double cairoEnd = wallSeconds();
            target->bitBlt(Rect(0, 0, frameWidth, frameHeight), sourceDc, SRCCOPY, Point(0, 0));
            GdiFlush();
            double blitEnd = wallSeconds();
            if (round < 3)
                continue;
            cairoFrames.push_back(cairoEnd - start);
            drawOnly.push_back(drawn - start);
            plainBlits.push_back(blitEnd - cairoEnd);
        }
        double frame = median(cairoFrames);
        double draw = median(drawOnly);
        double blit = median(plainBlits);
        printf("window client area %dx%d (the display is %dx%d)\n", client.width(), client.height(),
               GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
        printf("cairo frame 1920x1080 into the off-screen DIB and blitted: %8.2f ms (drawing %.2f ms, blit %.2f ms)\n",
               frame * 1e3, draw * 1e3, (frame - draw) * 1e3);
        printf("plain GDI BitBlt 1920x1080 to the same window (reference): %8.2f ms\n", blit * 1e3);
        printf("vesk/reference: %.1f (medians of %d paired runs)\n", frame / blit, rounds);
        window->destroy();
    }
    delete globals;
    return 0;
}

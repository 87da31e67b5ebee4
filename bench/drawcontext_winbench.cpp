// Winelib only: one 1920 x 1080 frame of a drawing context painted to a
// window (DrawContext::paintTo: the drawer renders its offscreen frame,
// which is copied into the toolkit's cairo canvas and blitted once) against
// the reference of a plain GDI BitBlt of the same size to the same window,
// in paired runs; medians and their ratio.
//
// Two drawers: one that only fills its background (what the window side
// costs) and a busy map of 300 labelled nodes and 300 links.
//
// Then an icon drawn, 16x16, as a table's paint draws its rows' pictures and
// its header's sort arrow into its off-screen bitmap: DC::drawIcon against
// the platform's own DrawIconEx of the same icon at the same places.

#include "gui/win32.h"

#include "base/processglobals.h"
#include "client/framework/drawcontext.h"
#include "gui/dc.h"
#include "gui/dibsection.h"
#include "gui/drawingobjects.h"
#include "gui/window.h"
#include "gui/windowowner.h"

#include <cairo.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "benchcompare.h"
#include "benchloop.h"

namespace {

const int frameWidth = 1920;
const int frameHeight = 1080;
const int rounds = 40;

class BenchOwner : public WindowOwner {
public:
    bool isTopLevel() override { return true; }
    void open() {
        window = createCanvasWindow(nullptr, this, CanvasWindowArgs(WS_POPUP | WS_VISIBLE).arrowCursor());
        window->setRect(nullptr, Rect(0, 0, frameWidth, frameHeight), SWP_NOACTIVATE);
    }
};

class BackgroundDrawer : public DrawContext {
public:
    void draw(cairo_t* cr, const Point&) override {
        cairo_set_source_rgb(cr, 0.94, 0.94, 0.92);
        cairo_paint(cr);
    }
};

// The busy map of the frame benchmark, moving a little every frame.
class MapDrawer : public BackgroundDrawer {
public:
    void draw(cairo_t* cr, const Point& size) override {
        BackgroundDrawer::draw(cr, size);
        ++frame;
        cairo_set_line_width(cr, 1.5);
        for (int i = 0; i < 300; ++i) {
            double x = (i * 97 + frame * 3) % (size.x - 120) + 36;
            double y = (i * 53) % (size.y - 40) + 14;
            int other = (i * 7 + 3) % 300;
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, (other * 97 + frame * 3) % (size.x - 120) + 36, (other * 53) % (size.y - 40) + 14);
            cairo_set_source_rgb(cr, i % 9 ? 0.2 : 0.8, i % 9 ? 0.5 : 0.1, 0.2);
            cairo_stroke(cr);
        }
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 11);
        for (int i = 0; i < 300; ++i) {
            double x = (i * 97 + frame * 3) % (size.x - 120);
            double y = (i * 53) % (size.y - 40);
            cairo_rectangle(cr, x, y, 72, 28);
            cairo_set_source_rgb(cr, (i % 7) / 7.0, (i % 5) / 5.0, 0.6);
            cairo_fill_preserve(cr);
            cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
            cairo_stroke(cr);
            cairo_move_to(cr, x + 4, y + 18);
            cairo_show_text(cr, "router-07");
        }
    }

private:
    int frame = 0;
};

struct Timing {
    double paint;
    double render;
    double blit;
};

// Paired runs: the drawer's frame rendered alone (its own cost), painted to
// the window, then the plain blit of the same size.
Timing measure(IWindow* window, DC* sourceDc, DrawContext* drawer) {
    std::vector<double> paints, renders, blits;
    Point size(frameWidth, frameHeight);
    for (int round = 0; round < rounds + 3; ++round) {
        double renderStart = wallSeconds();
        drawer->renderOffscreen(size);
        double renderEnd = wallSeconds();
        RefPtr<DC> target = createWindowDC(window);
        double start = wallSeconds();
        drawer->paintTo(*target, size);
        GdiFlush();
        double paintEnd = wallSeconds();
        target->bitBlt(Rect(size), sourceDc, SRCCOPY, Point(0, 0));
        GdiFlush();
        double blitEnd = wallSeconds();
        if (round < 3)
            continue;
        renders.push_back(renderEnd - renderStart);
        paints.push_back(paintEnd - start);
        blits.push_back(blitEnd - paintEnd);
    }
    return Timing{benchMedian(paints), benchMedian(renders), benchMedian(blits)};
}

void report(const char* what, const Timing& timing) {
    printf("%s: paintTo %7.2f ms (rendering alone %.2f ms, the window side about %.2f ms); plain BitBlt %.2f ms; "
           "vesk/reference %.1f\n",
           what, timing.paint * 1e3, timing.render * 1e3, (timing.paint - timing.render) * 1e3, timing.blit * 1e3,
           timing.paint / timing.blit);
}

// Paired runs of `calls` icons each, taking turns at going first.
void measureIcons() {
    const int calls = 500;
    Point size(400, 300);
    RefPtr<DibSection> section = createDibSection(size);
    RefPtr<DC> target = createCompatibleDC(nullptr);
    target->selectBitmap(section);
    RefPtr<Icon> icon = loadIconFromBitmap(getModuleInstance(), 201);
    if (!icon) {
        printf("an icon drawn, 16x16: the toolkit's icon did not load\n");
        return;
    }
    auto ours = [&] {
        double start = wallSeconds();
        bool drawn = true;
        for (int i = 0; i < calls; ++i)
            drawn = target->drawSmallIcon((i * 17) % 380, (i * 7) % 280, icon) && drawn;
        GdiFlush();
        return drawn ? wallSeconds() - start : 0;
    };
    auto theirs = [&] {
        double start = wallSeconds();
        bool drawn = true;
        for (int i = 0; i < calls; ++i)
            drawn = DrawIconEx(target->getHandle(), (i * 17) % 380, (i * 7) % 280, icon->getHandle(), 16, 16, 0,
                               nullptr, DI_NORMAL) &&
                    drawn;
        GdiFlush();
        return drawn ? wallSeconds() - start : 0;
    };
    PairedComparison comparison("an icon drawn, 16x16", "DrawIconEx");
    ours();
    theirs();
    for (int pair = 0; pair < rounds; ++pair) {
        double oursTime, theirsTime;
        if (PairedComparison::oursFirst(pair)) {
            oursTime = ours();
            theirsTime = theirs();
        } else {
            theirsTime = theirs();
            oursTime = ours();
        }
        // A run whose calls did not all draw times no like work: left out.
        if (oursTime <= 0 || theirsTime <= 0)
            comparison.leaveOut(oursTime <= 0 ? "DC::drawIcon failed" : "DrawIconEx failed");
        else
            comparison.add(oursTime / calls, theirsTime / calls);
    }
    printf("an icon drawn, 16x16 into a memory DC over a DIB section, %d calls a run, %d paired runs (load "
           "average %.2f)\n",
           calls, rounds, benchLoadAverage());
    comparison.report(1e6, "us a call", 0);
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

        RefPtr<DibSection> source = createDibSection(Point(frameWidth, frameHeight));
        RefPtr<DC> sourceDc = createCompatibleDC(nullptr);
        sourceDc->selectBitmap(source);
        memset(source->getBits(), 0x80, size_t(source->getStride()) * frameHeight);

        printf("1920x1080 frames of a drawing context painted to a window against a plain GDI BitBlt of the same "
               "size, medians of %d paired runs\n(window client area %dx%d, display %dx%d)\n",
               rounds, client.width(), client.height(), GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
        RefPtr<DrawContext> background = new BackgroundDrawer;
        report("background only", measure(window, sourceDc, background));
        RefPtr<DrawContext> map = new MapDrawer;
        report("busy map (300 nodes, links, labels)", measure(window, sourceDc, map));
        measureIcons();
        window->destroy();
    }
    delete globals;
    return 0;
}

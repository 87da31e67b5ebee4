// The drawing context: exports of one drawing in all six formats, each
// read back by a real reader of the format; pictures with alpha exported
// on white; the save dialog's flow; the offscreen frame kept per size.

#include "client/framework/commondialogs.h"
#include "client/framework/drawcontext.h"
#include "client/framework/exportformat.h"
#include "client/framework/filesurface.h"
#include "client/framework/fontface.h"
#include "client/framework/fontmanager.h"
#include "client/framework/imagesurface.h"
#include "client/framework/picture.h"
#include "drawingfixtures.h"

#include <doctest/doctest.h>
#include <librsvg/rsvg.h>
#include <signal.h>
#include <sys/resource.h>

#include <string>
#include <vector>

using namespace drawingtest;

namespace {

// Left half red, right half blue, a black word across the top.
void drawTestPicture(cairo_t* cr, const Point& size) {
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, 0, 0, size.x / 2, size.y);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_rectangle(cr, size.x / 2, 0, size.x - size.x / 2, size.y);
    cairo_fill(cr);
    static RefPtr<FontManager> fonts = new FontManager;
    fonts->getFace("DejaVu Sans")->applyTo(cr, 12);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, 4, 14);
    cairo_show_text(cr, "exported");
}

GdkPixbuf* readImage(const string& path) {
    return gdk_pixbuf_new_from_file(hostName(path).c_str(), nullptr);
}

class FakeDialogs : public CommonDialogs {
public:
    uint32_t save(const string& description, const string& extension, const string& suggestedPath,
                  EventListener* listener) override {
        requests.push_back({description, extension, suggestedPath});
        this->listener = listener;
        return ++lastId;
    }
    void cancel(uint32_t requestId) override {
        cancelled.push_back(requestId);
        listener = nullptr;
    }
    void raise(uint32_t requestId) override { raised.push_back(requestId); }
    uint32_t open(const string&, const string&, EventListener*) override { return noRequest; }
    uint32_t openFiles(const string&, const string&, bool, EventListener*) override { return noRequest; }
    uint32_t chooseColor(uint32_t, const vector<uint32_t>&, EventListener*) override { return noRequest; }
    uint32_t chooseFont(const vector<unsigned char>&, EventListener*) override { return noRequest; }
    void cancelFor(EventListener*) override {}
    void showAll(const DialogShow&) override {}

    void answer(bool ok, const string& path) {
        RefPtr<EventListener> held = listener;
        listener = nullptr;
        DialogResult result;
        result.ok = ok;
        result.path = path;
        held->onEvent(&result);
    }

    struct Request {
        string description, extension, suggested;
    };
    std::vector<Request> requests;
    std::vector<uint32_t> cancelled, raised;
    RefPtr<EventListener> listener;
    uint32_t lastId = 0;
};

}  // namespace

TEST_CASE("A drawing exported in the three image formats decodes to the drawn size and picture") {
    RefPtr<FunctionDrawer> drawer = new FunctionDrawer(drawTestPicture);
    struct Case {
        int format;
        const char* name;
        const char* type;
        int tolerance;
    } cases[] = {{exportBmp, "drawing.bmp", "bmp", 0}, {exportJpeg, "drawing.jpeg", "jpeg", 40},
                 {exportPng, "drawing.png", "png", 0}};
    for (const Case& c : cases) {
        INFO(c.name);
        string path = scratchPath(c.name);
        REQUIRE(drawer->exportTo(c.format, path, Point(120, 80)));
        GdkPixbufFormat* format = gdk_pixbuf_get_file_info(hostName(path).c_str(), nullptr, nullptr);
        REQUIRE(format);
        gchar* name = gdk_pixbuf_format_get_name(format);
        CHECK(std::string(name) == c.type);
        g_free(name);
        GdkPixbuf* image = readImage(path);
        REQUIRE(image);
        CHECK(gdk_pixbuf_get_width(image) == 120);
        CHECK(gdk_pixbuf_get_height(image) == 80);
        CHECK(closeTo(pixbufPixel(image, 20, 60), 0xFF0000, c.tolerance));
        CHECK(closeTo(pixbufPixel(image, 100, 60), 0x0000FF, c.tolerance));
        g_object_unref(image);
    }
}

TEST_CASE("A drawing exported as PDF and PostScript opens in poppler and ghostscript with its text") {
    RefPtr<FunctionDrawer> drawer = new FunctionDrawer(drawTestPicture);
    string pdf = scratchPath("drawing.pdf");
    REQUIRE(drawer->exportTo(exportPdf, pdf, Point(300, 200)));
    int status = -1;
    std::string info = runTool("pdfinfo '" + hostName(pdf) + "'", &status);
    CHECK(status == 0);
    CHECK(pdfPages(info) == 1);
    CHECK(info.find("300 x 200 pts") != std::string::npos);
    CHECK(runTool("pdftotext '" + hostName(pdf) + "' -").find("exported") != std::string::npos);

    string ps = scratchPath("drawing.ps");
    REQUIRE(drawer->exportTo(exportPs, ps, Point(300, 200)));
    std::string text =
        runTool("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=txtwrite -sOutputFile=- '" + hostName(ps) + "'", &status);
    CHECK(status == 0);
    CHECK(text.find("exported") != std::string::npos);
}

TEST_CASE("A drawing exported as SVG parses with librsvg and renders to the same picture") {
    RefPtr<FunctionDrawer> drawer = new FunctionDrawer(drawTestPicture);
    string svg = scratchPath("drawing.svg");
    string png = scratchPath("drawing-reference.png");
    REQUIRE(drawer->exportTo(exportSvg, svg, Point(120, 80)));
    REQUIRE(drawer->exportTo(exportPng, png, Point(120, 80)));
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(hostName(svg).c_str(), &error);
    REQUIRE(handle);
    gdouble width = 0, height = 0;
    CHECK(rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height));
    // The document's size is in points; librsvg's resolution decides the
    // pixels.
    CHECK(width > 0);
    CHECK(width / height == doctest::Approx(1.5));
    cairo_surface_t* rendered = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 120, 80);
    cairo_t* cr = cairo_create(rendered);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    RsvgRectangle viewport = {0, 0, 120, 80};
    CHECK(rsvg_handle_render_document(handle, cr, &viewport, &error));
    cairo_destroy(cr);
    g_object_unref(handle);
    GdkPixbuf* reference = readImage(png);
    REQUIRE(reference);
    int differing = 0;
    for (int y = 0; y < 80; y += 2)
        for (int x = 0; x < 120; x += 2)
            if (!closeTo(pixelAt(rendered, x, y) & 0xFFFFFF, pixbufPixel(reference, x, y), 24))
                ++differing;
    // Text edges may differ by antialiasing; the areas must not.
    CHECK(differing < 60);
    g_object_unref(reference);
    cairo_surface_destroy(rendered);
}

TEST_CASE("Transparent parts of an exported picture come out white, not black") {
    RefPtr<FunctionDrawer> drawer = new FunctionDrawer([](cairo_t* cr, const Point& size) {
        cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
        cairo_rectangle(cr, 0, 0, size.x / 2, size.y);
        cairo_fill(cr);
    });
    for (int format : {exportBmp, exportJpeg, exportPng}) {
        CAPTURE(format);
        string path = scratchPath(std::string("alpha.") + findExportFormat(format)->extension);
        REQUIRE(drawer->exportTo(format, path, Point(40, 20)));
        GdkPixbuf* image = readImage(path);
        REQUIRE(image);
        CHECK(closeTo(pixbufPixel(image, 30, 10), 0xFFFFFF, 4));
        CHECK(closeTo(pixbufPixel(image, 5, 10), 0x808080, 4));
        g_object_unref(image);
    }
    // A picture with alpha rendered into a surface and saved: the same.
    string png = makePng("alpha-source.png", 10, 10, 0x00000000);
    RefPtr<Picture> picture = loadPicture(png);
    RefPtr<ImageSurface> surface = new ImageSurface(picture.get(), Point());
    string saved = scratchPath("alpha-saved.bmp");
    REQUIRE(surface->saveToFile(saved, ImageFormat::bmp));
    GdkPixbuf* image = readImage(saved);
    REQUIRE(image);
    CHECK(pixbufPixel(image, 5, 5) == 0xFFFFFFu);
    g_object_unref(image);
    char* buffer = nullptr;
    size_t length = 0;
    REQUIRE(surface->saveToBuffer(&buffer, &length, ImageFormat::png));
    CHECK(length > 8);
    CHECK(memcmp(buffer, "\x89PNG", 4) == 0);
    g_free(buffer);
}

TEST_CASE("A document surface writes its file only when finished, and a PDF saved as PNG is rasterised") {
    string pdf = scratchPath("finished.pdf");
    filesystem::removeFile(pdf);
    RefPtr<PdfSurface> surface = new PdfSurface(pdf, Point(50, 40));
    REQUIRE(surface->getCairoSurface());
    cairo_t* cr = createDrawingContext(surface->getCairoSurface());
    cairo_set_source_rgb(cr, 0, 0.5, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    string png = scratchPath("finished.png");
    REQUIRE(surface->saveToFile(png, ImageFormat::png));
    GdkPixbuf* image = readImage(png);
    REQUIRE(image);
    CHECK(gdk_pixbuf_get_width(image) == 50);
    CHECK(closeTo(pixbufPixel(image, 25, 20), 0x008000, 2));
    g_object_unref(image);
    CHECK((filesystem::nodeBits(pdf) & filesystem::nodeExists) == 0);
    CHECK(surface->finish());
    CHECK((filesystem::nodeBits(pdf) & filesystem::nodeExists) != 0);
    CHECK(runTool("pdfinfo '" + hostName(pdf) + "'").find("50 x 40 pts") != std::string::npos);
    // A surface whose folder does not exist fails without a file.
    RefPtr<PdfSurface> nowhere = new PdfSurface(scratchPath("no-such-folder\\x.pdf"), Point(10, 10));
    CHECK_FALSE(nowhere->finish());
}

TEST_CASE("Export through the save dialog: one dialog at a time, cancelled ones export nothing") {
    RefPtr<FakeDialogs> dialogs = new FakeDialogs;
    setCommonDialogs(dialogs);
    RefPtr<FunctionDrawer> drawer = new FunctionDrawer(drawTestPicture);
    drawer->exportAs(exportJpeg, "map", Point(64, 32));
    REQUIRE(dialogs->requests.size() == 1);
    CHECK(dialogs->requests[0].description == "JPEG");
    CHECK(dialogs->requests[0].extension == "jpeg");
    CHECK(dialogs->requests[0].suggested == "map");
    uint32_t first = drawer->pendingDialog();
    CHECK(first == 1);
    // A second request only raises the open dialog.
    drawer->exportAs(exportSvg, "other", Point(10, 10));
    CHECK(dialogs->requests.size() == 1);
    CHECK(dialogs->raised == std::vector<uint32_t>{first});
    // A paint meanwhile does not change the size of the export.
    drawer->renderOffscreen(Point(5, 5));
    string path = scratchPath("dialog.jpeg");
    dialogs->answer(true, path);
    CHECK(drawer->pendingDialog() == CommonDialogs::noRequest);
    GdkPixbuf* image = readImage(path);
    REQUIRE(image);
    CHECK(gdk_pixbuf_get_width(image) == 64);
    CHECK(gdk_pixbuf_get_height(image) == 32);
    g_object_unref(image);

    // Cancelled: nothing written. Unknown formats: no dialog.
    int draws = drawer->draws;
    drawer->exportAs(exportPng, "cancelled", Point(8, 8));
    dialogs->answer(false, scratchPath("cancelled.png"));
    CHECK(drawer->draws == draws);
    CHECK((filesystem::nodeBits(scratchPath("cancelled.png")) & filesystem::nodeExists) == 0);
    drawer->exportAs(7, "seven", Point(8, 8));
    drawer->exportAs(0, "zero", Point(8, 8));
    CHECK(dialogs->requests.size() == 2);

    // A drawer that goes while its dialog is open cancels it.
    drawer->exportAs(exportPdf, "gone", Point(8, 8));
    uint32_t pending = drawer->pendingDialog();
    drawer = nullptr;
    CHECK(dialogs->cancelled == std::vector<uint32_t>{pending});
    setCommonDialogs(nullptr);
}

TEST_CASE("The offscreen frame is made once per size and a drawer measures before it is shown") {
    RefPtr<FunctionDrawer> drawer = new FunctionDrawer([](cairo_t* cr, const Point& size) {
        cairo_set_source_rgb(cr, 0, 1, 0);
        cairo_paint(cr);
    });
    REQUIRE(drawer->context());
    CHECK(cairo_image_surface_get_width(drawer->surface()) == 1);
    unsigned made = drawer->offscreenCount();
    cairo_surface_t* frame = drawer->renderOffscreen(Point(30, 20));
    REQUIRE(frame);
    CHECK(cairo_image_surface_get_format(frame) == CAIRO_FORMAT_RGB24);
    CHECK(pixelAt(frame, 29, 19) == 0xFF00FF00u);
    drawer->renderOffscreen(Point(30, 20));
    CHECK(drawer->offscreenCount() == made + 1);
    drawer->renderOffscreen(Point(31, 20));
    drawer->renderOffscreen(Point(31, 20));
    CHECK(drawer->offscreenCount() == made + 2);
    CHECK(drawer->lastSize() == Point(31, 20));
    CHECK(drawer->draws == 4);

    cairo_t* measure = getMeasureContext();
    REQUIRE(measure);
    CHECK(getMeasureContext() == measure);
    double x = 0, y = 0;
    cairo_user_to_device(measure, &x, &y);
    CHECK(x == 0.5);
    releaseMeasureContext();
}

namespace {

// Runs the work with writes limited to the size (a full disk: writes past
// it fail with EFBIG instead of the signal).
template <typename Work>
void withFileSizeLimit(rlim_t bytes, Work work) {
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
    work();
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);
}

// Many pages of text and pictures: a document of some megabytes.
void drawBusy(cairo_t* cr, const Point& size) {
    for (int i = 0; i < 400; ++i) {
        cairo_set_source_rgba(cr, (i % 7) / 7.0, (i % 3) / 3.0, 0.5, 0.5);
        cairo_arc(cr, (i * 37) % size.x, (i * 53) % size.y, 20 + i % 30, 0, 6.28);
        cairo_fill(cr);
    }
}

}  // namespace

TEST_CASE("An export that fails leaves the file that was there whole and no temporary file beside it") {
    struct Case {
        const char* name;
        int format;
        const char* file;
    } cases[] = {{"PDF", exportPdf, "full.pdf"}, {"PostScript", exportPs, "full.ps"}, {"SVG", exportSvg, "full.svg"},
                 {"PNG", exportPng, "full.png"}, {"BMP", exportBmp, "full.bmp"}};
    for (const Case& c : cases) {
        INFO(c.name);
        string path = scratchPath(c.file);
        REQUIRE(writeText(path, "the old file"));
        int before = filesStartingWith("vesk");
        RefPtr<FunctionDrawer> drawer = new FunctionDrawer(drawBusy);
        bool exported = true;
        // A disk that fills after 20 KB.
        withFileSizeLimit(20000, [&] { exported = drawer->exportTo(c.format, path, Point(1200, 900)); });
        CHECK_FALSE(exported);
        CHECK_FALSE(drawer->exportError().empty());
        CHECK(fileBytes(path) == "the old file");
        CHECK(filesStartingWith("vesk") == before);
        // With room the same export replaces it.
        CHECK(drawer->exportTo(c.format, path, Point(1200, 900)));
        CHECK(fileBytes(path).size() > 20000);
        CHECK(filesStartingWith("vesk") == before);
    }
}

TEST_CASE("A drawing that breaks its cairo context exports nothing and says so") {
    // Raw cairo text that is no UTF-8 puts the context in its error state
    // for good: every later line of the drawing would be lost.
    RefPtr<FunctionDrawer> drawer = new FunctionDrawer([](cairo_t* cr, const Point&) {
        cairo_move_to(cr, 10, 20);
        cairo_show_text(cr, "caf\xE9");
        cairo_rectangle(cr, 0, 0, 10, 10);
        cairo_fill(cr);
    });
    for (int format : {exportPdf, exportPng}) {
        CAPTURE(format);
        string path = scratchPath(format == exportPdf ? "broken.pdf" : "broken.png");
        REQUIRE(writeText(path, "the old file"));
        CHECK_FALSE(drawer->exportTo(format, path, Point(100, 100)));
        CHECK(std::string(drawer->exportError().c_str()).find("failed") != std::string::npos);
        CHECK(fileBytes(path) == "the old file");
    }
}

TEST_CASE("A drawing larger than a document page is scaled into the largest page, in bounded memory") {
    // The PostScript writer once ran out of memory on a page of 50,000
    // points with a full-width line and a translucent fill.
    RefPtr<FunctionDrawer> drawer = new FunctionDrawer([](cairo_t* cr, const Point& size) {
        cairo_set_source_rgba(cr, 0, 0, 1, 0.5);
        cairo_rectangle(cr, 0, 0, size.x, size.y);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_move_to(cr, 0, size.y / 2);
        cairo_line_to(cr, size.x, size.y / 2);
        cairo_stroke(cr);
    });
    for (int format : {exportPs, exportPdf}) {
        CAPTURE(format);
        string path = scratchPath(format == exportPs ? "large.ps" : "large.pdf");
        bool exported = false;
        long growth = peakGrowthKiB([&] { exported = drawer->exportTo(format, path, Point(30000, 30000)); });
        CHECK(exported);
        CHECK(growth < 512 * 1024);
        if (format == exportPs)
            CHECK(fileBytes(path).find("%%BoundingBox: 0 0 14400 14400") != std::string::npos);
        else
            CHECK(runTool("pdfinfo '" + hostName(path) + "'").find("14400 x 14400 pts") != std::string::npos);
    }
    // Beyond what any export holds: a clear refusal.
    CHECK_FALSE(drawer->exportTo(exportPdf, scratchPath("larger.pdf"), Point(40000, 100)));
    CHECK(std::string(drawer->exportError().c_str()).find("too large") != std::string::npos);
}

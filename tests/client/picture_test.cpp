// Pictures: raster and SVG files loaded through gdk-pixbuf and librsvg,
// hostile sizes refused before their pixels are allocated, SVG without
// access to other files, the pixel conversion to cairo, and the per-size
// renderings of the picture cache.

#include "client/framework/drawingcounters.h"
#include "client/framework/imagesurface.h"
#include "client/framework/picture.h"
#include "client/framework/picturecache.h"
#include "client/framework/pixbufsurface.h"
#include "common/basetypes.h"
#include "drawingfixtures.h"

#include <doctest/doctest.h>
#include <zlib.h>

#include <string>
#include <vector>

using namespace drawingtest;

namespace {

RefPtr<Picture> load(const string& path, string* error = nullptr) {
    return RefPtr<Picture>(loadPicture(path, error));
}

}  // namespace

TEST_CASE("Raster and SVG pictures load with their natural sizes") {
    string png = makePng("load.png", 20, 12, 0xFFFF0000);
    RefPtr<Picture> raster = load(png);
    CHECK(raster->isBitmap());
    CHECK(raster->getSize() == Point(20, 12));

    string svg = scratchPath("load.svg");
    REQUIRE(writeText(svg, "<svg xmlns='http://www.w3.org/2000/svg' width='30' height='15'>"
                           "<rect width='30' height='15' fill='#0000ff'/></svg>"));
    RefPtr<Picture> vector = load(svg);
    CHECK_FALSE(vector->isBitmap());
    CHECK(vector->getSize() == Point(30, 15));
    RefPtr<ImageSurface> rendered = new ImageSurface(vector.get(), Point(60, 30));
    REQUIRE(rendered->getCairoSurface());
    CHECK(pixelAt(rendered->getCairoSurface(), 59, 29) == 0xFF0000FFu);

    string text = scratchPath("load.txt");
    REQUIRE(writeText(text, "neither a raster picture nor SVG"));
    string error;
    RefPtr<Picture> none = load(text, &error);
    CHECK(none->getSize() == Point());
    CHECK_FALSE(error.empty());
    CHECK(load(scratchPath("missing.png"))->getSize() == Point());
    // An empty picture draws nothing and makes an empty surface.
    RefPtr<ImageSurface> empty = new ImageSurface(none.get(), Point());
    CHECK(empty->getCairoSurface() == nullptr);
}

TEST_CASE("Hostile sizes fail with a clear error before any pixel is allocated") {
    struct Case {
        const char* name;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"wide.png", pngClaiming(40000, 10), "picture too big: 40000 x 10"},
        {"huge.png", pngClaiming(30000, 30000), "picture too big: 30000 x 30000"},
        {"maximal.png", pngClaiming(999999, 999999), "picture too big: 999999 x 999999"},
        {"huge.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='100000' height='100000'/>",
         "picture too big: 100000 x 100000"},
        {"many.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='20000' height='20000'/>",
         "picture too big: 20000 x 20000"},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        string path = scratchPath(c.name);
        REQUIRE(writeBytes(path, c.bytes.data(), c.bytes.size()));
        string error;
        RefPtr<Picture> picture = load(path, &error);
        CHECK(picture->getSize() == Point());
        CHECK(error == c.error);
    }
    // The header check does not refuse a picture within the limits.
    string fine = scratchPath("fine.png");
    std::string bytes = pngClaiming(16, 1);
    REQUIRE(writeBytes(fine, bytes.data(), bytes.size()));
    CHECK(load(fine)->getSize() == Point(16, 1));
}

TEST_CASE("An SVG picture follows no reference to another file") {
    string red = makePng("reference.png", 10, 10, 0xFFFF0000);
    std::string absolute = "file://" + hostName(red);
    string svg = scratchPath("reference.svg");
    REQUIRE(writeText(svg, "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                           "width='20' height='10'>"
                           "<image xlink:href='reference.png' x='0' y='0' width='10' height='10'/>"
                           "<image xlink:href='" + absolute + "' x='10' y='0' width='10' height='10'/>"
                           "</svg>"));
    RefPtr<Picture> picture = load(svg);
    REQUIRE(picture->getSize() == Point(20, 10));
    RefPtr<ImageSurface> rendered = new ImageSurface(picture.get(), Point());
    REQUIRE(rendered->getCairoSurface());
    CHECK(pixelAt(rendered->getCairoSurface(), 5, 5) == 0u);
    CHECK(pixelAt(rendered->getCairoSurface(), 15, 5) == 0u);
}

TEST_CASE("Pixbuf pixels become cairo pixels, premultiplied by alpha") {
    GdkPixbuf* rgba = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 2, 1);
    guint8* p = gdk_pixbuf_get_pixels(rgba);
    const guint8 bytes[] = {200, 100, 50, 128, 255, 255, 255, 0};
    memcpy(p, bytes, sizeof bytes);
    cairo_surface_t* surface = pixbufToSurface(rgba);
    REQUIRE(surface);
    CHECK(cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32);
    // t = c * a + 127; (t + (t >> 8)) >> 8.
    CHECK(pixelAt(surface, 0, 0) == 0x80643219u);
    CHECK(pixelAt(surface, 1, 0) == 0u);
    cairo_surface_destroy(surface);
    g_object_unref(rgba);

    GdkPixbuf* rgb = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 1, 1);
    guint8* q = gdk_pixbuf_get_pixels(rgb);
    q[0] = 1;
    q[1] = 2;
    q[2] = 3;
    surface = pixbufToSurface(rgb);
    REQUIRE(surface);
    CHECK(cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24);
    CHECK((pixelAt(surface, 0, 0) & 0xFFFFFF) == 0x010203u);
    cairo_surface_destroy(surface);
    g_object_unref(rgb);
}

TEST_CASE("The cache renders each size once, raster pictures never larger than they are") {
    RefPtr<File> file = new File;
    file->id = 7;
    file->fileName = makePng("cached.png", 16, 16, 0xFF00FF00);
    RefPtr<PictureCache> cache = new PictureCache;
    CHECK_FALSE(cache->contains(7));
    CachedPicture* entry = cache->get(file);
    CHECK(cache->contains(7));
    CHECK(cache->get(file) == entry);
    CHECK(entry->getSize() == Point(16, 16));

    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 100);
    cairo_t* cr = cairo_create(target);
    uint64_t before = drawingCounters().renderings;
    entry->draw(cr, Rect(0, 0, 64, 64));
    entry->draw(cr, Rect(10, 10, 74, 74));
    CHECK(drawingCounters().renderings == before + 1);
    CHECK(entry->hasRendering(Point(16, 16)));
    CHECK(pixelAt(target, 63, 63) == 0xFF00FF00u);
    entry->draw(cr, Rect(80, 80, 88, 88));
    CHECK(entry->hasRendering(Point(8, 8)));
    CHECK(entry->renderingCount() == 2);
    // A rectangle without area draws nothing.
    entry->draw(cr, Rect(0, 0, 0, 5));
    CHECK(entry->renderingCount() == 2);

    // Ten sizes are kept; an eleventh drops the largest (by height, then
    // width).
    for (int size = 1; size <= 8; ++size)
        entry->draw(cr, Rect(0, 0, size, 9));
    CHECK(entry->renderingCount() == 10);
    CHECK(entry->hasRendering(Point(16, 16)));
    entry->draw(cr, Rect(0, 0, 3, 3));
    CHECK(entry->renderingCount() == 10);
    CHECK_FALSE(entry->hasRendering(Point(16, 16)));
    CHECK(entry->hasRendering(Point(3, 3)));
    cairo_destroy(cr);
    cairo_surface_destroy(target);

    // A stand-alone entry is not in the cache.
    RefPtr<CachedPicture> alone = createCachedPicture(file);
    CHECK(alone.get() != entry);
    CHECK(alone->getSize() == Point(16, 16));
}

namespace {

// A real grey PNG of the size, every pixel black, compressed a row at a
// time (a 16,000 x 16,000 one is under a megabyte).
std::string blackPng(uint32_t width, uint32_t height) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    for (uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            header += char((value >> shift) & 0xFF);
    header += std::string("\x08\x00\x00\x00\x00", 5);
    appendChunk(png, "IHDR", header);
    z_stream stream = {};
    deflateInit(&stream, 6);
    std::string row(1 + width, '\0');
    std::string compressed;
    unsigned char out[65536];
    for (uint32_t y = 0; y <= height; ++y) {
        bool last = y == height;
        stream.next_in = reinterpret_cast<Bytef*>(last ? nullptr : &row[0]);
        stream.avail_in = last ? 0 : uInt(row.size());
        do {
            stream.next_out = out;
            stream.avail_out = sizeof out;
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            compressed.append(reinterpret_cast<char*>(out), sizeof out - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    appendChunk(png, "IDAT", compressed);
    appendChunk(png, "IEND", "");
    return png;
}

std::string svgEmbedding(const std::string& png) {
    return "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='64' "
           "height='64'><image width='64' height='64' xlink:href='data:image/png;base64," +
           base64(png) + "'/></svg>";
}

const char* const svgOpen = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                            "width='64' height='64'>";

// An image element whose address is written as given.
std::string svgImage(const std::string& address) {
    return std::string(svgOpen) + "<image width='64' height='64' xlink:href='" + address + "'/></svg>";
}

RefPtr<Picture> fromMemory(const std::string& bytes, string& error) {
    error = string();
    return RefPtr<Picture>(
        loadPictureFromMemory(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &error));
}

}  // namespace

TEST_CASE("An SVG picture cannot get past the size limit through the pictures it embeds") {
    // 9,000 x 9,000 is over the limit of 64 Mi pixels: 324 MB decoded.
    std::string big = base64(blackPng(9000, 9000));
    // One within the limit, but five of them are not.
    std::string large = base64(blackPng(4000, 4000));
    std::string nested = base64(svgImage("data:image/png;base64," + big));
    std::string fiveLarge = svgOpen;
    for (int i = 0; i < 5; ++i)
        fiveLarge += "<image width='8' height='8' xlink:href='data:image/png;base64," + large + "'/>";
    fiveLarge += "</svg>";
    const char* const tooBig = "embedded picture too big: 9000 x 9000";
    const char* const svgRefused = "embedded SVG picture refused";
    struct Case {
        const char* what;
        std::string document;
        const char* error;
    };
    const Case cases[] = {
        {"as written", svgImage("data:image/png;base64," + big), tooBig},
        {"the scheme in capitals", svgImage("DATA:image/png;base64," + big), tooBig},
        {"the type in capitals", svgImage("data:Image/PNG;Base64," + big), tooBig},
        {"a character reference", svgImage("&#100;ata:image/png;base64," + big), tooBig},
        {"a line end the address drops", svgImage("da&#10;ta:image/png;base64," + big), tooBig},
        {"no type: the loader sniffs", svgImage("data:;base64," + big), tooBig},
        {"another type", svgImage("data:text/plain;base64," + big), tooBig},
        {"percent escapes", svgImage("data:image/png;base64,%" + std::string("69") + big.substr(1)), tooBig},
        {"an entity", "<!DOCTYPE svg [<!ENTITY picture 'data:image/png;base64," + big + "'>]>" +
                          svgImage("&picture;"), tooBig},
        {"compressed", gzipped(svgImage("data:image/png;base64," + big)), tooBig},
        {"an SVG document that embeds it", std::string(svgOpen) + "<use xlink:href='data:image/svg+xml;base64," +
                                               nested + "#x'/></svg>", svgRefused},
        {"an escaped address in a style sheet", std::string(svgOpen) +
                                                    "<style>rect { fill: url(\"d\\61ta:image/svg+xml;base64," +
                                                    nested + "#x\") }</style><rect width='9' height='9'/></svg>",
         svgRefused},
        {"five within the limit each", fiveLarge, "embedded pictures too big: more than 67108864 pixels in all"},
        {"data that is no picture", svgImage("data:text/css,rect{}"),
         "SVG document refused: it embeds data that is not a picture of a known size"},
        {"an entity of another file", "<!DOCTYPE svg [<!ENTITY other SYSTEM 'file:///etc/hostname'>]>" +
                                          std::string(svgOpen) + "<text>&other;</text></svg>",
         "SVG document refused: it refers to an entity in another file"},
        {"not well-formed", std::string(svgOpen) + "<image></svg>",
         "not a well-formed SVG document: mismatched tag at line 1"},
    };
    for (const Case& c : cases) {
        std::string what = c.what;
        CAPTURE(what);
        string error;
        RefPtr<Picture> picture;
        long growth = peakGrowthKiB([&] {
            picture = fromMemory(c.document, error);
            RefPtr<ImageSurface> drawn = new ImageSurface(picture.get(), Point(64, 64));
        });
        CHECK(picture->getSize() == Point());
        CHECK(error == c.error);
        // The embedded picture's pixels alone would be 324 MB.
        CHECK(growth < 64 * 1024);
    }
}

TEST_CASE("An SVG picture is refused when what it would draw, each copy counted, is beyond the limits") {
    // 64 million pixels: allowed once, not three times.
    std::string image =
        "<image width='8' height='8' xlink:href='data:image/png;base64," + base64(blackPng(8000, 8000)) + "'/>";
    auto repeated = [](const std::string& text, int times) {
        std::string out;
        for (int i = 0; i < times; ++i)
            out += text;
        return out;
    };
    std::string nested20;
    for (int level = 1; level <= 20; ++level)
        nested20 +=
            "<g id='g" + std::to_string(level) + "'><use xlink:href='#g" + std::to_string(level - 1) + "'/></g>";
    // Four copies a level, 15 levels: a billion elements.
    std::string fourfold = "<rect id='h0' width='1' height='1'/>";
    for (int level = 1; level <= 15; ++level)
        fourfold += "<g id='h" + std::to_string(level) + "'>" +
                    repeated("<use xlink:href='#h" + std::to_string(level - 1) + "'/>", 4) + "</g>";
    const char* const tooManyPixels = "SVG document refused: it would draw more than 134217728 pixels of pictures";
    const char* const tooMuchText = "SVG document refused: it would draw more than 32768 characters of text";
    const char* const tooManyFilterRuns = "SVG document refused: it would run more than 1024 filter primitives";
    struct Case {
        const char* what;
        std::string body;
        const char* error;
    };
    const Case cases[] = {
        {"a picture used 3,000 times",
         "<defs><g id='p'>" + image + "</g></defs>" + repeated("<use xlink:href='#p'/>", 3000), tooManyPixels},
        {"a group of uses of its picture, used again",
         "<defs><g id='a'>" + image + "</g><g id='b'><use xlink:href='#a'/></g></defs>" +
             repeated("<use href=' #b '/>", 3),
         tooManyPixels},
        {"a pattern fill",
         "<defs><pattern id='f' width='8' height='8'>" + image + "</pattern></defs>" +
             repeated("<rect width='9' height='9' fill='url(#f)'/>", 3),
         tooManyPixels},
        {"a pattern named with CSS escapes",
         "<defs><pattern id='f' width='8' height='8'>" + image + "</pattern></defs>" +
             repeated("<rect width='9' height='9' style='fill: \\75rl( \"#f\")'/>", 3),
         tooManyPixels},
        {"a style sheet's pattern",
         "<style>rect { fill: url(#f) }</style><defs><pattern id='f' width='8' height='8'>" + image +
             "</pattern></defs><rect width='9' height='9'/>",
         tooManyPixels},
        {"a marker at each vertex",
         "<defs><marker id='m'>" + image + "</marker></defs>" + "<path d='M0 0 L1 1 L2 2' marker-mid='url(#m)'/>",
         tooManyPixels},
        {"uses nested 20 deep", nested20 + "<rect id='g0' width='1' height='1'/>",
         "SVG document refused: references nested more than 16 deep"},
        {"uses that copy each level four times", fourfold,
         "SVG document refused: it would draw more than 1000000 elements"},
        {"a use of its own group", "<g id='s'><use xlink:href='#s'/></g>",
         "SVG document refused: an element refers to itself"},
        // Text is counted as the work it makes: its characters and runs,
        // each copy counted.
        {"a text of a million characters", "<text x='0' y='9'>" + std::string(1000000, 'x') + "</text>",
         tooMuchText},
        {"runs of text", repeated("<text x='0' y='9'>a<tspan>b</tspan></text>", 11000), tooMuchText},
        {"a text used 40 times", "<defs><text id='t'>" + std::string(1000, 'x') + "</text></defs>" +
                                     repeated("<use xlink:href='#t'/>", 40),
         tooMuchText},
        {"a text in a pattern's tile", "<defs><pattern id='t' width='1' height='1'><text>" + std::string(400, 'x') +
                                           "</text></pattern></defs>" +
                                           repeated("<rect width='9' height='9' fill='url(#t)'/>", 100),
         tooMuchText},
        {"multi-byte characters, each one", "<text>" + repeated("\xd1\x80\xe2\x82\xac", 17000) + "</text>",
         tooMuchText},
        // A filter's work is counted per copy drawn.
        {"a blurred marker on a polyline of 100,000 points",
         "<defs><filter id='b'><feGaussianBlur stdDeviation='3'/></filter><marker id='m'><circle r='2' "
         "filter='url(#b)'/></marker></defs><polyline marker-mid='url(#m)' points='" +
             repeated("1,2 ", 100000) + "'/>",
         tooManyFilterRuns},
        {"a filter on 1,100 shapes", "<defs><filter id='b'><feGaussianBlur stdDeviation='3'/></filter></defs>" +
                                         repeated("<rect width='9' height='9' filter='url(#b)'/>", 1100),
         tooManyFilterRuns},
        {"a style sheet's filter on every element",
         "<style>rect { filter: url(#b) }</style><defs><filter id='b'><feOffset dx='1'/><feMerge/></filter></defs>" +
             repeated("<rect width='9' height='9'/>", 600),
         tooManyFilterRuns},
    };
    for (const Case& c : cases) {
        std::string what = c.what;
        CAPTURE(what);
        string error;
        RefPtr<Picture> picture = fromMemory(std::string(svgOpen) + c.body + "</svg>", error);
        CHECK(picture->getSize() == Point());
        CHECK(error == c.error);
    }
}

TEST_CASE("Entities that expand beyond a small total refuse the document before its body is read") {
    // 4 MiB of padding once gave room for 400 MiB of expansion.
    std::string padding = "<!--" + std::string(size_t(4) << 20, ' ') + "-->";
    std::string declared = "<!DOCTYPE svg [<!ENTITY e '" + std::string(100 * 1024, 'x') + "'>]>";
    std::string manyReferences;
    for (int i = 0; i < 3000; ++i)
        manyReferences += "&e;";
    std::string inAttribute = declared + padding + svgOpen + "<rect class='" + manyReferences + "'/></svg>";
    std::string wide("\xFF\xFE", 2);
    for (char c : inAttribute) {
        wide += c;
        wide += '\0';
    }
    struct Case {
        const char* what;
        std::string document;
    };
    const Case cases[] = {
        {"in one attribute, behind padding", inAttribute},
        {"compressed", gzipped(inAttribute)},
        {"in UTF-16", wide},
        {"in text", declared + svgOpen + "<text>&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;</text></svg>"},
        {"through another entity", "<!DOCTYPE svg [<!ENTITY e '" + std::string(100 * 1024, 'x') +
                                       "'><!ENTITY f '&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;'>]>" + svgOpen +
                                       "<rect class='&f;'/></svg>"},
    };
    for (const Case& c : cases) {
        std::string what = c.what;
        CAPTURE(what);
        string error;
        RefPtr<Picture> picture;
        long growth = peakGrowthKiB([&] { picture = fromMemory(c.document, error); });
        CHECK(picture->getSize() == Point());
        CHECK(error == "SVG document refused: its entities expand to more than 1048576 bytes");
        CHECK(growth < 64 * 1024);
    }
}

TEST_CASE("Text and filters within the counts load") {
    std::string labels;
    for (int i = 0; i < 1000; ++i)
        labels += "<text x='" + std::to_string(i % 60) + "' y='9'>label " + std::to_string(i) + "</text>";
    const std::string bodies[] = {
        labels,
        "<defs><filter id='b'><feGaussianBlur stdDeviation='1'/></filter><marker id='m'><circle r='2' "
        "filter='url(#b)'/></marker></defs><polyline marker-mid='url(#m)' points='" +
            std::string(1000, ' ') + "1,2 3,4 5,6'/>",
        // Text that is no drawing: a title, a style sheet.
        "<title>" + std::string(100000, 't') + "</title><style>/*" + std::string(100000, 's') + "*/</style>",
    };
    for (const std::string& body : bodies) {
        std::string start = body.substr(0, 80);
        CAPTURE(start);
        string error;
        RefPtr<Picture> picture = fromMemory(std::string(svgOpen) + body + "</svg>", error);
        CHECK(error == "");
        CHECK(picture->getSize() == Point(64, 64));
    }
}

TEST_CASE("An SVG picture with pictures within the limits loads and draws, however its addresses are written") {
    std::string black = base64(blackPng(32, 32));
    // Wrapped lines, as drawing programs write the base64 of a picture.
    std::string wrapped;
    for (size_t at = 0; at < black.size(); at += 20)
        wrapped += black.substr(at, 20) + "\n  ";
    const std::string documents[] = {
        svgEmbedding(blackPng(32, 32)),
        svgImage("DATA:image/png;base64," + black),
        svgImage("data:;base64," + wrapped),
        "<!DOCTYPE svg [<!ENTITY picture 'data:image/png;base64," + black + "'>]>" + svgImage("&picture;"),
        gzipped(svgImage("data:image/png;base64," + black)),
        // A text that says "data:" is no address.
        std::string(svgOpen) + "<image width='64' height='64' xlink:href='data:image/png;base64," + black +
            "'/><text x='0' y='9'>data: 5 &amp; 6 &lt; 7</text></svg>",
        // A picture drawn by reference, twice.
        std::string(svgOpen) + "<defs><g id='p'><image width='64' height='64' xlink:href='data:image/png;base64," +
            black + "'/></g></defs><use xlink:href='#p'/><use xlink:href='#p'/></svg>",
    };
    for (const std::string& document : documents) {
        std::string start = document.substr(0, 120);
        CAPTURE(start);
        string error;
        RefPtr<Picture> picture = fromMemory(document, error);
        CHECK(error == "");
        REQUIRE(picture->getSize() == Point(64, 64));
        RefPtr<ImageSurface> drawn = new ImageSurface(picture.get(), Point(64, 64));
        CHECK((pixelAt(drawn->getCairoSurface(), 32, 32) & 0xFFFFFF) == 0);
    }
}

TEST_CASE("A damaged raster picture fails to load with the decoder's reason instead of showing grey") {
    // A whole PNG and JPEG of a picture, then the same cut short.
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 64, 64);
    cairo_t* cr = cairo_create(image);
    cairo_set_source_rgb(cr, 0.8, 0.1, 0.1);
    cairo_paint(cr);
    cairo_destroy(cr);
    GdkPixbuf* pixbuf = surfaceToPixbuf(image);
    cairo_surface_destroy(image);
    struct Case {
        const char* type;
        const char* error;
    } cases[] = {{"png", "damaged picture: the PNG file ends early"},
                 {"jpeg", "damaged picture: the JPEG file ends early"}};
    for (const Case& c : cases) {
        CAPTURE(c.type);
        gchar* buffer = nullptr;
        gsize length = 0;
        REQUIRE(gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &length, c.type, nullptr, nullptr));
        std::string whole(buffer, length);
        g_free(buffer);
        string error;
        RefPtr<Picture> good =
            loadPictureFromMemory(reinterpret_cast<const unsigned char*>(whole.data()), whole.size(), &error);
        CHECK(good->getSize() == Point(64, 64));
        std::string cut = whole.substr(0, whole.size() * 2 / 3);
        RefPtr<Picture> damaged =
            loadPictureFromMemory(reinterpret_cast<const unsigned char*>(cut.data()), cut.size(), &error);
        CHECK(damaged->getSize() == Point());
        CHECK(error == c.error);
    }
    g_object_unref(pixbuf);
}

// The program's PNG writer, read back by gdk-pixbuf's reader: every pixel as
// it was (those with alpha composited on white), for odd sizes, padded rows,
// both pixel formats and pictures whose data spans several chunks; and what
// it refuses.

#include "client/framework/pngencoder.h"

#include <doctest/doctest.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <stdint.h>
#include <string.h>

#include <random>
#include <string>
#include <vector>

namespace {

struct DecodedPicture {
    int width;
    int height;
    size_t stride;
    std::vector<unsigned char> pixels;
};

// Cairo's premultiplied pixels: B, G, R, A in memory.
DecodedPicture makePicture(int width, int height, size_t padding, bool alpha, unsigned seed) {
    DecodedPicture picture{width, height, size_t(width) * 4 + padding, {}};
    picture.pixels.assign(picture.stride * size_t(height), 0xEE);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &picture.pixels[size_t(y) * picture.stride + size_t(x) * 4];
            // Runs of one colour, as drawings have, and noise.
            unsigned a = alpha ? (x % 7 == 0 ? 0 : x % 5 == 0 ? 128 : 255) : random() % 256;
            unsigned base = (x / 16 + y / 8) % 3 == 0 ? random() % 256 : 40u * unsigned((x / 16) % 6);
            for (int c = 0; c < 3; ++c) {
                unsigned value = (base + unsigned(c) * 70) % 256;
                p[c] = (unsigned char)(alpha ? value * a / 255 : value);
            }
            p[3] = (unsigned char)a;
        }
    }
    return picture;
}

// The RGB a reader should see at the pixel.
uint32_t expected(const DecodedPicture& picture, int x, int y, bool alpha) {
    const unsigned char* p = &picture.pixels[size_t(y) * picture.stride + size_t(x) * 4];
    unsigned white = alpha ? 255u - p[3] : 0u;
    return uint32_t(p[2] + white) << 16 | uint32_t(p[1] + white) << 8 | uint32_t(p[0] + white);
}

GdkPixbuf* decode(const vector<unsigned char>& png) {
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
    REQUIRE(loader);
    bool written = gdk_pixbuf_loader_write(loader, png.data(), png.size(), nullptr);
    bool closed = gdk_pixbuf_loader_close(loader, nullptr);
    GdkPixbuf* image = written && closed ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
    if (image)
        g_object_ref(image);
    g_object_unref(loader);
    return image;
}

size_t chunkCount(const vector<unsigned char>& png, const char* type) {
    size_t count = 0;
    for (size_t at = 8; at + 12 <= png.size();) {
        uint32_t length =
            uint32_t(png[at]) << 24 | uint32_t(png[at + 1]) << 16 | uint32_t(png[at + 2]) << 8 | png[at + 3];
        count += memcmp(&png[at + 4], type, 4) == 0;
        at += 12 + length;
    }
    return count;
}

}  // namespace

TEST_CASE("Pictures written as PNG read back pixel for pixel, composited on white") {
    struct Case {
        int width;
        int height;
        size_t padding;
        bool alpha;
    };
    const Case cases[] = {
        {1, 1, 0, false}, {1, 1, 0, true}, {3, 2, 4, true}, {33, 17, 12, false}, {800, 300, 0, true},
        // Noise enough for compressed data of several chunks.
        {700, 500, 8, false},
    };
    for (const Case& one : cases) {
        CAPTURE(one.width);
        CAPTURE(one.height);
        CAPTURE(one.alpha);
        DecodedPicture picture =
            makePicture(one.width, one.height, one.padding, one.alpha, unsigned(one.width * 31 + one.height));
        vector<unsigned char> png;
        // The output is appended to what the buffer held.
        png.push_back(0x42);
        REQUIRE(encodePng(picture.pixels.data(), one.width, one.height, picture.stride, one.alpha, png));
        CHECK(png[0] == 0x42);
        png.erase(png.begin(), png.begin() + 1);
        CHECK(chunkCount(png, "IEND") == 1);
        GdkPixbuf* image = decode(png);
        REQUIRE(image);
        CHECK(gdk_pixbuf_get_width(image) == one.width);
        CHECK(gdk_pixbuf_get_height(image) == one.height);
        CHECK(gdk_pixbuf_get_n_channels(image) == 3);
        CHECK_FALSE(gdk_pixbuf_get_has_alpha(image));
        int wrong = 0;
        const guint8* rows = gdk_pixbuf_read_pixels(image);
        int rowstride = gdk_pixbuf_get_rowstride(image);
        for (int y = 0; y < one.height; ++y) {
            for (int x = 0; x < one.width; ++x) {
                const guint8* p = rows + y * rowstride + x * 3;
                uint32_t read = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
                wrong += read != expected(picture, x, y, one.alpha);
            }
        }
        CHECK(wrong == 0);
        if (one.width == 700)
            CHECK(chunkCount(png, "IDAT") > 1);
        g_object_unref(image);
    }
}

TEST_CASE("The PNG writer refuses an empty size, a short stride and no pixels, and appends nothing") {
    unsigned char pixels[64] = {};
    vector<unsigned char> png;
    CHECK_FALSE(encodePng(pixels, 0, 4, 16, false, png));
    CHECK_FALSE(encodePng(pixels, 4, 0, 16, false, png));
    CHECK_FALSE(encodePng(pixels, 4, 4, 15, false, png));
    CHECK_FALSE(encodePng(nullptr, 4, 4, 16, false, png));
    CHECK_FALSE(encodePng(pixels, 1 << 27, 1, size_t(1) << 29, false, png));
    CHECK(png.empty());
}

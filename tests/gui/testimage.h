#pragma once
// Pictures in tests: a 32-bit image, PNG files through cairo, and the
// comparison of an image with its golden file (each channel within a
// tolerance). Pure: it builds natively too.

#include <cairo.h>
#include <stdint.h>
#include <stdlib.h>

#include <string>
#include <vector>

struct TestImage {
    int width = 0;
    int height = 0;
    // Row by row from the top, each pixel 0x00RRGGBB.
    std::vector<uint32_t> pixels;

    TestImage() {}
    TestImage(int width, int height, uint32_t fill = 0)
        : width(width), height(height), pixels(size_t(width) * size_t(height), fill) {}
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    uint32_t& at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

inline int channelOf(uint32_t pixel, int shift) {
    return int(pixel >> shift & 0xFF);
}

// The largest difference of the red, green and blue channels.
inline int pixelDistance(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        int difference = abs(channelOf(a, shift) - channelOf(b, shift));
        if (difference > worst)
            worst = difference;
    }
    return worst;
}

// False when the file is missing or no PNG; the alpha of a PNG is dropped.
inline bool readPng(const std::string& path, TestImage& image) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32) {
        cairo_surface_destroy(surface);
        return false;
    }
    image = TestImage(cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < image.height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < image.width; ++x)
            image.at(x, y) = row[x] & 0xFFFFFF;
    }
    cairo_surface_destroy(surface);
    return true;
}

inline bool writePng(const std::string& path, const TestImage& image) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < image.height; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < image.width; ++x)
            row[x] = image.at(x, y);
    }
    cairo_surface_mark_dirty(surface);
    bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

struct ImageComparison {
    bool sameSize = false;
    // Pixels with a channel beyond the tolerance.
    size_t differing = 0;
    // The largest channel difference found.
    int worst = 0;

    bool matches() const { return sameSize && differing == 0; }
};

inline ImageComparison compareImages(const TestImage& actual, const TestImage& expected, int tolerance) {
    ImageComparison result;
    result.sameSize = actual.width == expected.width && actual.height == expected.height;
    if (!result.sameSize)
        return result;
    for (size_t i = 0; i < actual.pixels.size(); ++i) {
        int distance = pixelDistance(actual.pixels[i], expected.pixels[i]);
        if (distance > result.worst)
            result.worst = distance;
        if (distance > tolerance)
            ++result.differing;
    }
    return result;
}

// The actual image faded to a third, with every differing pixel in pure
// red; over the size both share.
inline TestImage differenceImage(const TestImage& actual, const TestImage& expected, int tolerance) {
    int width = actual.width > expected.width ? actual.width : expected.width;
    int height = actual.height > expected.height ? actual.height : expected.height;
    TestImage result(width, height, 0xFF0000);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (x >= actual.width || y >= actual.height || x >= expected.width || y >= expected.height)
                continue;
            uint32_t pixel = actual.at(x, y);
            if (pixelDistance(pixel, expected.at(x, y)) > tolerance)
                continue;
            uint32_t faded = 0;
            for (int shift = 0; shift <= 16; shift += 8)
                faded |= uint32_t(170 + channelOf(pixel, shift) / 3) << shift;
            result.at(x, y) = faded;
        }
    }
    return result;
}

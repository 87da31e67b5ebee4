#include "client/charts/rowimage.h"

#include <cairo.h>
#include <stdlib.h>
#include <string.h>

RowImage::RowImage(int width, int height) : width(0), height(0), stride(0), pixels(nullptr) {
    if (width <= 0 || height <= 0 || width > maximumSide || height > maximumSide)
        return;
    int rowBytes = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    if (rowBytes <= 0)
        return;
    pixels = static_cast<unsigned char*>(malloc(size_t(rowBytes) * size_t(height)));
    if (!pixels)
        return;
    this->width = width;
    this->height = height;
    stride = rowBytes;
    fill(0xFFFFFFFF);
}

RowImage::~RowImage() { free(pixels); }

void RowImage::fill(uint32_t value) {
    for (int y = 0; y < height; ++y) {
        uint32_t* words = row(y);
        for (int x = 0; x < width; ++x)
            words[x] = value;
    }
}

cairo_surface_t* RowImage::createSurface() {
    if (isEmpty())
        return nullptr;
    return cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, width, height, stride);
}

void RowImage::scroll(int64_t n) {
    if (n == 0 || n >= height || n <= -int64_t(height))
        return;
    size_t moved = size_t(height - (n > 0 ? n : -n)) * size_t(stride);
    size_t offset = size_t(n > 0 ? n : -n) * size_t(stride);
    // memmove copies overlapping rows in the right direction either way.
    if (n > 0)
        memmove(pixels, pixels + offset, moved);
    else
        memmove(pixels + offset, pixels, moved);
}

#include "gui/palettebitmap.h"

#include <doctest/doctest.h>

#include <stdint.h>

#include <vector>

namespace {

void put32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(uint8_t(value >> shift));
}

void put16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

// A resource as wrc stores it: header, palette, rows bottom-up. `rows` are
// given top-down as palette indexes.
std::vector<uint8_t> resource(uint16_t bits, const std::vector<Color>& palette,
                              const std::vector<std::vector<unsigned>>& rows, uint32_t compression = 0,
                              uint32_t used = 0xFFFFFFFF) {
    int32_t height = int32_t(rows.size());
    int32_t width = int32_t(rows[0].size());
    std::vector<uint8_t> out;
    put32(out, 40);
    put32(out, uint32_t(width));
    put32(out, uint32_t(height));
    put16(out, 1);
    put16(out, bits);
    put32(out, compression);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, used == 0xFFFFFFFF ? uint32_t(palette.size()) : used);
    put32(out, 0);
    for (Color color : palette) {
        out.push_back(uint8_t(color.blue()));
        out.push_back(uint8_t(color.green()));
        out.push_back(uint8_t(color.red()));
        out.push_back(0);
    }
    size_t rowBytes = paletteRowBytes(width, bits);
    for (int32_t y = height - 1; y >= 0; --y) {
        std::vector<uint8_t> line(rowBytes, 0);
        for (int32_t x = 0; x < width; ++x) {
            unsigned value = rows[size_t(y)][size_t(x)];
            if (bits == 8)
                line[size_t(x)] = uint8_t(value);
            else
                line[size_t(x) / 2] |= uint8_t(x % 2 ? value : value << 4);
        }
        out.insert(out.end(), line.begin(), line.end());
    }
    return out;
}

const Color black = Color::fromRgb(0, 0, 0);
const Color white = Color::fromRgb(255, 255, 255);
const Color green = Color::fromRgb(0, 96, 0);

}  // namespace

TEST_CASE("A 4-bit palette bitmap reads with its palette and pixels, top row first") {
    std::vector<uint8_t> data =
        resource(4, {paletteKeyColor, black, white}, {{1, 2, 0}, {0, 1, 2}});
    PaletteBitmap bitmap;
    REQUIRE(readPaletteBitmap(data.data(), data.size(), bitmap));
    CHECK(bitmap.width == 3);
    CHECK(bitmap.height == 2);
    REQUIRE(bitmap.palette.size() == 3);
    CHECK(bitmap.palette[0] == paletteKeyColor);
    CHECK(palettePixel(bitmap, 0, 0) == 1);
    CHECK(palettePixel(bitmap, 1, 0) == 2);
    CHECK(palettePixel(bitmap, 2, 1) == 2);
    CHECK(palettePixel(bitmap, 0, 1) == 0);
}

TEST_CASE("A palette of 0 entries means the full palette of the depth") {
    std::vector<Color> sixteen(16, black);
    std::vector<uint8_t> data = resource(4, sixteen, {{3, 4}}, 0, 0);
    PaletteBitmap bitmap;
    REQUIRE(readPaletteBitmap(data.data(), data.size(), bitmap));
    CHECK(bitmap.palette.size() == 16);
    CHECK(palettePixel(bitmap, 1, 0) == 4);
}

TEST_CASE("Only uncompressed 4- and 8-bit single-plane bitmaps are accepted") {
    PaletteBitmap bitmap;
    std::vector<uint8_t> rle = resource(8, {black, white}, {{0, 1}}, 1);
    CHECK_FALSE(readPaletteBitmap(rle.data(), rle.size(), bitmap));
    CHECK(bitmap.bitCount == 8);
    CHECK(bitmap.compression == 1);

    std::vector<uint8_t> deep = resource(8, {black, white}, {{0, 1}});
    deep[14] = 24;
    CHECK_FALSE(readPaletteBitmap(deep.data(), deep.size(), bitmap));
    CHECK(bitmap.bitCount == 24);

    std::vector<uint8_t> planes = resource(4, {black, white}, {{0, 1}});
    planes[12] = 2;
    CHECK_FALSE(readPaletteBitmap(planes.data(), planes.size(), bitmap));
    CHECK(bitmap.planes == 2);

    std::vector<uint8_t> cut = resource(4, {black, white}, {{0, 1}, {1, 0}});
    cut.pop_back();
    CHECK_FALSE(readPaletteBitmap(cut.data(), cut.size(), bitmap));
    CHECK_FALSE(readPaletteBitmap(cut.data(), 20, bitmap));
}

TEST_CASE("An icon's palette maps to the system colours; the key colour is transparent") {
    IconColors colors = {Color::fromRgb(1, 2, 3), Color::fromRgb(4, 5, 6), Color::fromRgb(7, 8, 9),
                         Color::fromRgb(250, 251, 252), Color::fromRgb(240, 192, 96)};
    struct ColorCase {
        Color entry;
        Color expected;
    };
    const ColorCase cases[] = {
        {black, colors.windowText},
        {Color::fromRgb(64, 64, 64), colors.darkShadow},
        {Color::fromRgb(128, 128, 128), colors.buttonShadow},
        {paletteKeyColor, black},
        {white, colors.window},
        // Scaled by light / 192 per channel, at most 255.
        {Color::fromRgb(192, 192, 192), Color::fromRgb(240, 192, 96)},
        {Color::fromRgb(0, 96, 200), Color::fromRgb(0, 96, 100)},
        {Color::fromRgb(230, 10, 10), Color::fromRgb(255, 10, 5)},
    };
    for (const ColorCase& item : cases) {
        CAPTURE(item.entry.rgbValue());
        CHECK(iconPaletteColor(item.entry, colors) == item.expected);
    }
    CHECK(menuPaletteColor(paletteKeyColor, green) == green);
    CHECK(menuPaletteColor(white, green) == white);
}

TEST_CASE("The transparent index is the first key colour entry, else 0") {
    CHECK(transparentIndex({black, white, paletteKeyColor, paletteKeyColor}) == 2);
    CHECK(transparentIndex({green, white}) == 0);
}

TEST_CASE("The icon mask is top-down, leftmost pixel in the top bit, rows of an even byte count") {
    // 10 pixels wide: two bytes a row (already even); 17 wide: three bytes,
    // rounded up to four.
    std::vector<unsigned> top = {0, 1, 1, 1, 1, 1, 1, 1, 1, 0};
    std::vector<unsigned> bottom = {1, 1, 1, 1, 1, 1, 1, 1, 0, 1};
    std::vector<uint8_t> data = resource(4, {paletteKeyColor, black}, {top, bottom});
    PaletteBitmap bitmap;
    REQUIRE(readPaletteBitmap(data.data(), data.size(), bitmap));
    vector<uint8_t> mask = buildIconMask(bitmap, 0);
    REQUIRE(mask.size() == 4);
    CHECK(mask[0] == 0x80);
    CHECK(mask[1] == 0x40);
    CHECK(mask[2] == 0x00);
    CHECK(mask[3] == 0x80);

    std::vector<unsigned> wide(17, 1);
    wide[16] = 0;
    data = resource(8, {paletteKeyColor, black}, {wide});
    REQUIRE(readPaletteBitmap(data.data(), data.size(), bitmap));
    mask = buildIconMask(bitmap, 0);
    REQUIRE(mask.size() == 4);
    CHECK(mask[2] == 0x80);
    CHECK(mask[3] == 0x00);
}

TEST_CASE("A palette without the key colour makes index 0 transparent") {
    std::vector<uint8_t> data = resource(4, {green, black}, {{0, 1, 0, 1}});
    PaletteBitmap bitmap;
    REQUIRE(readPaletteBitmap(data.data(), data.size(), bitmap));
    unsigned transparent = transparentIndex(bitmap.palette);
    CHECK(transparent == 0);
    vector<uint8_t> mask = buildIconMask(bitmap, transparent);
    CHECK(mask[0] == 0xA0);
}

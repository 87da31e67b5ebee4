#include "gui/palettebitmap.h"

namespace {

uint32_t read32(const uint8_t* at) {
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

uint16_t read16(const uint8_t* at) {
    return uint16_t(at[0] | at[1] << 8);
}

const size_t headerBytes = 40;

}  // namespace

size_t paletteRowBytes(int32_t width, uint16_t bitCount) {
    size_t bytes = bitCount == 4 ? (size_t(width) + 1) / 2 : size_t(width);
    return (bytes + 3) & ~size_t(3);
}

bool readPaletteBitmap(const uint8_t* data, size_t size, PaletteBitmap& bitmap) {
    bitmap.width = 0;
    bitmap.height = 0;
    bitmap.planes = 0;
    bitmap.bitCount = 0;
    bitmap.compression = 0;
    bitmap.palette.clear();
    bitmap.bits = nullptr;
    if (size < headerBytes)
        return false;
    uint32_t declaredSize = read32(data);
    bitmap.width = int32_t(read32(data + 4));
    bitmap.height = int32_t(read32(data + 8));
    bitmap.planes = read16(data + 12);
    bitmap.bitCount = read16(data + 14);
    bitmap.compression = read32(data + 16);
    uint32_t used = read32(data + 32);
    if (bitmap.planes != 1 || (bitmap.bitCount != 4 && bitmap.bitCount != 8) || bitmap.compression != 0)
        return false;
    if (declaredSize < headerBytes || bitmap.width <= 0 || bitmap.height <= 0 || bitmap.width > 0x4000 ||
        bitmap.height > 0x4000)
        return false;
    size_t entries = used ? used : (bitmap.bitCount == 8 ? 256 : 16);
    if (entries > (1u << bitmap.bitCount))
        return false;
    size_t paletteStart = declaredSize;
    size_t bitsStart = paletteStart + entries * 4;
    size_t bitsSize = paletteRowBytes(bitmap.width, bitmap.bitCount) * size_t(bitmap.height);
    if (bitsStart > size || size - bitsStart < bitsSize)
        return false;
    bitmap.palette.reserve(entries);
    for (size_t i = 0; i < entries; ++i) {
        const uint8_t* entry = data + paletteStart + i * 4;
        bitmap.palette.push_back(Color::fromRgb(entry[2], entry[1], entry[0]));
    }
    bitmap.bits = data + bitsStart;
    return true;
}

unsigned palettePixel(const PaletteBitmap& bitmap, int32_t x, int32_t y) {
    const uint8_t* row = bitmap.bits + paletteRowBytes(bitmap.width, bitmap.bitCount) * size_t(bitmap.height - 1 - y);
    if (bitmap.bitCount == 8)
        return row[x];
    uint8_t pair = row[x / 2];
    return x % 2 ? pair & 0x0F : pair >> 4;
}

unsigned transparentIndex(const vector<Color>& palette) {
    for (size_t i = 0; i < palette.size(); ++i) {
        if (palette[i] == paletteKeyColor)
            return unsigned(i);
    }
    return 0;
}

Color iconPaletteColor(Color entry, const IconColors& colors) {
    if (entry == Color::fromRgb(0, 0, 0))
        return colors.windowText;
    if (entry == Color::fromRgb(64, 64, 64))
        return colors.darkShadow;
    if (entry == Color::fromRgb(128, 128, 128))
        return colors.buttonShadow;
    if (entry == paletteKeyColor)
        return Color::fromRgb(0, 0, 0);
    if (entry == Color::fromRgb(255, 255, 255))
        return colors.window;
    auto scale = [](unsigned channel, unsigned light) {
        unsigned scaled = channel * light / 192;
        return scaled > 255 ? 255u : scaled;
    };
    return Color::fromRgb(scale(entry.red(), colors.light.red()), scale(entry.green(), colors.light.green()),
                          scale(entry.blue(), colors.light.blue()));
}

Color menuPaletteColor(Color entry, Color menu) {
    return entry == paletteKeyColor ? menu : entry;
}

vector<uint8_t> buildIconMask(const PaletteBitmap& bitmap, unsigned transparent) {
    size_t rowBytes = (size_t(bitmap.width) + 7) / 8;
    rowBytes += rowBytes % 2;
    vector<uint8_t> mask;
    mask.resize(rowBytes * size_t(bitmap.height), 0);
    for (int32_t y = 0; y < bitmap.height; ++y) {
        uint8_t* row = mask.data() + rowBytes * size_t(y);
        for (int32_t x = 0; x < bitmap.width; ++x) {
            if (palettePixel(bitmap, x, y) == transparent)
                row[x / 8] |= uint8_t(0x80 >> (x % 8));
        }
    }
    return mask;
}

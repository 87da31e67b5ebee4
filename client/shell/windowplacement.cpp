#include "client/shell/windowplacement.h"

#include "gui/windowfit.h"

namespace {

uint32_t readWord(const string& bytes, size_t at) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.c_str()) + at;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void writeWord(string& bytes, uint32_t value) {
    char word[4] = {char(value & 0xFF), char(value >> 8 & 0xFF), char(value >> 16 & 0xFF), char(value >> 24 & 0xFF)};
    bytes.append(word, 4);
}

}  // namespace

bool decodeWindowPlacement(const string& bytes, WindowPlacementRecord& record) {
    if (bytes.size() != windowPlacementSize)
        return false;
    WindowPlacementRecord read;
    read.length = readWord(bytes, 0);
    read.flags = readWord(bytes, 4);
    read.showCommand = readWord(bytes, 8);
    read.minimised = Point(int32_t(readWord(bytes, 12)), int32_t(readWord(bytes, 16)));
    read.maximised = Point(int32_t(readWord(bytes, 20)), int32_t(readWord(bytes, 24)));
    read.normal = Rect(int32_t(readWord(bytes, 28)), int32_t(readWord(bytes, 32)), int32_t(readWord(bytes, 36)),
                       int32_t(readWord(bytes, 40)));
    if (read.length != windowPlacementSize || read.showCommand > 11)
        return false;
    if (read.normal.right < read.normal.left || read.normal.bottom < read.normal.top)
        return false;
    record = read;
    return true;
}

string encodeWindowPlacement(const WindowPlacementRecord& record) {
    string bytes;
    writeWord(bytes, uint32_t(windowPlacementSize));
    writeWord(bytes, record.flags);
    writeWord(bytes, record.showCommand);
    writeWord(bytes, uint32_t(record.minimised.x));
    writeWord(bytes, uint32_t(record.minimised.y));
    writeWord(bytes, uint32_t(record.maximised.x));
    writeWord(bytes, uint32_t(record.maximised.y));
    writeWord(bytes, uint32_t(record.normal.left));
    writeWord(bytes, uint32_t(record.normal.top));
    writeWord(bytes, uint32_t(record.normal.right));
    writeWord(bytes, uint32_t(record.normal.bottom));
    return bytes;
}

Rect placeWindow(const WindowPlacementRecord* saved, const Point& preferred, const Point& minimum,
                 const Rect& desktop) {
    Rect rect;
    if (saved) {
        rect = saved->normal;
    } else {
        // A first start takes a good part of the screen: the map, its
        // toolbar and the lists have room without being enlarged first.
        Point size(desktop.width() * firstStartShare / 100, desktop.height() * firstStartShare / 100);
        if (size.x < preferred.x)
            size.x = preferred.x;
        if (size.y < preferred.y)
            size.y = preferred.y;
        Point origin(desktop.left + (desktop.width() - size.x) / 2, desktop.top + (desktop.height() - size.y) / 2);
        rect = Rect(origin, size);
    }
    fitRect(rect, minimum, desktop);
    return rect;
}

#include "gui/windowplacement.h"

namespace {

uint32_t readWord(const string& bytes, size_t offset) {
    const unsigned char* data = reinterpret_cast<const unsigned char*>(bytes.data()) + offset;
    return uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24;
}

void writeWord(string& bytes, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        bytes += char((value >> shift) & 0xFF);
}

}  // namespace

bool readWindowPlacement(const string& bytes, WindowPlacementRecord& record) {
    if (bytes.size() != windowPlacementSize)
        return false;
    int32_t words[11];
    for (size_t i = 0; i < 11; ++i)
        words[i] = int32_t(readWord(bytes, 4 * i));
    record.length = uint32_t(words[0]);
    record.flags = uint32_t(words[1]);
    record.showCommand = uint32_t(words[2]);
    record.minimizedPosition = Point(words[3], words[4]);
    record.maximizedPosition = Point(words[5], words[6]);
    record.normal = Rect(words[7], words[8], words[9], words[10]);
    return true;
}

string writeWindowPlacement(const WindowPlacementRecord& record) {
    string bytes;
    const uint32_t words[11] = {record.length,
                                record.flags,
                                record.showCommand,
                                uint32_t(record.minimizedPosition.x),
                                uint32_t(record.minimizedPosition.y),
                                uint32_t(record.maximizedPosition.x),
                                uint32_t(record.maximizedPosition.y),
                                uint32_t(record.normal.left),
                                uint32_t(record.normal.top),
                                uint32_t(record.normal.right),
                                uint32_t(record.normal.bottom)};
    for (uint32_t word : words)
        writeWord(bytes, word);
    return bytes;
}

Rect centredWindowRect(const Point& size, const Rect& workArea) {
    int left = (workArea.width() - size.x) / 2;
    int top = (workArea.height() - size.y) / 2;
    return Rect(Point(left < 0 ? 0 : left, top < 0 ? 0 : top), size);
}

void cascadeWindowRect(Rect& rect, const vector<Point>& sameKindOrigins, int step, const Rect& workArea) {
    for (size_t pass = 0; pass < sameKindOrigins.size(); ++pass) {
        bool taken = false;
        for (const Point& origin : sameKindOrigins) {
            if (origin == rect.origin()) {
                taken = true;
                break;
            }
        }
        if (!taken)
            return;
        rect.offset(step, step);
        if (rect.right > workArea.right)
            rect.offset(-rect.left, 0);
        if (rect.bottom > workArea.bottom)
            rect.offset(0, -rect.top);
    }
}

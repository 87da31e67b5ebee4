#include "gui/statusbarlayout.h"

namespace {

int fieldSpan(uint32_t widthChars, int unit) {
    return int(widthChars) * unit + 6;
}

}  // namespace

vector<Rect> statusFieldFrames(const vector<uint32_t>& widthChars, int unit, const Point& barSize) {
    vector<Rect> frames;
    int x = 0;
    for (size_t i = 0; i < widthChars.size(); ++i) {
        int width = int(widthChars[i]) * unit + 4;
        if (i + 1 == widthChars.size())
            width = barSize.x - 1 - (x + 1);
        frames.push_back(Rect(x + 1, 1, x + 1 + width, barSize.y - 1));
        x += width + 2;
    }
    return frames;
}

int statusFieldAtPoint(const vector<uint32_t>& widthChars, int unit, const Point& barSize, const Point& point) {
    if (point.y <= 1 || point.y >= barSize.y - 1)
        return -1;
    int start = 0;
    for (size_t i = 0; i < widthChars.size(); ++i) {
        int end = start + fieldSpan(widthChars[i], unit);
        if (point.x <= start + 1)
            return -1;
        if (point.x < end - 1)
            return int(i);
        start = end;
    }
    return -1;
}

int statusTooltipFieldAt(const vector<uint32_t>& widthChars, int unit, int barWidth, const Point& point) {
    int start = 0;
    for (size_t i = 0; i < widthChars.size(); ++i) {
        int end = i + 1 == widthChars.size() ? barWidth : start + fieldSpan(widthChars[i], unit);
        if (point.x <= start + 1)
            return -1;
        if (point.x < end - 2)
            return int(i);
        start = end;
    }
    return -1;
}

int statusProgressWidth(int frameWidth, uint32_t value, uint32_t maximum) {
    if (frameWidth <= 0 || maximum == 0 || value == 0)
        return 0;
    uint64_t shown = value < maximum ? value : maximum;
    return int(uint64_t(frameWidth) * shown / maximum);
}

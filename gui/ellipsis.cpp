#include "gui/ellipsis.h"

namespace {

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

}  // namespace

EllipsisFit fitWithEllipsis(const char16_t* units, const vector<int32_t>& prefixWidths, int32_t maxWidth,
                            int32_t ellipsisWidth) {
    EllipsisFit fit = {0, false, 0};
    if (maxWidth <= 0)
        return fit;
    size_t count = prefixWidths.size();
    size_t fitting = 0;
    while (fitting < count && prefixWidths[fitting] <= maxWidth)
        ++fitting;
    if (fitting == count) {
        fit.kept = count;
        fit.width = count ? prefixWidths[count - 1] : 0;
        return fit;
    }
    if (maxWidth < ellipsisWidth)
        return fit;
    fit.ellipsis = true;
    fit.width = ellipsisWidth;
    for (size_t kept = fitting; kept > 0; --kept) {
        if (isHighSurrogate(units[kept - 1]))
            continue;
        int32_t width = ellipsisWidth + prefixWidths[kept - 1];
        if (width < maxWidth) {
            fit.kept = kept;
            fit.width = width;
            break;
        }
    }
    return fit;
}

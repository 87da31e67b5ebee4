#include "client/views/picturefit.h"

#include <stdint.h>

Rect fitPicture(const Point& picture, const Rect& area) {
    int64_t width = picture.x;
    int64_t height = picture.y;
    int64_t areaWidth = area.width() > 0 ? area.width() : 0;
    int64_t areaHeight = area.height() > 0 ? area.height() : 0;
    if (width <= 0 || height <= 0)
        return Rect(area.left, area.top, area.left, area.top);
    if (width > areaWidth || height > areaHeight) {
        // The smaller ratio: compare areaWidth / width with areaHeight / height.
        if (areaWidth * height <= areaHeight * width) {
            height = height * areaWidth / width;
            width = areaWidth;
        } else {
            width = width * areaHeight / height;
            height = areaHeight;
        }
        if (width < 1)
            width = 1;
        if (height < 1)
            height = 1;
    }
    int64_t left = area.left + (areaWidth - width) / 2;
    int64_t top = area.top + (areaHeight - height) / 2;
    return Rect(int(left), int(top), int(left + width), int(top + height));
}

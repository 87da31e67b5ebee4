#include "client/framework/picturesize.h"

#include "base/formatstring.h"

bool isPictureSizeAllowed(int64_t width, int64_t height) {
    if (width <= 0 || height <= 0 || width > maxPictureSide || height > maxPictureSide)
        return false;
    return width * height <= maxPicturePixels;
}

string pictureSizeError(int64_t width, int64_t height) {
    return formatString("picture too big: %lld x %lld", (long long)width, (long long)height);
}

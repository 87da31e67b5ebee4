#pragma once
// Where a picture goes in a preview area: centred, scaled down by the
// smaller of the width and height ratios when it is larger than the area in
// either direction, never scaled up (a 1000 x 500 picture in 200 x 200 is
// drawn 200 x 100). At least 1 x 1 for a picture that has a size.

#include "base/geometry.h"

Rect fitPicture(const Point& picture, const Rect& area);

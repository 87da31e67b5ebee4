#include "client/maps/mapeditmath.h"

#include "core/set.h"

#include <math.h>

namespace {

const double pi = 3.14159265358979323846;

int magnitude(int v) {
    return v < 0 ? -v : v;
}

// atan(dy / dx), plus pi left of the centre; a dx of 0 counts as 1e-6.
double angleOf(double dx, double dy) {
    if (dx == 0)
        dx = 1e-6;
    double angle = atan(dy / dx);
    return dx < 0 ? angle + pi : angle;
}

}  // namespace

Point boundedMapPoint(const Point& point) {
    return Point(point.x < 0 ? 0 : point.x > mapCoordinateMax ? mapCoordinateMax : point.x,
                 point.y < 0 ? 0 : point.y > mapCoordinateMax ? mapCoordinateMax : point.y);
}

Point minus(const Point& a, const Point& b) {
    return Point(a.x - b.x, a.y - b.y);
}

int mapZoomStep(int current, int steps) {
    // The first preset at least as large; past 400 % the index of "Fit".
    int index = 0;
    while (index < mapZoomPresetCount && mapZoomChoices[index].id < current)
        ++index;
    if (steps > 0) {
        index += steps;
        if (index - steps >= mapZoomPresetCount || current < mapZoomChoices[index - steps].id)
            --index;
    } else if (steps < 0) {
        index += steps;
        if (index < 0)
            index = 0;
    } else if (index == mapZoomPresetCount) {
        // Beyond the presets nothing is "above".
        return current;
    }
    if (index > mapZoomPresetCount - 1)
        index = mapZoomPresetCount - 1;
    return mapZoomChoices[index].id;
}

int mapFitZoom(const Point& drawing, const Point& content) {
    int64_t width = content.x > 0 ? content.x : 1;
    int64_t height = content.y > 0 ? content.y : 1;
    int64_t byHeight = int64_t(drawing.y) * 100 / height;
    int64_t byWidth = int64_t(drawing.x) * 100 / width;
    int64_t zoom = (byHeight < byWidth ? byHeight : byWidth) - 1;
    if (zoom < 1)
        zoom = 1;
    return zoom > 0x7FFFFFFF ? 0x7FFFFFFF : int(zoom);
}

int clampScrollDelta(int position, int delta, int start, int end, int visible) {
    int64_t limit = int64_t(end) - visible;
    int64_t target = int64_t(position) + delta;
    // The lower bound wins when the extent is smaller than the window.
    if (target > limit)
        target = limit;
    if (target < start)
        target = start;
    return int(target - position);
}

Point clampGroupMove(const vector<Point>& positions, const Point& delta, int limit) {
    bool first = true;
    int allowed[2] = {0, 0};
    bool opposite[2] = {false, false};
    for (const Point& at : positions) {
        int wanted[2] = {delta.x, delta.y};
        int from[2] = {at.x, at.y};
        for (int axis = 0; axis < 2; ++axis) {
            int64_t target = int64_t(from[axis]) + wanted[axis];
            if (target < 0)
                target = 0;
            if (target > limit)
                target = limit;
            int move = int(target - from[axis]);
            if (first) {
                allowed[axis] = move;
            } else if ((move < 0 && allowed[axis] > 0) || (move > 0 && allowed[axis] < 0)) {
                opposite[axis] = true;
            } else if (magnitude(move) < magnitude(allowed[axis])) {
                allowed[axis] = move;
            }
        }
        first = false;
    }
    return Point(opposite[0] ? 0 : allowed[0], opposite[1] ? 0 : allowed[1]);
}

Rect bandRect(const Point& a, const Point& b) {
    return Rect(a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.x < b.x ? b.x : a.x, a.y < b.y ? b.y : a.y);
}

vector<Point> alignInLine(size_t count, const Point& p1, const Point& p2, bool constrain) {
    vector<Point> places;
    int64_t steps = count > 1 ? int64_t(count) - 1 : 1;
    int64_t dx = int64_t(p2.x) - p1.x;
    int64_t dy = int64_t(p2.y) - p1.y;
    if (constrain) {
        double a = dx != 0 ? double(dx < 0 ? -dx : dx) : 1;
        double b = dy != 0 ? double(dy < 0 ? -dy : dy) : 1;
        int64_t absX = dx < 0 ? -dx : dx;
        int64_t absY = dy < 0 ? -dy : dy;
        if (a / b < 0.5 || b / a < 0.5) {
            if (absX >= absY)
                dy = 0;
            else
                dx = 0;
        } else {
            int64_t side = absX < absY ? absX : absY;
            dx = dx < 0 ? -side : side;
            dy = dy < 0 ? -side : side;
        }
    }
    for (size_t i = 0; i < count; ++i)
        places.push_back(Point(int(p1.x + int64_t(i) * dx / steps), int(p1.y + int64_t(i) * dy / steps)));
    return places;
}

vector<Point> alignInArc(size_t count, const Point& p1, const Point& p2, const Point& p3) {
    if (p3 == p1 || p3 == p2)
        return alignInLine(count, p1, p2, false);
    bool closed = p1 == p2;
    int64_t steps = closed ? int64_t(count) : int64_t(count) - 1;
    if (steps <= 0)
        steps = 1;
    // The centre, in single precision as the slopes are.
    Point centre;
    if (closed) {
        centre = Point((p1.x + p3.x) / 2, (p1.y + p3.y) / 2);
    } else {
        Point m1((p1.x + p2.x) / 2, (p1.y + p2.y) / 2);
        Point m2((p1.x + p3.x) / 2, (p1.y + p3.y) / 2);
        auto slope = [](float across, float along) { return -across / (along != 0 ? along : 1e-6f); };
        auto meet = [](float s1, float s2, float a1, float b1, float a2, float b2) {
            float difference = s1 - s2;
            if (difference == 0)
                difference = 1e-6f;
            return (s1 * a1 - s2 * a2 + b2 - b1) / difference;
        };
        float s1 = slope(float(p2.x - m1.x), float(p2.y - m1.y));
        float s2 = slope(float(p3.x - m2.x), float(p3.y - m2.y));
        float t1 = slope(float(p2.y - m1.y), float(p2.x - m1.x));
        float t2 = slope(float(p3.y - m2.y), float(p3.x - m2.x));
        float x = meet(s1, s2, float(m1.x), float(m1.y), float(m2.x), float(m2.y));
        float y = meet(t1, t2, float(m1.y), float(m1.x), float(m2.y), float(m2.x));
        // Far beyond the map (three points almost on one line): a line.
        if (!(fabsf(x) < 1e9f && fabsf(y) < 1e9f))
            return alignInLine(count, p1, p2, false);
        centre = Point(int(x), int(y));
    }
    double a1 = angleOf(double(p1.x) - centre.x, double(p1.y) - centre.y);
    double sweep = 2 * pi;
    if (!closed) {
        double a2 = angleOf(double(p2.x) - centre.x, double(p2.y) - centre.y);
        double a3 = angleOf(double(p3.x) - centre.x, double(p3.y) - centre.y);
        if (a2 > a1)
            sweep = a1 < a3 && a3 < a2 ? a2 - a1 : a2 - a1 - 2 * pi;
        else
            sweep = a2 < a3 && a3 < a1 ? a2 - a1 : 2 * pi - (a1 - a2);
    }
    double radius = hypot(double(p1.x) - centre.x, double(p1.y) - centre.y);
    double step = sweep / double(steps);
    double theta = a1;
    vector<Point> places;
    for (size_t i = 0; i < count; ++i, theta += step) {
        if (i == 0) {
            places.push_back(p1);
        } else if (i + 1 == count && !closed) {
            places.push_back(p2);
        } else {
            float angle = float(theta);
            places.push_back(Point(int(centre.x + int64_t(radius * cos(angle))),
                                   int(centre.y + int64_t(radius * sin(angle)))));
        }
    }
    return places;
}

Point edgeDistance(const Rect& client, const Point& pointer, int margin) {
    Rect inner(client.left + margin, client.top + margin, client.right - margin, client.bottom - margin);
    int dx = pointer.x < inner.left ? pointer.x - inner.left : pointer.x > inner.right ? pointer.x - inner.right : 0;
    int dy = pointer.y < inner.top ? pointer.y - inner.top : pointer.y > inner.bottom ? pointer.y - inner.bottom : 0;
    return Point(dx, dy);
}

Point EdgeScroller::tick(const Point& distance) {
    // Bounded: a pointer far off the screen scrolls fast, never overflows.
    auto squared = [](int v) {
        int64_t d = v < -10000 ? -10000 : v > 10000 ? 10000 : v;
        return d * (d < 0 ? -d : d);
    };
    int64_t x = accumulated.x + squared(distance.x);
    int64_t y = accumulated.y + squared(distance.y);
    Point scroll(int(x / 50), int(y / 50));
    accumulated = Point(int(x % 50), int(y % 50));
    return scroll;
}

void RepaintBatch::begin() {
    open = true;
    whole = false;
    pending = Rect();
}

bool RepaintBatch::take(const Rect& rect) {
    if (!open)
        return false;
    if (rect == Rect())
        whole = true;
    else
        pending.unite(rect);
    return true;
}

void RepaintBatch::end(const function<void(const Rect&)>& tell) {
    open = false;
    if (whole)
        tell(Rect());
    else if (!pending.isEmpty())
        tell(pending);
}

bool dependencyMakesCycle(uint32_t child, uint32_t parent, const function<vector<uint32_t>(uint32_t)>& parentsOf) {
    if (child == parent)
        return true;
    set<uint32_t> seen;
    vector<uint32_t> pending;
    pending.push_back(parent);
    seen.insert(parent);
    while (!pending.empty()) {
        uint32_t at = pending.back();
        pending.pop_back();
        for (uint32_t above : parentsOf(at)) {
            if (above == child)
                return true;
            if (!seen.contains(above)) {
                seen.insert(above);
                pending.push_back(above);
            }
        }
    }
    return false;
}

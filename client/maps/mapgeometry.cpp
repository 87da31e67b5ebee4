#include "client/maps/mapgeometry.h"

#include "client/framework/drawcontext.h"

#include <cairo.h>
#include <math.h>

namespace {

// Coordinates stay well inside 32 bits, so that sums of a few of them do too.
const int64_t coordinateLimit = int64_t(1) << 30;

int clampCoordinate(int64_t value) {
    if (value > coordinateLimit)
        return int(coordinateLimit);
    if (value < -coordinateLimit)
        return int(-coordinateLimit);
    return int(value);
}

int clampCoordinate(double value) {
    if (!(value == value))
        return 0;
    if (value > double(coordinateLimit))
        return int(coordinateLimit);
    if (value < -double(coordinateLimit))
        return int(-coordinateLimit);
    return int(value);
}

int roundCoordinate(double value) {
    return clampCoordinate(double(lround(value > 4e9 ? 4e9 : value < -4e9 ? -4e9 : value)));
}

// The measuring context with an empty path; restored (path emptied) by
// the destructor.
class Scratch {
public:
    Scratch() : cr(getMeasureContext()) {
        cairo_save(cr);
        cairo_new_path(cr);
    }
    ~Scratch() {
        cairo_new_path(cr);
        cairo_restore(cr);
    }
    MapPath take() { return MapPath::copyFrom(cr); }

    cairo_t* cr;
};

void polygon(cairo_t* cr, const double* points, int count) {
    cairo_move_to(cr, points[0], points[1]);
    for (int at = 1; at < count; ++at)
        cairo_line_to(cr, points[2 * at], points[2 * at + 1]);
    cairo_close_path(cr);
}

// A content size as the outlines take it: absurd sizes kept finite.
Point boundedContent(const Point& content) {
    auto side = [](int value) { return value < 0 ? 0 : value > (1 << 20) ? (1 << 20) : value; };
    return Point(side(content.x), side(content.y));
}

// Four quarter arcs of radius r inside the half sizes a and b.
void roundedRectangle(cairo_t* cr, double a, double b, double r) {
    cairo_arc(cr, r - a, r - b, r, M_PI, 3 * M_PI / 2);
    cairo_arc(cr, a - r, r - b, r, 3 * M_PI / 2, 2 * M_PI);
    cairo_arc(cr, a - r, b - r, r, 0, M_PI / 2);
    cairo_arc(cr, r - a, b - r, r, M_PI / 2, M_PI);
    cairo_close_path(cr);
}

// The angle of (x, y) as the shapes measure it: atan(y / x), with x taken
// as 1e-6 when it is 0, plus pi when x is negative.
double angleOf(double x, double y) {
    double angle = atan(y / (x == 0 ? 1e-6 : x));
    return x < 0 ? angle + M_PI : angle;
}

// The direction from a to b as the outlines and heads take it: a dy of 0
// counts as 1, a length of 0 as 0.1.
struct Direction {
    double dx;
    double dy;
    double length;
};
Direction guardedDirection(const Point& a, const Point& b) {
    Direction direction = {double(b.x) - a.x, double(b.y) - a.y, 0};
    if (direction.dy == 0)
        direction.dy = 1;
    direction.length = hypot(direction.dx, direction.dy);
    if (direction.length == 0)
        direction.length = 0.1;
    return direction;
}

unsigned channel(uint32_t color, int shift) {
    return color >> shift & 0xFF;
}

}  // namespace

MapPath::MapPath(cairo_path_t* path) : owner(path ? new Owner(path) : nullptr) {}

MapPath::Owner::~Owner() {
    cairo_path_destroy(path);
}

MapPath MapPath::copyFrom(cairo_t* cr) {
    cairo_path_t* copy = cairo_copy_path(cr);
    if (copy && copy->status != CAIRO_STATUS_SUCCESS) {
        cairo_path_destroy(copy);
        copy = nullptr;
    }
    return MapPath(copy);
}

void MapPath::appendTo(cairo_t* cr) const {
    cairo_new_path(cr);
    if (cairo_path_t* path = get())
        cairo_append_path(cr, path);
}

bool MapPath::contains(double x, double y) const {
    cairo_path_t* path = get();
    if (!path)
        return false;
    Scratch scratch;
    cairo_append_path(scratch.cr, path);
    return cairo_in_fill(scratch.cr, x, y);
}

int zoomed(int64_t v, int zoom) {
    int64_t result = v * int64_t(zoom < 1 ? 1 : zoom) / 100;
    if (result == 0 && v != 0)
        return v > 0 ? 1 : -1;
    return clampCoordinate(result);
}

Point zoomed(const Point& point, int zoom) {
    return Point(zoomed(point.x, zoom), zoomed(point.y, zoom));
}

double zoomedDouble(double d, int zoom) {
    return zoom * d / 100.0;
}

int unzoomed(int64_t v, int zoom) {
    return clampCoordinate(v * 100 / int64_t(zoom < 1 ? 1 : zoom));
}

Point unzoomed(const Point& point, int zoom) {
    return Point(unzoomed(point.x, zoom), unzoomed(point.y, zoom));
}

MapPath makeShapePath(uint32_t shape, const Point& content, int zoom) {
    if (!*choiceName(nodeShapeChoices, shape))
        return MapPath();
    Point bounded = boundedContent(content);
    int w = bounded.x;
    int h = bounded.y;
    Scratch scratch;
    cairo_t* cr = scratch.cr;
    switch (NodeShape(shape)) {
    case NodeShape::rectangle: {
        int a = w / 2 + zoomed(7, zoom);
        int b = h / 2 + zoomed(5, zoom);
        roundedRectangle(cr, a, b, zoomed(5, zoom));
        break;
    }
    case NodeShape::diamond: {
        double a = w + zoomed(8, zoom);
        double b = h + zoomed(8, zoom);
        const double points[] = {-a, 0, 0, -b, a, 0, 0, b};
        polygon(cr, points, 4);
        break;
    }
    case NodeShape::oval: {
        unsigned larger = unsigned(w > h ? w : h);
        cairo_arc(cr, 0, 0, double(larger * 5 / 8), 0, 2 * M_PI);
        cairo_close_path(cr);
        break;
    }
    case NodeShape::cloud: {
        double a = w / 2;
        double r = h / 2;
        if (r == 0)
            r = 0.1;
        if (a / r < 2.5)
            a = 2.5 * r;
        else if (a / r > 2.5)
            r = a / 2.5;
        a = float(a);
        r = float(r);
        double big = a / 1.45;
        cairo_arc(cr, -a - r / 2, 0, r, M_PI / 3, 5 * M_PI / 3);
        cairo_arc(cr, -a / 2, 0.3 * r, big, 5 * M_PI / 4, 7 * M_PI / 4);
        cairo_arc(cr, a / 2, 0.3 * r, big, 5 * M_PI / 4, 7 * M_PI / 4);
        cairo_arc(cr, a + r / 2, 0, r, 4 * M_PI / 3, 8 * M_PI / 3);
        cairo_arc(cr, a / 2, -0.3 * r, big, M_PI / 4, 3 * M_PI / 4);
        cairo_arc(cr, -a / 2, -0.3 * r, big, M_PI / 4, 3 * M_PI / 4);
        cairo_close_path(cr);
        break;
    }
    case NodeShape::hexagonSides: {
        int a = w / 2 + zoomed(4, zoom);
        int b = h / 2 + zoomed(8, zoom);
        const double points[] = {double(-a - a / 2), 0, double(-a), double(-b), double(a), double(-b),
                                 double(a + a / 2), 0, double(a), double(b), double(-a), double(b)};
        polygon(cr, points, 6);
        break;
    }
    case NodeShape::hexagonPoints: {
        int a = w / 2 + zoomed(8, zoom);
        int b = h / 2 + zoomed(4, zoom);
        const double points[] = {double(-a), double(-b), 0, double(-b - b / 2), double(a), double(-b),
                                 double(a), double(b), 0, double(b + b / 2), double(-a), double(b)};
        polygon(cr, points, 6);
        break;
    }
    case NodeShape::triangleUp:
    case NodeShape::triangleDown: {
        double k = zoomed(5, zoom);
        double tall = h + zoomed(10, zoom);
        double s = tall / 1.4;
        double c = w * 0.5;
        if (shape == NodeShape::triangleUp) {
            const double points[] = {-c - s, k + tall / 2, 0, k - tall / 2 - w, c + s, k + tall / 2};
            polygon(cr, points, 3);
        } else {
            const double points[] = {-c - s, -k - tall / 2, 0, tall / 2 - k + w, c + s, -k - tall / 2};
            polygon(cr, points, 3);
        }
        break;
    }
    }
    return scratch.take();
}

MapPath makeLabelBox(const Point& content) {
    Point bounded = boundedContent(content);
    Scratch scratch;
    roundedRectangle(scratch.cr, bounded.x / 2 + 2, bounded.y / 2 + 2, 2);
    return scratch.take();
}

MapPath joinPaths(const MapPath& first, const MapPath& second) {
    Scratch scratch;
    if (first)
        cairo_append_path(scratch.cr, first.get());
    if (second)
        cairo_append_path(scratch.cr, second.get());
    return scratch.take();
}

Rect pathBounds(const MapPath& path) {
    if (!path)
        return Rect();
    Scratch scratch;
    path.appendTo(scratch.cr);
    double x1, y1, x2, y2;
    cairo_fill_extents(scratch.cr, &x1, &y1, &x2, &y2);
    return Rect(roundCoordinate(x1) - 1, roundCoordinate(y1) - 1, roundCoordinate(x2) + 1, roundCoordinate(y2) + 1);
}

Rect strokeBounds(cairo_t* cr) {
    double x1, y1, x2, y2;
    cairo_stroke_extents(cr, &x1, &y1, &x2, &y2);
    return Rect(roundCoordinate(x1) - 1, roundCoordinate(y1) - 1, roundCoordinate(x2) + 1, roundCoordinate(y2) + 1);
}

MapPath makeLineOutline(const Point& a, const Point& b, double width) {
    double half = width * 0.5;
    Direction d = guardedDirection(b, a);
    double ux = d.dx / d.length;
    double uy = d.dy / d.length;
    const double points[] = {a.x - uy * half, a.y + ux * half, a.x + uy * half, a.y - ux * half,
                             b.x + uy * half, b.y - ux * half, b.x - uy * half, b.y + ux * half};
    Scratch scratch;
    polygon(scratch.cr, points, 4);
    return scratch.take();
}

MapPath makeZigzagPath(const Point& a, const Point& b, double width) {
    double s = 2 * width;
    double dx = double(b.x) - a.x;
    double dy = double(b.y) - a.y;
    double length = hypot(dx, dy);
    double theta = angleOf(dx, dy);
    const double local[][2] = {
        {0.65 * length - 3 * s, 0.1 * length - s}, {0.35 * length - s, -0.1 * length - s}, {length, 0},
        {0.35 * length + 3 * s, -0.1 * length + s}, {0.65 * length + s, 0.1 * length + s},
    };
    Scratch scratch;
    cairo_move_to(scratch.cr, a.x, a.y);
    for (const double* point : local) {
        double rho = hypot(point[0], point[1]);
        double phi = angleOf(point[0], point[1]);
        cairo_line_to(scratch.cr, a.x + double(clampCoordinate(trunc(rho * cos(theta + phi)))),
                      a.y + double(clampCoordinate(trunc(rho * sin(theta + phi)))));
    }
    cairo_close_path(scratch.cr);
    return scratch.take();
}

MapPath makeArrowHead(const Point& from, const Point& tip, unsigned size) {
    Direction d = guardedDirection(from, tip);
    if (size == 0)
        size = 1;
    double k = size / d.length;
    double cx = tip.x - double(roundCoordinate(k * d.dx));
    double cy = tip.y - double(roundCoordinate(k * d.dy));
    double ux = (tip.x - cx) / (d.length * k);
    double uy = (tip.y - cy) / (d.length * k);
    double half = double(size / 2);
    const double points[] = {cx - uy * half, cy + ux * half, cx + uy * half, cy - ux * half,
                             tip.x + ux * size, tip.y + uy * size};
    Scratch scratch;
    polygon(scratch.cr, points, 3);
    return scratch.take();
}

Point shortenTowards(const Point& p, const Point& q, int d) {
    double vx = double(q.x) - p.x;
    double vy = double(q.y) - p.y;
    double length = hypot(vx, vy);
    if (length == 0)
        length = 1e-6;
    double t = length > d ? (length - d) / length : 0;
    return Point(clampCoordinate(p.x + int64_t(trunc(t * vx))), clampCoordinate(p.y + int64_t(trunc(t * vy))));
}

uint32_t blendColor(uint32_t a, uint32_t b, int percent) {
    uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        int from = int(channel(a, shift));
        int to = int(channel(b, shift));
        int mixed = from + (to - from) * percent / 100;
        if (mixed > 255)
            mixed = 255;
        if (mixed < 0)
            mixed = 0;
        result |= uint32_t(mixed) << shift;
    }
    return result;
}

uint32_t lightenColor(uint32_t color) {
    uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        result |= (255 - (255 - channel(color, shift)) * 50 / 100) << shift;
    return result;
}

void setMapColor(cairo_t* cr, uint32_t color) {
    if (color == 0xFFFFFFFFu) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        return;
    }
    cairo_set_source_rgb(cr, channel(color, 0) / 255.0, channel(color, 8) / 255.0, channel(color, 16) / 255.0);
}

TileGrid tileGrid(const Point& area, const Point& tile, const Point& scroll) {
    TileGrid grid;
    if (tile.x <= 0 || tile.y <= 0 || area.x <= 0 || area.y <= 0)
        return grid;
    grid.first = Point(-((scroll.x % tile.x + tile.x) % tile.x), -((scroll.y % tile.y + tile.y) % tile.y));
    grid.columns = int((int64_t(area.x) - grid.first.x + tile.x - 1) / tile.x);
    grid.rows = int((int64_t(area.y) - grid.first.y + tile.y - 1) / tile.y);
    return grid;
}

#pragma once
// The pure geometry of network maps: the zoom conversions, the outlines of
// the eight node shapes, the outline of a link for hit testing, the zigzag
// link, arrow heads, the shortening of a segment and the colour blends.
// Paths are built on the process-wide measuring context and copied from it
// (the measuring context itself is left as it was found). Stateless.
//
// Map coordinates are whole pixels of the zoomed map; a zoom is a
// percentage. Every result is kept inside 32-bit pixels whatever the input
// (sizes and positions come from the server).

#include "base/geometry.h"
#include "common/networktypes.h"
#include "core/refcounted.h"
#include "core/refptr.h"

#include <stdint.h>

typedef struct _cairo cairo_t;
typedef struct cairo_path cairo_path_t;

// One cairo path, destroyed with its last holder. A path is never changed
// once built, so copies share it (one outline serves every node of a
// shape, size and zoom). Empty (null) when nothing was built.
class MapPath {
public:
    MapPath() {}
    explicit MapPath(cairo_path_t* path);

    // The current path of the context, copied.
    static MapPath copyFrom(cairo_t* cr);

    cairo_path_t* get() const { return owner ? owner->path : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { owner = nullptr; }
    // Replaces the context's current path with this one (nothing for none).
    void appendTo(cairo_t* cr) const;
    // The point (in the path's coordinates) inside the filled path, tested on
    // the measuring context.
    bool contains(double x, double y) const;

private:
    struct Owner : RefCounted {
        explicit Owner(cairo_path_t* path) : path(path) {}
        ~Owner() override;
        cairo_path_t* path;
    };
    RefPtr<Owner> owner;
};

// The largest zoom a map is drawn at (percent); smaller than 1 counts as 1.
const int maxMapZoom = 3200;

// v x zoom / 100, truncated toward zero; a non-zero v never gives 0 (1, or
// -1 for a negative v). Kept within 32 bits.
int zoomed(int64_t v, int zoom);
Point zoomed(const Point& point, int zoom);
// zoom x d / 100.
double zoomedDouble(double d, int zoom);
// v x 100 / zoom, truncated toward zero.
int unzoomed(int64_t v, int zoom);
Point unzoomed(const Point& point, int zoom);

// The outline of the shape around a content of the size, centred on the
// origin; empty for an unknown shape.
MapPath makeShapePath(uint32_t shape, const Point& content, int zoom);

// The fill extents of the path, each edge rounded to the nearest whole
// pixel and then grown by one pixel on every side; empty for no path.
Rect pathBounds(const MapPath& path);
// The same from the stroke extents of the context's current path.
Rect strokeBounds(cairo_t* cr);

// The quadrilateral around the segment a-b, width / 2 to either side.
MapPath makeLineOutline(const Point& a, const Point& b, double width);
// The filled zigzag of a link from a to b.
MapPath makeZigzagPath(const Point& a, const Point& b, double width);
// The filled arrow head at tip pointing along from -> tip: size behind and
// size beyond the tip, size wide at its base.
MapPath makeArrowHead(const Point& from, const Point& tip, unsigned size);
// The point on the segment p-q that lies d before q, or p when the segment
// is not longer than d.
Point shortenTowards(const Point& p, const Point& q, int d);

// A rounded rectangle centred on the origin around a content of the size:
// half sizes content / 2 + (2, 2), corner radius 2 (a link's label box).
MapPath makeLabelBox(const Point& content);
// Both paths as one (each keeps its subpaths).
MapPath joinPaths(const MapPath& first, const MapPath& second);

// Colours are 0x00BBGGRR. Per channel a + (b - a) x percent / 100,
// truncated toward zero and kept within 0..255.
uint32_t blendColor(uint32_t a, uint32_t b, int percent);
// Per channel halfway to white: the colour of a selected line.
uint32_t lightenColor(uint32_t color);
// The colour as the context's source; -1 (no colour) paints white.
void setMapColor(cairo_t* cr, uint32_t color);

// The tiles of a picture of the size repeated over an area of the size,
// scrolled by the scroll position: the first tile's origin (at or left of
// and above (0, 0)) and how many columns and rows cover the area. Nothing
// (0 columns) for an empty tile or area.
struct TileGrid {
    Point first;
    int columns = 0;
    int rows = 0;
};
TileGrid tileGrid(const Point& area, const Point& tile, const Point& scroll);

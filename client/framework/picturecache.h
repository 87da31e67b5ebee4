#pragma once
// The pictures of the server's file store as the client draws them, one
// cache per session: for each picture file the loaded picture and its
// renderings at the sizes asked for, so that repeated paints of maps and
// icons only copy pixels. At most ten renderings are kept per picture; a
// new size beyond that first drops the largest one. Renderings are made off
// the GUI thread (picturerendering.h): a paint that finds none draws
// nothing of the picture, and the cache's rendered event asks for the next.

#include "base/geometry.h"
#include "core/map.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"

#include <stddef.h>
#include <stdint.h>

typedef struct _cairo cairo_t;

class Dependee;
class File;
class ImageSurface;
class Picture;
class PictureRendering;

template <>
struct KeyOrder<Point> {
    // By height, then width.
    static bool less(const Point& first, const Point& second) { return first < second; }
};

class CachedPicture : public RefCounted {
public:
    static const size_t maxRenderings = 10;

    // Loads the picture from the local path; `rendered` (may be null) fires
    // when a rendering comes.
    explicit CachedPicture(const string& path, Dependee* rendered = nullptr);
    ~CachedPicture() override;

    // The picture's natural size.
    Point getSize();
    // Draws the picture into the rectangle. On screen (image targets) from a
    // rendering of the rectangle's size, made once (until it comes, nothing);
    // a raster picture smaller than the rectangle both ways is rendered at
    // its own size and scaled by cairo. Documents (PDF, PostScript, SVG) get
    // the picture itself.
    void draw(cairo_t* cr, const Rect& rect);

    const string& path() const { return localPath; }
    Picture* picture() const { return loaded; }
    // Why the picture did not load (empty when it did).
    const string& loadProblem() const { return problem; }
    // Why a rendering of it failed (too costly to draw); it is then not
    // rendered again. Empty while none did.
    const string& renderProblem() const { return renderFailure; }
    size_t renderingCount() const { return renderings.size(); }
    bool hasRendering(const Point& size) const { return renderings.contains(size); }
    size_t pendingCount() const { return pending.size(); }

private:
    // At most this many renderings of one picture are on their way.
    static const size_t maxPending = 2;
    void startRendering(const Point& size);

    string localPath;
    string problem;
    string renderFailure;
    RefPtr<Picture> loaded;
    map<Point, RefPtr<ImageSurface>> renderings;
    map<Point, RefPtr<PictureRendering>> pending;
    RefPtr<Dependee> rendered;
};

class PictureCache : public RefCounted {
public:
    PictureCache();
    ~PictureCache() override;

    bool contains(uint32_t fileId) const;
    // The entry of the file (by its id), made on first use from the file
    // record's local path (the name of its cached copy).
    CachedPicture* get(File* file);
    size_t size() const { return entries.size(); }
    // Fires when a rendering of one of its pictures comes.
    Dependee* renderedEvent() const { return rendered; }

private:
    map<uint32_t, RefPtr<CachedPicture>> entries;
    RefPtr<Dependee> rendered;
};

// A stand-alone entry for the file record (count 0), outside any cache.
RefPtr<CachedPicture> createCachedPicture(File* file);

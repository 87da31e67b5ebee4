#pragma once
// A picture rendered at a size off the GUI thread. librsvg cannot be
// stopped once it draws, and a document within the limits may still take
// a second, so the map's pictures are rendered by worker threads into image
// surfaces of their own and handed back to the GUI thread, which paints
// what it has meanwhile. The native build, without a GUI thread, renders
// at once.

#include "base/function.h"
#include "base/geometry.h"
#include "core/refcounted.h"
#include "core/refptr.h"

typedef struct _cairo_surface cairo_surface_t;

class ImageSurface;
class Picture;

class PictureRendering : public RefCounted {
public:
    // Called on the GUI thread, from the main loop, with the rendering
    // (whose surface is null when it failed).
    typedef function<void(ImageSurface*)> Done;

    // Starts rendering; `done` is not called once the rendering is let go.
    static RefPtr<PictureRendering> start(Picture* picture, const Point& size, const Done& done);
    ~PictureRendering() override;

    const Point& size() const { return wanted; }

    struct Job;

private:
    PictureRendering(const Point& size, const Done& done) : wanted(size), done(done), job(nullptr) {}
    void finish(cairo_surface_t* surface);
    static bool run(Job* job);
    static void arrived(Job* job);

    Point wanted;
    Done done;
    Job* job;
};

// The picture drawn into a new image surface of the size; null (logged
// through the guarded log) when none can be made. Any thread may call it
// for a picture that no other thread draws meanwhile.
cairo_surface_t* renderPictureSurface(Picture* picture, const Point& size);

#pragma once
// A picture rendered at a size off the GUI thread. An SVG picture is
// drawn by a renderer process that may take seconds before its limits end
// it (svgrenderer.h), so the map's pictures are rendered by worker threads
// into image surfaces of their own and handed back to the GUI thread, which
// paints what it has meanwhile. The native build, without a GUI thread,
// renders at once.

#include "base/function.h"
#include "base/geometry.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"

typedef struct _cairo_surface cairo_surface_t;

class ImageSurface;
class Picture;

class PictureRendering : public RefCounted {
public:
    // Called on the GUI thread, from the main loop, with the rendering
    // (whose surface is null when it failed, and then why: "picture too
    // costly to draw: ...").
    typedef function<void(ImageSurface*, const string& problem)> Done;

    // Starts rendering; `done` is not called once the rendering is let go.
    static RefPtr<PictureRendering> start(Picture* picture, const Point& size, const Done& done);
    ~PictureRendering() override;

    const Point& size() const { return wanted; }

    struct Job;

private:
    PictureRendering(const Point& size, const Done& done) : wanted(size), done(done), job(nullptr) {}
    void finish(cairo_surface_t* surface, const string& problem);
    static bool run(Job* job);
    static void arrived(Job* job);

    Point wanted;
    Done done;
    Job* job;
};

// The picture drawn into a new image surface of the size; null (logged
// through the guarded log), with the reason, when none can be made. Any
// thread may call it for a picture that no other thread draws meanwhile.
cairo_surface_t* renderPictureSurface(Picture* picture, const Point& size, string& problem);

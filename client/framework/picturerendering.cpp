#include "client/framework/picturerendering.h"

#include "base/log.h"
#include "client/framework/picture.h"


cairo_surface_t* renderPictureSurface(Picture* picture, const Point& size, string& problem) {
    if (!picture) {
        problem = "no picture";
        return nullptr;
    }
    cairo_surface_t* surface = picture->render(size, problem);
    if (!surface)
        guardedLog() << "renderPictureSurface: " << problem << endl;
    return surface;
}

void PictureRendering::finish(cairo_surface_t* surface, const string& problem) {
    job = nullptr;
    RefPtr<ImageSurface> rendering = new ImageSurface(surface, wanted);
    // The listener may let go of this rendering.
    RefPtr<PictureRendering> keep = this;
    done(rendering, surface ? string() : problem);
}

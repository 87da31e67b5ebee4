// Natively there is no GUI thread to spare: the picture is rendered at once.

#include "client/framework/picturerendering.h"

#include "client/framework/imagesurface.h"

struct PictureRendering::Job {};

RefPtr<PictureRendering> PictureRendering::start(Picture* picture, const Point& size, const Done& done) {
    RefPtr<PictureRendering> rendering = new PictureRendering(size, done);
    string problem;
    cairo_surface_t* surface = renderPictureSurface(picture, size, problem);
    rendering->finish(surface, problem);
    return rendering;
}

PictureRendering::~PictureRendering() {}

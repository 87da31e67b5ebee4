#include "client/framework/picturecache.h"

#include "client/framework/drawingcounters.h"
#include "client/framework/imagesurface.h"
#include "client/framework/picture.h"
#include "client/framework/picturerendering.h"
#include "base/event.h"
#include "common/basetypes.h"

#include <cairo.h>

CachedPicture::CachedPicture(const string& path, Dependee* rendered)
    : localPath(path), loaded(loadPicture(path, &problem)), rendered(rendered) {}

CachedPicture::~CachedPicture() {}

Point CachedPicture::getSize() {
    return loaded->getSize();
}

void CachedPicture::draw(cairo_t* cr, const Rect& rect) {
    if (rect.isEmpty())
        return;
    cairo_save(cr);
    cairo_translate(cr, rect.left, rect.top);
    switch (cairo_surface_get_type(cairo_get_target(cr))) {
    case CAIRO_SURFACE_TYPE_PDF:
    case CAIRO_SURFACE_TYPE_PS:
    case CAIRO_SURFACE_TYPE_SVG:
        loaded->draw(cr, rect.size());
        cairo_restore(cr);
        return;
    default:
        break;
    }
    Point wanted = rect.size();
    Point natural = loaded->getSize();
    if (loaded->isBitmap() && natural.x > 0 && natural.y > 0 && natural.x < wanted.x && natural.y < wanted.y) {
        // Raster pictures are never rendered larger than they are.
        cairo_scale(cr, double(wanted.x) / natural.x, double(wanted.y) / natural.y);
        wanted = natural;
    }
    // A picture too costly to draw once is not tried again at another size.
    if (!renderings.contains(wanted) && renderFailure.empty())
        startRendering(wanted);
    auto found = renderings.find(wanted);
    ImageSurface* rendering = found != renderings.end() ? found->value.get() : nullptr;
    if (rendering && rendering->getCairoSurface()) {
        cairo_set_source_surface(cr, rendering->getCairoSurface(), 0, 0);
        cairo_paint(cr);
    }
    cairo_restore(cr);
}

void CachedPicture::startRendering(const Point& size) {
    if (pending.contains(size) || pending.size() >= maxPending)
        return;
    RefPtr<PictureRendering> started =
        PictureRendering::start(loaded, size, [this, size](ImageSurface* made, const string& failure) {
        pending.erase(size);
        if (!failure.empty())
            renderFailure = failure;
        if (renderings.size() >= maxRenderings) {
            auto largest = renderings.end();
            --largest;
            renderings.erase(largest);
        }
        ++drawingCounters().renderings;
        renderings.insert(size, made);
        if (rendered) {
            RefPtr<Dependee> source = rendered;
            source->fire();
        }
    });
    // Natively it came at once.
    if (!renderings.contains(size))
        pending.insert(size, started);
}

PictureCache::PictureCache() : rendered(new Dependee) {}

PictureCache::~PictureCache() {}

bool PictureCache::contains(uint32_t fileId) const {
    return entries.contains(fileId);
}

CachedPicture* PictureCache::get(File* file) {
    auto found = entries.find(file->id);
    if (found != entries.end())
        return found->value;
    RefPtr<CachedPicture> entry = new CachedPicture(file->fileName, rendered);
    entries.insert(file->id, entry);
    return entry;
}

RefPtr<CachedPicture> createCachedPicture(File* file) {
    return new CachedPicture(file->fileName);
}

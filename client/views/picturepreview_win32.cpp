#include "gui/win32.h"

#include "client/views/picturepreview.h"

#include "base/log.h"
#include "client/framework/textlayout.h"
#include "client/views/picturefit.h"
#include "gui/cairocanvas.h"
#include "gui/selfpainting.h"
#include "gui/window.h"

#include <cairo.h>

PicturePreview::PicturePreview(IBase* parent, ClientSession* session) : StoreFilePreview(session) {
    createCanvas(parent, true);
}

void PicturePreview::onFileChosen(uint32_t id) {
    shown = nullptr;
    rendering = nullptr;
    pending = nullptr;
    current = id == 0xFFFFFFFF ? State::none : State::loading;
}

void PicturePreview::onFileRead(const string& localPath) {
    current = State::failed;
    if (localPath.empty())
        return;
    string error;
    shown = loadPicture(localPath, &error);
    if (shown && shown->getSize().x > 0 && shown->getSize().y > 0) {
        current = State::shown;
    } else {
        shown = nullptr;
        debugLog() << "preview of file " << fileId << ": " << error << endl;
    }
}

ImageSurface* PicturePreview::renderingOf(const Point& size) {
    if (rendering && rendering->getSize() == size)
        return rendering;
    if (!pending || pending->size() != size) {
        RefPtr<PictureRendering> started =
            PictureRendering::start(shown, size, [this](ImageSurface* made, const string& problem) {
            pending = nullptr;
            rendering = made;
            if (!problem.empty())
                debugLog() << "preview of file " << fileId << ": " << problem << endl;
            if (window)
                window->invalidate(false);
        });
        // Natively it came at once.
        if (!rendering || rendering->getSize() != size)
            pending = started;
    }
    return rendering && rendering->getSize() == size ? rendering.get() : nullptr;
}

Point PicturePreview::getPreferredSize(int maxWidth, int maxHeight) {
    return Point(maxWidth > 160 ? maxWidth : 160, maxHeight > 120 ? maxHeight : 120);
}

void PicturePreview::onPaint(HDC given) {
    paintClient(window, given, Color(COLOR_WINDOW), [this](CairoCanvas& canvas, const Rect& client) {
        cairo_t* cr = canvas.cairo();
        bool waiting = false;
        if (current == State::shown && shown) {
            Rect place = fitPicture(shown->getSize(), client);
            Point size(place.width(), place.height());
            if (shown->isBitmap()) {
                cairo_save(cr);
                cairo_translate(cr, place.left, place.top);
                shown->draw(cr, size);
                cairo_restore(cr);
                return;
            }
            if (ImageSurface* made = renderingOf(size)) {
                if (cairo_surface_t* surface = made->getCairoSurface()) {
                    cairo_set_source_surface(cr, surface, place.left, place.top);
                    cairo_paint(cr);
                    return;
                }
            } else {
                waiting = true;
            }
        }
        const char* text = current == State::none                  ? "No image selected"
                           : current == State::loading || waiting ? "Loading..."
                                                                   : "No preview";
        Point box = measureMultilineText(cr, text);
        Point origin(client.left + (client.width() - box.x) / 2, client.top + (client.height() - box.y) / 2);
        setSourceColor(cr, Color(COLOR_WINDOWTEXT));
        drawMultilineTextCentered(cr, origin, box.x, text);
    });
}

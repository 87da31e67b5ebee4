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

Point PicturePreview::getPreferredSize(int maxWidth, int maxHeight) {
    return Point(maxWidth > 160 ? maxWidth : 160, maxHeight > 120 ? maxHeight : 120);
}

void PicturePreview::onPaint(HDC given) {
    paintClient(window, given, Color(COLOR_WINDOW), [this](CairoCanvas& canvas, const Rect& client) {
        cairo_t* cr = canvas.cairo();
        if (current == State::shown && shown) {
            Rect place = fitPicture(shown->getSize(), client);
            cairo_save(cr);
            cairo_translate(cr, place.left, place.top);
            shown->draw(cr, Point(place.width(), place.height()));
            cairo_restore(cr);
            return;
        }
        const char* text = current == State::none      ? "No image selected"
                           : current == State::loading ? "Loading..."
                                                       : "No preview";
        Point box = measureMultilineText(cr, text);
        Point origin(client.left + (client.width() - box.x) / 2, client.top + (client.height() - box.y) / 2);
        setSourceColor(cr, Color(COLOR_WINDOWTEXT));
        drawMultilineTextCentered(cr, origin, box.x, text);
    });
}

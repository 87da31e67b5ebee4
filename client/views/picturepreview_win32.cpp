#include "gui/win32.h"

#include "client/views/picturepreview.h"

#include "base/log.h"
#include "base/membercallback.h"
#include "client/framework/textlayout.h"
#include "client/session/clientsession.h"
#include "client/views/picturefit.h"
#include "gui/cairocanvas.h"
#include "gui/selfpainting.h"
#include "gui/window.h"

#include <cairo.h>

PicturePreview::PicturePreview(IBase* parent, ClientSession* session) : session(session) {
    listener = listenerOf(this, &PicturePreview::onRead);
    createCanvas(parent, true);
}

PicturePreview::~PicturePreview() {
    stopRead();
}

void PicturePreview::load(const void* value) {
    setFile(*static_cast<const uint32_t*>(value));
}

void PicturePreview::store(void* value) {
    *static_cast<uint32_t*>(value) = fileId;
}

void PicturePreview::stopRead() {
    FileStore* files = session ? session->fileStore() : nullptr;
    if (files && reading != FileStore::noTransfer)
        files->removeListener(reading, listener.get());
    reading = FileStore::noTransfer;
}

void PicturePreview::setFile(uint32_t id) {
    RefPtr<PicturePreview> hold(this);
    stopRead();
    fileId = id;
    shown = nullptr;
    current = id == 0xFFFFFFFF ? State::none : State::loading;
    FileStore* files = session ? session->fileStore() : nullptr;
    if (current == State::loading) {
        if (!files) {
            current = State::failed;
        } else {
            // A cached file answers before download returns.
            uint32_t transfer = files->download(id, listener.get(), nullptr, false);
            // Without an answer and without a transfer the store does not
            // know the file.
            if (current == State::loading && transfer == FileStore::noTransfer)
                current = State::failed;
            else if (current == State::loading)
                reading = transfer;
        }
    }
    if (window)
        window->invalidate(false);
}

void PicturePreview::onRead(FileTransferEvent* end) {
    if (end->state == FileTransferEvent::progress)
        return;
    reading = FileStore::noTransfer;
    current = State::failed;
    if (end->state == FileTransferEvent::done && end->file) {
        string error;
        shown = loadPicture(end->file->fileName, &error);
        if (shown && shown->getSize().x > 0 && shown->getSize().y > 0) {
            current = State::shown;
        } else {
            shown = nullptr;
            debugLog() << "preview of file " << fileId << ": " << error << endl;
        }
    }
    if (window)
        window->invalidate(false);
}

Point PicturePreview::getPreferredSize(int maxWidth, int maxHeight) {
    return Point(maxWidth > 160 ? maxWidth : 160, maxHeight > 120 ? maxHeight : 120);
}

void PicturePreview::onPaint(HDC given) {
    paintClient(window, given, Color(COLOR_WINDOW), [this](CairoCanvas& canvas, const Rect& client) {
        cairo_t* cr = canvas.cairo();
        cairo_status_t status = cairo_status(cr);
        if (status != CAIRO_STATUS_SUCCESS) {
            debugLog() << "cairo_create: " << int(status) << endl;
            return;
        }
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

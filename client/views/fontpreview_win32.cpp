#include "gui/win32.h"

#include "client/views/fontpreview.h"

#include "base/log.h"
#include "client/framework/fontface.h"
#include "client/framework/fontmanager.h"
#include "client/framework/sessionservices.h"
#include "client/framework/textlayout.h"
#include "client/session/clientsession.h"
#include "gui/cairocanvas.h"
#include "gui/selfpainting.h"
#include "gui/window.h"

#include <cairo.h>
#include <stdio.h>

const unsigned FontPreview::sizes[14] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36, 48, 72};
const char* const FontPreview::pangram = "The quick brown fox jumps over the lazy dog. 1234567890";

FontPreview::FontPreview(IBase* parent, ClientSession* session, FontManager* given)
    : StoreFilePreview(session), fonts(given) {
    if (!fonts)
        fonts = getSessionFonts(session);
    if (!fonts)
        fonts = new FontManager();
    createCanvas(parent, true);
}

void FontPreview::onFileChosen(uint32_t) {
    face = nullptr;
    failed = false;
}

void FontPreview::onFileRead(const string& localPath) {
    failed = true;
    if (localPath.empty())
        return;
    fonts->addFontFile(fileId, localPath);
    face = fonts->getFaceForFile(fileId);
    failed = !face;
    if (failed)
        debugLog() << "font preview of file " << fileId << ": no font in " << localPath << endl;
}

Point FontPreview::getPreferredSize(int maxWidth, int maxHeight) {
    return Point(maxWidth > 320 ? maxWidth : 320, maxHeight > 240 ? maxHeight : 240);
}

void FontPreview::onPaint(HDC given) {
    paintClient(window, given, Color(COLOR_WINDOW), [this](CairoCanvas& canvas, const Rect& client) {
        cairo_t* cr = canvas.cairo();
        setSourceColor(cr, Color(COLOR_WINDOWTEXT));
        if (!face) {
            const char* text = "No preview";
            Point box = measureMultilineText(cr, text);
            Point origin(client.left + (client.width() - box.x) / 2, client.top + (client.height() - box.y) / 2);
            drawMultilineTextCentered(cr, origin, box.x, text);
            return;
        }
        HDC screen = GetDC(nullptr);
        int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
        if (screen)
            ReleaseDC(nullptr, screen);
        if (dpi <= 0)
            dpi = 96;
        cairo_translate(cr, client.left + 5.5, client.top + 5.5);
        int y = 0;
        for (unsigned points : sizes) {
            if (y > client.height())
                break;
            unsigned pixels = (points * unsigned(dpi) + 36) / 72;
            int height = face->applyTo(cr, pixels);
            char number[16];
            snprintf(number, sizeof number, "%u ", points);
            string line = string(number) + pangram;
            Point box = measureMultilineText(cr, line);
            drawMultilineTextCentered(cr, Point(0, y), box.x, line);
            y += height;
        }
    });
}

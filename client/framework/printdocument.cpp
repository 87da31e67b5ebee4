#include "client/framework/printdocument.h"

#include "base/formatstring.h"
#include "base/log.h"
#include "base/timetext.h"
#include "client/framework/fontmanager.h"
#include "client/framework/printelement.h"
#include "client/framework/scaledfont.h"
#include "client/framework/textblock.h"
#include "common/config.h"
#include "gui/textshaping.h"

#include <cairo.h>

PrintDocument::PrintDocument(FontManager* fonts, Config* config, const string& title, bool landscape)
    : fonts(fonts), config(config), title(title), landscape(landscape), pages(0), complete(true) {}

PrintDocument::~PrintDocument() {}

Point PrintDocument::getPageSize() const {
    return landscape ? Point(841, 595) : Point(595, 841);
}

void PrintDocument::addElement(PrintElement* element) {
    elements.push_back(element);
}

void PrintDocument::printPageFrame(cairo_t* cr, ScaledFont* font, Rect& remaining) {
    ++pages;
    remaining.deflate(Rect(36, 36, 36, 36));
    int h = int(font->lineHeight());
    if (remaining.height() < 3 * h)
        return;
    TextBlock page;
    page.wrap(font, formatString("%s %d", "page", pages), remaining.width(), h);
    page.draw(cr, remaining.left, remaining.top, TextBlock::right);
    TextBlock heading;
    heading.wrap(font, title, remaining.width() - page.getSize().x, h);
    heading.draw(cr, remaining.left, remaining.top, TextBlock::left);
    TextBlock time;
    time.wrap(font, formatDateTime(config ? config->getServerLocalTime() : 0, 0), remaining.width(), h);
    time.draw(cr, remaining.left, remaining.bottom - h, TextBlock::right);
    remaining.top += 3 * h / 2;
    remaining.bottom -= 3 * h / 2;
}

void PrintDocument::draw(cairo_t* cr, const Point& size) {
    pages = 0;
    complete = true;
    problem = string();
    ScaledFont* font = fonts && config ? fonts->getScaledFontFor(config->reportFont) : nullptr;
    if (!font || !font->getCairoFont()) {
        problem = "no font for the report";
        return;
    }
    cairo_set_scaled_font(cr, font->getCairoFont());
    // The cells print through the shaping layer in the same font.
    setContextFont(cr, font->shaping());
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 0.05 * font->lineHeight());
    Rect remaining(getPageSize());
    printPageFrame(cr, font, remaining);
    bool freshPage = true;
    for (RefPtr<PrintElement>& element : elements) {
        element->restart();
        while (true) {
            uint64_t before = element->progress();
            cairo_save(cr);
            bool more = element->layout(font, cr, remaining);
            cairo_restore(cr);
            if (!more) {
                freshPage = false;
                break;
            }
            if (freshPage && element->progress() == before) {
                debugLog() << "print: a page cannot hold the element; printing ends" << endl;
                complete = false;
                problem = "a page cannot hold the table";
                return;
            }
            cairo_show_page(cr);
            // A failed context draws nothing more: stop, and say so.
            if (cairo_status(cr) != CAIRO_STATUS_SUCCESS ||
                cairo_surface_status(cairo_get_target(cr)) != CAIRO_STATUS_SUCCESS) {
                debugLog() << "print: page " << pages << " failed; printing ends" << endl;
                complete = false;
                problem = formatString("page %d could not be printed", pages);
                return;
            }
            remaining = Rect(getPageSize());
            printPageFrame(cr, font, remaining);
            freshPage = true;
        }
    }
}

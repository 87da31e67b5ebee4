// Printed tables: A4 PDF pages with the title, the page number, the
// server's time and the table header on every page, read back with
// poppler's tools; and a table that does not fit one row on a page ends.

#include "base/enum.h"
#include "base/fontrecord.h"
#include "client/framework/cellprinter.h"
#include "client/framework/exportformat.h"
#include "client/framework/fontmanager.h"
#include "client/framework/printdocument.h"
#include "client/framework/printtable.h"
#include "client/framework/scaledfont.h"
#include "gui/celltext.h"
#include "common/config.h"
#include "common/typedmap.h"
#include "drawingfixtures.h"

#include <doctest/doctest.h>

#include <string>

using namespace drawingtest;

namespace {

class PrintRow : public BaseObject {
public:
    const char* getTypeName() const override { return "Row"; }
};

// Prints the row's name, or its index, clipped to the cell.
class TextCell : public ICellPrinter {
public:
    explicit TextCell(bool index) : index(index) {}
    void print(cairo_t* cr, BaseObject* object, int rowIndex, const Rect& cell) override {
        std::string text = index ? "#" + std::to_string(rowIndex + 1) : std::string(object->name.c_str());
        cairo_save(cr);
        cairo_rectangle(cr, cell.left, cell.top, cell.width(), cell.height());
        cairo_clip(cr);
        cairo_font_extents_t extents;
        cairo_font_extents(cr, &extents);
        cairo_move_to(cr, cell.left, cell.top + extents.ascent);
        cairo_show_text(cr, text.c_str());
        cairo_restore(cr);
    }
    bool index;
};

RefPtr<TypedMap<PrintRow>> makeRows(int count) {
    RefPtr<TypedMap<PrintRow>> rows = new TypedMap<PrintRow>;
    for (int i = 0; i < count; ++i) {
        RefPtr<PrintRow> row = new PrintRow;
        row->name = string(("device-" + std::to_string(i + 1)).c_str());
        rows->add(row);
    }
    return rows;
}

struct Printed {
    int pages = 0;
    std::string text;
    int rowsPerPage = 0;
};

// Prints count rows with the report font of the height; answers what
// poppler reads in the file.
Printed printTable(int count, int fontHeight, int columns = 2) {
    RefPtr<FontManager> fonts = new FontManager;
    RefPtr<Config> config = new Config;
    config->reportFont = makeFontRecord(fontHeight, "Arial");
    RefPtr<PrintDocument> document = new PrintDocument(fonts, config, "Devices", false);
    RefPtr<TypedMap<PrintRow>> rows = makeRows(count);
    RefPtr<PrintTable> table = new PrintTable(rows->enumeration());
    table->addColumn(RefPtr<ICellPrinter>(new TextCell(false)), "Name", 200);
    if (columns > 1)
        table->addColumn(RefPtr<ICellPrinter>(new TextCell(true)), "Number", 100);
    document->addElement(table);
    string path = scratchPath("table-" + std::to_string(count) + "-" + std::to_string(fontHeight) + ".pdf");
    CHECK(document->getPageSize() == Point(595, 841));
    Printed printed;
    if (!document->exportTo(exportPdf, path, document->getPageSize()))
        return printed;
    std::string info = runTool("pdfinfo '" + hostName(path) + "'");
    printed.pages = pdfPages(info);
    CHECK(info.find("595 x 841 pts (A4)") != std::string::npos);
    printed.text = runTool("pdftotext -layout '" + hostName(path) + "' -");
    // Rows per page as the layout computes them.
    int h = int(fonts->getScaledFontFor(config->reportFont)->lineHeight());
    int body = 841 - 72 - 2 * (3 * h / 2) - 2 * h;
    printed.rowsPerPage = body / h;
    CHECK(table->rowsPrinted() == (document->completed() ? count : table->rowsPrinted()));
    return printed;
}

int countOf(const std::string& text, const std::string& needle) {
    int count = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size()))
        ++count;
    return count;
}

}  // namespace

TEST_CASE("A long table fills A4 pages with the header, title and page number on each") {
    for (int count : {1, 150}) {
        CAPTURE(count);
        Printed printed = printTable(count, 11);
        REQUIRE(printed.rowsPerPage > 10);
        int pages = (count + printed.rowsPerPage - 1) / printed.rowsPerPage;
        CHECK(printed.pages == pages);
        // pdftotext ends each page with a form feed.
        CHECK(countOf(printed.text, "\f") == pages);
        size_t start = 0;
        for (int page = 1; page <= pages; ++page) {
            size_t end = printed.text.find('\f', start);
            std::string text = printed.text.substr(start, end - start);
            CAPTURE(page);
            CHECK(text.find("page " + std::to_string(page)) != std::string::npos);
            CHECK(text.find("Devices") != std::string::npos);
            CHECK(text.find("Name") != std::string::npos);
            CHECK(text.find("Number") != std::string::npos);
            int first = (page - 1) * printed.rowsPerPage + 1;
            CHECK(text.find("device-" + std::to_string(first) + " ") != std::string::npos);
            start = end + 1;
        }
        CHECK(printed.text.find("device-" + std::to_string(count) + " ") != std::string::npos);
        CHECK(printed.text.find("#" + std::to_string(count)) != std::string::npos);
    }
}

TEST_CASE("Rows that fill a page exactly continue on a new page only when another row exists") {
    int perPage = printTable(1, 11).rowsPerPage;
    CHECK(printTable(perPage, 11).pages == 1);
    CHECK(printTable(perPage + 1, 11).pages == 2);
    CHECK(printTable(perPage, 11, 1).pages == 1);
}

TEST_CASE("A font too large for even one row on a page ends the printing, and the export says so") {
    // At 300 points a line is taller than a page: the header and footer
    // print nothing more, the table cannot start, and printing stops; the
    // export does not pass that off as the table printed.
    RefPtr<FontManager> fonts = new FontManager;
    RefPtr<Config> config = new Config;
    config->reportFont = makeFontRecord(300, "Arial");
    RefPtr<PrintDocument> huge = new PrintDocument(fonts, config, "Devices", false);
    RefPtr<TypedMap<PrintRow>> rows = makeRows(3);
    RefPtr<PrintTable> table = new PrintTable(rows->enumeration());
    table->addColumn(RefPtr<ICellPrinter>(new TextCell(false)), "Name", 200);
    huge->addElement(table);
    string hugePath = scratchPath("huge-font.pdf");
    filesystem::removeFile(hugePath);
    CHECK_FALSE(huge->exportTo(exportPdf, hugePath, huge->getPageSize()));
    CHECK(huge->pageCount() == 1);
    CHECK_FALSE(huge->completed());
    CHECK(std::string(huge->exportError().c_str()).find("a page cannot hold the table") != std::string::npos);
    CHECK(fileBytes(hugePath).empty());
    // Without the configured font nothing is drawn, and that is no print.
    RefPtr<PrintDocument> document = new PrintDocument(fonts, nullptr, "none", true);
    CHECK(document->getPageSize() == Point(841, 595));
    string path = scratchPath("nofont.pdf");
    CHECK_FALSE(document->exportTo(exportPdf, path, document->getPageSize()));
    CHECK(document->pageCount() == 0);
    CHECK(std::string(document->exportError().c_str()).find("no font") != std::string::npos);
}

namespace {

// Prints the row's name as the member cells of a table print it.
class NameCell : public ICellPrinter {
public:
    void print(cairo_t* cr, BaseObject* object, int, const Rect& cell) override {
        printCellText(cr, object->name, cell, true);
    }
};

// The text without the embedding marks U+202B and U+202C.
std::string withoutMarks(const std::string& text) {
    std::string plain;
    for (size_t at = 0; at < text.size(); ++at) {
        if (text.compare(at, 3, "\xE2\x80\xAB") == 0 || text.compare(at, 3, "\xE2\x80\xAC") == 0) {
            at += 2;
            continue;
        }
        plain += text[at];
    }
    return plain;
}

const char* const scriptNames[] = {
    "core-router.example.net",
    "\xD7\xA9\xD7\xA8\xD7\xAA-\xD7\xA8\xD7\x90\xD7\xA9\xD7\x99",                    // Hebrew
    "\xD8\xAE\xD8\xA7\xD8\xAF\xD9\x85-\xD8\xB1\xD8\xA6\xD9\x8A\xD8\xB3\xD9\x8A",  // Arabic
    "\xE4\xB8\xBB\xE6\x9C\x8D\xE5\x8A\xA1\xE5\x99\xA8",                            // Chinese
    "\xE3\x82\xB5\xE3\x83\xBC\xE3\x83\x90\xE3\x83\xBC",                            // Japanese
};

}  // namespace

TEST_CASE("Names in every script print as text that pdftotext reads back, and one bad name spoils no page") {
    // 20,000 rows, one of them a Latin-1 name that is no UTF-8: every row
    // prints, on the pages a clean table takes.
    const int count = 20000;
    RefPtr<FontManager> fonts = new FontManager;
    RefPtr<Config> config = new Config;
    config->reportFont = makeFontRecord(11, "Arial");
    RefPtr<TypedMap<PrintRow>> rows = new TypedMap<PrintRow>;
    for (int i = 0; i < count; ++i) {
        RefPtr<PrintRow> row = new PrintRow;
        if (i < 5)
            row->name = scriptNames[i];
        else if (i == 7)
            row->name = "caf\xE9-switch";
        else
            row->name = string(("device-" + std::to_string(i + 1)).c_str());
        rows->add(row);
    }
    RefPtr<PrintDocument> document =
        new PrintDocument(fonts, config, "\xD7\xAA\xD7\x97\xD7\xA0\xD7\x95\xD7\xAA", false);
    RefPtr<PrintTable> table = new PrintTable(rows->enumeration());
    table->addColumn(RefPtr<ICellPrinter>(new NameCell), "Name", 200);
    table->addColumn(RefPtr<ICellPrinter>(new TextCell(true)), "Number", 100);
    document->addElement(table);
    string path = scratchPath("scripts.pdf");
    REQUIRE(document->exportTo(exportPdf, path, document->getPageSize()));
    CHECK(document->completed());
    CHECK(table->rowsPrinted() == count);
    int h = int(fonts->getScaledFontFor(config->reportFont)->lineHeight());
    int perPage = (841 - 72 - 2 * (3 * h / 2) - 2 * h) / h;
    int pages = (count + perPage - 1) / perPage;
    CHECK(document->pageCount() == pages);
    CHECK(pdfPages(runTool("pdfinfo '" + hostName(path) + "'")) == pages);
    // poppler gives right-to-left words in their visual order, each in
    // embedding marks: the words of every name are read back whole.
    std::string text = withoutMarks(runTool("pdftotext '" + hostName(path) + "' -"));
    for (const char* name : scriptNames) {
        std::string whole = name;
        for (size_t start = 0; start <= whole.size();) {
            size_t dash = whole.find('-', start);
            if (dash == std::string::npos)
                dash = whole.size();
            std::string word = whole.substr(start, dash - start);
            CAPTURE(word);
            CHECK(text.find(word) != std::string::npos);
            start = dash + 1;
        }
    }
    CHECK(text.find("\xD7\xAA\xD7\x97\xD7\xA0\xD7\x95\xD7\xAA") != std::string::npos);
    CHECK(text.find("caf\xEF\xBF\xBD-switch") != std::string::npos);
    CHECK(text.find("device-" + std::to_string(count)) != std::string::npos);
    CHECK(text.find("#" + std::to_string(count)) != std::string::npos);
}

TEST_CASE("A printed cell is clipped to its column and a text too long for it ends with \"...\"") {
    RefPtr<FontManager> fonts = new FontManager;
    RefPtr<Config> config = new Config;
    config->reportFont = makeFontRecord(11, "Arial");
    RefPtr<TypedMap<PrintRow>> rows = new TypedMap<PrintRow>;
    RefPtr<PrintRow> row = new PrintRow;
    row->name = string(std::string(60, 'x').c_str()) + "-END";
    rows->add(row);
    RefPtr<PrintDocument> document = new PrintDocument(fonts, config, "Devices", false);
    RefPtr<PrintTable> table = new PrintTable(rows->enumeration());
    table->addColumn(RefPtr<ICellPrinter>(new NameCell), "Name", 120);
    table->addColumn(RefPtr<ICellPrinter>(new TextCell(true)), "Number", 100);
    document->addElement(table);
    string path = scratchPath("clipped.pdf");
    REQUIRE(document->exportTo(exportPdf, path, document->getPageSize()));
    std::string text = runTool("pdftotext -raw '" + hostName(path) + "' -");
    CHECK(text.find("-END") == std::string::npos);
    CHECK(text.find("x...") != std::string::npos);
    // On the page: nothing is drawn right of the name column but the gap's
    // line and the number column's own text.
    string png = scratchPath("clipped.png");
    REQUIRE(document->exportTo(exportPng, png, document->getPageSize()));
    GdkPixbuf* page = gdk_pixbuf_new_from_file(hostName(png).c_str(), nullptr);
    REQUIRE(page);
    int h = int(fonts->getScaledFontFor(config->reportFont)->lineHeight());
    int rowTop = 36 + 3 * h / 2 + 2 * h;
    int inked = 0;
    // From the column's right edge to just before the gap's middle line.
    for (int x = 36 + 120 + 1; x < 36 + 120 + h / 2 - 1; ++x)
        for (int y = rowTop; y < rowTop + h; ++y)
            inked += (pixbufPixel(page, x, y) & 0xFF) < 160;
    CHECK(inked == 0);
    g_object_unref(page);
}

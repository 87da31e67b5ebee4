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
#include "common/config.h"
#include "common/typedmap.h"
#include "drawingfixtures.h"

#include <doctest/doctest.h>

#include <string>

using namespace drawingtest;

namespace {

class Row : public BaseObject {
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

RefPtr<TypedMap<Row>> makeRows(int count) {
    RefPtr<TypedMap<Row>> rows = new TypedMap<Row>;
    for (int i = 0; i < count; ++i) {
        RefPtr<Row> row = new Row;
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
    RefPtr<TypedMap<Row>> rows = makeRows(count);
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

TEST_CASE("A font too large for even one row on a page ends the printing") {
    // At 300 points a line is taller than a page: the header and footer
    // print nothing more, the table cannot start, and printing stops.
    Printed printed = printTable(3, 300);
    CHECK(printed.pages == 1);
    // Without the configured font nothing is drawn, and the export still
    // writes an empty page.
    RefPtr<FontManager> fonts = new FontManager;
    RefPtr<PrintDocument> document = new PrintDocument(fonts, nullptr, "none", true);
    CHECK(document->getPageSize() == Point(841, 595));
    string path = scratchPath("nofont.pdf");
    REQUIRE(document->exportTo(exportPdf, path, document->getPageSize()));
    CHECK(document->pageCount() == 0);
}

// The drawing stack: repainting 500 map icons from the picture cache
// against drawing the same pictures straight from the loaded files (each
// paint resamples and converts), with the counters of renderings, faces and
// scaled fonts that a cached repaint must leave unchanged; and a printed
// table of 20,000 rows on A4 PDF pages: pages per second and the growth of
// the peak memory. Fonts are pinned with the project's fontconfig file.
// Paired runs, medians of seven.

#include "base/enum.h"
#include "base/fontrecord.h"
#include "client/framework/cellprinter.h"
#include "client/framework/drawingcounters.h"
#include "client/framework/exportformat.h"
#include "client/framework/fontmanager.h"
#include "client/framework/picture.h"
#include "client/framework/picturecache.h"
#include "client/framework/printdocument.h"
#include "client/framework/printtable.h"
#include "client/framework/scaledfont.h"
#include "client/framework/textblock.h"
#include "common/basetypes.h"
#include "common/config.h"
#include "common/filesystem.h"
#include "common/typedmap.h"
#include "gui/celltext.h"

#include "benchcompare.h"

#include <cairo.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

typedef std::chrono::steady_clock Clock;

double seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The peak resident memory of the process in KiB (VmHWM).
long peakKiB() {
    FILE* status = fopen("/proc/self/status", "r");
    long value = 0;
    char line[256];
    while (status && fgets(line, sizeof line, status))
        if (strncmp(line, "VmHWM:", 6) == 0)
            value = atol(line + 6);
    if (status)
        fclose(status);
    return value;
}

std::string scratch(const std::string& name) {
    std::string folder = filesystem::currentDirectory().c_str();
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/')
        folder += '/';
    return folder + name;
}

// Icons of 48 x 48 (half PNG, half SVG) with a gradient and a label.
std::vector<std::string> makeIcons(int count) {
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
        std::string path = scratch("icon-" + std::to_string(i) + (i % 2 ? ".svg" : ".png"));
        if (i % 2) {
            FILE* file = fopen(filesystem::unixPath(path.c_str()).c_str(), "w");
            fprintf(file,
                    "<svg xmlns='http://www.w3.org/2000/svg' width='48' height='48'>"
                    "<circle cx='24' cy='24' r='20' fill='#%02x8040' stroke='black' stroke-width='2'/>"
                    "<rect x='14' y='14' width='20' height='20' fill='white' opacity='0.5'/></svg>",
                    (i * 37) & 0xFF);
            fclose(file);
        } else {
            cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 48, 48);
            cairo_t* cr = cairo_create(surface);
            cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 48, 48);
            cairo_pattern_add_color_stop_rgba(gradient, 0, (i % 7) / 7.0, 0.3, 0.6, 1);
            cairo_pattern_add_color_stop_rgba(gradient, 1, 0.9, 0.9, 0.2, 0.6);
            cairo_set_source(cr, gradient);
            cairo_arc(cr, 24, 24, 22, 0, 6.2832);
            cairo_fill(cr);
            cairo_pattern_destroy(gradient);
            cairo_destroy(cr);
            cairo_surface_write_to_png(surface, filesystem::unixPath(path.c_str()).c_str());
            cairo_surface_destroy(surface);
        }
        paths.push_back(path);
    }
    return paths;
}

class Row : public BaseObject {
public:
    const char* getTypeName() const override { return "Row"; }
};

// As the member cells print: through the shaping layer, clipped to the
// cell and cut with "..." when too long.
class TextCell : public ICellPrinter {
public:
    explicit TextCell(int column, const std::string* fixed = nullptr) : column(column), fixed(fixed) {}
    void print(cairo_t* cr, BaseObject* object, int rowIndex, const Rect& cell) override {
        if (fixed) {
            // Each row's text its own, as notes are: no shaped line cached
            // from another row serves it.
            printCellText(cr, string((std::to_string(rowIndex) + " " + *fixed).c_str()), cell, true);
            return;
        }
        char text[64];
        if (column == 0)
            snprintf(text, sizeof text, "%s", object->name.c_str());
        else
            snprintf(text, sizeof text, "10.%d.%d.%d", rowIndex >> 16 & 255, rowIndex >> 8 & 255, rowIndex & 255);
        printCellText(cr, text, cell, true);
    }
    int column;
    const std::string* fixed;
};

// Rows named device-1.example.net, device-2.example.net...
RefPtr<TypedMap<Row>> deviceRows(int rows) {
    RefPtr<TypedMap<Row>> table = new TypedMap<Row>;
    for (int i = 0; i < rows; ++i) {
        RefPtr<Row> row = new Row;
        row->name = string(("device-" + std::to_string(i + 1) + ".example.net").c_str());
        table->add(row);
    }
    return table;
}

// 1,700 rows whose note cell holds a text of 10,000 characters, against
// the same table whose cell holds only its first 120 characters (a little
// more than the cell shows: the same pages): paired runs taking turns,
// medians.
void benchLongCells() {
    const int rows = 1700;
    RefPtr<FontManager> fonts = new FontManager;
    RefPtr<Config> config = new Config;
    config->reportFont = makeFontRecord(11, "Arial");
    RefPtr<TypedMap<Row>> table = deviceRows(rows);
    std::string note;
    while (note.size() < 10000)
        note += "interface " + std::to_string(note.size()) + " went down and up again; ";
    note.resize(10000);
    std::string path = scratch("long.pdf");
    auto print = [&](const std::string& text) {
        RefPtr<PrintDocument> document = new PrintDocument(fonts, config, "Devices", false);
        RefPtr<PrintTable> element = new PrintTable(table->enumeration());
        element->addColumn(RefPtr<ICellPrinter>(new TextCell(0)), "Name", 200);
        element->addColumn(RefPtr<ICellPrinter>(new TextCell(2, &text)), "Note", 260);
        document->addElement(element);
        Clock::time_point start = Clock::now();
        if (!document->exportTo(exportPdf, string(path.c_str()), document->getPageSize()))
            printf("long cells: export failed\n");
        return seconds(start);
    };
    // A little more than a cell of 260 points shows, so that it is cut
    // with "..." too: the same printed pages.
    std::string shown = note.substr(0, 120);
    print(note);
    std::vector<double> longTimes, shortTimes, ratios;
    for (int round = 0; round < 5; ++round) {
        double longTime, shortTime;
        if (round % 2 == 0) {
            longTime = print(note);
            shortTime = print(shown);
        } else {
            shortTime = print(shown);
            longTime = print(note);
        }
        longTimes.push_back(longTime);
        shortTimes.push_back(shortTime);
        ratios.push_back(longTime / shortTime);
    }
    printf("long cells: %d rows with a note of %zu characters printed in %.3f s (%.2f ms a row), the same rows with "
           "the first %zu characters %.3f s; ratio %.2f (median of 5 paired runs)\n",
           rows, note.size(), benchMedian(longTimes), benchMedian(longTimes) * 1000 / rows, shown.size(),
           benchMedian(shortTimes), benchMedian(ratios));
    filesystem::removeFile(string(path.c_str()));
}

void benchPrintedTable() {
    const int rows = 20000;
    RefPtr<FontManager> fonts = new FontManager;
    RefPtr<Config> config = new Config;
    config->reportFont = makeFontRecord(11, "Arial");
    RefPtr<TypedMap<Row>> table = deviceRows(rows);
    std::vector<double> times;
    int pages = 0;
    long before = peakKiB();
    long peak = before;
    std::string path = scratch("table.pdf");
    for (int round = 0; round < 5; ++round) {
        RefPtr<PrintDocument> document = new PrintDocument(fonts, config, "Devices", false);
        RefPtr<PrintTable> element = new PrintTable(table->enumeration());
        element->addColumn(RefPtr<ICellPrinter>(new TextCell(0)), "Name", 260);
        element->addColumn(RefPtr<ICellPrinter>(new TextCell(1)), "Address", 120);
        document->addElement(element);
        Clock::time_point start = Clock::now();
        if (!document->exportTo(exportPdf, string(path.c_str()), document->getPageSize())) {
            printf("printed table: export failed\n");
            return;
        }
        times.push_back(seconds(start));
        pages = document->pageCount();
        peak = std::max(peak, peakKiB());
    }
    double time = benchMedian(times);
    printf("printed table: %d rows, %d A4 pages in %.3f s (median of 5): %.0f pages/s, %.0f rows/s\n", rows, pages,
           time, pages / time, rows / time);
    printf("printed table: peak memory grew by %.1f MiB during the prints (to %.1f MiB)\n", (peak - before) / 1024.0,
           peak / 1024.0);
    filesystem::removeFile(string(path.c_str()));
}

void benchIcons() {
    const int icons = 500;
    const int files = 50;
    std::vector<std::string> paths = makeIcons(files);
    RefPtr<PictureCache> cache = new PictureCache;
    std::vector<RefPtr<File>> records;
    std::vector<RefPtr<Picture>> pictures;
    for (int i = 0; i < files; ++i) {
        RefPtr<File> file = new File;
        file->id = uint32_t(i + 1);
        file->fileName = string(paths[i].c_str());
        records.push_back(file);
        pictures.push_back(RefPtr<Picture>(loadPicture(file->fileName)));
    }
    RefPtr<FontManager> fonts = new FontManager;
    cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1920, 1080);
    cairo_t* cr = cairo_create(frame);
    auto place = [](int i) {
        return Rect(20 + (i % 25) * 76, 20 + (i / 25) * 52, 20 + (i % 25) * 76 + 32, 20 + (i / 25) * 52 + 32);
    };
    auto label = [&](int i, const Rect& at) {
        ScaledFont* font = fonts->getScaledFont(fonts->getFace("Arial"), 9);
        TextBlock text;
        text.wrap(font, "device " + string(std::to_string(i).c_str()), 70, -1);
        cairo_set_source_rgb(cr, 0, 0, 0);
        text.draw(cr, at.left, at.bottom + 2, TextBlock::left);
    };
    auto cached = [&] {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        for (int i = 0; i < icons; ++i) {
            Rect at = place(i);
            cache->get(records[i % files])->draw(cr, at);
            label(i, at);
        }
        cairo_surface_flush(frame);
    };
    auto uncached = [&] {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        for (int i = 0; i < icons; ++i) {
            Rect at = place(i);
            cairo_save(cr);
            cairo_translate(cr, at.left, at.top);
            pictures[i % files]->draw(cr, at.size());
            cairo_restore(cr);
            label(i, at);
        }
        cairo_surface_flush(frame);
    };
    cached();  // the first paint renders each picture and makes the font
    DrawingCounters before = drawingCounters();
    std::vector<double> cachedTimes, uncachedTimes;
    for (int round = 0; round < 7; ++round) {
        Clock::time_point start = Clock::now();
        if (round % 2) {
            uncached();
            uncachedTimes.push_back(seconds(start));
            start = Clock::now();
            cached();
            cachedTimes.push_back(seconds(start));
        } else {
            cached();
            cachedTimes.push_back(seconds(start));
            start = Clock::now();
            uncached();
            uncachedTimes.push_back(seconds(start));
        }
    }
    // Only the cached repaints count against the counters: one more.
    DrawingCounters mid = drawingCounters();
    cached();
    DrawingCounters after = drawingCounters();
    double cachedTime = benchMedian(cachedTimes), uncachedTime = benchMedian(uncachedTimes);
    printf("icons: 500 icons (50 pictures, PNG and SVG) with labels on 1920x1080, median of 7 paired runs\n");
    printf("icons: cached repaint %.2f ms, uncached %.2f ms: uncached/cached = %.1f\n", cachedTime * 1000,
           uncachedTime * 1000, uncachedTime / cachedTime);
    printf("icons: a cached repaint made %llu renderings, %llu faces, %llu scaled fonts (%s)\n",
           (unsigned long long)(after.renderings - mid.renderings), (unsigned long long)(after.faces - mid.faces),
           (unsigned long long)(after.scaledFonts - mid.scaledFonts),
           after.renderings == mid.renderings && after.faces == mid.faces && after.scaledFonts == mid.scaledFonts
               ? "ok"
               : "FAILED");
    (void)before;
    cairo_destroy(cr);
    cairo_surface_destroy(frame);
    for (const std::string& path : paths)
        filesystem::removeFile(string(path.c_str()));
}

}  // namespace

int main(int argc, char** argv) {
#ifdef VESK_SOURCE_DIR
    setenv("FONTCONFIG_FILE", VESK_SOURCE_DIR "/tests/fonts/fonts.conf", 0);
#endif
    benchPrintedTable();
    benchLongCells();
    benchIcons();
    return 0;
}

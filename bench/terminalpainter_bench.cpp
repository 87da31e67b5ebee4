// The terminal view's cairo drawing alone, natively: a 200 x 60 screen of
// coloured words painted whole into an image surface (what a full scroll
// costs the view before the blit), and one row of it. The Winelib
// benchmark terminalview_winbench measures the view itself against GDI.

#include "gui/terminalemulator.h"
#include "gui/terminalpainter.h"
#include "gui/terminalselection.h"

#include <cairo.h>
#include <stdio.h>

#include <string>

#include "benchtiming.h"

namespace {

const int columns = 200;
const int rows = 60;

std::string screenLine(int number) {
    static const char* const styles[] = {"\x1b[0m", "\x1b[32m", "\x1b[1;34m", "\x1b[0;33m", "\x1b[7m",
                                         "\x1b[0;4m", "\x1b[0;31;47m", "\x1b[0m"};
    std::string line;
    int written = 0;
    int word = number;
    while (written < columns) {
        line += styles[word % 8];
        char text[32];
        int length = snprintf(text, sizeof text, "eth%d/%d:up ", word % 48, (word * 7) % 13);
        if (written + length > columns)
            length = columns - written;
        line.append(text, size_t(length));
        written += length;
        ++word;
    }
    return line + "\x1b[0m";
}

}  // namespace

int main() {
    RefPtr<TerminalEmulator> emulator = new TerminalEmulator;
    emulator->setColumns(columns);
    emulator->setRows(rows);
    std::string screen;
    for (int row = 0; row < rows; ++row)
        screen += screenLine(row) + (row + 1 < rows ? "\r\n" : "");
    emulator->feed(screen.data(), screen.size());
    TerminalPainter painter;
    Point cell = painter.cellSize();
    int width = columns * cell.x;
    int height = rows * cell.y;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    TerminalSelection none;
    Color window = Color::fromRgb(255, 255, 255);
    double whole = secondsPerCall([&] {
        painter.paint(cr, Rect(0, 0, width, height), *emulator, emulator->first(), none, window);
        cairo_surface_flush(surface);
    });
    double row = secondsPerCall([&] {
        painter.paint(cr, Rect(0, 30 * cell.y, width, 31 * cell.y), *emulator, emulator->first(), none, window);
        cairo_surface_flush(surface);
    });
    printf("terminal painter, %dx%d cells of %dx%d pixels: whole screen %.3f ms, one row %.3f ms (ratio %.3f)\n",
           columns, rows, cell.x, cell.y, whole * 1e3, row * 1e3, row / whole);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return 0;
}

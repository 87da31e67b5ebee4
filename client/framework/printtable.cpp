#include "client/framework/printtable.h"

#include "base/enum.h"
#include "client/framework/cellprinter.h"
#include "client/framework/scaledfont.h"
#include "client/framework/textblock.h"

#include <cairo.h>

PrintTable::PrintTable(IEnum* rows) : rows(rows), rowIndex(0) {
    restart();
}

PrintTable::~PrintTable() {}

void PrintTable::restart() {
    current = rows ? rows->next(nullptr) : nullptr;
    rowIndex = 0;
}

void PrintTable::addColumn(const RefPtr<ICellPrinter>& printer, const string& title, int width) {
    columns.push_back(Column{printer, title, width});
}

bool PrintTable::layout(ScaledFont* font, cairo_t* cr, Rect& remaining) {
    int h = int(font->lineHeight());
    if (remaining.height() < 3 * h)
        return true;
    int headerTop = remaining.top;
    vector<int> starts;
    int x = remaining.left;
    for (const Column& column : columns) {
        starts.push_back(x);
        TextBlock title;
        title.wrap(font, column.title, column.width, int(font->lineHeight()));
        title.draw(cr, x, remaining.top, TextBlock::left);
        x += column.width + h;
    }
    double lineY = remaining.top + h + h / 2;
    cairo_move_to(cr, remaining.left, lineY);
    cairo_line_to(cr, remaining.right, lineY);
    cairo_stroke(cr);
    remaining.top += 2 * h;
    bool full = false;
    while (current) {
        if (remaining.height() < h) {
            full = true;
            break;
        }
        for (size_t i = 0; i < columns.size(); ++i) {
            int right = starts[i] + columns[i].width;
            if (right > remaining.right)
                right = remaining.right;
            if (right <= starts[i])
                continue;
            columns[i].printer->print(cr, current, rowIndex, Rect(starts[i], remaining.top, right, remaining.top + h));
        }
        remaining.top += h;
        current = rows->next(current);
        ++rowIndex;
    }
    if (columns.size() >= 2) {
        for (size_t i = 0; i + 1 < columns.size(); ++i) {
            double gap = starts[i] + columns[i].width + h / 2.0;
            cairo_move_to(cr, gap, headerTop);
            cairo_line_to(cr, gap, remaining.top);
        }
        cairo_stroke(cr);
    }
    return full;
}

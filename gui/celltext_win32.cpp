#include "gui/win32.h"

#include "gui/celltext.h"

#include "gui/cellfactories.h"
#include "gui/dc.h"
#include "gui/drawingobjects.h"
#include "gui/linefeeds.h"
#include "gui/tooltip.h"
#include "core/refptr.h"

int drawCellText(DC* dc, const string& given, const Rect& cell, bool leftAlign) {
    if (given.empty())
        return 0;
    string text = onOneLine(given);
    if (!leftAlign) {
        int width = dc->getTextSize(text).x;
        if (width < cell.width()) {
            dc->textOut(cell.right - width, cell.top, text);
            return cell.width();
        }
    }
    return dc->textOutEllipsized(cell.left, cell.top, text, cell.width());
}

int drawCellBar(DC* dc, const string& text, const Rect& cell, uint32_t value, uint32_t maximum) {
    if (cell.width() < 6)
        return 0;
    int numberWidth = dc->getTextSize("100").x + 1;
    int textWidth = dc->getTextSize(text).x;
    dc->textOut(cell.left + numberWidth - textWidth, cell.top, text);
    Rect bar(cell.left + numberWidth, cell.top + 1, cell.right, cell.bottom - 1);
    int width = barWidth(bar.width(), value, maximum);
    if (width > 0) {
        // The bar's blue (red 63, green 187, blue 239).
        RefPtr<Brush> brush = createSolidBrush(Color::fromValue(0xEFBB3F));
        dc->fillRect(Rect(bar.left, bar.top, bar.left + width, bar.bottom), brush);
    }
    return cell.width();
}

RefPtr<IWindow> createCellTextTooltip(DC* dc, const string& text, const string& tip, const Rect& cell) {
    if (tip.empty())
        return nullptr;
    if (cell.width() < dc->getTextSize(text).x || text.compare(tip) != 0)
        return createTextTooltip(tip);
    return nullptr;
}

RefPtr<IWindow> createTextTooltip(const string& text) {
    if (text.empty())
        return nullptr;
    return createTooltip(text);
}

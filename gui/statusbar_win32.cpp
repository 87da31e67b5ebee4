#include "gui/win32.h"

#include "gui/statusbar.h"

#include "gui/cairocanvas.h"
#include "gui/dc.h"
#include "gui/drawingobjects.h"
#include "gui/selfpainting.h"
#include "gui/statusbarlayout.h"
#include "gui/tooltip.h"
#include "gui/window.h"
#include "gui/windoweventregistry.h"

namespace {

const Color progressColor = Color::fromValue(0xA0A0A0);

}  // namespace

StatusBar::Field* StatusBar::find(int id) {
    for (Field& field : fields) {
        if (field.id == id)
            return &field;
    }
    return nullptr;
}

void StatusBar::changed() {
    if (window)
        window->invalidate(false);
}

void StatusBar::addField(int id, bool isProgress, uint32_t maximum) {
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].id == id) {
            fields.erase(fields.begin() + i);
            break;
        }
    }
    Field field;
    field.id = id;
    field.isProgress = isProgress;
    field.maximum = maximum;
    fields.push_back(field);
    changed();
}

void StatusBar::addTextField(int id) {
    addField(id, false, 0);
}

void StatusBar::addProgressField(int id, uint32_t maximum) {
    addField(id, true, maximum);
}

void StatusBar::removeField(int id) {
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].id == id) {
            fields.erase(fields.begin() + i);
            changed();
            return;
        }
    }
}

void StatusBar::removeAll() {
    fields.clear();
    changed();
}

int StatusBar::getUnit() {
    if (!window || !window->getHandle())
        return 0;
    RefPtr<DC> dc = createWindowDC(window);
    if (!dc)
        return 0;
    dc->selectFont(getDefaultGuiFont());
    return dc->getCharWidth('W');
}

int StatusBar::getWidthChars() {
    int unit = getUnit();
    if (!unit)
        return 0;
    return window->getRect().width() / unit;
}

// A field set to what it shows is not painted again: each paint asks the
// platform's server several times.
void StatusBar::setText(int id, const string& text) {
    if (Field* field = find(id); field && field->text != text) {
        field->text = text;
        changed();
    }
}

void StatusBar::setValue(int id, uint32_t value) {
    if (Field* field = find(id); field && field->value != value) {
        field->value = value;
        changed();
    }
}

void StatusBar::setTextColor(int id, const Color& color) {
    if (Field* field = find(id)) {
        field->textColor = color;
        changed();
    }
}

void StatusBar::setWidth(int id, uint32_t chars) {
    if (Field* field = find(id)) {
        field->widthChars = chars;
        changed();
    }
}

void StatusBar::setDoubleClickHandler(int id, EventListener* handler) {
    if (Field* field = find(id))
        field->doubleClickHandler = handler;
}

void StatusBar::clearDoubleClickHandler(int id, EventListener* handler) {
    Field* field = find(id);
    if (field && field->doubleClickHandler == handler)
        field->doubleClickHandler = nullptr;
}

vector<int> StatusBar::getFieldIds() const {
    vector<int> ids;
    for (const Field& field : fields)
        ids.push_back(field.id);
    return ids;
}

vector<uint32_t> StatusBar::getWidths() const {
    vector<uint32_t> widths;
    for (const Field& field : fields)
        widths.push_back(field.widthChars);
    return widths;
}

Point StatusBar::getPreferredSize(int maxWidth, int maxHeight) {
    if (!window || !window->getHandle())
        return Point(maxWidth, 0);
    RefPtr<DC> dc = createWindowDC(window);
    if (!dc)
        return Point(maxWidth, 0);
    dc->selectFont(getDefaultGuiFont());
    return Point(maxWidth, dc->getTextSize("W").y + 6);
}

RefPtr<IWindow> StatusBar::createTooltip(Point point) {
    if (!window || !window->getHandle())
        return nullptr;
    int unit = getUnit();
    int index = statusTooltipFieldAt(getWidths(), unit, window->getRect().width(), point);
    if (index < 0 || fields[index].text.empty())
        return nullptr;
    RefPtr<DC> dc = createWindowDC(window);
    if (!dc)
        return nullptr;
    dc->selectFont(getDefaultGuiFont());
    if (dc->getTextSize(fields[index].text).x < int(fields[index].widthChars) * unit + 2)
        return nullptr;
    return ::createTooltip(fields[index].text);
}

bool StatusBar::onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (handleSelfPainting(message, wParam, result, [this](HDC dc) { paint(dc); }))
        return true;
    switch (message) {
    case WM_GETDLGCODE:
        *result = DLGC_STATIC;
        return true;
    case WM_LBUTTONDBLCLK: {
        Point size = window->getRect().size();
        int index = statusFieldAtPoint(getWidths(), getUnit(), size, Point(intptr_t(lParam)));
        if (index >= 0 && fields[index].doubleClickHandler) {
            RefPtr<StatusBar> keep = this;
            RefPtr<EventListener> handler = fields[index].doubleClickHandler;
            WindowMessageEvent event(window, WM_LBUTTONDBLCLK, 0);
            handler->onEvent(&event);
        }
        *result = 0;
        return true;
    }
    }
    return false;
}

void StatusBar::paint(HDC given) {
    paintClient(window, given, Color(COLOR_BTNFACE), [this](CairoCanvas& canvas, const Rect& client) {
        Point size = client.size();
        DC* gdi = canvas.gdi();
        gdi->selectFont(getDefaultGuiFont());
        gdi->setBkMode(TRANSPARENT);
        int unit = gdi->getCharWidth('W');
        vector<Rect> frames = statusFieldFrames(getWidths(), unit, size);
        RefPtr<Brush> progress = createSolidBrush(progressColor);
        for (size_t i = 0; i < fields.size(); ++i) {
            const Field& field = fields[i];
            const Rect& frame = frames[i];
            gdi->drawEdge(frame, BDR_SUNKENOUTER, BF_RECT);
            if (field.isProgress) {
                int width = statusProgressWidth(frame.width(), field.value, field.maximum);
                if (width > 0)
                    gdi->fillRect(Rect(frame.left, frame.top + 1, frame.left + width, frame.bottom - 2), progress);
            }
            gdi->setTextColor(field.textColor);
            gdi->textOutEllipsized(frame.left + 2, 3, field.text, frame.width() - 3);
        }
    });
}

RefPtr<StatusBar> createStatusBar(IBase* parent) {
    StatusBar* bar = new StatusBar;
    bar->window = createCanvasWindow(parent, bar, CanvasWindowArgs(WS_CHILD | WS_VISIBLE).doubleClicks().arrowCursor());
    return bar;
}

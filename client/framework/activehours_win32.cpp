#include "gui/win32.h"

#include "client/framework/activehours.h"

#include "base/membercallback.h"
#include "base/log.h"
#include "gui/buttonbar.h"
#include "gui/cairocanvas.h"
#include "gui/dc.h"
#include "gui/drawingobjects.h"
#include "gui/panes.h"
#include "gui/selfpainting.h"
#include "gui/window.h"

#include <stdio.h>

namespace {

const char* const dayNames[] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};

// The size of "WWW" in the default GUI font: one cell less its line.
Point cellText(DC* dc) {
    dc->selectFont(getDefaultGuiFont());
    return dc->getTextSize("WWW");
}

} // namespace

ActiveHoursControl::ActiveHoursControl(IBase* parent) : enabled(true) {
    dayCursor = loadCursor(getModuleInstance(), 2028);
    hourCursor = loadCursor(getModuleInstance(), 2029);
    arrowCursor = loadSystemCursor(IDC_ARROW);
    createCanvas(parent, false);
}

ActiveHoursControl::~ActiveHoursControl() {}

void ActiveHoursControl::setEnabled(bool enable) {
    enabled = enable;
}

void ActiveHoursControl::load(const void* value) {
    grid.load(*static_cast<const vector<uint32_t>*>(value));
    if (window)
        window->invalidate(false);
}

void ActiveHoursControl::store(void* value) {
    *static_cast<vector<uint32_t>*>(value) = grid.week();
}

Point ActiveHoursControl::getPreferredSize(int, int) {
    if (!window)
        return Point();
    RefPtr<DC> dc = createWindowDC(window);
    if (!dc)
        return Point();
    Point text = cellText(dc);
    return Point(8 * text.x + 11, 26 * text.y + 30);
}

bool ActiveHoursControl::onMouseDown(const MouseInput& mouse) {
    if (!enabled)
        return true;
    window->setFocus();
    Point point = mouse.point;
    int column = -1, row = -1;
    grid.hitTest(point, &column, &row);
    debugLog() << "cell: " << column << "," << row << endl;
    bool changed = false;
    if (grid.press(point, &changed))
        window->setCapture();
    if (changed) {
        window->invalidate(false);
        fireChange();
    }
    return true;
}

bool ActiveHoursControl::onMouseMove(const MouseInput& mouse) {
    if (!enabled)
        return true;
    Point point = mouse.point;
    if (grid.dragging()) {
        if (grid.move(point)) {
            window->invalidate(false);
            fireChange();
        }
        return true;
    }
    ActiveHoursGrid::PointerKind kind = grid.pointerAt(point);
    window->setCursor(kind == ActiveHoursGrid::hourLabelPointer  ? hourCursor.get()
                      : kind == ActiveHoursGrid::dayHeadingPointer ? dayCursor.get()
                                                                   : arrowCursor.get());
    return true;
}

bool ActiveHoursControl::onMouseUp(const MouseInput& mouse) {
    if (!enabled || !grid.dragging())
        return true;
    bool changed = grid.release(mouse.point);
    window->releaseCapture();
    if (changed) {
        window->invalidate(false);
        fireChange();
    }
    return true;
}

bool ActiveHoursControl::onCaptureLost() {
    // Another window took the mouse: the drag ends where it was.
    if (grid.dragging()) {
        POINT cursor;
        GetCursorPos(&cursor);
        grid.release(window->screenToClient(Point(cursor.x, cursor.y)));
    }
    return false;
}

bool ActiveHoursControl::onFocusChanged(bool) {
    window->invalidate(false);
    return false;
}

void ActiveHoursControl::onPaint(HDC given) {
    paintClient(window, given, Color(COLOR_BTNFACE), [this](CairoCanvas& canvas, const Rect& client) {
        DC* dc = canvas.gdi();
        Point text = cellText(dc);
        int cellWidth = text.x + 1;
        int cellHeight = text.y + 1;
        Rect legend(client.left, client.bottom - (text.y + 2), client.right, client.bottom);
        Rect edge(client.left, client.top, client.right, legend.top);
        RefPtr<Brush> face = createSolidBrush(Color(COLOR_BTNFACE));
        dc->drawEdge(edge, EDGE_SUNKEN, BF_RECT);
        // The inside of a sunken edge: two pixels in on every side.
        Rect inside(edge.left + 2, edge.top + 2, edge.right - 2, edge.bottom - 2);
        grid.setGeometry(inside, cellWidth, cellHeight);
        dc->setTextColor(Color(COLOR_BTNTEXT));
        dc->setBkMode(TRANSPARENT);

        RefPtr<Brush> windowBrush = createSolidBrush(Color(COLOR_WINDOW));
        RefPtr<Brush> labelBrush = createSolidBrush(Color(COLOR_BTNFACE).scaled(115));
        dc->fillRect(inside, windowBrush);
        dc->fillRect(Rect(inside.left, inside.top, inside.left + cellWidth, inside.bottom), labelBrush);
        dc->fillRect(Rect(inside.left, inside.top, inside.right, inside.top + cellHeight), labelBrush);

        RefPtr<Pen> black = createSolidPen(Color::fromValue(0));
        dc->selectPen(black);
        for (int i = 1; i <= 7; ++i) {
            int x = inside.left + i * cellWidth;
            dc->line(x, inside.top, x, inside.bottom);
            dc->drawText(Rect(x, inside.top, x + cellWidth, inside.top + cellHeight), dayNames[i - 1],
                         DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        for (int i = 1; i <= 24; ++i) {
            int y = inside.top + i * cellHeight;
            dc->line(inside.left, y, inside.right, y);
            char label[8];
            snprintf(label, sizeof label, "%02u:00", (unsigned)(i - 1));
            dc->drawText(Rect(inside.left, y, inside.left + cellWidth, y + cellHeight), label,
                         DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        RefPtr<Brush> active = createSolidBrush(Color::fromValue(activeColor));
        const vector<uint32_t>& week = grid.week();
        for (int day = 0; day < ActiveHoursGrid::dayCount; ++day)
            for (int hour = 0; hour < ActiveHoursGrid::hourCount; ++hour)
                if (week[day] & (1u << hour))
                    dc->fillRect(Rect(inside.left + cellWidth * (day + 1) + 1, inside.top + cellHeight * (hour + 1) + 1,
                                      inside.left + cellWidth * (day + 2), inside.top + cellHeight * (hour + 2)),
                                 active);

        dc->fillRect(legend, face);
        int h = text.y;
        Rect swatch(2, legend.top + 2, 2 * h - 4, legend.top + h - 2);
        dc->fillRect(swatch, active);
        dc->drawRect(swatch);
        dc->textOut(swatch.right, legend.top, " - Active hours");
        int half = client.width() / 2;
        Rect inactive(swatch.left + half, swatch.top, swatch.right + half, swatch.bottom);
        dc->fillRect(inactive, windowBrush);
        dc->drawRect(inactive);
        dc->textOut(inactive.right, legend.top, " - Inactive hours");
    });
}

ActiveHoursEditor::ActiveHoursEditor(IBase* parent) {
    pane = createBorderPane(parent);
    buttons = createButtonBar(pane);
    buttons->addItem(1, "Reset", nullptr, nullptr, string());
    pane->setTop(buttons);
    control = new ActiveHoursControl(pane);
    pane->setCenter(control);
    resetSubscription = subscribe(buttons->getClickEvent(1), this, &ActiveHoursEditor::onReset);
}

ActiveHoursEditor::~ActiveHoursEditor() {
    resetSubscription = nullptr;
}

IBase* ActiveHoursEditor::getIface(uint32_t number) {
    if (number == windowInterface)
        return pane ? pane->getWindow() : nullptr;
    return nullptr;
}

void ActiveHoursEditor::setEnabled(bool enabled) {
    control->setEnabled(enabled);
}

void ActiveHoursEditor::load(const void* value) {
    control->load(value);
}

void ActiveHoursEditor::store(void* value) {
    control->store(value);
}

Dependee* ActiveHoursEditor::getChangeEvent() {
    return control->getChangeEvent();
}

void ActiveHoursEditor::onReset(IEvent*) {
    // Shown, not reported: the row changes only through the grid itself.
    vector<uint32_t> everyHour(ActiveHoursGrid::dayCount, 0xFFFFFFFFu);
    control->load(&everyHour);
}

#include "gui/win32.h"

#include "gui/spinbutton.h"

#include "gui/cairocanvas.h"
#include "gui/dc.h"
#include "gui/drawingobjects.h"
#include "gui/selfpainting.h"
#include "gui/spincells.h"
#include "gui/tooltip.h"
#include "gui/widgetevent.h"
#include "gui/window.h"

void SpinButton::setIcon(Icon* newIcon) {
    icon = newIcon;
    if (window)
        window->invalidate(false);
}

void SpinButton::setCellEnabled(uint32_t index, bool enabled) {
    cells[index].enabled = enabled;
}

void SpinButton::setCellTooltip(uint32_t index, const string& tooltip) {
    cells[index].tooltip = tooltip;
}

void SpinButton::setEnabled(bool enabled) {
    if (!window)
        return;
    window->enable(enabled);
    window->invalidate(false);
}

bool SpinButton::isEnabled() {
    return window && window->isEnabled();
}

Dependee* SpinButton::getCellClickEvent(uint32_t index) {
    return cells[index].clickEvent;
}

void SpinButton::onDestroy() {
    window = nullptr;
}

int SpinButton::cellAt(const Point& point) const {
    vector<bool> enabled;
    for (const Cell& cell : cells)
        enabled.push_back(cell.enabled);
    return spinCellAt(size, enabled, point);
}

RefPtr<IWindow> SpinButton::createTooltip(Point point) {
    int cell = cellAt(point);
    if (cell < 0 || cells[cell].tooltip.empty())
        return nullptr;
    return ::createTooltip(cells[cell].tooltip);
}

void SpinButton::press(int cell) {
    if (cell < 0 || size_t(cell) >= cells.size() || !cells[size_t(cell)].enabled)
        return;
    RefPtr<SpinButton> keep = this;
    RefPtr<Dependee> event = cells[size_t(cell)].clickEvent;
    WidgetEvent click(static_cast<IWindowOwner*>(this));
    event->fire(&click);
}

bool SpinButton::onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (handleSelfPainting(message, wParam, result, [this](HDC dc) { paint(dc); }))
        return true;
    switch (message) {
    case WM_GETDLGCODE:
        // Two cells take Up and Down; one is pressed by Space.
        *result = cells.size() > 1 ? DLGC_WANTARROWS : 0;
        return true;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && cells.size() == 1)
            press(0);
        else if ((wParam == VK_UP || wParam == VK_DOWN) && cells.size() > 1)
            press(wParam == VK_UP ? 0 : 1);
        else
            return false;
        *result = 0;
        return true;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        window->invalidate(false);
        return false;
    case WM_MOUSEMOVE: {
        int cell = cellAt(Point(intptr_t(lParam)));
        if (cell < 0) {
            if (hotCell >= 0) {
                hotCell = -1;
                window->invalidate(false);
            }
            if (pressedCell < 0 && window->hasCapture())
                window->releaseCapture();
        } else {
            // Captured to see the mouse leave.
            if (hotCell < 0 && pressedCell < 0)
                window->setCapture();
            if (cell != hotCell) {
                hotCell = cell;
                window->invalidate(false);
            }
        }
        *result = 0;
        return true;
    }
    case WM_LBUTTONDOWN: {
        int cell = cellAt(Point(intptr_t(lParam)));
        pressedCell = cell;
        if (cell >= 0 && hotCell < 0) {
            hotCell = cell;
            window->setCapture();
        }
        window->invalidate(false);
        *result = 0;
        return true;
    }
    case WM_LBUTTONUP: {
        RefPtr<SpinButton> keep = this;
        int pressed = pressedCell;
        pressedCell = -1;
        if (pressed >= 0 && cellAt(Point(intptr_t(lParam))) == pressed) {
            RefPtr<IWindow> target = window;
            target->releaseCapture();
            RefPtr<Dependee> event = cells[pressed].clickEvent;
            WidgetEvent click(static_cast<IWindowOwner*>(this));
            event->fire(&click);
            // The mouse still lies over the cell: keep watching it leave.
            if (window && window->getHandle() && window->hasVisibleStyle())
                window->setCapture();
        }
        if (window)
            window->invalidate(false);
        *result = 0;
        return true;
    }
    }
    return false;
}

void SpinButton::paint(HDC given) {
    paintClient(window, given, Color(COLOR_BTNFACE), [this](CairoCanvas& canvas, const Rect& client) {
        DC* gdi = canvas.gdi();
        Icon* shown = window->isEnabled() || !disabledIcon ? icon.get() : disabledIcon.get();
        if (shown)
            gdi->drawIcon(0, 0, shown, 0);
        if (window->hasFocus())
            gdi->drawFocusRect(Rect(1, 1, client.right - 1, client.bottom - 1));
        if (pressedCell < 0 && hotCell < 0)
            return;
        bool sunken = pressedCell >= 0 && pressedCell == hotCell;
        int cell = pressedCell >= 0 ? pressedCell : hotCell;
        Rect rect = spinCellRect(size, cells.size(), size_t(cell));
        RefPtr<Pen> light = createSolidPen(Color(sunken ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT));
        RefPtr<Pen> dark = createSolidPen(Color(sunken ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW));
        gdi->selectPen(light);
        gdi->drawTopLeft(rect);
        gdi->selectPen(dark);
        gdi->drawBottomRight(rect);
    });
}

RefPtr<SpinButton> createSpinButton(IBase* parent, Icon* icon, Icon* disabledIcon, uint32_t cellCount, int width,
                             int height) {
    SpinButton* button = new SpinButton;
    button->icon = icon;
    button->disabledIcon = disabledIcon ? disabledIcon : icon;
    button->size = Point(width, height);
    for (uint32_t i = 0; i < cellCount; ++i) {
        SpinButton::Cell cell;
        cell.clickEvent = new Dependee;
        button->cells.push_back(cell);
    }
    // A tab stop: what the buttons do is the keyboard's too.
    button->window =
        createCanvasWindow(parent, button, CanvasWindowArgs(WS_CHILD | WS_VISIBLE | WS_TABSTOP).arrowCursor());
    if (button->window)
        button->window->setRect(nullptr, Rect(Point(width, height)), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return button;
}

#include "gui/win32.h"

#include "client/framework/colorlist.h"

#include "base/membercallback.h"
#include "client/framework/colorbutton.h"
#include "common/session.h"
#include "gui/cairocanvas.h"
#include "gui/dc.h"
#include "gui/drawingobjects.h"
#include "gui/selfpainting.h"
#include "gui/window.h"

#include <stdio.h>

namespace {

const int cellSize = 20;
const int cellGap = 4;
// Room for the focus frame around a swatch.
const int margin = 3;

}  // namespace

ColorListControl::ColorListControl(IBase* parent, Session* session, size_t minimum, size_t maximum)
    : session(session), minimum(minimum), maximum(maximum), enabled(true), selected(0),
      dialogId(CommonDialogs::noRequest), editing(0) {
    dialogListener = listenerOf(this, &ColorListControl::onDialog);
    createCanvas(parent, true);
}

ColorListControl::~ColorListControl() {
    if (dialogId != CommonDialogs::noRequest)
        if (CommonDialogs* dialogs = getCommonDialogs())
            dialogs->cancel(dialogId);
}

void ColorListControl::setEnabled(bool enable) {
    enabled = enable;
    if (window)
        window->invalidate(false);
}

void ColorListControl::load(const void* value) {
    colors = *static_cast<const vector<uint32_t>*>(value);
    if (selected >= colors.size())
        selected = colors.empty() ? 0 : colors.size() - 1;
    if (window)
        window->invalidate(false);
}

void ColorListControl::store(void* value) {
    *static_cast<vector<uint32_t>*>(value) = colors;
}

bool ColorListControl::isValid() {
    return colors.size() >= minimum && colors.size() <= maximum;
}

string ColorListControl::getErrorText() {
    if (isValid())
        return string();
    char text[64];
    snprintf(text, sizeof text, "From %u to %u colours", unsigned(minimum), unsigned(maximum));
    return text;
}

Rect ColorListControl::cellRect(size_t index) const {
    int left = margin + int(index) * (cellSize + cellGap);
    return Rect(left, margin, left + cellSize, margin + cellSize);
}

Point ColorListControl::getPreferredSize(int, int) {
    // Room for the longest list and its add cell.
    Rect last = cellRect(maximum);
    return Point(last.right + margin, last.bottom + margin);
}

void ColorListControl::select(size_t index) {
    if (index == selected || index >= colors.size())
        return;
    selected = index;
    window->invalidate(false);
}

void ColorListControl::changed() {
    window->invalidate(false);
    fireChange();
}

bool ColorListControl::onMouseUp(const MouseInput& mouse) {
    if (!enabled)
        return true;
    window->setFocus();
    for (size_t index = 0; index <= colors.size() && index <= maximum; ++index) {
        if (!cellRect(index).contains(mouse.point))
            continue;
        if (index == colors.size() && colors.size() >= maximum)
            break;
        select(index);
        openDialog(index);
        break;
    }
    return true;
}

bool ColorListControl::onWantKeys(const KeyInput*, DialogKeys* wants) {
    wants->arrows = true;
    wants->characters = true;
    return true;
}

bool ColorListControl::onKeyDown(const KeyInput& key) {
    if (!enabled)
        return false;
    size_t count = colors.size();
    switch (key.key) {
    case VK_LEFT:
    case VK_RIGHT: {
        bool back = key.key == VK_LEFT;
        if (back ? selected == 0 : selected + 1 >= count)
            return true;
        size_t to = back ? selected - 1 : selected + 1;
        if (key.ctrl) {
            // The order is the order of the chart lines.
            uint32_t moved = colors[selected];
            colors[selected] = colors[to];
            colors[to] = moved;
            selected = to;
            changed();
        } else {
            select(to);
        }
        return true;
    }
    case VK_HOME:
        select(0);
        return true;
    case VK_END:
        if (count)
            select(count - 1);
        return true;
    case VK_SPACE:
    case VK_F2:
        if (selected < count)
            openDialog(selected);
        return true;
    case VK_INSERT:
        if (count < maximum)
            openDialog(count);
        return true;
    case VK_DELETE:
        if (selected < count && count > minimum) {
            colors.erase(colors.begin() + selected);
            if (selected >= colors.size() && selected)
                --selected;
            changed();
        }
        return true;
    default:
        return false;
    }
}

bool ColorListControl::onFocusChanged(bool) {
    window->invalidate(false);
    return false;
}

void ColorListControl::openDialog(size_t index) {
    CommonDialogs* dialogs = getCommonDialogs();
    if (!dialogs)
        return;
    if (dialogId != CommonDialogs::noRequest) {
        dialogs->raise(dialogId);
        return;
    }
    editing = index;
    // A new colour starts from the last one.
    uint32_t start = index < colors.size() ? colors[index] : colors.empty() ? 0 : colors.back();
    dialogId = dialogs->chooseColor(start, sessionCustomColors(session), dialogListener);
}

void ColorListControl::onDialog(DialogResult* outcome) {
    dialogId = CommonDialogs::noRequest;
    if (!outcome || !outcome->isOk() || !enabled)
        return;
    RefPtr<ColorListControl> keep = this;
    // The list may have changed while the dialog was open: a new colour
    // still goes to the end while there is room, an edited one only while
    // its place exists.
    bool adding = editing >= colors.size();
    if (adding && colors.size() >= maximum)
        return;
    if (adding) {
        colors.push_back(outcome->getColor());
        selected = colors.size() - 1;
    } else {
        colors[editing] = outcome->getColor();
    }
    keepCustomColors(session, outcome->getCustomColors(), changeRequest);
    if (window)
        changed();
}

void ColorListControl::onPaint(HDC given) {
    paintClient(window, given, Color(COLOR_BTNFACE), [this](CairoCanvas& canvas, const Rect&) {
        DC* dc = canvas.gdi();
        RefPtr<Pen> frame = createSolidPen(enabled ? Color::fromValue(0) : Color(COLOR_GRAYTEXT));
        dc->selectPen(frame);
        for (size_t index = 0; index < colors.size(); ++index) {
            Rect cell = cellRect(index);
            RefPtr<Brush> fill = createSolidBrush(Color::fromValue(colors[index]));
            dc->fillRect(cell, fill);
            dc->drawRect(cell);
        }
        if (colors.size() < maximum) {
            // The add cell: a plus in an empty frame.
            Rect cell = cellRect(colors.size());
            dc->drawRect(cell);
            int x = (cell.left + cell.right) / 2;
            int y = (cell.top + cell.bottom) / 2;
            dc->line(cell.left + 5, y, cell.right - 5, y);
            dc->line(x, cell.top + 5, x, cell.bottom - 5);
        }
        if (selected < colors.size()) {
            Rect cell = cellRect(selected);
            Rect around(cell.left - 2, cell.top - 2, cell.right + 2, cell.bottom + 2);
            if (window->hasFocus())
                dc->drawFocusRect(around);
            else
                dc->drawRect(around);
        }
    });
}

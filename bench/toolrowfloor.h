#pragma once
// The floor under an object table's tool row: the platform's own controls
// that the row holds, made directly in plain Win32 (CreateWindowExW and a
// window procedure of its own) at the places the object table's layout
// gives them: for each filter a STATIC caption and a read-only owner-drawn
// drop-down COMBOBOX with the object table's styles and heights, holding the
// entries it is given (drawn with plain GDI in WM_DRAWITEM); a BUTTON for
// each button of the bars, with its name; the default GUI font. What the
// platform charges for those controls is what no tool row of them can go
// below. A benchmark puts the floor beside a bare table of the same columns
// and counts the filters' values itself.

#include "gui/win32.h"

#include "base/enum.h"
#include "base/widestring.h"
#include "client/framework/objecttable.h"
#include "gui/buttonbar.h"
#include "gui/combobox.h"
#include "gui/table.h"
#include "gui/window.h"

#include <stdio.h>
#include <string.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

inline Rect floorRectInParent(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return Rect(rect.left, rect.top, rect.right, rect.bottom);
}

// An object table's tool row as laid out: the row's and the table's
// rectangles in the frame, the controls' in the row.
struct ToolRowPlaces {
    struct Button {
        Rect place;
        std::u16string name;
        bool enabled;
    };
    Rect row;
    Rect table;
    std::vector<Rect> captions;
    std::vector<Rect> boxes;
    std::vector<int> droppedWidths;
    std::vector<Button> buttons;
};

inline std::u16string floorText(const string& text) {
    WideString wide(text);
    return std::u16string(wide.text, size_t(wide.length));
}

// Reads the places from an object table laid out in the frame; false when
// the row does not hold one caption for each filter box.
inline bool readToolRowPlaces(ObjectTable* table, HWND frame, ToolRowPlaces& places) {
    std::vector<HWND> boxes;
    for (size_t i = 0; ComboBox* box = table->getFilterBox(i); ++i)
        boxes.push_back(box->getWindow()->getHandle());
    ButtonBar* bars[2] = {table->getMainBar(), table->getColumnBar()};
    HWND barWindows[2] = {};
    for (int i = 0; i < 2; ++i)
        barWindows[i] = bars[i] && bars[i]->getWindow() ? bars[i]->getWindow()->getHandle() : nullptr;
    if (boxes.empty())
        return false;
    HWND row = GetParent(boxes[0]);
    places.row = floorRectInParent(row);
    MapWindowPoints(GetParent(row), frame, reinterpret_cast<POINT*>(&places.row), 2);
    HWND tableWindow = table->getTable()->getWindow()->getHandle();
    places.table = floorRectInParent(tableWindow);
    MapWindowPoints(GetParent(tableWindow), frame, reinterpret_cast<POINT*>(&places.table), 2);
    for (HWND child = GetWindow(row, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        bool control = child == barWindows[0] || child == barWindows[1];
        for (HWND box : boxes)
            control = control || child == box;
        if (!control)
            places.captions.push_back(floorRectInParent(child));
    }
    for (HWND box : boxes) {
        places.boxes.push_back(floorRectInParent(box));
        places.droppedWidths.push_back(int(SendMessageW(box, CB_GETDROPPEDWIDTH, 0, 0)));
    }
    for (int i = 0; i < 2; ++i) {
        if (!barWindows[i])
            continue;
        Rect bar = floorRectInParent(barWindows[i]);
        for (size_t index = 0; index < bars[i]->itemCount(); ++index) {
            int id = bars[i]->itemIdAt(index);
            Rect button = bars[i]->getItemRect(id);
            if (button.isEmpty())
                continue;
            string name = bars[i]->getItemText(id);
            places.buttons.push_back(ToolRowPlaces::Button{
                Rect(bar.left + button.left, bar.top + button.top, bar.left + button.right, bar.top + button.bottom),
                floorText(name.empty() ? bars[i]->getItemTooltip(id) : name), bars[i]->isItemEnabled(id)});
        }
    }
    return places.captions.size() == boxes.size() && !places.table.isEmpty();
}

// A filter box's entries: "all", then each value of the enumeration in its
// order, followed by " -- " and its count when that is not 0 (counts[i] for
// the i-th value).
inline std::vector<std::u16string> floorEntries(IEnum* values, const std::vector<uint32_t>& counts) {
    std::vector<std::u16string> entries{u"all"};
    size_t position = 0;
    for (BaseObject* item = values->next(nullptr); item; item = values->next(item), ++position) {
        string name = values->getName(item);
        uint32_t count = position < counts.size() ? counts[position] : 0;
        if (count) {
            char digits[16];
            snprintf(digits, sizeof digits, " -- %u", count);
            name += digits;
        }
        entries.push_back(floorText(name));
    }
    return entries;
}

class ToolRowFloor {
public:
    struct Filter {
        std::u16string caption;
        std::vector<std::u16string> entries;
    };

    // The row in the parent, its controls made where the places say.
    ToolRowFloor(HWND parent, const ToolRowPlaces& places, std::vector<Filter> madeFilters)
        : filters(std::move(madeFilters)) {
        static bool registered = registerRow();
        HINSTANCE instance = GetModuleHandleW(nullptr);
        font = HFONT(GetStockObject(DEFAULT_GUI_FONT));
        row = CreateWindowExW(0, rowClass(), nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, places.row.left,
            places.row.top, places.row.width(), places.row.height(), parent, nullptr, instance, nullptr);
        made = registered && row && filters.size() == places.boxes.size();
        if (!made)
            return;
        SetWindowLongPtrW(row, GWLP_USERDATA, LONG_PTR(this));
        for (size_t i = 0; i < filters.size(); ++i) {
            const Rect& caption = places.captions[i];
            HWND label = CreateWindowExW(0, L"STATIC", wide(filters[i].caption), WS_CHILD | WS_VISIBLE, caption.left,
                caption.top, caption.width(), caption.height(), row, nullptr, instance, nullptr);
            SendMessageW(label, WM_SETFONT, WPARAM(font), 0);
            controls.push_back(Control{label, caption});
            const Rect& place = places.boxes[i];
            HWND box = CreateWindowExW(0, L"COMBOBOX", nullptr,
                WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED |
                    CBS_HASSTRINGS,
                place.left, place.top, place.width(), madeHeight, row, HMENU(INT_PTR(i + 1)), instance, nullptr);
            controls.push_back(Control{box, place});
            SendMessageW(box, CB_SETEXTENDEDUI, 1, 0);
            // Filled without a repaint of the list for each entry.
            SendMessageW(box, WM_SETREDRAW, FALSE, 0);
            for (const std::u16string& entry : filters[i].entries)
                SendMessageW(box, CB_ADDSTRING, 0, LPARAM(entry.c_str()));
            SendMessageW(box, CB_SETCURSEL, 0, 0);
            SendMessageW(box, CB_SETDROPPEDWIDTH, WPARAM(places.droppedWidths[i]), 0);
            SendMessageW(box, WM_SETREDRAW, TRUE, 0);
            made = made && SendMessageW(box, CB_GETCOUNT, 0, 0) == LRESULT(filters[i].entries.size());
        }
        int id = 100;
        for (const ToolRowPlaces::Button& button : places.buttons) {
            HWND window = CreateWindowExW(0, L"BUTTON", wide(button.name),
                WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | (button.enabled ? 0 : WS_DISABLED),
                button.place.left, button.place.top, button.place.width(), button.place.height(), row,
                HMENU(INT_PTR(id++)), instance, nullptr);
            SendMessageW(window, WM_SETFONT, WPARAM(font), 0);
            controls.push_back(Control{window, button.place});
        }
        for (const Control& control : controls)
            made = made && control.handle;
    }

    ToolRowFloor(const ToolRowFloor&) = delete;
    ToolRowFloor& operator=(const ToolRowFloor&) = delete;

    // Made whole, and each control where the places say.
    bool placed() const {
        if (!made)
            return false;
        for (const Control& control : controls) {
            if (floorRectInParent(control.handle) != control.place)
                return false;
        }
        return true;
    }

    // Every window made and every box filled.
    bool made = false;

private:
    struct Control {
        HWND handle;
        Rect place;
    };

    // The object table's heights of its owner-drawn boxes
    // (gui/combobox_win32.cpp): the field asked for while made, an entry,
    // and the room made for the list.
    static const int fieldHeight = 11;
    static const int entryHeight = 15;
    static const int madeHeight = 15 + 6 + 2 + (400 - 2) / 15 * 15;

    static const wchar_t* rowClass() { return L"vesk_bench_floor_row"; }
    static const wchar_t* wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

    static bool registerRow() {
        WNDCLASSW rowClass = {};
        rowClass.lpfnWndProc = procedure;
        rowClass.hInstance = GetModuleHandleW(nullptr);
        rowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        rowClass.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
        rowClass.lpszClassName = ToolRowFloor::rowClass();
        return RegisterClassW(&rowClass) != 0;
    }

    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
        case WM_MEASUREITEM: {
            MEASUREITEMSTRUCT* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            item->itemHeight = item->itemID == UINT(-1) ? fieldHeight : entryHeight;
            return TRUE;
        }
        case WM_DRAWITEM:
            if (ToolRowFloor* floor = reinterpret_cast<ToolRowFloor*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
                floor->draw(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
                return TRUE;
            }
            return FALSE;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    void draw(const DRAWITEMSTRUCT* item) {
        size_t box = size_t(item->CtlID) - 1;
        bool selected = (item->itemState & ODS_SELECTED) != 0;
        FillRect(item->hDC, &item->rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        if (box >= filters.size() || item->itemID >= filters[box].entries.size())
            return;
        const std::u16string& entry = filters[box].entries[item->itemID];
        HGDIOBJ old = SelectObject(item->hDC, font);
        SetBkMode(item->hDC, TRANSPARENT);
        SetTextColor(item->hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        SIZE size = {};
        GetTextExtentPoint32W(item->hDC, wide(entry), int(entry.size()), &size);
        int top = item->rcItem.top + (item->rcItem.bottom - item->rcItem.top - size.cy) / 2;
        TextOutW(item->hDC, item->rcItem.left + 4, top, wide(entry), int(entry.size()));
        SelectObject(item->hDC, old);
        if (selected)
            DrawFocusRect(item->hDC, &item->rcItem);
    }

    std::vector<Filter> filters;
    std::vector<Control> controls;
    HFONT font = nullptr;
    HWND row = nullptr;
};

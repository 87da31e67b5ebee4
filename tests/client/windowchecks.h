#pragma once
// What a window that opens shows, from the platform's own figures: the frame
// whole within the work area with its title readable, every edit field wide
// enough for its text, shown from its first character, and the columns of
// its tables.

#include "gui/win32.h"

#include "base/geometry.h"
#include "gui/dc.h"
#include "gui/drawingobjects.h"
#include "gui/table.h"
#include "gui/tablecolumn.h"
#include "gui/tableheader.h"
#include "gui/window.h"

#include <doctest/doctest.h>

#include <vector>

inline Rect windowSizesWorkArea() {
    RECT area;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return Rect(area.left, area.top, area.right, area.bottom);
}

// The width a frame's caption needs for the whole title: the text in the
// caption font, the icon before it, the buttons after it and the borders.
inline int windowSizesTitleNeed(HWND frame) {
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    REQUIRE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    wchar_t title[512] = {};
    int length = GetWindowTextW(frame, title, 512);
    HDC dc = GetDC(frame);
    HFONT font = CreateFontIndirectW(&metrics.lfCaptionFont);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE text = {};
    GetTextExtentPoint32W(dc, title, length, &text);
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(frame, dc);
    LONG style = GetWindowLongW(frame, GWL_STYLE);
    int buttons = 1 + (style & WS_MAXIMIZEBOX ? 1 : 0) + (style & WS_MINIMIZEBOX ? 1 : 0);
    return text.cx + GetSystemMetrics(SM_CXSMICON) + buttons * GetSystemMetrics(SM_CXSIZE) +
           2 * GetSystemMetrics(SM_CXFRAME);
}

// The frame opened whole on the screen with its title readable.
inline void windowSizesCheckFrame(HWND frame) {
    RECT outer;
    REQUIRE(GetWindowRect(frame, &outer));
    INFO("window " << outer.right - outer.left << " x " << outer.bottom - outer.top);
    CHECK(outer.right - outer.left >= windowSizesTitleNeed(frame));
    Rect work = windowSizesWorkArea();
    CHECK(outer.left >= work.left);
    CHECK(outer.top >= work.top);
    CHECK(outer.right <= work.right);
    CHECK(outer.bottom <= work.bottom);
}

inline BOOL CALLBACK windowSizesCollectEdit(HWND child, LPARAM found) {
    wchar_t className[32] = {};
    GetClassNameW(child, className, 32);
    if (lstrcmpiW(className, L"Edit") == 0 && IsWindowVisible(child))
        reinterpret_cast<std::vector<HWND>*>(found)->push_back(child);
    return TRUE;
}

// Every edit field in the frame shows its whole text.
inline void windowSizesCheckEdits(HWND frame) {
    std::vector<HWND> edits;
    EnumChildWindows(frame, windowSizesCollectEdit, LPARAM(&edits));
    REQUIRE(!edits.empty());
    for (HWND edit : edits) {
        wchar_t text[256] = {};
        int length = GetWindowTextW(edit, text, 256);
        HDC dc = GetDC(edit);
        HGDIOBJ old = SelectObject(dc, HFONT(SendMessageW(edit, WM_GETFONT, 0, 0)));
        SIZE extent = {};
        GetTextExtentPoint32W(dc, text, length, &extent);
        SelectObject(dc, old);
        ReleaseDC(edit, dc);
        DWORD margins = DWORD(SendMessageW(edit, EM_GETMARGINS, 0, 0));
        RECT client;
        GetClientRect(edit, &client);
        INFO("edit text of " << length << " characters, " << extent.cx << " pixels");
        // The platform scrolls a text whose end comes within 2 pixels of the
        // right margin (the caret's room).
        CHECK(client.right - client.left >= extent.cx + LOWORD(margins) + HIWORD(margins) + 2);
        // Shown from its first character, not scrolled to its end.
        CHECK(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0) == 0);
    }
}

inline BOOL CALLBACK windowSizesCollectTable(HWND child, LPARAM found) {
    if (IsWindowVisible(child))
        if (Table* table = getTable(windowFromHandle(child)))
            reinterpret_cast<std::vector<Table*>*>(found)->push_back(table);
    return TRUE;
}

// The tables the frame shows: every titled column at least as wide as its
// title, and the columns reaching the right edge of a table wider than they
// need (the last, or the main text, takes the rest). Answers how many.
inline size_t windowSizesCheckColumns(HWND frame) {
    std::vector<Table*> tables;
    EnumChildWindows(frame, windowSizesCollectTable, LPARAM(&tables));
    for (Table* table : tables) {
        TableHeader* header = table->getHeader();
        RefPtr<DC> dc = createWindowDC(table->getWindow());
        REQUIRE(dc);
        dc->selectFont(getDefaultGuiFont());
        for (uint32_t i = header->firstUserColumn(); i < header->columnCount(); ++i) {
            TableColumn* column = header->column(i);
            if (!column->isVisible() || column->getTitle().empty())
                continue;
            INFO("column " << column->getTitle().c_str() << " of " << column->getWidth() << " pixels");
            CHECK(column->getWidth() >= dc->getTextSize(column->getTitle()).x);
        }
        INFO("columns " << header->visibleWidth() << " of " << header->naturalWidth() << " pixels");
        CHECK(header->visibleWidth() >= table->getWindow()->getClientRect().width());
    }
    return tables.size();
}

// Winelib only: what the object table adds to the bare table. 20,000
// devices of 10 columns (name, address, type, group and six numbers) with
// two filters (20 types, 50 groups) in an ObjectTable, against a bare Table
// of the same columns over the same rows: the first display, one pushed
// change shown (its type moves, so a filter's counts move too). Then the
// object table alone: a filter switch with its repaint, a find over every
// column that matches nothing (every cell's text tested), and the CSV
// export of the 20,000 x 10 cells. The rows live in the process and
// announce their changes as a mirror does. Paired runs taking turns at going
// first; ratios are the medians of the pairs' ratios. The first display is
// also held against the floor: the bare table under a tool row made of the
// platform's own controls, the same ones at the same places (FloorSide).

#include "gui/win32.h"

#include "base/callbacklist.h"
#include "base/enum.h"
#include "base/object.h"
#include "base/objectinterface.h"
#include "base/processglobals.h"
#include "client/framework/findstate.h"
#include "client/framework/objecttable.h"
#include "common/filetools.h"
#include "gui/buttonbar.h"
#include "gui/cellfactories.h"
#include "gui/combobox.h"
#include "gui/panes.h"
#include "gui/table.h"
#include "gui/window.h"
#include "gui/windowowner.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "benchcompare.h"
#include "benchlog.h"
#include "benchloop.h"

namespace {

const int rowCount = 20000;
const int typeCount = 20;
const int groupCount = 50;
const int windowWidth = 1000;
const int windowHeight = 960;
const int rounds = 12;

struct Device : BaseObject {
    Device(uint32_t id, const char* name) : BaseObject(id, name), name(name) {}
    string name;
    string address;
    uint32_t type = 0;
    uint32_t group = 0;
    uint32_t numbers[6] = {};
};

class Devices : public IEnum {
public:
    Devices() {
        CallbackList::create(callbacks);
        for (int i = 0; i < rowCount; ++i) {
            char text[40];
            snprintf(text, sizeof text, "device-%05d.example.net", (i * 7919) % rowCount);
            Device* row = new Device(uint32_t(i + 1), text);
            row->retain();
            snprintf(text, sizeof text, "10.%d.%d.%d", i / 65536, (i / 256) % 256, i % 256);
            row->address = text;
            row->type = uint32_t(1 + i % typeCount);
            row->group = uint32_t(1 + (i * 7) % groupCount);
            for (int k = 0; k < 6; ++k)
                row->numbers[k] = uint32_t((i * (k + 3) * 2654435761u) % 100000);
            rows.push_back(row);
        }
    }
    ~Devices() override {
        for (Device* row : rows)
            row->release();
    }
    BaseObject* get(uint32_t id) override { return id >= 1 && id <= rows.size() ? rows[id - 1] : nullptr; }
    BaseObject* next(BaseObject* item) override {
        uint32_t index = item ? item->id : 0;
        return index < rows.size() ? rows[index] : nullptr;
    }
    RefCounted* subscribe(const EnumCallback& callback) override { return callbacks->connect(callback); }
    void changed(Device* row) { callbacks->emit(ListChange::changed, row); }

    std::vector<Device*> rows;
    RefPtr<CallbackList> callbacks;
};

// Named values 1..count, like the mirrored device types or groups.
class Values : public IEnum {
public:
    Values(const char* stem, int count) {
        for (int i = 1; i <= count; ++i) {
            char name[32];
            snprintf(name, sizeof name, "%s %d", stem, i);
            items.push_back(RefPtr<BaseObject>(new BaseObject(uint32_t(i), name)));
        }
    }
    BaseObject* get(uint32_t id) override { return id >= 1 && id <= items.size() ? items[id - 1].get() : nullptr; }
    BaseObject* next(BaseObject* item) override {
        uint32_t index = item ? item->id : 0;
        return index < items.size() ? items[index].get() : nullptr;
    }
    RefCounted* subscribe(const EnumCallback&) override { return nullptr; }
    std::vector<RefPtr<BaseObject>> items;
};

void paintNow(HWND window) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    GdiFlush();
}

class Frame : public WindowOwner {
public:
    bool isTopLevel() override { return true; }
    void open() {
        window =
            createCanvasWindow(nullptr, this, CanvasWindowArgs(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN).arrowCursor());
        window->setRect(nullptr, Rect(0, 0, windowWidth, windowHeight), SWP_NOACTIVATE);
    }
};

template <class Add>
void addColumns(Add add) {
    add(createTextCell(uint32_t(memberOffset(&Device::name))), "Name", 200);
    add(createTextCell(uint32_t(memberOffset(&Device::address))), "Address", 120);
    add(createNumberCell(uint32_t(memberOffset(&Device::type)), 10), "Type", 60);
    add(createNumberCell(uint32_t(memberOffset(&Device::group)), 10), "Group", 60);
    for (int k = 0; k < 6; ++k) {
        char title[16];
        snprintf(title, sizeof title, "Value %d", k + 1);
        uint32_t offset = uint32_t(memberOffset(&Device::numbers)) + uint32_t(k * sizeof(uint32_t));
        add(createNumberCell(offset, 10), title, 80);
    }
}

struct ObjectSide {
    ObjectSide(Devices* rows, IEnum* types, IEnum* groups) {
        frame = new Frame;
        frame->open();
        table = new ObjectTable(frame->getWindow(), nullptr, rows, "Devices");
        addColumns([this](ICellRenderer* cell, const char* title, int width) {
            table->addColumn(cell, title, ColumnArgs(width));
        });
        table->addMemberFilter("Type", memberOffset(&Device::type), types, false);
        table->addMemberFilter("Group", memberOffset(&Device::group), groups, false);
        table->getBody()->getWindow()->setRect(nullptr, Rect(0, 0, windowWidth, windowHeight), 0);
    }
    ~ObjectSide() {
        table = nullptr;
        frame->getWindow()->destroy();
    }
    HWND handle() const { return frame->getWindow()->getHandle(); }
    RefPtr<Frame> frame;
    RefPtr<ObjectTable> table;
};

struct TableSide {
    explicit TableSide(Devices* rows) {
        frame = new Frame;
        frame->open();
        table = createTable(frame->getWindow());
        table->getWindow()->setRect(nullptr, Rect(0, 0, windowWidth, windowHeight), 0);
        addColumns([this](ICellRenderer* cell, const char* title, int width) {
            table->addColumn(cell, title, ColumnArgs(width));
        });
        table->setSource(rows);
    }
    ~TableSide() { frame->getWindow()->destroy(); }
    HWND handle() const { return frame->getWindow()->getHandle(); }
    RefPtr<Frame> frame;
    RefPtr<Table> table;
};

// The floor: the same bare table under a tool row made directly of the
// platform's controls that the object table's tool row holds, in plain Win32
// at the object table's rectangles: per filter a STATIC caption and a
// read-only owner-drawn drop-down COMBOBOX of "all" and the values with
// their counts, then a BUTTON for each button bar. What the platform charges
// for those controls is what no tool row of them can go below.
struct FloorPlaces {
    Rect row;  // in the frame
    Rect table;
    // In the row: the filters' captions and boxes.
    Rect captions[2];
    Rect boxes[2];
    // The bars' buttons: Find, Select Columns.
    Rect buttons[2];
    int droppedWidths[2] = {};
};

Rect rectInParent(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return Rect(rect.left, rect.top, rect.right, rect.bottom);
}

// The object table's heights of its owner-drawn boxes (gui/combobox_win32.cpp):
// the field asked for while made, an entry, and the room made for the list.
const int floorFieldHeight = 11;
const int floorEntryHeight = 15;
const int floorMadeHeight = 15 + 6 + 2 + (400 - 2) / 15 * 15;
const wchar_t floorRowClass[] = L"vesk_bench_floor_row";

struct FloorSide {
    FloorSide(Devices* rows, Values* types, Values* groups, const FloorPlaces& places) {
        frame = new Frame;
        frame->open();
        table = createTable(frame->getWindow());
        table->getWindow()->setRect(nullptr, places.table, 0);
        addColumns([this](ICellRenderer* cell, const char* title, int width) {
            table->addColumn(cell, title, ColumnArgs(width));
        });
        table->setSource(rows);
        // The counts: one walk over the rows, as the filters take them.
        std::vector<uint32_t> typeCounts(types->items.size() + 1);
        std::vector<uint32_t> groupCounts(groups->items.size() + 1);
        for (Device* row : rows->rows) {
            if (row->type < typeCounts.size())
                ++typeCounts[row->type];
            if (row->group < groupCounts.size())
                ++groupCounts[row->group];
        }
        name(0, types, typeCounts);
        name(1, groups, groupCounts);
        HINSTANCE instance = GetModuleHandleW(nullptr);
        font = HFONT(GetStockObject(DEFAULT_GUI_FONT));
        row = CreateWindowExW(0, floorRowClass, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, places.row.left,
            places.row.top, places.row.width(), places.row.height(), frame->getWindow()->getHandle(), nullptr,
            instance, nullptr);
        SetWindowLongPtrW(row, GWLP_USERDATA, LONG_PTR(this));
        made = row != nullptr;
        const wchar_t* captions[2] = {L"Type:", L"Group:"};
        for (int i = 0; i < 2; ++i) {
            const Rect& caption = places.captions[i];
            HWND label = CreateWindowExW(0, L"STATIC", captions[i], WS_CHILD | WS_VISIBLE, caption.left, caption.top,
                caption.width(), caption.height(), row, nullptr, instance, nullptr);
            SendMessageW(label, WM_SETFONT, WPARAM(font), 0);
            controls.push_back(Control{label, caption});
            const Rect& place = places.boxes[i];
            boxes[i] = CreateWindowExW(0, L"COMBOBOX", nullptr,
                WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED |
                    CBS_HASSTRINGS,
                place.left, place.top, place.width(), floorMadeHeight, row, HMENU(INT_PTR(i + 1)), instance, nullptr);
            controls.push_back(Control{boxes[i], place});
            SendMessageW(boxes[i], CB_SETEXTENDEDUI, 1, 0);
            // Filled without a repaint of the list for each entry.
            SendMessageW(boxes[i], WM_SETREDRAW, FALSE, 0);
            for (const std::u16string& text : texts[i])
                SendMessageW(boxes[i], CB_ADDSTRING, 0, LPARAM(text.c_str()));
            SendMessageW(boxes[i], CB_SETCURSEL, 0, 0);
            SendMessageW(boxes[i], CB_SETDROPPEDWIDTH, WPARAM(places.droppedWidths[i]), 0);
            SendMessageW(boxes[i], WM_SETREDRAW, TRUE, 0);
        }
        const wchar_t* buttons[2] = {L"Find", L"Select Columns"};
        for (int i = 0; i < 2; ++i) {
            const Rect& place = places.buttons[i];
            HWND button = CreateWindowExW(0, L"BUTTON", buttons[i], WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                place.left, place.top, place.width(), place.height(), row, HMENU(INT_PTR(10 + i)), instance, nullptr);
            SendMessageW(button, WM_SETFONT, WPARAM(font), 0);
            controls.push_back(Control{button, place});
        }
        for (const Control& control : controls)
            made = made && control.handle;
        made = made && SendMessageW(boxes[0], CB_GETCOUNT, 0, 0) == LRESULT(texts[0].size()) &&
               SendMessageW(boxes[1], CB_GETCOUNT, 0, 0) == LRESULT(texts[1].size());
    }
    ~FloorSide() { frame->getWindow()->destroy(); }
    HWND handle() const { return frame->getWindow()->getHandle(); }

    void name(int box, Values* values, const std::vector<uint32_t>& counts) {
        texts[box].push_back(u"all");
        for (size_t id = 1; id < counts.size(); ++id) {
            string value = values->getName(values->items[id - 1].get());
            char text[64];
            if (counts[id])
                snprintf(text, sizeof text, "%s -- %u", value.c_str(), counts[id]);
            else
                snprintf(text, sizeof text, "%s", value.c_str());
            texts[box].push_back(std::u16string(text, text + strlen(text)));
        }
    }

    void draw(const DRAWITEMSTRUCT* item) {
        int box = int(item->CtlID) - 1;
        bool selected = (item->itemState & ODS_SELECTED) != 0;
        FillRect(item->hDC, &item->rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        if (box < 0 || box > 1 || item->itemID >= texts[box].size())
            return;
        const wchar_t* text = reinterpret_cast<const wchar_t*>(texts[box][item->itemID].c_str());
        int length = int(texts[box][item->itemID].size());
        HGDIOBJ old = SelectObject(item->hDC, font);
        SetBkMode(item->hDC, TRANSPARENT);
        SetTextColor(item->hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        SIZE size = {};
        GetTextExtentPoint32W(item->hDC, text, length, &size);
        int top = item->rcItem.top + (item->rcItem.bottom - item->rcItem.top - size.cy) / 2;
        TextOutW(item->hDC, item->rcItem.left + 4, top, text, length);
        SelectObject(item->hDC, old);
        if (selected)
            DrawFocusRect(item->hDC, &item->rcItem);
    }

    // Each control and the place it was made at.
    struct Control {
        HWND handle;
        Rect place;
    };

    RefPtr<Frame> frame;
    RefPtr<Table> table;
    HFONT font = nullptr;
    HWND row = nullptr;
    HWND boxes[2] = {};
    std::vector<Control> controls;
    std::vector<std::u16string> texts[2];
    // Every window made and the boxes filled.
    bool made = false;
};

LRESULT CALLBACK floorRowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MEASUREITEM: {
        MEASUREITEMSTRUCT* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        item->itemHeight = item->itemID == UINT(-1) ? floorFieldHeight : floorEntryHeight;
        return TRUE;
    }
    case WM_DRAWITEM:
        if (FloorSide* side = reinterpret_cast<FloorSide*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
            side->draw(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        }
        return FALSE;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool registerFloorRow() {
    WNDCLASSW rowClass = {};
    rowClass.lpfnWndProc = floorRowProcedure;
    rowClass.hInstance = GetModuleHandleW(nullptr);
    rowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    rowClass.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
    rowClass.lpszClassName = floorRowClass;
    return RegisterClassW(&rowClass) != 0;
}

// The object table's tool row as laid out: its captions, boxes and bars.
bool readFloorPlaces(ObjectSide& object, FloorPlaces& places) {
    HWND boxes[2] = {object.table->getFilterBox(0)->getWindow()->getHandle(),
                     object.table->getFilterBox(1)->getWindow()->getHandle()};
    HWND bars[2] = {object.table->getMainBar()->getWindow()->getHandle(),
                    object.table->getColumnBar()->getWindow()->getHandle()};
    HWND row = GetParent(boxes[0]);
    places.row = rectInParent(row);
    MapWindowPoints(GetParent(row), object.handle(), reinterpret_cast<POINT*>(&places.row), 2);
    HWND tableWindow = GetParent(row);
    for (HWND child = GetWindow(tableWindow, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (child != row && IsWindowVisible(child) && rectInParent(child).height() > places.table.height())
            places.table = rectInParent(child);
    }
    MapWindowPoints(tableWindow, object.handle(), reinterpret_cast<POINT*>(&places.table), 2);
    int captions = 0;
    for (HWND child = GetWindow(row, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (child == boxes[0] || child == boxes[1] || child == bars[0] || child == bars[1])
            continue;
        if (captions == 2)
            return false;
        places.captions[captions++] = rectInParent(child);
    }
    for (int i = 0; i < 2; ++i) {
        places.boxes[i] = rectInParent(boxes[i]);
        Rect bar = rectInParent(bars[i]);
        ButtonBar* owner = i == 0 ? object.table->getMainBar() : object.table->getColumnBar();
        Rect button = owner->getItemRect(i == 0 ? ObjectTable::commandFind : ObjectTable::commandSelectColumns);
        places.buttons[i] = Rect(bar.left + button.left, bar.top + button.top, bar.left + button.right,
                                 bar.top + button.bottom);
        places.droppedWidths[i] = int(SendMessageW(boxes[i], CB_GETDROPPEDWIDTH, 0, 0));
    }
    return captions == 2 && !places.table.isEmpty();
}

// The floor was made whole, and its controls stand where the object
// table's do.
bool floorMatches(FloorSide& floor) {
    if (!floor.made || floor.controls.size() != 6)
        return false;
    for (const FloorSide::Control& control : floor.controls) {
        if (rectInParent(control.handle) != control.place)
            return false;
    }
    return true;
}

}  // namespace

int main() {
    ProcessGlobals* globals = new ProcessGlobals;
    {
        HeldDebugLog quiet;
        RefPtr<Devices> rows = new Devices;
        RefPtr<Values> types = new Values("Type", typeCount);
        RefPtr<Values> groups = new Values("Group", groupCount);
        if (!registerFloorRow()) {
            printf("the floor's tool row class could not be registered\n");
            delete globals;
            return 1;
        }
        FloorPlaces places;
        bool placesRead = false;
        {
            ObjectSide object(rows, types, groups);
            placesRead = readFloorPlaces(object, places);
        }
        bool floorPlaced = false;
        if (placesRead) {
            FloorSide floor(rows, types, groups, places);
            floorPlaced = floorMatches(floor);
        }
        if (!floorPlaced) {
            printf("the floor's controls are not where the object table's are\n");
            delete globals;
            return 1;
        }
        // For a profile: VESK_BENCH_ONLY=first-object, first-table or
        // first-floor makes and paints one side 40 times, nothing else.
        // Marker requests (atoms looked up) before and after each display
        // show its requests in a WINEDEBUG=+server trace.
        const char* only = getenv("VESK_BENCH_ONLY");
        if (only && (strcmp(only, "first-object") == 0 || strcmp(only, "first-table") == 0 ||
                     strcmp(only, "first-floor") == 0)) {
            std::vector<double> times;
            for (int round = 0; round < 40; ++round) {
                GlobalFindAtomW(L"vesk-bench-display");
                double start = wallSeconds();
                if (strcmp(only, "first-object") == 0) {
                    ObjectSide object(rows, types, groups);
                    paintNow(object.handle());
                    times.push_back(wallSeconds() - start);
                    GlobalFindAtomW(L"vesk-bench-displayed");
                } else if (strcmp(only, "first-floor") == 0) {
                    FloorSide floor(rows, types, groups, places);
                    paintNow(floor.handle());
                    times.push_back(wallSeconds() - start);
                    GlobalFindAtomW(L"vesk-bench-displayed");
                } else {
                    TableSide bare(rows);
                    paintNow(bare.handle());
                    times.push_back(wallSeconds() - start);
                    GlobalFindAtomW(L"vesk-bench-displayed");
                }
            }
            printf("  %s: first display, median of 40: %.2f ms\n", only, benchMedian(times) * 1e3);
            delete globals;
            return 0;
        }
        PairedComparison first("first display", "bare table");
        PairedComparison change("a pushed change shown", "bare table");
        PairedComparison overFloor("first display", "floor");
        std::vector<double> floorRatios;
        std::vector<double> filterSwitch, findAll, exportCsv;
        // Each of the six orders of the three sides in turn: each side goes
        // before each other in half the rounds.
        const int orders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
        for (int round = 0; round < rounds; ++round) {
            double ours = 0;
            double theirs = 0;
            double floorTime = 0;
            double oursChange = 0;
            double theirsChange = 0;
            for (int turn = 0; turn < 3; ++turn) {
                int side = orders[round % 6][turn];
                Device* row = rows->rows[size_t((round * 997) % rowCount)];
                if (side == 0) {
                    double start = wallSeconds();
                    ObjectSide object(rows, types, groups);
                    paintNow(object.handle());
                    ours = wallSeconds() - start;
                    start = wallSeconds();
                    row->type = row->type % typeCount + 1;
                    rows->changed(row);
                    paintNow(object.handle());
                    oursChange = wallSeconds() - start;

                    start = wallSeconds();
                    object.table->selectFilterValue(0, uint32_t(1 + round % typeCount));
                    paintNow(object.handle());
                    filterSwitch.push_back(wallSeconds() - start);
                    object.table->selectFilterValue(0, BaseObject::noId);

                    FindState state;
                    state.what = "no such text";
                    start = wallSeconds();
                    object.table->find(state);
                    findAll.push_back(wallSeconds() - start);

                    string path = "objecttable-bench.csv";
                    start = wallSeconds();
                    object.table->exportCsv(path);
                    exportCsv.push_back(wallSeconds() - start);
                    deleteFile(path);
                } else if (side == 1) {
                    double start = wallSeconds();
                    TableSide bare(rows);
                    paintNow(bare.handle());
                    theirs = wallSeconds() - start;
                    start = wallSeconds();
                    row->type = row->type % typeCount + 1;
                    rows->changed(row);
                    paintNow(bare.handle());
                    theirsChange = wallSeconds() - start;
                } else {
                    double start = wallSeconds();
                    FloorSide floor(rows, types, groups, places);
                    paintNow(floor.handle());
                    // A floor not made whole is left out of its pair.
                    floorTime = floor.made ? wallSeconds() - start : 0;
                }
            }
            first.add(ours, theirs);
            change.add(oursChange, theirsChange);
            overFloor.add(ours, floorTime);
            if (floorTime > 0 && theirs > 0)
                floorRatios.push_back(floorTime / theirs);
        }
        printf("Object table of %d devices x 10 columns with two filters (%d and %d values) in a %dx%d window, "
               "against a bare table of the same columns, and against the floor (the bare table under a tool row "
               "of the platform's own controls at the same places); %d rounds of the three sides taking turns at "
               "going first\n",
               rowCount, typeCount, groupCount, windowWidth, windowHeight, rounds);
        first.report(1e3, "ms", 0);
        change.report(1e3, "ms", 0);
        overFloor.report(1e3, "ms", 0);
        if (!floorRatios.empty())
            printf("  the floor against the bare table: median of the pairs' ratios %.2f (range %.2f-%.2f)\n",
                   benchMedian(floorRatios), *std::min_element(floorRatios.begin(), floorRatios.end()),
                   *std::max_element(floorRatios.begin(), floorRatios.end()));
        printf("  filter switch and repaint: median %.2f ms\n", benchMedian(filterSwitch) * 1e3);
        printf("  find over every column, no match: median %.2f ms\n", benchMedian(findAll) * 1e3);
        printf("  CSV export of %d x 10: median %.2f ms\n", rowCount, benchMedian(exportCsv) * 1e3);
    }
    delete globals;
    return 0;
}

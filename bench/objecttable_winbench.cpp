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
// platform's own controls, the same ones at the same places (FloorSide,
// toolrowfloor.h).

#include "gui/win32.h"

#include "base/callbacklist.h"
#include "base/enum.h"
#include "base/object.h"
#include "base/objectinterface.h"
#include "base/processglobals.h"
#include "client/framework/findstate.h"
#include "client/framework/objecttable.h"
#include "common/filetools.h"
#include "gui/cellfactories.h"
#include "gui/panes.h"
#include "gui/table.h"
#include "gui/window.h"
#include "gui/windowowner.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "benchcompare.h"
#include "benchlog.h"
#include "benchloop.h"
#include "toolrowfloor.h"

namespace {

const int rowCount = 20000;
const int typeCount = 20;
const int groupCount = 50;
const int windowWidth = 1000;
const int windowHeight = 960;
const int rounds = 12;

struct ListedDevice : BaseObject {
    ListedDevice(uint32_t id, const char* name) : BaseObject(id, name), name(name) {}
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
            ListedDevice* row = new ListedDevice(uint32_t(i + 1), text);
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
        for (ListedDevice* row : rows)
            row->release();
    }
    BaseObject* get(uint32_t id) override { return id >= 1 && id <= rows.size() ? rows[id - 1] : nullptr; }
    BaseObject* next(BaseObject* item) override {
        uint32_t index = item ? item->id : 0;
        return index < rows.size() ? rows[index] : nullptr;
    }
    RefPtr<Subscription> subscribe(const EnumCallback& callback) override { return callbacks->connect(callback); }
    void changed(ListedDevice* row) { callbacks->emit(ListChange::changed, row); }

    std::vector<ListedDevice*> rows;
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
    RefPtr<Subscription> subscribe(const EnumCallback&) override { return nullptr; }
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
    add(createTextCell(uint32_t(memberOffset(&ListedDevice::name))), "Name", 200);
    add(createTextCell(uint32_t(memberOffset(&ListedDevice::address))), "Address", 120);
    add(createNumberCell(uint32_t(memberOffset(&ListedDevice::type)), 10), "Type", 60);
    add(createNumberCell(uint32_t(memberOffset(&ListedDevice::group)), 10), "Group", 60);
    for (int k = 0; k < 6; ++k) {
        char title[16];
        snprintf(title, sizeof title, "Value %d", k + 1);
        uint32_t offset = uint32_t(memberOffset(&ListedDevice::numbers)) + uint32_t(k * sizeof(uint32_t));
        add(createNumberCell(offset, 10), title, 80);
    }
}

struct ObjectSide {
    ObjectSide(Devices* rows, IEnum* types, IEnum* groups) {
        frame = new Frame;
        frame->open();
        table = new ObjectTable(frame->getWindow(), nullptr, rows, "Devices");
        addColumns([this](const RefPtr<ICellRenderer>& cell, const char* title, int width) {
            table->addColumn(cell, title, ColumnArgs(width));
        });
        table->addMemberFilter("Type", memberOffset(&ListedDevice::type), types, false);
        table->addMemberFilter("Group", memberOffset(&ListedDevice::group), groups, false);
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
        addColumns([this](const RefPtr<ICellRenderer>& cell, const char* title, int width) {
            table->addColumn(cell, title, ColumnArgs(width));
        });
        table->setSource(rows);
    }
    ~TableSide() { frame->getWindow()->destroy(); }
    HWND handle() const { return frame->getWindow()->getHandle(); }
    RefPtr<Frame> frame;
    RefPtr<Table> table;
};

// The floor: the same bare table under a tool row of the platform's own
// controls at the object table's places (toolrowfloor.h), the filters'
// values counted by one walk over the rows.
struct FloorSide {
    FloorSide(Devices* rows, Values* types, Values* groups, const ToolRowPlaces& places) {
        frame = new Frame;
        frame->open();
        table = createTable(frame->getWindow());
        table->getWindow()->setRect(nullptr, places.table, 0);
        addColumns([this](const RefPtr<ICellRenderer>& cell, const char* title, int width) {
            table->addColumn(cell, title, ColumnArgs(width));
        });
        table->setSource(rows);
        // Values are numbered 1.. in their enumeration's order.
        std::vector<uint32_t> typeCounts(types->items.size());
        std::vector<uint32_t> groupCounts(groups->items.size());
        for (ListedDevice* row : rows->rows) {
            if (row->type >= 1 && row->type <= typeCounts.size())
                ++typeCounts[row->type - 1];
            if (row->group >= 1 && row->group <= groupCounts.size())
                ++groupCounts[row->group - 1];
        }
        toolRow.reset(new ToolRowFloor(handle(), places,
                                       {{u"Type:", floorEntries(types, typeCounts)},
                                        {u"Group:", floorEntries(groups, groupCounts)}}));
    }
    ~FloorSide() {
        toolRow.reset();
        frame->getWindow()->destroy();
    }
    HWND handle() const { return frame->getWindow()->getHandle(); }
    bool made() const { return toolRow && toolRow->made; }

    RefPtr<Frame> frame;
    RefPtr<Table> table;
    std::unique_ptr<ToolRowFloor> toolRow;
};

}  // namespace

int main() {
    ProcessGlobals* globals = new ProcessGlobals;
    {
        HeldDebugLog quiet;
        RefPtr<Devices> rows = new Devices;
        RefPtr<Values> types = new Values("Type", typeCount);
        RefPtr<Values> groups = new Values("Group", groupCount);
        ToolRowPlaces places;
        bool placesRead = false;
        {
            ObjectSide object(rows, types, groups);
            placesRead = readToolRowPlaces(object.table, object.handle(), places);
        }
        bool floorPlaced = false;
        if (placesRead) {
            FloorSide floor(rows, types, groups, places);
            floorPlaced = floor.toolRow && floor.toolRow->placed();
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
                ListedDevice* row = rows->rows[size_t((round * 997) % rowCount)];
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
                    floorTime = floor.made() ? wallSeconds() - start : 0;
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

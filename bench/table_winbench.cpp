// Winelib only: a table of 20,000 rows of 8 columns against Wine's own list
// view control in virtual mode (SysListView32, LVS_OWNERDATA) showing the
// same rows in a window of the same size beside it: the first paint, a full
// re-sort (the list view's owner sorts its index and repaints), a page
// scroll, and 1,000 row changes applied and repainted (ten sets of them a
// round, each a pair of its own). The list view's owner redraws a changed
// row only when it is in view (LVM_REDRAWITEMS of the rows between the top
// index and the end of the page), as the table does by itself; its rows are
// as high as the table's, so both show the same rows. Paired runs taking
// turns at going first; each figure is the median of the pairs' ratios
// vesk/list view (bench/benchcompare.h).

#include "gui/win32.h"

#include "base/callbacklist.h"
#include "base/enum.h"
#include "base/object.h"
#include "base/objectinterface.h"
#include "base/processglobals.h"
#include "gui/cellfactories.h"
#include "gui/table.h"
#include "gui/window.h"
#include "gui/windowowner.h"

#include <commctrl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "benchcompare.h"
#include "benchlog.h"
#include "benchloop.h"

namespace {

const int rowCount = 20000;
const int columnCount = 8;
// Two windows side by side on the session's screen, so that neither covers
// the other: a covered window would paint less.
const int windowWidth = 940;
const int windowHeight = 960;
const int windowGap = 20;
const int rounds = 15;
const int changeSets = 10;

struct BenchRow : BaseObject {
    BenchRow(uint32_t id, const char* name) : BaseObject(id, name), name(name) {}
    string name;
    string address;
    uint32_t numbers[6];
};

// The rows in their own order, announcing changes as a mirror does.
class BenchRows : public IEnum {
public:
    BenchRows() {
        CallbackList::create(callbacks);
        for (int i = 0; i < rowCount; ++i) {
            char name[32];
            snprintf(name, sizeof name, "device-%05d.example.net", (i * 7919) % rowCount);
            BenchRow* row = new BenchRow(uint32_t(i + 1), name);
            row->retain();
            char address[32];
            snprintf(address, sizeof address, "10.%d.%d.%d", i / 65536, (i / 256) % 256, i % 256);
            row->address = address;
            for (int k = 0; k < 6; ++k)
                row->numbers[k] = uint32_t((i * (k + 3) * 2654435761u) % 100000);
            rows.push_back(row);
        }
    }
    ~BenchRows() override {
        for (BenchRow* row : rows)
            row->release();
    }
    BaseObject* get(uint32_t id) override { return id >= 1 && id <= rows.size() ? rows[id - 1] : nullptr; }
    BaseObject* next(BaseObject* item) override {
        uint32_t index = item ? item->id : 0;
        return index < rows.size() ? rows[index] : nullptr;
    }
    RefPtr<Subscription> subscribe(const EnumCallback& callback) override { return callbacks->connect(callback); }
    void changed(BenchRow* row) { callbacks->emit(ListChange::changed, row); }

    std::vector<BenchRow*> rows;
    RefPtr<CallbackList> callbacks;
};

void paintNow(HWND window) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    GdiFlush();
}

class Frame : public WindowOwner {
public:
    bool isTopLevel() override { return true; }
    void open(int left) {
        window =
            createCanvasWindow(nullptr, this, CanvasWindowArgs(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN).arrowCursor());
        window->setRect(nullptr, Rect(left, 0, left + windowWidth, windowHeight), SWP_NOACTIVATE);
    }
};

// vesk's table in a frame of the window size.
struct VeskSide {
    explicit VeskSide(BenchRows* rows) : rows(rows) {
        frame = new Frame;
        frame->open(0);
        table = createTable(frame->getWindow());
        table->getWindow()->setRect(nullptr, Rect(0, 0, windowWidth, windowHeight), 0);
        uint32_t name = uint32_t(memberOffset(&BenchRow::name));
        uint32_t address = uint32_t(memberOffset(&BenchRow::address));
        table->addColumn(createTextCell(name), "Name", ColumnArgs(200));
        table->addColumn(createTextCell(address), "Address", ColumnArgs(120));
        for (int k = 0; k < 6; ++k) {
            char title[16];
            snprintf(title, sizeof title, "Value %d", k + 1);
            uint32_t offset = uint32_t(memberOffset(&BenchRow::numbers)) + uint32_t(k * sizeof(uint32_t));
            table->addColumn(createNumberCell(offset, 10), title, ColumnArgs(80));
        }
    }
    ~VeskSide() { frame->getWindow()->destroy(); }
    HWND handle() const { return table->getWindow()->getHandle(); }
    // Of the rows, those the view shows (partly shown ones too).
    int inView(const std::vector<BenchRow*>& changed) const {
        int top = table->getVerticalPosition();
        int count = 0;
        for (BenchRow* row : changed) {
            TableRow* shown = table->findRow(row->id);
            int at = shown && shown->isShown() ? int(table->indexOf(shown)) : -1;
            if (at >= top && at <= top + table->getRowsPerPage())
                ++count;
        }
        return count;
    }

    BenchRows* rows;
    RefPtr<Frame> frame;
    RefPtr<Table> table;
};

// The reference: a virtual list view whose owner keeps the display order
// as an index and formats the cells on demand.
struct ListSide {
    static LRESULT CALLBACK parentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NOTIFY) {
            auto* side = reinterpret_cast<ListSide*>(GetWindowLongPtrW(window, GWLP_USERDATA));
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            if (side && header->code == LVN_GETDISPINFOW) {
                side->fill(&reinterpret_cast<NMLVDISPINFOW*>(lParam)->item);
                return 0;
            }
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    explicit ListSide(BenchRows* rows) : rows(rows) {
        CallbackList::create(announcements);
        listening = announcements->connect([this](ListChange code, BaseObject* object) { onChange(code, object); });
        static bool registered = false;
        if (!registered) {
            registered = true;
            WNDCLASSW windowClass = {};
            windowClass.lpfnWndProc = parentProcedure;
            windowClass.hInstance = GetModuleHandleW(nullptr);
            windowClass.lpszClassName = L"VeskBenchListParent";
            RegisterClassW(&windowClass);
        }
        parent = CreateWindowExW(0, L"VeskBenchListParent", L"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                                 windowWidth + windowGap, 0, windowWidth, windowHeight, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        SetWindowLongPtrW(parent, GWLP_USERDATA, LONG_PTR(this));
        list = CreateWindowExW(0, WC_LISTVIEWW, L"",
                               WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS, 0,
                               0, windowWidth, windowHeight, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
        SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
        // Rows as high as the table's, so that both pages show the same rows:
        // a report view's rows are as high as its small images at least.
        rowImages = ImageList_Create(1, 14, ILC_COLOR32, 0, 1);
        SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, LPARAM(rowImages));
        const wchar_t* titles[columnCount] = {L"Name",    L"Address", L"Value 1", L"Value 2",
                                              L"Value 3", L"Value 4", L"Value 5", L"Value 6"};
        for (int k = 0; k < columnCount; ++k) {
            LVCOLUMNW column = {};
            column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
            column.fmt = k < 2 ? LVCFMT_LEFT : LVCFMT_RIGHT;
            column.cx = k == 0 ? 200 : k == 1 ? 120 : 80;
            column.pszText = const_cast<wchar_t*>(titles[k]);
            SendMessageW(list, LVM_INSERTCOLUMNW, WPARAM(k), LPARAM(&column));
        }
        for (BenchRow* row : rows->rows)
            order.push_back(row);
    }
    ~ListSide() {
        DestroyWindow(parent);
        ImageList_Destroy(rowImages);
    }

    void fill(LVITEMW* item) {
        if (!(item->mask & LVIF_TEXT) || item->iItem < 0 || size_t(item->iItem) >= order.size())
            return;
        BenchRow* row = order[size_t(item->iItem)];
        char text[64];
        if (item->iSubItem == 0)
            snprintf(text, sizeof text, "%s", row->name.c_str());
        else if (item->iSubItem == 1)
            snprintf(text, sizeof text, "%s", row->address.c_str());
        else
            snprintf(text, sizeof text, "%u", row->numbers[item->iSubItem - 2]);
        int i = 0;
        for (; text[i] && i + 1 < item->cchTextMax; ++i)
            item->pszText[i] = wchar_t(text[i]);
        item->pszText[i] = 0;
    }
    void sortByName(bool ascending) {
        std::sort(order.begin(), order.end(), [ascending](BenchRow* a, BenchRow* b) {
            int compared = a->name.compare(b->name);
            if (compared == 0)
                return a->id < b->id;
            return ascending ? compared < 0 : compared > 0;
        });
        positions.assign(rows->rows.size() + 1, 0);
        for (size_t i = 0; i < order.size(); ++i)
            positions[order[i]->id] = int(i);
    }
    // The changes as an owner that knows what is in view makes them: the
    // values set and each change announced, as the table's source announces
    // them (a callback list of its own, so that neither side hears the
    // other's), and the owner's listener asks for a redraw of a changed row
    // on the page (the partly shown row below it included). Answers the rows
    // redrawn.
    int applyChanges(const std::vector<BenchRow*>& changed) {
        pageTop = int(SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
        pageLast = pageTop + int(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
        redrawn = 0;
        for (BenchRow* row : changed) {
            ++row->numbers[5];
            announcements->emit(ListChange::changed, row);
        }
        return redrawn;
    }
    void onChange(ListChange code, BaseObject* object) {
        if (code != ListChange::changed)
            return;
        int at = positions[object->id];
        if (at >= pageTop && at <= pageLast) {
            SendMessageW(list, LVM_REDRAWITEMS, WPARAM(at), LPARAM(at));
            ++redrawn;
        }
    }

    BenchRows* rows;
    HWND parent;
    HWND list;
    HIMAGELIST rowImages;
    RefPtr<CallbackList> announcements;
    RefPtr<Subscription> listening;
    int pageTop = 0;
    int pageLast = 0;
    int redrawn = 0;
    std::vector<BenchRow*> order;
    std::vector<int> positions;
};

// The rows changed in one round: every seventh of the source's order, so
// spread over the whole sorted table, a few of them in view.
std::vector<BenchRow*> changedRows(BenchRows* rows, int round) {
    std::vector<BenchRow*> changed;
    for (int i = 0; i < 1000; ++i)
        changed.push_back(rows->rows[size_t((i * 7 + round * 131) % rowCount)]);
    return changed;
}

// Runs both sides of one pair in the round's turn and adds their times;
// answers them, vesk's first.
template <class Ours, class Theirs>
std::pair<double, double> pair(PairedComparison& comparison, int round, Ours ours, Theirs theirs) {
    double oursSeconds, theirsSeconds;
    if (PairedComparison::oursFirst(round)) {
        oursSeconds = ours();
        theirsSeconds = theirs();
    } else {
        theirsSeconds = theirs();
        oursSeconds = ours();
    }
    comparison.add(oursSeconds, theirsSeconds);
    return std::make_pair(oursSeconds, theirsSeconds);
}

template <class Work>
double timed(Work work) {
    double start = wallSeconds();
    work();
    return wallSeconds() - start;
}

}  // namespace

int main() {
    ProcessGlobals* globals = new ProcessGlobals;
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    OleInitialize(nullptr);
    int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    if (screenWidth < 2 * windowWidth + windowGap || GetSystemMetrics(SM_CYSCREEN) < windowHeight) {
        printf("table_winbench: the screen (%dx%d) cannot hold both windows side by side\n", screenWidth,
               GetSystemMetrics(SM_CYSCREEN));
        return 1;
    }
    // For a profile: VESK_BENCH_ONLY=changes-vesk or changes-list repeats
    // one side's 1,000 row changes and repaint 300 times (applying the
    // changes also timed apart), after the same first paint, re-sort and
    // page scroll.
    const char* only = getenv("VESK_BENCH_ONLY");
    if (only && (strcmp(only, "changes-vesk") == 0 || strcmp(only, "changes-list") == 0)) {
        HeldDebugLog quiet;
        RefPtr<BenchRows> rows = new BenchRows;
        bool ours = strcmp(only, "changes-vesk") == 0;
        VeskSide vesk(rows);
        ListSide list(rows);
        runUntil([] { return false; }, 50);
        vesk.table->setSource(rows);
        vesk.table->setSortOrder(vector<uint32_t>{0, 0});
        SendMessageW(vesk.handle(), WM_VSCROLL, SB_PAGEDOWN, 0);
        list.sortByName(false);
        SendMessageW(list.list, LVM_SETITEMCOUNT, rowCount, 0);
        SendMessageW(list.list, WM_VSCROLL, SB_PAGEDOWN, 0);
        paintNow(vesk.handle());
        paintNow(list.list);
        std::vector<double> times, applying;
        for (int round = 0; round < 300; ++round) {
            std::vector<BenchRow*> changed = changedRows(rows, round);
            times.push_back(timed([&] {
                double start = wallSeconds();
                if (ours) {
                    for (BenchRow* row : changed) {
                        ++row->numbers[5];
                        rows->changed(row);
                    }
                    applying.push_back(wallSeconds() - start);
                    UpdateWindow(vesk.handle());
                } else {
                    list.applyChanges(changed);
                    applying.push_back(wallSeconds() - start);
                    UpdateWindow(list.list);
                }
                GdiFlush();
            }));
        }
        printf("  %s: 1,000 row changes and repaint, median of 300: %.3f ms, of which applying the changes %.3f ms\n",
               only, benchMedian(times) * 1e3, benchMedian(applying) * 1e3);
        OleUninitialize();
        delete globals;
        return 0;
    }
    {
        HeldDebugLog quiet;
        RefPtr<BenchRows> rows = new BenchRows;
        PairedComparison firstPaint("first paint", "list view");
        PairedComparison resort("full re-sort and repaint", "list view");
        PairedComparison page("page scroll", "list view");
        PairedComparison changes("1,000 row changes and repaint", "list view");
        // The same pairs apart: those with changed rows in view, whose time
        // is mostly the repaint, and those with none, where it is all the
        // following of the changes.
        PairedComparison changesShown("the pairs with changed rows in view", "list view");
        PairedComparison changesHidden("the pairs with none in view", "list view");
        std::vector<double> veskInView, listInView;
        std::vector<int> topsApart, pageSizes;
        for (int round = 0; round < rounds; ++round) {
            VeskSide vesk(rows);
            ListSide list(rows);
            runUntil([] { return false; }, 50);

            // First paint: the rows handed over and the window painted.
            pair(
                firstPaint, round,
                [&] {
                    return timed([&] {
                        vesk.table->setSource(rows);
                        paintNow(vesk.handle());
                    });
                },
                [&] {
                    return timed([&] {
                        list.sortByName(true);
                        SendMessageW(list.list, LVM_SETITEMCOUNT, rowCount, 0);
                        paintNow(list.list);
                    });
                });

            // A full re-sort, by name descending, and the repaint.
            pair(
                resort, round,
                [&] {
                    return timed([&] {
                        vesk.table->setSortOrder(vector<uint32_t>{0, 0});
                        paintNow(vesk.handle());
                    });
                },
                [&] {
                    return timed([&] {
                        list.sortByName(false);
                        paintNow(list.list);
                    });
                });

            // A page down.
            pair(
                page, round,
                [&] {
                    return timed([&] {
                        SendMessageW(vesk.handle(), WM_VSCROLL, SB_PAGEDOWN, 0);
                        UpdateWindow(vesk.handle());
                        GdiFlush();
                    });
                },
                [&] {
                    return timed([&] {
                        SendMessageW(list.list, WM_VSCROLL, SB_PAGEDOWN, 0);
                        UpdateWindow(list.list);
                        GdiFlush();
                    });
                });

            // Both sides show the same rows, so that the changes in view are
            // the same: the page down leaves their tops apart where their
            // rows differ in height.
            int listTop = int(SendMessageW(list.list, LVM_GETTOPINDEX, 0, 0));
            int veskTop = vesk.table->getVerticalPosition();
            RECT item = {LVIR_BOUNDS, 0, 0, 0};
            if (listTop != veskTop && SendMessageW(list.list, LVM_GETITEMRECT, WPARAM(listTop), LPARAM(&item))) {
                SendMessageW(list.list, LVM_SCROLL, 0, LPARAM((veskTop - listTop) * (item.bottom - item.top)));
                UpdateWindow(list.list);
            }
            topsApart.push_back(int(SendMessageW(list.list, LVM_GETTOPINDEX, 0, 0)) - veskTop);
            pageSizes.push_back(vesk.table->getRowsPerPage() - int(SendMessageW(list.list, LVM_GETCOUNTPERPAGE, 0, 0)));

            // 1,000 rows change a value that is not a key, and both repaint:
            // a few milliseconds against a few rows in view, so each round
            // takes several sets of changes, each a pair of its own.
            for (int set = 0; set < changeSets; ++set) {
                int turn = round * changeSets + set;
                std::vector<BenchRow*> changed = changedRows(rows, turn);
                int redrawn = 0;
                std::pair<double, double> times = pair(
                    changes, turn,
                    [&] {
                        return timed([&] {
                            for (BenchRow* row : changed) {
                                ++row->numbers[5];
                                rows->changed(row);
                            }
                            UpdateWindow(vesk.handle());
                            GdiFlush();
                        });
                    },
                    [&] {
                        return timed([&] {
                            redrawn = list.applyChanges(changed);
                            UpdateWindow(list.list);
                            GdiFlush();
                        });
                    });
                veskInView.push_back(vesk.inView(changed));
                listInView.push_back(redrawn);
                (redrawn ? changesShown : changesHidden).add(times.first, times.second);
            }
        }
        printf("Table of %d rows x %d columns in a %dx%d window against SysListView32 (LVS_OWNERDATA) beside it; "
               "%d rounds taking turns at going first (the row changes: %d pairs a round); ratios are medians of "
               "the pairs' ratios\n",
               rowCount, columnCount, windowWidth, windowHeight, rounds, changeSets);
        firstPaint.report(1e3, "ms", 0);
        resort.report(1e3, "ms", 0);
        page.report(1e3, "ms", 0);
        printf("  1,000 row changes: both sides get every change; rows in view among them (median): vesk's table "
               "%.0f, list view redraws %.0f\n",
               benchMedian(veskInView), benchMedian(listInView));
        printf("  the tops of the two views apart after aligning them, rows (each pair): ");
        for (size_t i = 0; i < topsApart.size(); ++i)
            printf("%s%d", i ? ", " : "", topsApart[i]);
        printf("; rows a page, vesk's less the list view's: %d\n", pageSizes.empty() ? 0 : pageSizes[0]);
        int alike = 0;
        for (size_t i = 0; i < veskInView.size(); ++i)
            alike += veskInView[i] == listInView[i];
        printf("  the same rows in view among the changes on both sides in %d of %zu pairs\n", alike,
               veskInView.size());
        changes.report(1e3, "ms", 1.0);
        changesShown.report(1e3, "ms", 0);
        changesHidden.report(1e3, "ms", 0);
    }
    OleUninitialize();
    delete globals;
    return 0;
}

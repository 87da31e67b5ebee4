// The object table on real windows over a changing enumeration: the column
// bar that comes with the second column, filters with their counts over
// the base filter, finding rows by any column's text, the saved state and
// the CSV export of what is shown.

#include "gui/win32.h"

#include "base/functionlistener.h"
#include "base/widestring.h"
#include "client/framework/findbar.h"
#include "client/framework/findstate.h"
#include "gui/editcontrol.h"
#include "gui/fieldview.h"
#include "common/filteredenum.h"
#include "client/framework/objecttable.h"
#include "common/filesystem.h"
#include "common/filetools.h"
#include "common/mutableenum.h"
#include "common/objectfilter.h"
#include "gui/buttonbar.h"
#include "gui/cellfactories.h"
#include "gui/combobox.h"
#include "gui/panes.h"
#include "gui/table.h"

#include "core/filestream.h"
#include "gui/guiharness.h"
#include "gui/recordingowner.h"

#include <doctest/doctest.h>

#include <string>

namespace {

struct ObjectTableFixture {
    ObjectTableFixture() {
        frame = new RecordingOwner;
        top = frame->createTopLevel(Rect(40, 40, 640, 440));
        rows = new MutableEnum;
        const char* names[] = {"core router", "edge switch", "lab printer", "edge router", "spare"};
        uint32_t keys[] = {10, 20, 30, 10, 99};
        for (uint32_t index = 0; index < 5; ++index)
            rows->add(new TestItem(index + 1, names[index], keys[index]));
        values = new MutableEnum;
        values->add(new TestItem(10, "Router"));
        values->add(new TestItem(20, "Switch"));
        values->add(new TestItem(30, "Printer"));
        table = new ObjectTable(top, nullptr, rows.get(), "Devices");
        table->getBody()->getWindow()->setRect(nullptr, Rect(0, 0, 600, 400), 0);
    }
    ~ObjectTableFixture() {
        table = nullptr;
        top->destroy();
    }
    void addColumns() {
        table->addColumn(createTextCell(uint32_t(nameOffset())), "Name", ColumnArgs(120));
        table->addColumn(createNumberCell(uint32_t(keyOffset()), 10), "Key", ColumnArgs(60));
    }
    std::string shownIds() {
        std::string ids;
        IEnum* shown = table->getShownRows();
        for (BaseObject* item = shown->next(nullptr); item; item = shown->next(item))
            ids += (ids.empty() ? "" : ",") + std::to_string(item->getId());
        return ids;
    }
    uint32_t selected() {
        vector<uint32_t> ids;
        table->getTable()->getSelection(ids);
        return ids.empty() ? BaseObject::noId : ids[0];
    }

    GuiTestSession session;
    RefPtr<RecordingOwner> frame;
    RefPtr<IWindow> top;
    RefPtr<MutableEnum> rows;
    RefPtr<MutableEnum> values;
    RefPtr<ObjectTable> table;
};

std::string objectTableReadBytes(const string& path) {
    ifstream file(filesystem::hostPath(path), ios::in | ios::binary);
    std::string text;
    char chunk[512];
    size_t got;
    while ((got = file.rdbuf()->xsgetn(chunk, sizeof chunk)) > 0)
        text.append(chunk, got);
    return text;
}

}  // namespace

TEST_CASE("ObjectTable: the column bar comes with the second column; without a session only Find") {
    ObjectTableFixture f;
    CHECK(f.table->getMainBar()->itemCount() == 1);
    CHECK(f.table->getMainBar()->itemIdAt(0) == ObjectTable::commandFind);
    f.table->addPrintButtons();
    CHECK(f.table->getMainBar()->itemCount() == 1);
    f.table->addColumn(createTextCell(uint32_t(nameOffset())), "Name", ColumnArgs(120));
    CHECK(f.table->getColumnBar() == nullptr);
    f.table->addColumn(createNumberCell(uint32_t(keyOffset()), 10), "Key", ColumnArgs(60));
    REQUIRE(f.table->getColumnBar());
    CHECK(f.table->getColumnBar()->itemIdAt(0) == ObjectTable::commandSelectColumns);
    CHECK(f.table->getIface(windowInterface) == f.table->getBody()->getWindow());
    CHECK(getTable(f.table.get()) == f.table->getTable());
}

TEST_CASE("ObjectTable: filters narrow the rows and count what the base filter admits") {
    ObjectTableFixture f;
    f.addColumns();
    f.table->addMemberFilter("Type", keyOffset(), f.values.get(), false);
    ComboBox* box = f.table->getFilterBox(0);
    REQUIRE(box);
    CHECK(box->getIds() == vector<uint32_t>{BaseObject::noId, 10, 20, 30});
    CHECK(f.shownIds() == "1,2,3,4,5");

    CHECK(f.table->getFilterValues(0)->getName(f.values->get(10)) == "Router -- 2");
    f.table->selectFilterValue(0, 10);
    CHECK(f.shownIds() == "1,4");
    // The shown rows follow the source.
    f.rows->change(2, [](TestItem& item) { item.key = 10; });
    CHECK(f.shownIds() == "1,2,4");
    // The open list shows the new count, in the same place, still chosen.
    char16_t entry[64] = {};
    box->getWindow()->send(CB_GETLBTEXT, 1, LPARAM(entry));
    CHECK(wideToUtf8(entry) == "Router -- 3");
    CHECK(box->getIds() == vector<uint32_t>{BaseObject::noId, 10, 20, 30});
    uint32_t chosen = 0;
    REQUIRE(box->getValue(&chosen));
    CHECK(chosen == 10);

    // The base filter restricts both the rows and what the filter counts.
    RefPtr<ObjectFilter> notSpare = notFilter(fieldEqualsFilter(keyOffset(), 99).get());
    RefPtr<ObjectFilter> edgeOnly = textMatchesFilter(nameOffset(), "^edge");
    f.table->setBaseFilter(edgeOnly.get());
    CHECK(f.shownIds() == "2,4");
    RelatedCounter* counts = f.table->getFilterValues(0);
    CHECK(counts->getName(f.values->get(10)) == "Router -- 2");
    CHECK(counts->getName(f.values->get(30)) == "Printer");

    f.table->selectFilterValue(0, BaseObject::noId);
    CHECK(f.shownIds() == "2,4");
    f.table->setBaseFilter(notSpare.get());
    CHECK(f.shownIds() == "1,2,3,4");
}

TEST_CASE("ObjectTable: a filter picked changes the rows shown, not the whole table: the selection stays") {
    ObjectTableFixture f;
    f.addColumns();
    f.table->addMemberFilter("Type", keyOffset(), f.values.get(), false);
    Table* table = f.table->getTable();
    table->reloadIfNeeded();
    table->selectItem(4);
    REQUIRE(f.selected() == 4);
    f.table->selectFilterValue(0, 10);
    CHECK_FALSE(table->isReloadPending());
    CHECK(table->getRowCount() == 2);
    CHECK(f.selected() == 4);
    // Back to all: the rows come back around the selected one.
    f.table->selectFilterValue(0, BaseObject::noId);
    CHECK(table->getRowCount() == 5);
    CHECK(f.selected() == 4);
    // A pick that leaves the selected row out takes it from the selection.
    f.table->selectFilterValue(0, 20);
    CHECK(table->getRowCount() == 1);
    CHECK(f.selected() == BaseObject::noId);
}

TEST_CASE("ObjectTable: find walks from the selection, wraps, and clears the selection without a match") {
    ObjectTableFixture f;
    f.addColumns();
    FindState state;
    struct Step {
        const char* what;
        bool backwards;
        uint32_t selected;
        FindStatus status;
    } steps[] = {
        {"ROUTER", false, 1, FindStatus::none},
        {"ROUTER", false, 4, FindStatus::none},
        // From the last match forwards: round to the first.
        {"ROUTER", false, 1, FindStatus::none},
        {"ROUTER", true, 4, FindStatus::none},
        // A match in a column's text other than the name.
        {"30", false, 3, FindStatus::none},
        {"nowhere", false, BaseObject::noId, FindStatus::notFound},
        {"spare", true, 5, FindStatus::none},
        // The only match is the selected row: found again, tried last.
        {"spare", false, 5, FindStatus::none},
    };
    for (const Step& step : steps) {
        CAPTURE(step.what);
        state.what = step.what;
        state.backwards = step.backwards;
        f.table->find(state);
        CHECK(state.status == step.status);
        CHECK(f.selected() == step.selected);
    }
    // Hidden columns are searched too.
    f.table->setColumnVisible(2, false);
    state.what = "20";
    state.backwards = false;
    f.table->find(state);
    CHECK(f.selected() == 2);
}

TEST_CASE("ObjectTable: the saved state keeps filters and visible columns; other lengths are ignored") {
    Message saved;
    {
        ObjectTableFixture f;
        f.addColumns();
        f.table->addMemberFilter("Type", keyOffset(), f.values.get(), false);
        int changes = 0;
        RefPtr<EventListener> counter = new FunctionListener([&changes](IEvent*) { ++changes; });
        f.table->getChangeEvent()->addListener(counter.get());
        f.table->selectFilterValue(0, 20);
        f.table->setColumnVisible(1, false);
        CHECK(changes == 2);
        f.table->saveState(saved);
        f.table->getChangeEvent()->removeListener(counter.get());
    }
    CHECK(saved.getU32Array("filterIDs") == vector<uint32_t>{20});
    CHECK(saved.getU32Array("columnVisibility") == vector<uint32_t>{0, 1});

    ObjectTableFixture same;
    same.addColumns();
    same.table->addMemberFilter("Type", keyOffset(), same.values.get(), false);
    same.table->loadState(saved);
    CHECK(same.shownIds() == "2");
    CHECK_FALSE(same.table->isColumnVisible(1));
    CHECK(same.table->isColumnVisible(2));

    ObjectTableFixture other;
    other.addColumns();
    other.table->addColumn(createTextCell(uint32_t(nameOffset())), "Again", ColumnArgs(60));
    other.table->loadState(saved);
    CHECK(other.table->isColumnVisible(1));
    CHECK(other.shownIds() == "1,2,3,4,5");
}

TEST_CASE("ObjectTable: the export holds the rows shown with the visible columns") {
    ObjectTableFixture f;
    f.addColumns();
    f.table->addColumn(createTextCell(uint32_t(nameOffset())), "Name, again", ColumnArgs(60));
    f.table->addMemberFilter("Type", keyOffset(), f.values.get(), false);
    f.table->selectFilterValue(0, 10);
    f.table->setColumnVisible(2, false);
    string path = "objecttable-export.csv";
    deleteNode(path);
    CHECK(f.table->exportCsv(path));
    CHECK(objectTableReadBytes(path) ==
          "Name,\"Name, again\"\r\ncore router,core router\r\nedge router,edge router\r\n");
    CHECK_FALSE(f.table->exportCsv("objecttable-no-such-folder\\out.csv"));
}

TEST_CASE("ObjectTable: Find opens the bar under the table; its searches select rows; Close takes it away") {
    ObjectTableFixture f;
    f.addColumns();
    Rect before = f.table->getTable()->getWindow()->getRect();
    f.table->getMainBar()->click(ObjectTable::commandFind);
    FindBar* bar = f.table->getFindBar();
    REQUIRE(bar);
    f.table->getBody()->layout();
    CHECK(f.table->getTable()->getWindow()->getRect().height() < before.height());
    bar->getWhatView()->getEdit()->setText("EDGE");
    // The rows are shown sorted by name: edge router (4), then edge switch (2).
    bar->getButtons()->click(FindBar::buttonNext);
    CHECK(f.selected() == 4);
    CHECK(bar->getState()->status == FindStatus::none);
    bar->getButtons()->click(FindBar::buttonNext);
    CHECK(f.selected() == 2);
    bar->getButtons()->click(FindBar::buttonPrev);
    CHECK(f.selected() == 4);
    bar->getWhatView()->getEdit()->setText("nowhere");
    bar->getButtons()->click(FindBar::buttonNext);
    CHECK(bar->getStatusText() == "not found");
    CHECK(f.selected() == BaseObject::noId);

    bar->getButtons()->click(FindBar::buttonClose);
    CHECK(f.table->getFindBar() == nullptr);
    f.table->getBody()->layout();
    CHECK(f.table->getTable()->getWindow()->getRect().height() == before.height());
    // The key binding opens a new bar with a fresh state.
    f.table->toggleFind();
    REQUIRE(f.table->getFindBar());
    CHECK(f.table->getFindBar()->getState()->what.empty());
    f.table->toggleFind();
    CHECK(f.table->getFindBar() == nullptr);
}

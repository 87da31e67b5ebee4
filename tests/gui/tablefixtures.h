#pragma once
// Rows for table tests: objects with a parent id, a text and a number, an
// enumeration of them in an order of its own that announces every change
// as a mirror does, and a table model that records what it asks of its
// window.

#include "base/callbacklist.h"
#include "base/enum.h"
#include "base/object.h"
#include "base/objectinterface.h"
#include "gui/cellfactories.h"
#include "gui/tablemodel.h"
#include "core/refptr.h"

#include <stdint.h>

#include <algorithm>
#include <map>
#include <vector>

struct TestRow : BaseObject {
    TestRow(uint32_t id, const char* text, uint32_t number, uint32_t parentId = BaseObject::noId)
        : BaseObject(id, text), parentId(parentId), text(text), number(number) {}

    uint32_t parentId;
    string text;
    uint32_t number;
};

inline uint32_t textOffset() {
    return uint32_t(memberOffset(&TestRow::text));
}
inline uint32_t numberOffset() {
    return uint32_t(memberOffset(&TestRow::number));
}

// The items in the enumeration's own order; every change is announced
// with the codes of the object maps.
class TestRowEnum : public IEnum {
public:
    TestRowEnum() { CallbackList::create(callbacks); }

    BaseObject* get(uint32_t id) override {
        for (TestRow* row : items) {
            if (row->id == id)
                return row;
        }
        return nullptr;
    }
    BaseObject* next(BaseObject* item) override {
        ++nextCalls;
        if (!item)
            return items.empty() ? nullptr : items.front();
        auto found = positions.find(item);
        if (found == positions.end() || found->second + 1 >= items.size())
            return nullptr;
        return items[found->second + 1];
    }
    uint32_t getParentId(BaseObject* item) override { return static_cast<TestRow*>(item)->parentId; }
    RefPtr<Subscription> subscribe(const EnumCallback& callback) override { return callbacks->connect(callback); }

    // Changes without announcing them (loading before the table reads).
    TestRow* put(uint32_t id, const char* text, uint32_t number, uint32_t parentId = BaseObject::noId) {
        TestRow* row = new TestRow(id, text, number, parentId);
        row->retain();
        items.push_back(row);
        reindex();
        return row;
    }
    TestRow* row(uint32_t id) { return static_cast<TestRow*>(get(id)); }

    // Changes announced as a mirror announces them.
    TestRow* add(uint32_t id, const char* text, uint32_t number, uint32_t parentId = BaseObject::noId,
                 size_t at = size_t(-1)) {
        TestRow* row = new TestRow(id, text, number, parentId);
        row->retain();
        items.insert(items.begin() + std::min(at, items.size()), row);
        reindex();
        callbacks->emit(ListChange::added, row);
        return row;
    }
    void change(uint32_t id, const char* text, uint32_t number) {
        TestRow* changed = row(id);
        changed->text = text;
        changed->number = number;
        callbacks->emit(ListChange::changed, changed);
    }
    void reparent(uint32_t id, uint32_t parentId) {
        TestRow* changed = row(id);
        changed->parentId = parentId;
        callbacks->emit(ListChange::changed, changed);
    }
    void remove(uint32_t id) {
        TestRow* gone = row(id);
        callbacks->emit(ListChange::removed, gone);
        items.erase(std::find(items.begin(), items.end(), gone));
        reindex();
        gone->release();
    }
    // To the index in the enumeration's order.
    void move(uint32_t id, size_t to) {
        TestRow* moved = row(id);
        items.erase(std::find(items.begin(), items.end(), moved));
        items.insert(items.begin() + std::min(to, items.size()), moved);
        reindex();
        callbacks->emit(ListChange::moved, moved);
    }
    void resetAll() { callbacks->emit(ListChange::reset, nullptr); }
    // Every item gone, without announcing it (a reset follows).
    void clear() {
        for (TestRow* row : items)
            row->release();
        items.clear();
        reindex();
    }

    ~TestRowEnum() override {
        for (TestRow* row : items)
            row->release();
    }

    int nextCalls = 0;

private:
    void reindex() {
        positions.clear();
        for (size_t i = 0; i < items.size(); ++i)
            positions[items[i]] = i;
    }

    std::vector<TestRow*> items;
    std::map<const BaseObject*, size_t> positions;
    RefPtr<CallbackList> callbacks;
};

class CountingListener : public Counted<EventListener> {
public:
    void onEvent(IEvent*) override { ++count; }
    int count = 0;
};

// Records the window work the model asks for.
class RecordingTableModel : public TableModel {
public:
    static const int orderWidth = 24;

    RecordingTableModel() : TableModel(orderWidth), stateNotes(new CountingListener) {
        setStateForwarder(stateNotes);
    }

    void invalidateAll() override { ++fullInvalidations; }
    void invalidateRect(const Rect& rect) override { invalidated.push_back(rect); }
    void applyScrollBars() override { ++scrollBarUpdates; }
    void movePixels(int dx) override { moved.push_back(dx); }
    void takeFocus() override { focused = true; }
    void captureMouse() override { captured = true; }
    void releaseMouse() override { captured = false; }
    void showSizingCursor(bool sizing) override { sizingCursor = sizing; }
    void startRowDrag(const Point& point) override { drags.push_back(point); }
    bool hasDragSource() override { return ownDragSource; }

    // Two columns: "Name" (text, 100 pixels) and "Number" (60 pixels), and a
    // view of ten rows.
    void addStandardColumns() {
        addColumn(createTextCell(textOffset()), "Name", ColumnArgs(100));
        addColumn(createNumberCell(numberOffset(), 10), "Number", ColumnArgs(60));
        setClientSize(Point(400, getHeaderHeight() + 10 * rowHeight), getHeaderHeight() + 10 * rowHeight + 2);
    }

    std::vector<uint32_t> shownIds() const {
        std::vector<uint32_t> ids;
        for (TableRow* row = firstRow(); row; row = nextRow(row))
            ids.push_back(row->id());
        return ids;
    }
    std::vector<uint32_t> selectedIds() {
        vector<uint32_t> ids;
        getSelection(ids);
        return std::vector<uint32_t>(ids.begin(), ids.end());
    }
    uint32_t focusId() const { return getFocusRow() ? getFocusRow()->id() : BaseObject::noId; }
    // The middle of view row k, in the Name column.
    Point rowPoint(int k, int x = 50) const { return Point(x, getHeaderHeight() + k * rowHeight + 7); }
    int stateNotifications() const { return stateNotes->count; }

    int fullInvalidations = 0;
    std::vector<Rect> invalidated;
    int scrollBarUpdates = 0;
    std::vector<int> moved;
    bool focused = false;
    bool captured = false;
    bool sizingCursor = false;
    std::vector<Point> drags;
    bool ownDragSource = false;
    RefPtr<CountingListener> stateNotes;
};

inline std::vector<uint32_t> ids(std::initializer_list<uint32_t> list) {
    return std::vector<uint32_t>(list);
}

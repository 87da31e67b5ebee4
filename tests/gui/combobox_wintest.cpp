// Combo boxes on the display over an enumeration that changes: order,
// renames, removals, resets, the choice kept or made, an editable box's
// text, sizes and the automatic width, choosing with the keyboard, and the
// look of the list, with icons and the items' colours.

#include "gui/win32.h"

#include "base/callbacklist.h"
#include "base/enum.h"
#include "base/functionlistener.h"
#include "gui/combobox.h"
#include "gui/dc.h"
#include "gui/drawingobjects.h"
#include "gui/resourcecache.h"
#include "gui/tooltip.h"
#include "gui/window.h"

#include "controlboard.h"
#include "screenshot.h"

#include <doctest/doctest.h>

#include <string>

namespace {

// Items in the order added; changes are announced as the mirrors do.
class ComboBoxChangingEnum : public IEnum {
public:
    ComboBoxChangingEnum() { CallbackList::create(callbacks); }
    BaseObject* get(uint32_t id) override {
        for (const RefPtr<BaseObject>& item : items) {
            if (item->id == id)
                return item;
        }
        return nullptr;
    }
    BaseObject* next(BaseObject* item) override {
        if (!item)
            return items.empty() ? nullptr : items[0].get();
        for (size_t i = 0; i + 1 < items.size(); ++i) {
            if (items[i] == item)
                return items[i + 1];
        }
        return nullptr;
    }
    RefPtr<Subscription> subscribe(const EnumCallback& callback) override { return callbacks->connect(callback); }

    void add(uint32_t id, const char* name) {
        items.push_back(new BaseObject(id, name));
        callbacks->emit(ListChange::added, items.back());
    }
    void rename(uint32_t id, const char* name) {
        BaseObject* item = get(id);
        item->name = name;
        callbacks->emit(ListChange::changed, item);
    }
    void remove(uint32_t id) {
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i]->id == id) {
                RefPtr<BaseObject> item = items[i];
                items.erase(items.begin() + i);
                callbacks->emit(ListChange::removed, item);
                return;
            }
        }
    }
    // Replaced without a word, then a reset.
    void replace(std::initializer_list<std::pair<uint32_t, const char*>> entries) {
        items.clear();
        for (const auto& entry : entries)
            items.push_back(new BaseObject(entry.first, entry.second));
        callbacks->emit(ListChange::reset, nullptr);
    }

    vector<RefPtr<BaseObject>> items;
    RefPtr<CallbackList> callbacks;
};

// With an icon and a text colour of its own for some items.
class DecoratedEnum : public ComboBoxChangingEnum {
public:
    Icon* getIcon(BaseObject* item) override {
        for (const auto& entry : icons) {
            if (entry.first == item->id)
                return getResourceCache()->getIcon(entry.second);
        }
        return nullptr;
    }
    Color getTextColor(BaseObject* item) override {
        for (const auto& entry : colors) {
            if (entry.first == item->id)
                return entry.second;
        }
        return Color(COLOR_WINDOWTEXT);
    }
    std::vector<std::pair<uint32_t, int>> icons;
    std::vector<std::pair<uint32_t, Color>> colors;
};

std::vector<uint32_t> idsOf(ComboBox* box) {
    return std::vector<uint32_t>(box->getIds().begin(), box->getIds().end());
}

std::string entryText(ComboBox* box, int index) {
    wchar_t buffer[256] = {};
    box->getWindow()->send(CB_GETLBTEXT, WPARAM(index), LPARAM(buffer));
    std::string text;
    for (wchar_t* unit = buffer; *unit; ++unit)
        text += char(*unit);
    return text;
}

}  // namespace

TEST_CASE(
    "Combo box sorted: capitals first; a rename moves the chosen entry and keeps it chosen; a rename to the same text changes nothing") {
    GuiTestSession session;
    ControlBoard board("Combo sorted");
    RefPtr<ComboBoxChangingEnum> items = new ComboBoxChangingEnum;
    items->add(1, "beta");
    items->add(2, "alpha");
    items->add(3, "Gamma");
    RefPtr<ComboBox> box = createComboBox(board.board, ComboBoxArgs(items).sortedByName());
    CHECK(idsOf(box) == std::vector<uint32_t>{3, 2, 1});
    CHECK(entryText(box, 0) == "Gamma");
    // Nothing was chosen: the first entry (no id -1 or 0 here).
    uint32_t value = 0;
    REQUIRE(box->getValue(&value));
    CHECK(value == 3);
    box->setValue(2);
    items->rename(2, "zulu");
    CHECK(idsOf(box) == std::vector<uint32_t>{3, 1, 2});
    REQUIRE(box->getValue(&value));
    CHECK(value == 2);
    CHECK(box->getText() == "zulu");

    int paints = 0;
    (void)paints;
    items->rename(2, "zulu");
    CHECK(idsOf(box) == std::vector<uint32_t>{3, 1, 2});
    items->add(4, "delta");
    CHECK(idsOf(box) == std::vector<uint32_t>{3, 1, 4, 2});
    items->remove(1);
    CHECK(idsOf(box) == std::vector<uint32_t>{3, 4, 2});
    CHECK(box->getWindow()->send(CB_GETCOUNT, 0, 0) == 3);
    // Unknown ids change nothing.
    box->setValue(99);
    REQUIRE(box->getValue(&value));
    CHECK(value == 2);
}

TEST_CASE(
    "Combo box unsorted: the enumeration's order, also after a reset; a reset chooses the id -1 and fires the select event") {
    GuiTestSession session;
    ControlBoard board("Combo reset");
    RefPtr<ComboBoxChangingEnum> items = new ComboBoxChangingEnum;
    items->add(5, "five");
    items->add(2, "two");
    RefPtr<ComboBox> box = createComboBox(board.board, ComboBoxArgs(items));
    CHECK(idsOf(box) == std::vector<uint32_t>{5, 2});
    int selects = 0;
    RefPtr<Subscription> subscription =
        subscribe(box->getSelectEvent(), new FunctionListener([&](IEvent*) { ++selects; }));
    items->replace({{7, "seven"}, {uint32_t(-1), "(none)"}, {0, "zero"}});
    CHECK(idsOf(box) == std::vector<uint32_t>{7, uint32_t(-1), 0});
    uint32_t value = 0;
    REQUIRE(box->getValue(&value));
    CHECK(value == uint32_t(-1));
    CHECK(selects == 1);
    // The choice survives a reset while its item does.
    box->setValue(7);
    box->reload();
    REQUIRE(box->getValue(&value));
    CHECK(value == 7);
    CHECK(selects == 1);

    // Without selectFirst nothing is chosen for the box.
    RefPtr<ComboBox> quiet = createComboBox(board.board, ComboBoxArgs());
    quiet->setSelectFirst(false);
    CHECK_FALSE(quiet->getValue(&value));
}

TEST_CASE(
    "Combo box unsorted renames: the entry keeps its place and its text follows, the choice stays, the field repaints "
    "for the chosen one, an open list keeps its scroll position") {
    GuiTestSession session;
    ControlBoard board("Combo renames");
    RefPtr<ComboBoxChangingEnum> items = new ComboBoxChangingEnum;
    for (uint32_t id = 1; id <= 40; ++id)
        items->add(id, ("item " + std::to_string(id)).c_str());
    RefPtr<ComboBox> box = createComboBox(board.board, ComboBoxArgs(items));
    board.place(box, Rect(10, 10, 200, 34));
    board.show();
    HWND field = box->getWindow()->getHandle();
    box->setValue(3);
    UpdateWindow(field);
    // Before the choice, at it, after it.
    items->rename(2, "second -- 7");
    items->rename(3, "third -- 12");
    items->rename(40, "last");
    std::vector<uint32_t> order;
    for (uint32_t id = 1; id <= 40; ++id)
        order.push_back(id);
    CHECK(idsOf(box) == order);
    CHECK(entryText(box, 1) == "second -- 7");
    CHECK(entryText(box, 2) == "third -- 12");
    CHECK(entryText(box, 39) == "last");
    CHECK(box->getWindow()->send(CB_GETCOUNT, 0, 0) == 40);
    uint32_t value = 0;
    REQUIRE(box->getValue(&value));
    CHECK(value == 3);
    CHECK(box->getText() == "third -- 12");
    CHECK(GetUpdateRect(field, nullptr, FALSE));
    UpdateWindow(field);
    items->rename(3, "third -- 13");
    CHECK(GetUpdateRect(field, nullptr, FALSE));
    // Renamed to the same text: nothing changes.
    UpdateWindow(field);
    items->rename(3, "third -- 13");
    CHECK_FALSE(GetUpdateRect(field, nullptr, FALSE));

    box->getWindow()->send(CB_SHOWDROPDOWN, TRUE, 0);
    REQUIRE(box->isDroppedDown());
    box->getWindow()->send(CB_SETTOPINDEX, 20, 0);
    LRESULT top = box->getWindow()->send(CB_GETTOPINDEX, 0, 0);
    REQUIRE(top > 0);
    items->rename(5, "fifth");
    items->rename(top + 1, "shown");
    CHECK(box->getWindow()->send(CB_GETTOPINDEX, 0, 0) == top);
    CHECK(entryText(box, 4) == "fifth");
    CHECK(entryText(box, int(top)) == "shown");
    REQUIRE(box->getValue(&value));
    CHECK(value == 3);
    box->getWindow()->send(CB_SHOWDROPDOWN, FALSE, 0);
}

// The list's own text of an entry, read past the box.
std::string listText(ComboBox* box, int index) {
    COMBOBOXINFO info = {};
    info.cbSize = sizeof info;
    if (!GetComboBoxInfo(box->getWindow()->getHandle(), &info))
        return "(no list)";
    wchar_t buffer[256] = {};
    SendMessageW(info.hwndList, LB_GETTEXT, WPARAM(index), LPARAM(buffer));
    std::string text;
    for (wchar_t* unit = buffer; *unit; ++unit)
        text += char(*unit);
    return text;
}

TEST_CASE("Combo box closed renames: the list is rewritten once, when it opens by keyboard or by click or is read") {
    GuiTestSession session;
    ControlBoard board("Combo closed renames");
    RefPtr<ComboBoxChangingEnum> items = new ComboBoxChangingEnum;
    for (uint32_t id = 1; id <= 5; ++id)
        items->add(id, ("item " + std::to_string(id)).c_str());
    RefPtr<ComboBox> box = createComboBox(board.board, ComboBoxArgs(items));
    board.place(box, Rect(10, 10, 200, 34));
    board.show();
    box->setValue(1);
    REQUIRE(box->getWindow()->setFocus());
    for (int count = 1; count <= 5; ++count)
        items->rename(2, ("two -- " + std::to_string(count)).c_str());
    // A pushed count per change: the closed list keeps its old text meanwhile.
    CHECK(listText(box, 1) == "item 2");
    pressKey(VK_DOWN, {VK_MENU});
    REQUIRE(pumpUntil([&] { return box->isDroppedDown(); }));
    CHECK(listText(box, 1) == "two -- 5");
    // While open, every rename shows at once.
    items->rename(3, "three");
    CHECK(listText(box, 2) == "three");
    box->getWindow()->send(CB_SHOWDROPDOWN, FALSE, 0);

    items->rename(4, "four -- 9");
    items->rename(1, "one -- 2");
    Rect field = box->getWindow()->getRect();
    clickAt(box->getWindow()->clientToScreen(Point(field.width() - 8, field.height() / 2)));
    REQUIRE(pumpUntil([&] { return box->isDroppedDown(); }));
    CHECK(listText(box, 3) == "four -- 9");
    CHECK(listText(box, 0) == "one -- 2");
    box->getWindow()->send(CB_SHOWDROPDOWN, FALSE, 0);
    uint32_t value = 0;
    REQUIRE(box->getValue(&value));
    CHECK(value == 1);

    // Read through the box, the texts are current; the entries stay in place.
    items->rename(5, "five");
    CHECK(entryText(box, 4) == "five");
    CHECK(idsOf(box) == std::vector<uint32_t>{1, 2, 3, 4, 5});
}

TEST_CASE("Combo box editable: the text typed stays when the enumeration changes") {
    GuiTestSession session;
    ControlBoard board("Combo editable");
    RefPtr<ComboBoxChangingEnum> items = new ComboBoxChangingEnum;
    items->add(1, "public");
    RefPtr<ComboBox> box = createComboBox(board.board, ComboBoxArgs(items).editableText());
    board.place(box, Rect(10, 10, 200, 34));
    board.show();
    REQUIRE(pumpUntil([&] { return GetFocus() != nullptr; }));
    box->getWindow()->setFocus();
    typeText(u"private");
    CHECK(box->getText() == "private");
    uint32_t value = 0;
    CHECK_FALSE(box->getValue(&value));
    items->add(2, "monitor");
    CHECK(box->getText() == "private");
    CHECK(idsOf(box) == std::vector<uint32_t>{1, 2});
}

TEST_CASE(
    "Combo box size: the widest name or \"(unknown)\", at least 30, plus borders and the arrow; the field's height + 6") {
    GuiTestSession session;
    ControlBoard board("Combo size");
    RefPtr<ComboBoxChangingEnum> none = new ComboBoxChangingEnum;
    RefPtr<ComboBox> empty = createComboBox(board.board, ComboBoxArgs(none));
    RefPtr<DC> dc = createWindowDC(board.surface());
    dc->selectFont(getDefaultGuiFont());
    TEXTMETRICW metrics = {};
    dc->getTextMetrics(&metrics);
    int frame = 2 * (metrics.tmInternalLeading + GetSystemMetrics(SM_CXEDGE)) + GetSystemMetrics(SM_CXVSCROLL);
    int unknown = dc->getTextSize("(unknown)").x;
    Point emptySize = empty->getPreferredSize(0, 0);
    CHECK(emptySize.x == (unknown > 30 ? unknown : 30) + frame);
    CHECK(emptySize.y == empty->getWindow()->send(CB_GETITEMHEIGHT, WPARAM(-1), 0) + 6);
    CHECK(empty->getPreferredSize(400, 0).x == 400);
    RefPtr<ComboBoxChangingEnum> named = new ComboBoxChangingEnum;
    named->add(1, "A rather long profile name");
    RefPtr<ComboBox> box = createComboBox(board.board, ComboBoxArgs(named).heights(20, -1));
    CHECK(box->getPreferredSize(0, 0).x == dc->getTextSize("A rather long profile name").x + frame);
    // The field asked 5 pixels taller than the default 15.
    CHECK(box->getPreferredSize(0, 0).y - emptySize.y == 5);
    box->setWidthChars(40);
    CHECK(box->getPreferredSize(0, 0).x == 40 * dc->getTextSize("W").x + 7 + frame);
}

TEST_CASE("Combo box keys: arrows choose, and the choice reaches the select event; Enter in an open list closes it") {
    GuiTestSession session;
    ControlBoard board("Combo keys");
    RefPtr<ComboBoxChangingEnum> items = new ComboBoxChangingEnum;
    items->add(1, "one");
    items->add(2, "two");
    items->add(3, "three");
    RefPtr<ComboBox> box = createComboBox(board.board, ComboBoxArgs(items));
    int selects = 0;
    RefPtr<Subscription> subscription =
        subscribe(box->getSelectEvent(), new FunctionListener([&](IEvent*) { ++selects; }));
    board.place(box, Rect(10, 10, 200, 34));
    board.show();
    REQUIRE(box->getWindow()->setFocus());
    uint32_t value = 0;
    REQUIRE(box->getValue(&value));
    CHECK(value == 1);
    // Alt+Down opens the list (Down alone picks the next entry); while it
    // is open Enter and Escape are the list's, not the dialog's.
    MSG enter = {box->getWindow()->getHandle(), WM_KEYDOWN, VK_RETURN, 0};
    CHECK((box->getWindow()->send(WM_GETDLGCODE, VK_RETURN, LPARAM(&enter)) & DLGC_WANTALLKEYS) == 0);
    pressKey(VK_DOWN, {VK_MENU});
    REQUIRE(pumpUntil([&] { return box->isDroppedDown(); }));
    CHECK((box->getWindow()->send(WM_GETDLGCODE, VK_RETURN, LPARAM(&enter)) & DLGC_WANTALLKEYS) != 0);
    pressKey(VK_DOWN);
    pressKey(VK_DOWN);
    pressKey(VK_RETURN);
    CHECK_FALSE(box->isDroppedDown());
    REQUIRE(box->getValue(&value));
    CHECK(value == 3);
    CHECK(selects >= 1);
}

TEST_CASE("Combo box pictures: a chosen item, a disabled box, an editable box, and an open list") {
    GuiTestSession session;
    ControlBoard board("Combo look");
    RefPtr<ComboBoxChangingEnum> items = new ComboBoxChangingEnum;
    items->add(1, "Router");
    items->add(2, "Switch");
    items->add(3, "Printer");
    RefPtr<ComboBox> chosen = createComboBox(board.board, ComboBoxArgs(items).sortedByName());
    RefPtr<ComboBox> disabled = createComboBox(board.board, ComboBoxArgs(items).sortedByName());
    RefPtr<ComboBox> editable = createComboBox(board.board, ComboBoxArgs(items).editableText());
    RefPtr<ComboBox> open = createComboBox(board.board, ComboBoxArgs(items));
    chosen->setValue(3);
    disabled->setEnabled(false);
    editable->setText("free text");
    board.place(chosen, Rect(10, 10, 150, 34));
    board.place(disabled, Rect(10, 40, 150, 64));
    board.place(editable, Rect(10, 70, 150, 94));
    board.place(open, Rect(200, 10, 340, 34));
    board.show();
    REQUIRE(open->getWindow()->setFocus());
    pressKey(VK_DOWN, {VK_MENU});
    REQUIRE(pumpUntil([&] { return open->isDroppedDown(); }));
    GuiTestSession::settleWindows();
    Rect area = board.surface()->getClientRect();
    Point origin = board.surface()->clientToScreen(Point(0, 0));
    CHECK_SCREEN_AREA(Rect(origin, area.size()), "combobox-states");
    pressKey(VK_ESCAPE);
}

TEST_CASE(
    "Combo box automatic width: a wider item widens it by its width + 5, a narrower one does not; a reset measures anew") {
    GuiTestSession session;
    ControlBoard board("Combo width");
    RefPtr<DC> dc = createWindowDC(board.surface());
    dc->selectFont(getDefaultGuiFont());
    TEXTMETRICW metrics = {};
    dc->getTextMetrics(&metrics);
    int frame = 2 * (metrics.tmInternalLeading + GetSystemMetrics(SM_CXEDGE)) + GetSystemMetrics(SM_CXVSCROLL);
    auto widthOf = [&](const char* name) { return dc->getTextSize(name).x; };

    RefPtr<ComboBoxChangingEnum> items = new ComboBoxChangingEnum;
    items->add(1, "A rather long profile name");
    RefPtr<ComboBox> box = createComboBox(board.board, ComboBoxArgs(items));
    box->setAutoWidth(true);
    // Before any size was asked: a short item added does not make the box
    // narrower than the names it holds.
    items->add(2, "x");
    CHECK(box->getPreferredSize(0, 0).x == widthOf("A rather long profile name") + frame);

    struct Step {
        const char* added;
        const char* widest;
        int extra;
    };
    const Step steps[] = {
        {"An even longer profile name for the lab", "An even longer profile name for the lab", 5},
        {"short", "An even longer profile name for the lab", 5},
        {"The longest profile name of them all, by far", "The longest profile name of them all, by far", 5},
    };
    uint32_t id = 3;
    for (const Step& step : steps) {
        CAPTURE(step.added);
        items->add(id++, step.added);
        CHECK(box->getPreferredSize(0, 0).x == widthOf(step.widest) + step.extra + frame);
    }
    // A rename is measured as an addition.
    items->rename(2, "A renamed profile whose name is the widest of all now");
    CHECK(box->getPreferredSize(0, 0).x ==
          widthOf("A renamed profile whose name is the widest of all now") + 5 + frame);
    // A reset forgets the measure: the names are measured anew, without the 5.
    items->replace({{7, "lab"}, {8, "Core profile"}});
    CHECK(box->getPreferredSize(0, 0).x == widthOf("Core profile") + frame);

    // Without the automatic width the first measure stays.
    RefPtr<ComboBoxChangingEnum> fixedItems = new ComboBoxChangingEnum;
    fixedItems->add(1, "router");
    RefPtr<ComboBox> fixed = createComboBox(board.board, ComboBoxArgs(fixedItems));
    int before = fixed->getPreferredSize(0, 0).x;
    fixedItems->add(2, "A much longer name than router");
    CHECK(fixed->getPreferredSize(0, 0).x == before);
}

TEST_CASE(
    "Combo box icons and colours: every name after the icon column once an item has an icon; each name in its item's colour") {
    GuiTestSession session;
    ControlBoard board("Combo icons");
    RefPtr<DecoratedEnum> items = new DecoratedEnum;
    items->icons = {{1, 202}, {3, 201}};
    items->colors = {{2, Color::fromRgb(0xC0, 0, 0)}, {3, Color::fromRgb(0, 0x80, 0)}};
    items->add(1, "Router");
    items->add(2, "Switch (down)");
    items->add(3, "Printer (up)");
    items->add(4, "Camera");
    RefPtr<DecoratedEnum> plainItems = new DecoratedEnum;
    plainItems->colors = {{2, Color::fromRgb(0, 0, 0xC0)}};
    plainItems->add(1, "Gateway");
    plainItems->add(2, "Firewall");
    RefPtr<ComboBox> decorated = createComboBox(board.board, ComboBoxArgs(items).heights(18, 18));
    RefPtr<ComboBox> chosen = createComboBox(board.board, ComboBoxArgs(items).heights(18, 18));
    RefPtr<ComboBox> plain = createComboBox(board.board, ComboBoxArgs(plainItems));
    chosen->setValue(3);
    plain->setValue(2);
    board.place(decorated, Rect(10, 10, 170, 37));
    board.place(chosen, Rect(200, 10, 360, 37));
    board.place(plain, Rect(200, 50, 360, 74));
    board.show();
    REQUIRE(decorated->getWindow()->setFocus());
    pressKey(VK_DOWN, {VK_MENU});
    REQUIRE(pumpUntil([&] { return decorated->isDroppedDown(); }));
    GuiTestSession::settleWindows();
    Rect area = board.surface()->getClientRect();
    Point origin = board.surface()->clientToScreen(Point(0, 0));
    CHECK_SCREEN_AREA(Rect(origin, area.size()), "combobox-icons");
    pressKey(VK_ESCAPE);
}

namespace {

// The screen rectangle of the box's drop-down list, and whether it shows.
Rect listRect(ComboBox* box, bool* shown) {
    COMBOBOXINFO info = {};
    info.cbSize = sizeof info;
    REQUIRE(GetComboBoxInfo(box->getWindow()->getHandle(), &info));
    RECT area = {};
    GetWindowRect(info.hwndList, &area);
    *shown = IsWindowVisible(info.hwndList) != 0;
    return Rect(area.left, area.top, area.right, area.bottom);
}

}  // namespace

TEST_CASE(
    "Combo box by mouse: the arrow drops the list under the field, a click chooses; a layout while it is open never "
    "leaves the mouse captured") {
    GuiTestSession session;
    ControlBoard board("Combo mouse");
    RefPtr<ComboBoxChangingEnum> items = new ComboBoxChangingEnum;
    items->add(1, "plain");
    items->add(2, "secure");
    RefPtr<ComboBox> box = createComboBox(board.board, ComboBoxArgs(items));
    RefPtr<ComboBox> other = createComboBox(board.board, ComboBoxArgs(items));
    int selects = 0;
    RefPtr<Subscription> subscription =
        subscribe(box->getSelectEvent(), new FunctionListener([&](IEvent*) { ++selects; }));
    const Rect placed(20, 20, 180, 41);
    board.place(box, placed);
    board.place(other, Rect(220, 20, 380, 41));
    board.show();
    IWindow* field = box->getWindow();
    Point arrow(field->getClientRect().right - 8, field->getClientRect().height() / 2);

    struct Case {
        const char* name;
        // Where the layout puts the box while the list is open (the same
        // place, or another).
        Rect relaid;
        bool staysOpen;
    };
    const Case cases[] = {
        {"laid out again in its place", placed, true},
        {"moved by the layout", Rect(20, 60, 180, 81), false},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        board.place(box, placed);
        ControlBoard::click(box, arrow);
        REQUIRE(pumpUntil([&] { return box->isDroppedDown(); }));
        bool shown = false;
        Rect list = listRect(box, &shown);
        Rect screenField = Rect(field->clientToScreen(Point(0, 0)), field->getRect().size());
        CHECK(shown);
        CHECK(list.top == screenField.bottom);
        CHECK(list.left == screenField.left);

        board.place(box, c.relaid);
        GuiTestSession::settleWindows();
        CHECK(box->isDroppedDown() == c.staysOpen);
        listRect(box, &shown);
        CHECK(shown == c.staysOpen);
        if (c.staysOpen) {
            // A click on the second entry chooses it and closes the list.
            int before = selects;
            clickAt(Point(list.left + 10, list.top + 1 + 15 + 7));
            REQUIRE(pumpUntil([&] { return !box->isDroppedDown(); }));
            uint32_t value = 0;
            REQUIRE(box->getValue(&value));
            CHECK(value == 2);
            CHECK(selects > before);
        }
        // The mouse is free: a click on the other box reaches it.
        CHECK(GetCapture() == nullptr);
        ControlBoard::click(other, Point(8, 8));
        CHECK(other->getWindow()->hasFocus());
        REQUIRE(pumpUntil([&] { return other->isDroppedDown(); }));
        ControlBoard::click(other, Point(8, 8));
        REQUIRE(pumpUntil([&] { return !other->isDroppedDown(); }));
    }
}

TEST_CASE("Combo box with a name longer than the screen: the field stays narrow and ends it with \"...\", its "
          "tooltip shows it whole, the open list is as wide as the screen allows") {
    GuiTestSession session;
    ControlBoard board("Combo long name");
    std::string longName = "core-router";
    while (longName.size() < 300)
        longName += " of the second floor";
    RefPtr<ComboBoxChangingEnum> items = new ComboBoxChangingEnum;
    items->add(1, "all");
    items->add(2, longName.c_str());
    RefPtr<ComboBox> box = createComboBox(board.board, ComboBoxArgs(items));
    box->setValue(2);
    RefPtr<DC> dc = createWindowDC(board.surface());
    dc->selectFont(getDefaultGuiFont());
    TEXTMETRICW metrics = {};
    dc->getTextMetrics(&metrics);
    int frame = 2 * (metrics.tmInternalLeading + GetSystemMetrics(SM_CXEDGE)) + GetSystemMetrics(SM_CXVSCROLL);
    REQUIRE(dc->getTextSize(longName.c_str()).x > GetSystemMetrics(SM_CXSCREEN));
    CHECK(box->getPreferredSize(0, 0).x == ComboBox::maxFieldTextWidth + frame);
    int listWidth = int(box->getWindow()->send(CB_GETDROPPEDWIDTH, 0, 0));
    CHECK(listWidth == GetSystemMetrics(SM_CXSCREEN));
    board.place(box, Rect(10, 10, 250, 34));
    board.show();
    GuiTestSession::settleWindows();
    Point origin = board.surface()->clientToScreen(Point(0, 0));
    CHECK_SCREEN_AREA(Rect(origin + Point(10, 10), Point(240, 24)), "combobox-long-name");
    // The pointer resting on the field: the whole name in a tooltip.
    moveMouse(origin + Point(60, 20));
    REQUIRE(pumpUntil([] { return getShownTooltip() != nullptr; }, 3000));
    // Wrapped into several lines: the whole name, not the field's text.
    CHECK(getShownTooltip()->getPreferredSize(-1, -1).y > 40);
    // A short choice fits: no tooltip.
    box->setValue(1);
    moveMouse(origin + Point(61, 21));
    pumpFor(1500);
    CHECK(getShownTooltip() == nullptr);
    parkMouse();
}

TEST_CASE(
    "Combo box heights: the field is its height + 6, the entries theirs; a long list opens in whole entries within "
    "400 pixels, also after a layout taller than the field") {
    GuiTestSession session;
    ControlBoard board("Combo heights");
    RefPtr<ComboBoxChangingEnum> items = new ComboBoxChangingEnum;
    for (uint32_t id = 1; id <= 60; ++id)
        items->add(id, "entry");
    struct Case {
        const char* name;
        ComboBoxArgs args;
        int field;
        int entry;
    };
    const Case cases[] = {
        {"the defaults", ComboBoxArgs(items), 15, 15},
        {"a taller field", ComboBoxArgs(items).heights(20, -1), 20, 20},
        {"taller entries", ComboBoxArgs(items).heights(15, 24), 15, 24},
    };
    int top = 10;
    for (const Case& c : cases) {
        INFO(c.name);
        RefPtr<ComboBox> box = createComboBox(board.board, c.args);
        IWindow* field = box->getWindow();
        CHECK(field->send(CB_GETITEMHEIGHT, 0, 0) == c.entry);
        board.place(box, Rect(10, top, 200, top + 40));
        board.show();
        CHECK(field->getRect().height() == c.field + 6);
        REQUIRE(field->setFocus());
        pressKey(VK_DOWN, {VK_MENU});
        REQUIRE(pumpUntil([&] { return box->isDroppedDown(); }));
        bool shown = false;
        Rect list = listRect(box, &shown);
        CHECK(shown);
        CHECK((list.height() - 2) % c.entry == 0);
        CHECK(list.height() <= 400);
        CHECK(list.height() > 400 - c.entry);
        field->send(CB_SHOWDROPDOWN, FALSE, 0);
        top += 50;
    }
}

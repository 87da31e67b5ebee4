// The list window of a type against the protocol test server: the buttons
// its flags allow, the context menu of a row and of empty space, and the
// actions reached through keys, the menu, a double click and a row drag.
#include "gui/win32.h"

#include "objectserverfixture.h"

#include "client/framework/objectedit.h"
#include "client/framework/objectopener.h"
#include "client/framework/objecttable.h"
#include "client/framework/typelistwindow.h"
#include "gui/buttonbar.h"
#include "gui/menu.h"
#include "gui/panes.h"
#include "gui/table.h"
#include "gui/window.h"
#include "gui/windowsettings.h"

#include "gui/guiharness.h"
#include "gui/recordingowner.h"

using namespace objectserver;

namespace {

class OrderedList : public TypeListWindow {
public:
    using TypeListWindow::TypeListWindow;
    unsigned getFlags() override { return 0xCE | flagStrictOrder | flagMove | flagEnable; }
};

struct ListFixture : Fixture {
    explicit ListFixture(bool ordered = false) {
        frame = new RecordingOwner;
        top = frame->createTopLevel(Rect(40, 40, 640, 440));
        tracker = createWindowSettings();
        opener = new EditorOpener(tracker, [this](const char*, IBase*, AMirror*, ObjectArray* objects) {
            std::vector<uint32_t> ids;
            for (size_t index = 0; index < objects->size(); ++index)
                ids.push_back(objects->at(index)->getId());
            opened.push_back(ids);
            return static_cast<IBase*>(nullptr);
        }, nullptr);
        TypeListWindow::ClipboardReader reader = [this] { return string(clipboardText.c_str()); };
        if (ordered)
            list = new OrderedList(top, mirror, confirmer, session->registry()->rootView(), opener, "Items", reader);
        else
            list = new TypeListWindow(top, mirror, confirmer, session->registry()->rootView(), opener, "Items", reader);
        list->addToolbar();
        list->getBody()->getWindow()->setRect(nullptr, Rect(0, 0, 600, 400), 0);
        rows()->reloadIfNeeded();
    }
    ~ListFixture() {
        list = nullptr;
        opener = nullptr;
        top->destroy();
    }
    Table* rows() { return list->getTable()->getTable(); }
    // The list's own buttons (the table's Find aside).
    std::vector<int> buttonIds() {
        std::vector<int> ids;
        ButtonBar* bar = list->getTable()->getMainBar();
        for (size_t index = 0; index < bar->itemCount(); ++index) {
            if (bar->itemIdAt(index) != ObjectTable::commandFind)
                ids.push_back(bar->itemIdAt(index));
        }
        CHECK(ids.size() + 1 == bar->itemCount());
        return ids;
    }
    int menuItems(BaseObject* object) {
        RefPtr<IMenu> menu = createPopupMenu();
        MenuEvent event(menu.get(), object, 0);
        RefPtr<Dependee> fired = rows()->getContextMenuEvent();
        fired->fire(&event);
        return menu->getCount();
    }

    GuiTestSession gui;
    RefPtr<RecordingOwner> frame;
    RefPtr<IWindow> top;
    RefPtr<WindowSettings> tracker;
    RefPtr<ObjectOpener> opener;
    RefPtr<TypeListWindow> list;
    std::vector<std::vector<uint32_t>> opened;
    std::string clipboardText;
};

}  // namespace

TEST_CASE("TypeListWindow: the default flags give Add, Remove, Copy and Paste, and the row menu") {
    ListFixture f;
    CHECK(f.buttonIds() == std::vector<int>{TypeListWindow::commandAdd, TypeListWindow::commandRemove,
                                            TypeListWindow::commandCopy, TypeListWindow::commandPaste,
                                            TypeListWindow::commandNotes});
    // The flag column, then nothing else.
    CHECK(f.list->getTable()->columnCount() == 1);
    // Notes, Add, Settings, Remove.
    CHECK(f.menuItems(f.mirror->find(1)) == 4);
    CHECK(f.menuItems(nullptr) == 1);

    // Settings opens the selected row; a double click the row clicked.
    f.rows()->selectItem(3);
    f.list->run(TypeListWindow::commandSettings);
    REQUIRE(f.opened.size() == 1);
    CHECK(f.opened[0] == std::vector<uint32_t>{3});
    RowEvent click(f.mirror->find(2), 0);
    RefPtr<Dependee> activate = f.rows()->getActivateEvent();
    activate->fire(&click);
    REQUIRE(f.opened.size() == 2);
    CHECK(f.opened[1] == std::vector<uint32_t>{2});

    // Add opens an editor of a new object.
    f.list->run(TypeListWindow::commandAdd);
    REQUIRE(f.opened.size() == 3);
    CHECK(f.opened[2] == std::vector<uint32_t>{BaseObject::noId});

    // Remove by its key.
    f.rows()->selectItem(2);
    KeyEvent del(TypeListWindow::commandRemove, VK_DELETE);
    RefPtr<Dependee> key = f.rows()->getKeyEvent(VK_DELETE, TypeListWindow::commandRemove);
    key->fire(&del);
    REQUIRE(f.settlesAt("1:item-1:10:1;3:item-3:30:1;4:item-4:40:1"));
    CHECK(f.events() == Lines{"request 5"});
}

TEST_CASE("TypeListWindow: copy and paste through the clipboard; Paste only for this type") {
    ListFixture f;
    f.list->setClipboardType("SomethingElse");
    f.list->setClipboardType("ListTestItem");
    f.rows()->selectItem(4);
    f.list->run(TypeListWindow::commandCopy);
    REQUIRE(f.harness.runUntil([&] { return f.clipboard->texts.size() == 1; }));
    f.clipboardText = f.clipboard->texts[0];
    f.list->run(TypeListWindow::commandPaste);
    REQUIRE(f.settlesAt(std::string(initial) + ";5:item-4:40:1"));
}

TEST_CASE("TypeListWindow: ordered lists move rows and enable or disable them") {
    ListFixture f(true);
    CHECK(f.buttonIds() == std::vector<int>{TypeListWindow::commandAdd, TypeListWindow::commandRemove,
                                            TypeListWindow::commandCopy, TypeListWindow::commandPaste,
                                            TypeListWindow::commandEnable, TypeListWindow::commandDisable,
                                            TypeListWindow::commandNotes});
    CHECK(f.rows()->isStrictOrder());
    f.rows()->selectItem(1);
    RowEvent drop(f.mirror->find(1), 0, 4);
    RefPtr<Dependee> moved = f.rows()->getMoveEvent();
    moved->fire(&drop);
    REQUIRE(f.settlesAt("2:item-2:20:1;3:item-3:30:1;1:item-1:10:1;4:item-4:40:1"));

    f.rows()->selectItem(3);
    f.list->run(TypeListWindow::commandDisable);
    REQUIRE(f.settlesAt("2:item-2:20:1;3:item-3:30:0;1:item-1:10:1;4:item-4:40:1"));
    // A disabled row offers Enable (after Notes, Add, Settings, Remove).
    RefPtr<IMenu> menu = createPopupMenu();
    MenuEvent event(menu.get(), f.mirror->find(3), 0);
    RefPtr<Dependee> fired = f.rows()->getContextMenuEvent();
    fired->fire(&event);
    CHECK(menu->getCount() == 5);
}

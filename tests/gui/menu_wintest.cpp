// Popup menus on the screen: chosen and cancelled with keys as a person
// does, the popup that waits for its timer, and the ids a menu reports
// after the command numbers wrapped.

#include "gui/win32.h"

#include "base/functionlistener.h"
#include "base/logdebug.h"
#include "base/widestring.h"
#include "gui/mainwindow.h"
#include "gui/menu.h"
#include "gui/menucommands.h"

#include "guiinput.h"
#include "menuinput.h"
#include "recordingowner.h"

#include <doctest/doctest.h>

#include <memory>
#include <vector>

namespace {

struct Choice {
    int id;
    int command;
    int value;
};

RefPtr<EventListener> recording(std::vector<Choice>& choices) {
    return eventFunction<MenuChoice>([&choices](MenuChoice* choice) {
        choices.push_back({choice->getId(), choice->getCommand(), choice->getValue()});
    });
}

// A shown main window that owns the menus of the test.
struct MenuOwner {
    RefPtr<RecordingOwner> owner = new RecordingOwner;
    RefPtr<IWindow> window;

    MenuOwner() {
        window = owner->createTopLevel(Rect(100, 100, 500, 400),
                                       WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN);
        setMainWindow(window);
        SetForegroundWindow(window->getHandle());
        parkMouse();
    }
    ~MenuOwner() {
        setMainWindow(nullptr);
        window->destroy();
    }
};

}  // namespace

TEST_CASE("A menu's items: ids to numbers and back, enabling, checking, removing, clearing") {
    GuiTestSession session;
    RefPtr<IMenu> menu = createPopupMenu();
    REQUIRE(menu->getHandle());
    menu->addItem(10, "Open", false);
    menu->addSeparator(11);
    menu->addItem(12, "Remove", true);
    RefPtr<IMenu> submenu = createPopupMenu();
    submenu->addItem(20, "Inner", false);
    menu->addSubmenu(13, "More", submenu, nullptr);
    CHECK(menu->getCount() == 4);
    CHECK(GetMenuItemCount(menu->getHandle()) == 4);

    UINT open = GetMenuItemID(menu->getHandle(), 0);
    UINT inner = GetMenuItemID(submenu->getHandle(), 0);
    CHECK(menu->getIdOfCommand(int(open)) == 10);
    CHECK(menu->hasCommand(int(open)));
    // A submenu's items are reached through their menu.
    CHECK(menu->getIdOfCommand(int(inner)) == 20);
    CHECK(menu->hasCommand(int(inner)));
    CHECK_FALSE(submenu->hasCommand(int(open)));
    CHECK(menu->getIdOfCommand(0) == 0);

    CHECK((GetMenuState(menu->getHandle(), 2, MF_BYPOSITION) & MF_CHECKED) != 0);
    menu->enableItem(12, false);
    menu->checkItem(12, false);
    UINT state = GetMenuState(menu->getHandle(), 2, MF_BYPOSITION);
    CHECK((state & MF_CHECKED) == 0);
    // Checking leaves the item disabled.
    CHECK((state & MF_GRAYED) != 0);
    menu->setItemText(10, "Öffnen");
    wchar_t text[32] = {};
    GetMenuStringW(menu->getHandle(), 0, text, 32, MF_BYPOSITION);
    CHECK(wideToUtf8(reinterpret_cast<const char16_t*>(text), -1) == "Öffnen");

    menu->removeItem(10);
    CHECK(menu->getCount() == 3);
    CHECK(menu->getIdOfCommand(int(open)) == 0);
    CHECK(menu->clear() == 3);
    CHECK(menu->getCount() == 0);
    CHECK(GetMenuItemCount(menu->getHandle()) == 0);
    // The submenu's handle stays with the submenu.
    CHECK(IsMenu(submenu->getHandle()));
    CHECK(GetMenuItemCount(submenu->getHandle()) == 1);

    // A menu whose handle is gone clears nothing.
    menu->addItem(30, "Last", false);
    DestroyMenu(menu->getHandle());
    CHECK(menu->clear() == -1);
    CHECK(menu->getCount() == 1);
}

TEST_CASE("A shown menu reports the item chosen with the keys, and nothing when cancelled") {
    GuiTestSession session;
    MenuOwner main;
    RefPtr<IMenu> menu = createPopupMenu();
    menu->addItem(7, "First", false);
    menu->addSeparator(8);
    menu->addItem(9, "Second", false);

    std::vector<Choice> choices;
    RefPtr<EventListener> listener = recording(choices);
    RefPtr<MenuTyping> keys = typeInMenu({VK_DOWN, VK_DOWN, VK_RETURN});
    RefPtr<IBase> handle = showPopupMenu(menu, listener, Point(150, 150), 42);
    CHECK(recentDebugText().find("sm:backtrace:") != string::npos);
    // Not inside the call: from a timer, after the caller's handler.
    CHECK(choices.empty());
    REQUIRE(pumpUntil([&] { return !choices.empty(); }));
    CHECK(choices[0].id == 9);
    CHECK(choices[0].command == int(GetMenuItemID(menu->getHandle(), 2)));
    CHECK(choices[0].value == 42);

    // The first popup's handle goes as the second one's comes; with the
    // same listener, it must not cancel the second.
    keys = typeInMenu({VK_ESCAPE});
    handle = showPopupMenu(menu, listener, Point(150, 150), 5);
    REQUIRE(pumpUntil([&] { return choices.size() == 2; }));
    CHECK(choices[1].id == 0);
    CHECK(choices[1].command == 0);
    CHECK(choices[1].value == 5);
}

TEST_CASE("Releasing the handle before the menu opens cancels it; a second popup replaces the first") {
    GuiTestSession session;
    MenuOwner main;
    RefPtr<IMenu> menu = createPopupMenu();
    menu->addItem(1, "Only", false);
    std::vector<Choice> first;
    std::vector<Choice> second;
    RefPtr<EventListener> firstListener = recording(first);
    RefPtr<IBase> handle = showPopupMenu(menu, firstListener, Point(150, 150), 0);
    handle = nullptr;
    CHECK(recentDebugText().find("cm:backtrace:") != string::npos);
    pumpFor(200);
    CHECK(first.empty());

    RefPtr<IBase> replaced = showPopupMenu(menu, firstListener, Point(150, 150), 1);
    RefPtr<MenuTyping> keys = typeInMenu({VK_DOWN, VK_RETURN});
    RefPtr<IBase> current = showPopupMenu(menu, recording(second), Point(150, 150), 2);
    REQUIRE(pumpUntil([&] { return !second.empty(); }));
    CHECK(second[0].id == 1);
    CHECK(second[0].value == 2);
    // The replaced popup's handle cancels nothing of the current one.
    size_t notes = recentDebugText().size();
    replaced = nullptr;
    CHECK(first.empty());
    CHECK(recentDebugText().size() == notes);
}

TEST_CASE("A menu kept while the command numbers wrap still reports its own ids") {
    GuiTestSession session;
    MenuOwner main;
    RefPtr<IMenu> kept = createPopupMenu();
    kept->addItem(100, "Kept first", false);
    kept->addItem(200, "Kept second", false);
    UINT keptFirst = GetMenuItemID(kept->getHandle(), 0);
    UINT keptSecond = GetMenuItemID(kept->getHandle(), 1);

    // Numbers go round until the next ones handed out would be the kept
    // menu's.
    MenuCommandPool& pool = getMenuCommandPool();
    for (uint32_t i = 0; i < MenuCommandPool::lastNumber; ++i) {
        uint32_t number = pool.take();
        pool.give(number);
        if (number % MenuCommandPool::lastNumber + 1 == keptFirst)
            break;
    }
    RefPtr<IMenu> later = createPopupMenu();
    later->addItem(300, "Later first", false);
    later->addItem(400, "Later second", false);
    UINT laterFirst = GetMenuItemID(later->getHandle(), 0);
    UINT laterSecond = GetMenuItemID(later->getHandle(), 1);
    // The kept menu's numbers were passed over.
    CHECK(laterFirst != keptFirst);
    CHECK(laterFirst != keptSecond);
    CHECK(laterSecond != keptFirst);
    CHECK(laterSecond != keptSecond);
    CHECK(later->getIdOfCommand(int(keptFirst)) == 0);

    std::vector<Choice> choices;
    RefPtr<MenuTyping> keys = typeInMenu({VK_DOWN, VK_DOWN, VK_RETURN});
    RefPtr<IBase> handle = showPopupMenu(kept, recording(choices), Point(150, 150), 0);
    REQUIRE(pumpUntil([&] { return !choices.empty(); }));
    CHECK(choices[0].id == 200);
    keys = typeInMenu({VK_DOWN, VK_RETURN});
    handle = showPopupMenu(later, recording(choices), Point(150, 150), 0);
    REQUIRE(pumpUntil([&] { return choices.size() == 2; }));
    CHECK(choices[1].id == 300);
}

TEST_CASE("An item of a submenu is chosen through its menu") {
    GuiTestSession session;
    MenuOwner main;
    RefPtr<IMenu> menu = createPopupMenu();
    menu->addItem(1, "Plain", false);
    {
        RefPtr<IMenu> submenu = createPopupMenu();
        submenu->addItem(21, "Inner one", false);
        submenu->addItem(22, "Inner two", false);
        menu->addSubmenu(2, "More", submenu, nullptr);
    }
    std::vector<Choice> choices;
    RefPtr<MenuTyping> keys = typeInMenu({VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN});
    RefPtr<IBase> handle = showPopupMenu(menu, recording(choices), Point(150, 150), 0);
    REQUIRE(pumpUntil([&] { return !choices.empty(); }));
    CHECK(choices[0].id == 22);
}

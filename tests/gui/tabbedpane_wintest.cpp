// The tabbed pane and the page stack on real windows: tabs chosen by the
// mouse, Ctrl+Tab and the "..." menu, pages shown one at a time, the active
// tab and the pages' states kept, and the tabs' pictures.

#include "gui/win32.h"

#include "base/functionlistener.h"
#include "base/timer.h"
#include "gui/editcontrol.h"
#include "gui/formpane.h"
#include "gui/labels.h"
#include "gui/mainwindow.h"
#include "gui/persistent.h"
#include "gui/scrollpane.h"
#include "gui/tabbedpane.h"
#include "gui/topwindow.h"

#include "guiinput.h"
#include "screenshot.h"
#include "widgettesting.h"

#include <doctest/doctest.h>

#include <vector>

namespace {

// A page that keeps one text as its state.
class StatePage : public SizedChild, public IPersistent {
public:
    void loadState(const Message& state) override { value = state.getString("value"); }
    void saveState(Message& state) override { state.setString("value", value); }

    string value;
    RefPtr<PersistentDependence> persistence;
};

RefPtr<StatePage> statePage(IBase* parent, const string& value) {
    RefPtr<StatePage> page = new StatePage;
    page->naturalSize = Point(100, 60);
    page->value = value;
    page->createCanvas(parent, WS_CHILD | WS_VISIBLE, false);
    page->persistence = createPersistentDependence(page.get(), page.get());
    return page;
}

struct TabsFixture {
    TestFrame frame{Rect(60, 60, 460, 300)};
    RefPtr<TabbedPane> tabs;
    std::vector<RefPtr<SizedChild>> pages;
    int changes = 0;

    explicit TabsFixture(std::initializer_list<const char*> names, int width = 380, bool vertical = false) {
        tabs = createTabbedPane(frame.owner, vertical);
        REQUIRE(tabs->getWindow());
        for (const char* name : names) {
            pages.push_back(sizedChild(tabs, Point(100, 60)));
            tabs->addTab(name, pages.back());
        }
        tabs->getWindow()->setRect(nullptr, Rect(10, 10, 10 + width, 210), SWP_NOZORDER);
        tabs->getChangeEvent()->addListener(new FunctionListener([this](IEvent*) { ++changes; }));
        parkMouse();
    }
    bool shown(size_t index) { return pages[index]->getWindow()->hasVisibleStyle(); }
    Point tabPoint(size_t index) {
        const Rect& rect = tabs->getStrip().rects[index];
        return tabs->getWindow()->clientToScreen(Point((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
    }
};

// A frame of three tabs as an editor has them: "Server" with a Port field,
// "Report" with a caption and no field, "Mail" with a Host field; each page
// a form in a scroll pane. Shown and active.
struct FieldTabs {
    RefPtr<TopWindow> frame;
    RefPtr<TabbedPane> tabs;
    RefPtr<EditControl> port;
    RefPtr<EditControl> host;
    std::vector<RefPtr<IBase>> kept;

    FieldTabs() {
        frame = createTopWindow(nullptr, "Fields", nullptr, 4, 4, true, Point());
        tabs = createTabbedPane(frame.get(), false);
        frame->setCenter(tabs.get());
        port = addPage("Server", "Port:", "2210");
        addPage("Report", "Nothing to type here", nullptr);
        host = addPage("Mail", "Host:", "mail.example");
        IWindow* window = frame->getWindow();
        window->setRect(nullptr, Rect(60, 60, 460, 360), 0);
        window->layout();
        window->show(true);
        SetForegroundWindow(window->getHandle());
        GuiTestSession::settleWindows();
        parkMouse();
    }
    ~FieldTabs() {
        if (IWindow* window = frame->getWindow())
            window->destroy();
    }
    RefPtr<EditControl> addPage(const char* name, const char* caption, const char* value) {
        RefPtr<ScrollPane> scroller = createScrollPane(tabs.get());
        RefPtr<FormPane> form = createFormPane(scroller.get());
        scroller->setChild(form.get());
        RefPtr<TextLabel> label = createLabel(form.get(), caption);
        RefPtr<EditControl> edit;
        if (value) {
            edit = createEdit(form.get(), EditArgs().clientEdge());
            edit->getWindow()->setText(value);
        }
        form->addRowAfter(label.get(), edit.get(), nullptr, nullptr);
        tabs->addTab(name, scroller.get());
        kept.push_back(scroller.get());
        kept.push_back(form.get());
        return edit;
    }
    Point tabPoint(int index) {
        const Rect& rect = tabs->getStrip().rects[size_t(index)];
        return tabs->getWindow()->clientToScreen(Point((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
    }
    // A point of the active page that holds no control.
    Point emptyPagePoint() {
        Rect page = tabs->getWindow()->getClientRect();
        return tabs->getWindow()->clientToScreen(Point(page.right - 20, page.bottom - 20));
    }
    void clickInto(EditControl* edit) {
        clickWindow(edit->getWindow(), Point(5, 5));
        REQUIRE(edit->getWindow()->hasFocus());
    }
};

// Whether the window with the focus is shown (a control on a hidden page
// is not).
bool focusShown() {
    HWND focus = GetFocus();
    return focus && IsWindowVisible(focus);
}

}  // namespace

TEST_CASE("The first tab is active at once; a click on another shows its page and tells the listeners") {
    GuiTestSession session;
    TabsFixture fixture({"General", "Polling", "Notes"});
    TabbedPane* tabs = fixture.tabs;
    CHECK(tabs->getActive() == 0);
    CHECK(tabs->getTabCount() == 3);
    CHECK(fixture.shown(0));
    CHECK_FALSE(fixture.shown(1));
    CHECK_FALSE(fixture.shown(2));
    // Every page gets the area below the strip.
    Rect strip = tabs->getStrip().rects[1];
    CHECK(fixture.pages[1]->getWindow()->getRect() == Rect(2, strip.bottom + 2, 378, 198));

    clickAt(fixture.tabPoint(2));
    CHECK(tabs->getActive() == 2);
    CHECK(fixture.changes == 1);
    CHECK(fixture.shown(2));
    CHECK_FALSE(fixture.shown(0));
    // By program: no event.
    tabs->setActive(1);
    CHECK(tabs->getActive() == 1);
    CHECK(fixture.changes == 1);
    tabs->setActive(7);
    tabs->setActive(-1);
    CHECK(tabs->getActive() == 1);
    parkMouse();
}

TEST_CASE("Ctrl+Tab and Ctrl+Shift+Tab step through the enabled tabs and tell the listeners, as a click does") {
    GuiTestSession session;
    TabsFixture fixture({"General", "Polling", "Notes"});
    TabbedPane* tabs = fixture.tabs;
    SetForegroundWindow(fixture.frame.window->getHandle());
    tabs->setTabEnabled(1, false);
    tabs->getWindow()->setFocus();
    // The pane hands the focus to its page.
    CHECK(fixture.pages[0]->getWindow()->hasFocus());
    pressKey(VK_TAB, {VK_CONTROL});
    CHECK(tabs->getActive() == 2);
    CHECK(fixture.changes == 1);
    pressKey(VK_TAB, {VK_CONTROL});
    CHECK(tabs->getActive() == 0);
    pressKey(VK_TAB, {VK_CONTROL, VK_SHIFT});
    CHECK(tabs->getActive() == 2);
    CHECK(fixture.changes == 3);
}

TEST_CASE("A narrow pane folds its tabs into \"...\", whose menu lists every tab and activates the chosen one") {
    GuiTestSession session;
    TabsFixture fixture({"General", "Polling", "Notes", "Services", "Interfaces", "Charts"}, 160);
    TabbedPane* tabs = fixture.tabs;
    setMainWindow(fixture.frame.window);
    SetForegroundWindow(fixture.frame.window->getHandle());
    tabs->setActive(3);
    const TabStripLayout& strip = tabs->getStrip();
    REQUIRE(strip.overflow);
    CHECK(strip.firstShown == 2);
    CHECK(strip.rects.size() == 7);

    // The menu lists the six tabs with the active one checked; its fifth
    // item is "Interfaces".
    int items = -1;
    int checked = -1;
    RefPtr<Timer> keys = new Timer(300, [&items, &checked] {
        HWND popup = nullptr;
        while ((popup = FindWindowExW(nullptr, popup, L"#32768", nullptr)) && !IsWindowVisible(popup)) {
        }
        HMENU menu = popup ? HMENU(SendMessageW(popup, MN_GETHMENU, 0, 0)) : nullptr;
        if (menu) {
            items = GetMenuItemCount(menu);
            for (int i = 0; i < items; ++i) {
                if (GetMenuState(menu, UINT(i), MF_BYPOSITION) & MF_CHECKED)
                    checked = i;
            }
        }
        std::vector<INPUT> inputs;
        for (WORD key : {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}) {
            inputs.push_back(keyInput(key, false));
            inputs.push_back(keyInput(key, true));
        }
        SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
    });
    clickAt(fixture.tabPoint(6));
    REQUIRE(pumpUntil([&] { return fixture.changes == 1; }));
    CHECK(items == 6);
    CHECK(checked == 3);
    CHECK(tabs->getActive() == 4);
    CHECK(fixture.shown(4));
    CHECK(tabs->getStrip().firstShown == 3);
    setMainWindow(nullptr);
    parkMouse();
}

TEST_CASE("A disabled or hidden tab never stays active; removeAll leaves no page") {
    GuiTestSession session;
    TabsFixture fixture({"General", "Polling", "Notes"});
    TabbedPane* tabs = fixture.tabs;
    // Disabling the active tab: tab 0 while it is enabled.
    tabs->setActive(2);
    tabs->setTabEnabled(2, false);
    CHECK(tabs->getActive() == 0);
    // The active tab 0 itself: the next enabled one, not itself.
    tabs->setTabEnabled(0, false);
    CHECK(tabs->getActive() == 1);
    CHECK(fixture.shown(1));
    CHECK_FALSE(fixture.shown(0));
    // A disabled tab cannot be made active.
    tabs->setActive(2);
    CHECK(tabs->getActive() == 1);
    tabs->setTabEnabled(0, true);
    tabs->setTabEnabled(2, true);

    // Hiding the active tab moves on; hiding all leaves none active and the
    // last page shown.
    tabs->setTabVisible(1, false);
    CHECK(tabs->getActive() == 2);
    tabs->setTabVisible(2, false);
    CHECK(tabs->getActive() == 0);
    tabs->setTabVisible(0, false);
    CHECK(tabs->getActive() == -1);
    CHECK(fixture.shown(0));
    CHECK(fixture.changes == 0);

    tabs->setTabVisible(0, true);
    tabs->setActive(0);
    tabs->removeAll();
    CHECK(tabs->getTabCount() == 0);
    CHECK(tabs->getActive() == -1);
    CHECK_FALSE(fixture.shown(0));
    CHECK(tabs->getStrip().rects.empty());
}

TEST_CASE("The pane keeps the active tab's name and each page's state, and gets both back") {
    GuiTestSession session;
    TestFrame frame(Rect(60, 60, 460, 300));
    RefPtr<TabbedPane> tabs = createTabbedPane(frame.owner, false);
    RefPtr<StatePage> general = statePage(tabs, "one");
    RefPtr<StatePage> polling = statePage(tabs, "two");
    tabs->addTab("Polling", polling);
    tabs->addTab("General", general);
    tabs->setActive(1);
    CHECK(getPersistent(tabs) == static_cast<IPersistent*>(tabs.get()));
    Message state;
    tabs->saveState(state);
    CHECK(state.getString("tab-active") == "General");
    CHECK(state.getCompactMessage("tab-General").getString("value") == "one");
    CHECK(state.getCompactMessage("tab-Polling").getString("value") == "two");

    tabs->setActive(0);
    general->value = "changed";
    tabs->loadState(state);
    CHECK(tabs->getActive() == 1);
    CHECK(general->value == "one");
    // A page without a stored state keeps its own.
    Message partial;
    partial.setString("tab-active", "Polling");
    polling->value = "kept";
    tabs->loadState(partial);
    CHECK(tabs->getActive() == 0);
    CHECK(polling->value == "kept");
    general->persistence = nullptr;
    polling->persistence = nullptr;
}

TEST_CASE("A page stack shows one page under the active page's name and stops at either end") {
    GuiTestSession session;
    TestFrame frame(Rect(60, 60, 460, 300));
    RefPtr<PageStack> stack = createPageStack(frame.owner);
    REQUIRE(stack->getWindow());
    CHECK(stack->getWindow()->hasVisibleStyle());
    RefPtr<SizedChild> first = sizedChild(stack, Point(100, 60));
    RefPtr<SizedChild> second = sizedChild(stack, Point(120, 50));
    stack->addTab("Address", first);
    stack->addTab("Credentials", second);
    stack->getWindow()->setRect(nullptr, Rect(10, 10, 310, 210), SWP_NOZORDER);
    CHECK(stack->getActive() == 0);
    CHECK(first->getWindow()->hasVisibleStyle());
    CHECK_FALSE(second->getWindow()->hasVisibleStyle());
    int band = first->getWindow()->getRect().top;
    CHECK(band > 0);
    CHECK(stack->getPreferredSize(-1, -1) == Point(120, 60 + band));
    stack->selectNext(true);
    CHECK(stack->getActive() == 1);
    CHECK(second->getWindow()->hasVisibleStyle());
    CHECK_FALSE(first->getWindow()->hasVisibleStyle());
    stack->selectNext(true);
    CHECK(stack->getActive() == 1);
    stack->selectNext(false);
    stack->selectNext(false);
    CHECK(stack->getActive() == 0);
    CHECK(stack->getChangeEvent()->entryCount() == 0);
    parkMouse();
    CHECK_SCREENSHOT(stack->getWindow(), "pagestack");
}

TEST_CASE("Tabbed panes: a plain strip with a disabled tab, a folded strip and a vertical strip") {
    GuiTestSession session;
    TestFrame frame(Rect(60, 60, 500, 330));
    RefPtr<TabbedPane> plain = createTabbedPane(frame.owner, false);
    RefPtr<TabbedPane> folded = createTabbedPane(frame.owner, false);
    RefPtr<TabbedPane> vertical = createTabbedPane(frame.owner, true);
    std::vector<RefPtr<SizedChild>> pages;
    const char* names[] = {"General", "Polling", "Notes", "Services", "Interfaces"};
    for (int i = 0; i < 3; ++i) {
        pages.push_back(sizedChild(plain, Point(100, 60)));
        plain->addTab(names[i], pages.back());
        pages.push_back(sizedChild(vertical, Point(100, 60)));
        vertical->addTab(names[i], pages.back());
    }
    for (const char* name : names) {
        pages.push_back(sizedChild(folded, Point(100, 60)));
        folded->addTab(name, pages.back());
    }
    plain->setTabEnabled(2, false);
    plain->setActive(1);
    folded->setActive(2);
    vertical->setActive(1);
    plain->getWindow()->setRect(nullptr, Rect(10, 10, 210, 120), SWP_NOZORDER);
    folded->getWindow()->setRect(nullptr, Rect(220, 10, 430, 120), SWP_NOZORDER);
    vertical->getWindow()->setRect(nullptr, Rect(10, 130, 260, 260), SWP_NOZORDER);
    REQUIRE(folded->getStrip().overflow);
    parkMouse();
    CHECK_SCREENSHOT(frame.window, "tabbedpanes");
}

TEST_CASE("Keys never reach a field of a page that is no longer shown") {
    GuiTestSession session;
    // How the page was left: a click on another tab, Ctrl+Tab, a change by
    // program, a click on the tab and then on an empty part of its page.
    const struct {
        const char* name;
        int way;
    } cases[] = {{"a click on another tab", 0},
                 {"Ctrl+Tab", 1},
                 {"a change by program", 2},
                 {"a click on another tab and on its empty page", 3}};
    for (const auto& left : cases) {
        CAPTURE(left.name);
        FieldTabs fixture;
        fixture.clickInto(fixture.port);
        switch (left.way) {
        case 0:
            clickAt(fixture.tabPoint(1));
            break;
        case 1:
            pressKey(VK_TAB, {VK_CONTROL});
            break;
        case 2:
            fixture.tabs->setActive(1);
            break;
        case 3:
            clickAt(fixture.tabPoint(1));
            clickAt(fixture.emptyPagePoint());
            break;
        }
        REQUIRE(fixture.tabs->getActive() == 1);
        typeText(u"99");
        CHECK(fixture.port->getWindow()->getText() == "2210");
        CHECK(focusShown());
        // Back on the first page the field takes keys again.
        clickAt(fixture.tabPoint(0));
        fixture.clickInto(fixture.port);
        pressKey(VK_END);
        typeText(u"1");
        CHECK(fixture.port->getWindow()->getText() == "22101");
    }
}

TEST_CASE("A change of tab by the user gives the focus to the new page's first field") {
    GuiTestSession session;
    FieldTabs fixture;
    fixture.clickInto(fixture.port);
    clickAt(fixture.tabPoint(2));
    CHECK(fixture.host->getWindow()->hasFocus());
    pressKey(VK_TAB, {VK_CONTROL});
    CHECK(fixture.tabs->getActive() == 0);
    CHECK(fixture.port->getWindow()->hasFocus());
    // A page without a field: the focus leaves the page that went all the
    // same.
    pressKey(VK_TAB, {VK_CONTROL});
    CHECK(fixture.tabs->getActive() == 1);
    CHECK(focusShown());
}

// The group box and the titled pane on real windows: the content's place,
// the title widget following the content, title buttons under the mouse,
// label alignment, title clicks and their pictures.

#include "gui/win32.h"

#include "base/functionlistener.h"
#include "gui/groupbox.h"
#include "gui/layoutitem.h"
#include "gui/resourcecache.h"
#include "gui/widgetevent.h"

#include "guiinput.h"
#include "screenshot.h"
#include "widgettesting.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <vector>

namespace {

int guiFontAscent(IWindow* window) {
    HDC dc = GetDC(window->getHandle());
    HGDIOBJ previous = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW metrics;
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(window->getHandle(), dc);
    return metrics.tmAscent;
}

}  // namespace

TEST_CASE("The content fills the group box below its title and margins, and the box measures around it") {
    GuiTestSession session;
    TestFrame frame(Rect(60, 60, 460, 360));
    RefPtr<GroupBox> box = createGroupBox(frame.owner, "Addresses");
    RefPtr<SizedChild> content = sizedChild(box, Point(150, 60));
    box->setContent(content);
    int titleHeight = guiFontAscent(box->getWindow()) < 12 ? 12 : guiFontAscent(box->getWindow());
    box->getWindow()->setRect(nullptr, Rect(10, 10, 310, 210), SWP_NOZORDER);
    CHECK(content->getWindow()->getRect() == Rect(0, titleHeight + 6, 300, 200 - 5));
    Point preferred = box->getPreferredSize(-1, -1);
    CHECK(preferred == Point(150, titleHeight + 11 + 60));
    CHECK(box->getPreferredSize(250, 300).x == 250);
    // A content without a label column: no ILayoutItem from the box.
    CHECK_FALSE(box->getIface(layoutItemInterface));
    CHECK(box->getIface(groupControlInterface) == static_cast<IWindowOwner*>(box.get()));
    // Its caption is its title.
    ICaption* caption = getCaption(box);
    REQUIRE(caption);
    caption->setText("Interfaces");
    CHECK(box->getTitle() == "Interfaces");
}

TEST_CASE("A title widget follows its content: hidden content hides it and the box measures only its title") {
    GuiTestSession session;
    TestFrame frame(Rect(60, 60, 460, 360));
    RefPtr<GroupBox> box = createGroupBox(frame.owner, "Polling");
    RefPtr<SizedChild> check = sizedChild(box, Point(16, 16));
    RefPtr<SizedChild> content = sizedChild(box, Point(150, 60), false);
    box->setTitleWidget(check);
    box->setContent(content);
    box->getWindow()->setRect(nullptr, Rect(10, 10, 310, 210), SWP_NOZORDER);
    CHECK_FALSE(check->getWindow()->hasVisibleStyle());
    Point hidden = box->getPreferredSize(-1, -1);
    int titleHeight = guiFontAscent(box->getWindow()) < 12 ? 12 : guiFontAscent(box->getWindow());
    CHECK(hidden.y == titleHeight);

    content->getWindow()->show(true);
    box->getWindow()->setRect(nullptr, Rect(10, 10, 310, 211), SWP_NOZORDER);
    CHECK(check->getWindow()->hasVisibleStyle());
    int widgetTitleHeight = titleHeight > 16 ? titleHeight : 16;
    CHECK(check->getWindow()->getRect() == Rect(Point(8, (widgetTitleHeight - 16) / 2), Point(16, 16)));
    CHECK(content->getWindow()->getRect().top == widgetTitleHeight + 6);
    CHECK(box->getPreferredSize(-1, -1).x > hidden.x);
}

TEST_CASE("Title buttons: 14 pixels apart from the right end, fire on release inside, not outside") {
    GuiTestSession session;
    TestFrame frame(Rect(60, 60, 460, 360));
    RefPtr<GroupBox> box = createGroupBox(frame.owner, "Members");
    box->getWindow()->setRect(nullptr, Rect(10, 10, 310, 110), SWP_NOZORDER);
    std::vector<std::pair<IBase*, uint32_t>> events;
    RefPtr<EventListener> listener = eventFunction<TitleButtonEvent>([&](TitleButtonEvent* button) {
        events.push_back({button->getSource(), button->getIndex()});
    });
    Icon* icon = getResourceCache()->getIcon(315);
    box->addTitleButton(icon, listener);
    box->addTitleButton(icon, listener);
    Rect first = box->getTitleButtonRect(0);
    Rect second = box->getTitleButtonRect(1);
    CHECK(first.size() == Point(12, 12));
    CHECK(first.left == 300 - 21);
    CHECK(second.left == first.left - 14);
    CHECK(second.top == first.top);

    IWindow* window = box->getWindow();
    clickAt(window->clientToScreen(Point(second.left + 5, second.top + 5)));
    REQUIRE(events.size() == 1);
    CHECK(events[0].first == static_cast<IWindowOwner*>(box.get()));
    CHECK(events[0].second == 1);

    // Pressed, dragged off and released: nothing.
    std::vector<INPUT> drag = {
        mouseInput(MOUSEEVENTF_MOVE, window->clientToScreen(Point(first.left + 5, first.top + 5))),
        mouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN,
                   window->clientToScreen(Point(first.left + 5, first.top + 5))),
        mouseInput(MOUSEEVENTF_MOVE, window->clientToScreen(Point(first.left - 40, first.top + 30))),
        mouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP,
                   window->clientToScreen(Point(first.left - 40, first.top + 30))),
    };
    sendInputs(drag);
    CHECK(events.size() == 1);
    CHECK_FALSE(window->hasCapture());

    // Hiding the first moves the second into its place.
    box->setTitleButtonVisible(0, false);
    box->setTitleButtonVisible(7, false);
    CHECK(box->getTitleButtonRect(0).isEmpty());
    CHECK(box->getTitleButtonRect(1) == first);
    clickAt(window->clientToScreen(Point(first.left + 5, first.top + 5)));
    REQUIRE(events.size() == 2);
    CHECK(events[1].second == 1);
    parkMouse();
}

TEST_CASE("A group box passes label widths on, 8 pixels inside; a titled pane passes them unchanged") {
    GuiTestSession session;
    TestFrame frame(Rect(60, 60, 460, 360));
    RefPtr<GroupBox> box = createGroupBox(frame.owner, "Form");
    RefPtr<SizedChild> form = sizedChild(box, Point(100, 40));
    form->hasLabels = true;
    form->labelWidth = 50;
    box->setContent(form);
    ILayoutItem* item = getLayoutItem(box);
    REQUIRE(item);
    CHECK(item->getLabelWidth() == 58);
    item->setLabelWidth(70);
    CHECK(form->labelWidth == 62);
    item->setLabelWidth(3);
    CHECK(form->labelWidth == 0);

    RefPtr<TitledPane> pane = createTitledPane(frame.owner, "Details");
    RefPtr<SizedChild> inner = sizedChild(pane, Point(100, 40));
    inner->hasLabels = true;
    inner->labelWidth = 44;
    // Asked when the content is set: now that it has its label column.
    pane->setContent(inner);
    ILayoutItem* paneItem = getLayoutItem(pane);
    REQUIRE(paneItem);
    CHECK(paneItem->getLabelWidth() == 44);
    paneItem->setLabelWidth(60);
    CHECK(inner->labelWidth == 60);
}

TEST_CASE("A titled pane shows its last created child below the title and fires when the title is clicked") {
    GuiTestSession session;
    TestFrame frame(Rect(60, 60, 460, 360));
    RefPtr<TitledPane> pane = createTitledPane(frame.owner, "Interfaces");
    RefPtr<SizedChild> first = sizedChild(pane, Point(100, 40));
    RefPtr<SizedChild> last = sizedChild(pane, Point(120, 50));
    pane->getWindow()->setRect(nullptr, Rect(10, 10, 310, 210), SWP_NOZORDER);
    Rect placed = last->getWindow()->getRect();
    CHECK(placed.left == 0);
    CHECK(placed.right == 300);
    CHECK(placed.bottom == 200);
    int titleHeight = placed.top;
    CHECK(titleHeight > 0);
    CHECK(first->getWindow()->getRect() != placed);
    CHECK(pane->getPreferredSize(-1, -1) == Point(120, titleHeight + 50));

    int clicks = 0;
    IBase* source = nullptr;
    pane->getClickEvent()->addListener(eventFunction<WidgetEvent>([&](WidgetEvent* event) {
        ++clicks;
        source = event->getSource();
    }));
    IWindow* window = pane->getWindow();
    clickAt(window->clientToScreen(Point(250, titleHeight / 2)));
    CHECK(clicks == 1);
    CHECK(source == static_cast<IWindowOwner*>(pane.get()));
    // Released below the title line: nothing.
    std::vector<INPUT> drag = {
        mouseInput(MOUSEEVENTF_MOVE, window->clientToScreen(Point(250, 2))),
        mouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, window->clientToScreen(Point(250, 2))),
        mouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, window->clientToScreen(Point(250, titleHeight + 20))),
    };
    sendInputs(drag);
    CHECK(clicks == 1);
    parkMouse();
}

TEST_CASE("A focusable titled pane is a tab stop before its content; Space on it fires the click") {
    GuiTestSession session;
    TestFrame frame(Rect(60, 60, 460, 360));
    RefPtr<TitledPane> pane = createTitledPane(frame.owner, "Advanced");
    RefPtr<SizedChild> inner = sizedChild(pane, Point(100, 40));
    pane->getWindow()->setRect(nullptr, Rect(10, 10, 310, 210), SWP_NOZORDER);
    vector<IWindow*> before;
    frame.window->getTabStops(before);
    CHECK(std::find(before.begin(), before.end(), pane->getWindow()) == before.end());

    pane->setFocusable(true);
    vector<IWindow*> stops;
    frame.window->getTabStops(stops);
    auto title = std::find(stops.begin(), stops.end(), pane->getWindow());
    auto content = std::find(stops.begin(), stops.end(), inner->getWindow());
    REQUIRE(title != stops.end());
    CHECK(content > title);

    int clicks = 0;
    pane->getClickEvent()->addListener(new FunctionListener([&](IEvent*) { ++clicks; }));
    REQUIRE(pane->getWindow()->setFocus());
    pressKey(VK_SPACE);
    CHECK(clicks == 1);
    pressKey(VK_RETURN);
    CHECK(clicks == 1);
    // A click on the title takes the focus too.
    inner->getWindow()->setFocus();
    clickAt(pane->getWindow()->clientToScreen(Point(250, 4)));
    CHECK(clicks == 2);
    CHECK(pane->getWindow()->hasFocus());
    parkMouse();
}

TEST_CASE("Group boxes and titled panes: title, coloured title, title widget and buttons, icon") {
    GuiTestSession session;
    TestFrame frame(Rect(60, 60, 380, 260));
    RefPtr<GroupBox> plain = createGroupBox(frame.owner, "General");
    RefPtr<SizedChild> plainContent = sizedChild(plain, Point(100, 30));
    plain->setContent(plainContent);
    plain->getWindow()->setRect(nullptr, Rect(10, 10, 150, 80), SWP_NOZORDER);

    RefPtr<GroupBox> rich = createGroupBox(frame.owner, "Polling");
    RefPtr<SizedChild> widget = sizedChild(rich, Point(13, 13));
    RefPtr<SizedChild> richContent = sizedChild(rich, Point(100, 30));
    rich->setTitleWidget(widget);
    rich->setContent(richContent);
    rich->setTitleColor(Color::fromRgb(0, 0, 255));
    rich->addTitleButton(getResourceCache()->getIcon(315), nullptr);
    rich->addTitleButton(getResourceCache()->getIcon(316), nullptr);
    rich->getWindow()->setRect(nullptr, Rect(160, 10, 310, 80), SWP_NOZORDER);

    RefPtr<TitledPane> titled = createTitledPane(frame.owner, "Details");
    RefPtr<SizedChild> titledContent = sizedChild(titled, Point(100, 30));
    titled->getWindow()->setRect(nullptr, Rect(10, 100, 150, 170), SWP_NOZORDER);
    RefPtr<TitledPane> withIcon = createTitledPane(frame.owner, "Charts");
    withIcon->setIcon(getResourceCache()->getIcon(202));
    RefPtr<SizedChild> iconContent = sizedChild(withIcon, Point(100, 30));
    withIcon->getWindow()->setRect(nullptr, Rect(160, 100, 310, 170), SWP_NOZORDER);
    parkMouse();
    CHECK_SCREENSHOT(frame.window, "groupboxes");
}

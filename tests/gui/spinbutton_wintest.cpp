// The spin button under the mouse: cells light up, fire when released over
// the cell they were pressed on, keep quiet when disabled, and survive a
// listener that destroys them.

#include "gui/win32.h"

#include "base/functionlistener.h"
#include "gui/drawingobjects.h"
#include "gui/resourcecache.h"
#include "gui/spinbutton.h"
#include "gui/widgetevent.h"

#include "guiinput.h"
#include "screenshot.h"
#include "widgettesting.h"

#include <doctest/doctest.h>

namespace {

const int sortUpId = 300;

struct SpinFixture {
    TestFrame frame{Rect(80, 80, 280, 180)};
    RefPtr<SpinButton> spin;
    int clicks[2] = {0, 0};
    IBase* source = nullptr;

    SpinFixture() {
        spin = createSpinButton(frame.owner, getResourceCache()->getIcon(sortUpId), nullptr, 2, 15, 20);
        REQUIRE(spin->getWindow());
        spin->getWindow()->setRect(nullptr, Rect(20, 20, 35, 40), SWP_NOZORDER);
        for (uint32_t cell = 0; cell < 2; ++cell) {
            spin->getCellClickEvent(cell)->addListener(eventFunction<WidgetEvent>([this, cell](WidgetEvent* event) {
                ++clicks[cell];
                source = event->getSource();
            }));
        }
        parkMouse();
    }
    Point at(int x, int y) { return spin->getWindow()->clientToScreen(Point(x, y)); }
};

void press(const Point& screen) {
    std::vector<INPUT> inputs = {mouseInput(MOUSEEVENTF_MOVE, screen),
                                 mouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, screen)};
    sendInputs(inputs);
}

void release(const Point& screen) {
    std::vector<INPUT> inputs = {mouseInput(MOUSEEVENTF_MOVE, screen),
                                 mouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, screen)};
    sendInputs(inputs);
}

}  // namespace

TEST_CASE("A click fires the cell under the mouse with the spin button as source") {
    GuiTestSession session;
    SpinFixture fixture;
    clickAt(fixture.at(7, 4));
    CHECK(fixture.clicks[0] == 1);
    CHECK(fixture.clicks[1] == 0);
    CHECK(fixture.source == static_cast<IWindowOwner*>(fixture.spin.get()));
    clickAt(fixture.at(7, 15));
    CHECK(fixture.clicks[1] == 1);
    // Still over the cell after the click: it stays lit.
    CHECK(fixture.spin->getHotCell() == 1);
    CHECK(fixture.spin->getPressedCell() == -1);
    parkMouse();
    CHECK(fixture.spin->getHotCell() == -1);
    CHECK_FALSE(fixture.spin->getWindow()->hasCapture());
}

TEST_CASE("The mouse lights a cell up; a press dragged to the other cell fires nothing") {
    GuiTestSession session;
    SpinFixture fixture;
    moveMouse(fixture.at(7, 12));
    CHECK(fixture.spin->getHotCell() == 1);
    CHECK(fixture.spin->getWindow()->hasCapture());
    moveMouse(fixture.at(7, 3));
    CHECK(fixture.spin->getHotCell() == 0);
    press(fixture.at(7, 3));
    CHECK(fixture.spin->getPressedCell() == 0);
    moveMouse(fixture.at(7, 15));
    CHECK(fixture.spin->getHotCell() == 1);
    release(fixture.at(7, 15));
    CHECK(fixture.clicks[0] == 0);
    CHECK(fixture.clicks[1] == 0);
    CHECK(fixture.spin->getPressedCell() == -1);
    // Pressed and released outside: nothing either.
    press(fixture.at(7, 3));
    release(fixture.at(60, 60));
    CHECK(fixture.clicks[0] == 0);
    parkMouse();
}

TEST_CASE("A disabled cell neither lights up nor fires; a disabled button shows its disabled picture") {
    GuiTestSession session;
    SpinFixture fixture;
    fixture.spin->setCellEnabled(1, false);
    moveMouse(fixture.at(7, 15));
    CHECK(fixture.spin->getHotCell() == -1);
    clickAt(fixture.at(7, 15));
    CHECK(fixture.clicks[1] == 0);
    clickAt(fixture.at(7, 4));
    CHECK(fixture.clicks[0] == 1);
    fixture.spin->setEnabled(false);
    CHECK_FALSE(fixture.spin->isEnabled());
    parkMouse();
}

TEST_CASE("A cell's tooltip is its own; a listener that destroys the button leaves nothing behind") {
    GuiTestSession session;
    SpinFixture fixture;
    fixture.spin->setCellTooltip(0, "Up");
    RefPtr<IWindow> tip = fixture.spin->getWindow()->createTooltip(Point(7, 4));
    REQUIRE(tip);
    tip->destroy();
    CHECK_FALSE(fixture.spin->getWindow()->createTooltip(Point(7, 15)));

    fixture.spin->getCellClickEvent(1)->addListener(
        new FunctionListener([&](IEvent*) { fixture.spin->getWindow()->destroy(); }));
    RefPtr<IWindow> window = fixture.spin->getWindow();
    clickAt(fixture.at(7, 15));
    CHECK(fixture.clicks[1] == 1);
    CHECK_FALSE(window->getHandle());
    CHECK_FALSE(fixture.spin->getWindow());
    parkMouse();
}

TEST_CASE("Spin buttons: plain, hot, pressed and disabled") {
    GuiTestSession session;
    TestFrame frame(Rect(80, 80, 200, 130));
    Icon* icon = getResourceCache()->getIcon(sortUpId);
    RefPtr<SpinButton> spins[4];
    for (int i = 0; i < 4; ++i) {
        spins[i] = createSpinButton(frame.owner, icon, nullptr, 2, 15, 20);
        spins[i]->getWindow()->setRect(nullptr, Rect(Point(10 + 25 * i, 10), Point(15, 20)), SWP_NOZORDER);
    }
    spins[3]->setEnabled(false);
    // One state at a time: the button under the mouse holds the capture.
    moveMouse(spins[1]->getWindow()->clientToScreen(Point(7, 15)));
    CHECK_SCREENSHOT(frame.window, "spinbuttons-hot");
    press(spins[2]->getWindow()->clientToScreen(Point(7, 4)));
    CHECK_SCREENSHOT(frame.window, "spinbuttons-pressed");
    release(spins[2]->getWindow()->clientToScreen(Point(7, 4)));
    parkMouse();
}

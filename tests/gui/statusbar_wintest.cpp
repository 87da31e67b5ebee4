// The status bar on a real window: fields in order, double clicks through
// the mouse, tooltips for texts that do not fit, and its picture.

#include "gui/win32.h"

#include "base/functionlistener.h"
#include "gui/dc.h"
#include "gui/drawingobjects.h"
#include "gui/statusbar.h"
#include "gui/windoweventregistry.h"

#include "guiinput.h"
#include "recordingowner.h"
#include "screenshot.h"
#include "widgettesting.h"

#include <doctest/doctest.h>

#include <functional>

namespace {

struct StatusFixture {
    RefPtr<RecordingOwner> owner = new RecordingOwner;
    RefPtr<IWindow> frame;
    RefPtr<StatusBar> bar;
    int unit = 0;

    StatusFixture() {
        frame = owner->createTopLevel(Rect(60, 60, 460, 160));
        bar = createStatusBar(owner);
        REQUIRE(bar->getWindow());
        Point size = bar->getPreferredSize(400, -1);
        bar->getWindow()->setRect(nullptr, Rect(Point(0, 40), size), SWP_NOZORDER);
        RefPtr<DC> dc = createWindowDC(bar->getWindow());
        dc->selectFont(getDefaultGuiFont());
        unit = dc->getCharWidth('W');
    }
    ~StatusFixture() { frame->destroy(); }

    Point screenPoint(int x, int y) { return bar->getWindow()->clientToScreen(Point(x, y)); }
};

}  // namespace

TEST_CASE("A field added again with its id replaces the old one at the end; unknown ids change nothing") {
    GuiTestSession session;
    StatusFixture fixture;
    StatusBar* bar = fixture.bar;
    bar->addTextField(1);
    bar->addProgressField(2, 100);
    bar->addTextField(3);
    bar->setText(1, "first");
    bar->addTextField(1);
    vector<int> ids = bar->getFieldIds();
    REQUIRE(ids.size() == 3);
    CHECK(ids[0] == 2);
    CHECK(ids[1] == 3);
    CHECK(ids[2] == 1);
    bar->setText(9, "nobody");
    bar->setValue(9, 4);
    bar->setWidth(9, 20);
    bar->removeField(9);
    CHECK(bar->fieldCount() == 3);
    bar->removeField(3);
    CHECK(bar->fieldCount() == 2);
    CHECK(bar->getWidthChars() == 400 / fixture.unit);
    CHECK(bar->getPreferredSize(400, 0).x == 400);
    CHECK(bar->getWindow()->send(WM_GETDLGCODE, 0, 0) == DLGC_STATIC);
    bar->removeAll();
    CHECK(bar->fieldCount() == 0);
}

TEST_CASE("A double click on a field calls its listener with the bar's message; a gap or another field does not") {
    GuiTestSession session;
    StatusFixture fixture;
    StatusBar* bar = fixture.bar;
    bar->addTextField(1);
    bar->addTextField(2);
    int calls = 0;
    UINT seen = 0;
    IWindow* seenWindow = nullptr;
    RefPtr<EventListener> listener = eventFunction<WindowMessageEvent>([&](WindowMessageEvent* message) {
        ++calls;
        seen = message->message;
        seenWindow = message->window;
    });
    bar->setDoubleClickHandler(2, listener);
    int secondStart = 6 * fixture.unit + 6;
    clickAt(fixture.screenPoint(secondStart + 10, 8), MouseButton::left, true);
    CHECK(calls == 1);
    CHECK(seen == WM_LBUTTONDBLCLK);
    CHECK(seenWindow == bar->getWindow());
    // The first field has no listener; the two pixels at the second's start
    // belong to none.
    clickAt(fixture.screenPoint(10, 8), MouseButton::left, true);
    clickAt(fixture.screenPoint(secondStart + 1, 8), MouseButton::left, true);
    CHECK(calls == 1);
    // Only the listener that was set is cleared.
    RefPtr<EventListener> other = new FunctionListener(nullptr);
    bar->clearDoubleClickHandler(2, other);
    clickAt(fixture.screenPoint(secondStart + 10, 8), MouseButton::left, true);
    CHECK(calls == 2);
    bar->clearDoubleClickHandler(2, listener);
    clickAt(fixture.screenPoint(secondStart + 10, 8), MouseButton::left, true);
    CHECK(calls == 2);
    parkMouse();
}

TEST_CASE("A text that does not fit its field is offered as a tooltip; one that fits is not") {
    GuiTestSession session;
    StatusFixture fixture;
    StatusBar* bar = fixture.bar;
    bar->addTextField(1);
    bar->addTextField(2);
    bar->setText(1, "A text far too long for six characters");
    bar->setText(2, "Short");
    RefPtr<IWindow> tip = bar->getWindow()->createTooltip(Point(10, 30));
    REQUIRE(tip);
    CHECK(tip->getClassName() == "zorvanix_cur_canvas");
    tip->destroy();
    CHECK_FALSE(bar->getWindow()->createTooltip(Point(6 * fixture.unit + 20, 5)));
    // Past the first field's end less 2: the second field is asked.
    CHECK_FALSE(bar->getWindow()->createTooltip(Point(6 * fixture.unit + 4, 5)));
}

TEST_CASE("The status bar shows texts, coloured texts and progress bars, none for a maximum of 0") {
    GuiTestSession session;
    StatusFixture fixture;
    StatusBar* bar = fixture.bar;
    bar->addTextField(1);
    bar->setWidth(1, 8);
    bar->setText(1, "Connected to the server");
    bar->addProgressField(2, 200);
    bar->setValue(2, 100);
    bar->setText(2, "half");
    bar->addProgressField(3, 10);
    bar->setValue(3, 10);
    bar->addProgressField(4, 0);
    bar->setValue(4, 5);
    bar->addTextField(5);
    bar->setTextColor(5, Color::fromRgb(255, 0, 0));
    bar->setText(5, "Red");
    parkMouse();
    TestImage shot = captureClientArea(bar->getWindow());
    // The full bar of field 3 and the empty one of field 4.
    int third = 2 * (6 * fixture.unit + 6) + (8 - 6) * fixture.unit + 3;
    CHECK(capturedColor(shot, third + 2, 8) == Color::fromValue(0xA0A0A0));
    CHECK(capturedColor(shot, third + 6 * fixture.unit, 8) == Color::fromValue(0xA0A0A0));
    int fourth = third + 6 * fixture.unit + 6;
    CHECK(capturedColor(shot, fourth + 2, 8) == Color(COLOR_BTNFACE));
    CHECK_SCREENSHOT(bar->getWindow(), "statusbar");
}

TEST_CASE("A field set to what it shows already is not painted again; a change is") {
    GuiTestSession session;
    StatusFixture fixture;
    StatusBar* bar = fixture.bar;
    bar->addTextField(1);
    bar->addProgressField(2, 100);
    bar->setText(1, "done");
    bar->setValue(2, 40);
    HWND handle = bar->getWindow()->getHandle();
    struct Step {
        const char* name;
        std::function<void()> set;
        bool painted;
    };
    const Step steps[] = {
        {"the same text", [&] { bar->setText(1, "done"); }, false},
        {"the same value", [&] { bar->setValue(2, 40); }, false},
        {"another text", [&] { bar->setText(1, "walking..."); }, true},
        {"another value", [&] { bar->setValue(2, 41); }, true},
    };
    for (const Step& step : steps) {
        CAPTURE(step.name);
        ValidateRect(handle, nullptr);
        step.set();
        CHECK(bool(GetUpdateRect(handle, nullptr, FALSE)) == step.painted);
    }
}

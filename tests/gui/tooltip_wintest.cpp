// Tooltips shown by the main-loop filter after the mouse rests a second
// over a window, placed next to the cursor, and hidden by the next input.

#include "gui/win32.h"

#include "base/clock.h"
#include "gui/tooltip.h"
#include "gui/topwindow.h"

#include "guiinput.h"
#include "recordingowner.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

// A window that answers a tooltip for every point and notes where it was
// asked.
class TipOwner : public RecordingOwner {
public:
    RefPtr<IWindow> createTooltip(Point point) override {
        asked.push_back(point);
        return text.empty() ? nullptr : ::createTooltip(text);
    }
    std::vector<Point> asked;
    string text = "A tip";
};

bool tipShown() {
    return getShownTooltip() != nullptr;
}

}  // namespace

TEST_CASE("The mouse at rest for a second shows the window's tooltip below right of the cursor") {
    GuiTestSession session;
    RefPtr<TipOwner> owner = new TipOwner;
    RefPtr<IWindow> window = owner->createTopLevel(Rect(100, 100, 400, 300));
    parkMouse();
    moveMouse(Point(150, 160));
    uint32_t start = getTickMillis();
    pumpFor(600);
    CHECK_FALSE(tipShown());
    REQUIRE(pumpUntil(tipShown, 3000));
    CHECK(getTickMillis() - start >= 950);
    REQUIRE(owner->asked.size() == 1);
    CHECK(owner->asked[0] == Point(50, 60));
    IWindow* tooltip = getShownTooltip();
    CHECK(tooltip->getClassName() == "zorvanix_cur_canvas");
    CHECK((tooltip->getStyle() & WS_BORDER) != 0);
    CHECK((tooltip->getExStyle() & WS_EX_TOOLWINDOW) != 0);
    CHECK(tooltip->getRect().origin() == Point(153, 176));
    CHECK(tooltip->getRect().size() == tooltip->getPreferredSize(-1, -1));
    // Shown without taking the activation.
    CHECK(GetForegroundWindow() != tooltip->getHandle());

    // One pixel further: hidden, and a new wait begins.
    moveMouse(Point(151, 160));
    CHECK_FALSE(tipShown());
    REQUIRE(pumpUntil(tipShown, 3000));
    CHECK(owner->asked.size() == 2);
    // A key hides it too.
    pressKey(VK_SHIFT);
    CHECK_FALSE(tipShown());
    window->destroy();
    parkMouse();
}

TEST_CASE("A move over the tooltip itself is swallowed and starts no new wait") {
    GuiTestSession session;
    RefPtr<TipOwner> owner = new TipOwner;
    RefPtr<IWindow> window = owner->createTopLevel(Rect(100, 100, 400, 300));
    moveMouse(Point(200, 150));
    REQUIRE(pumpUntil(tipShown, 3000));
    size_t asked = owner->asked.size();
    IWindow* tooltip = getShownTooltip();
    MSG move = {};
    move.hwnd = tooltip->getHandle();
    move.message = WM_MOUSEMOVE;
    move.pt = {205, 170};
    CHECK(tooltipMessageFilter(&move));
    CHECK_FALSE(tipShown());
    pumpFor(1300);
    CHECK_FALSE(tipShown());
    CHECK(owner->asked.size() == asked);
    window->destroy();
    parkMouse();
}

TEST_CASE("No tooltip while a mouse button is held, none from a window without one, the parent asked next") {
    GuiTestSession session;
    RefPtr<TipOwner> owner = new TipOwner;
    RefPtr<IWindow> window = owner->createTopLevel(Rect(100, 100, 400, 300));
    RefPtr<RecordingOwner> child = new RecordingOwner;
    IWindow* canvas = child->createCanvas(window, WS_CHILD | WS_VISIBLE, false);
    canvas->setRect(nullptr, Rect(10, 10, 110, 60), 0);

    // Over the child, which has none: its top-level parent answers, asked
    // at the point in its own client coordinates.
    moveMouse(Point(130, 130));
    REQUIRE(pumpUntil(tipShown, 3000));
    CHECK(owner->asked.back() == Point(30, 30));
    size_t asked = owner->asked.size();

    std::vector<INPUT> press = {mouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, Point(250, 250))};
    sendInputs(press);
    moveMouse(Point(260, 250));
    pumpFor(1300);
    CHECK_FALSE(tipShown());
    CHECK(owner->asked.size() == asked);
    std::vector<INPUT> release = {mouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, Point(260, 250))};
    sendInputs(release);

    owner->text = string();
    moveMouse(Point(270, 250));
    pumpFor(1300);
    CHECK_FALSE(tipShown());
    CHECK(owner->asked.size() == asked + 1);
    window->destroy();
    parkMouse();
}

TEST_CASE("A tooltip near the right edge stays 5 pixels inside; long texts wrap at 600 pixels") {
    GuiTestSession session;
    int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    RefPtr<TipOwner> owner = new TipOwner;
    owner->text = "A tooltip with a text long enough to be moved left";
    RefPtr<IWindow> window = owner->createTopLevel(Rect(screenWidth - 100, 100, screenWidth, 300));
    moveMouse(Point(screenWidth - 20, 150));
    REQUIRE(pumpUntil(tipShown, 3000));
    Rect rect = getShownTooltip()->getRect();
    CHECK(rect.right == screenWidth - 5);
    CHECK(rect.top == 166);
    window->destroy();
    parkMouse();

    RefPtr<IWindow> shortTip = createTooltip("Short");
    std::string words;
    for (int i = 0; i < 40; ++i)
        words += "several words ";
    RefPtr<IWindow> longTip = createTooltip(string(words.c_str()));
    Point border = longTip->adjustRect(Point(0, 0));
    Point shortSize = shortTip->getPreferredSize(-1, -1);
    Point longSize = longTip->getPreferredSize(-1, -1);
    CHECK(longSize.x <= 600 + 6 + border.x);
    CHECK(longSize.x > 500);
    CHECK(longSize.y >= 3 * (shortSize.y - 6 - border.y) + 6 + border.y);

    shortTip->destroy();
    longTip->destroy();

    // A new text resizes the tooltip where it stands, and shows it.
    RefPtr<Tooltip> changing = createTooltipWidget(string(words.c_str()));
    IWindow* changingWindow = changing->getWindow();
    REQUIRE(changingWindow);
    changingWindow->setRect(nullptr, Rect(Point(300, 300), longSize), SWP_NOACTIVATE | SWP_SHOWWINDOW);
    changing->setText("Short");
    CHECK(changingWindow->getRect() == Rect(Point(300, 300), shortSize));
    CHECK(changing->getText() == "Short");
    changingWindow->destroy();
}

TEST_CASE(
    "A name without blanks wraps within its word, and a text taller than the screen is cut: the tooltip stays on it") {
    GuiTestSession session;
    Rect screen(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    RefPtr<IWindow> oneLine = createTooltip("x");
    int lineBox = oneLine->getPreferredSize(-1, -1).y;
    oneLine->destroy();
    struct Case {
        size_t length;
        bool fillsScreen;
    };
    const Case cases[] = {{5000, false}, {200000, true}};
    for (const Case& c : cases) {
        CAPTURE(c.length);
        RefPtr<TipOwner> owner = new TipOwner;
        owner->text = string(c.length, 'x');
        RefPtr<IWindow> window = owner->createTopLevel(Rect(100, 100, 400, 300));
        // A frame that opens holds tooltips back until the pointer leaves
        // where it was (the last case left it at the point this one uses).
        moveMouse(Point(140, 140));
        moveMouse(Point(150, 150));
        REQUIRE(pumpUntil(tipShown, 3000));
        IWindow* shown = getShownTooltip();
        Rect rect = shown->getRect();
        Point border = shown->adjustRect(Point(0, 0));
        CHECK(rect.width() <= 600 + 6 + border.x);
        CHECK(rect.height() > 2 * lineBox);
        CHECK(rect.left >= screen.left + 5);
        CHECK(rect.top >= screen.top + 5);
        CHECK(rect.right <= screen.right - 5);
        CHECK(rect.bottom <= screen.bottom - 5);
        if (c.fillsScreen)
            CHECK(rect.height() > screen.height() / 2);
        window->destroy();
        parkMouse();
    }
}

TEST_CASE("A tooltip goes when the pointer leaves for no window of the program, and when a frame opens; none comes "
          "back before the pointer moves") {
    GuiTestSession session;
    RefPtr<TipOwner> owner = new TipOwner;
    RefPtr<IWindow> window = owner->createTopLevel(Rect(100, 100, 400, 300));
    moveMouse(Point(150, 160));
    REQUIRE(pumpUntil(tipShown, 3000));
    // Off every window: no move reaches the program, the tooltip goes all
    // the same.
    moveMouse(Point(900, 700));
    CHECK(pumpUntil([] { return !tipShown(); }, 1000));

    moveMouse(Point(160, 170));
    REQUIRE(pumpUntil(tipShown, 3000));
    // A frame opens elsewhere while the pointer rests on the window.
    RefPtr<TopWindow> frame = createTopWindow(nullptr, "Opened", nullptr, 0, 0, true, Point(200, 150));
    REQUIRE(frame->getWindow());
    frame->getWindow()->setRect(nullptr, Rect(500, 400, 700, 550), 0);
    frame->getWindow()->show(true);
    CHECK_FALSE(tipShown());
    pumpFor(1600);
    CHECK_FALSE(tipShown());
    // Once the pointer moves, tooltips come again.
    moveMouse(Point(170, 175));
    CHECK(pumpUntil(tipShown, 3000));
    frame->getWindow()->destroy();
    window->destroy();
    parkMouse();
}

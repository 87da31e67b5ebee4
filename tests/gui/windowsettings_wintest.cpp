// The window tracker with real top-level windows: placing, cascading,
// remembering places and states across closing (and across a saved
// settings message), finding windows again, and where the activation goes
// when one closes.

#include "gui/win32.h"

#include "gui/persistent.h"
#include "gui/windowplacement.h"
#include "gui/windowsettings.h"

#include "guiinput.h"
#include "recordingowner.h"
#include "widgettesting.h"

#include <doctest/doctest.h>

namespace {

const Point wantedSize(400, 300);
const Point leastSize(200, 150);

// A frame that wants 400 x 300, at least 200 x 150, and otherwise takes
// what it is offered; it keeps one text as its state.
class TrackedFrame : public RecordingOwner, public IPersistent {
public:
    Point getPreferredSize(int maxWidth, int maxHeight) override {
        if (maxWidth < 0 && maxHeight < 0)
            return wantedSize;
        if (maxWidth == 0 && maxHeight == 0)
            return leastSize;
        return Point(maxWidth, maxHeight).max(leastSize);
    }
    void loadState(const Message& state) override {
        loaded = true;
        value = state.getString("value");
    }
    void saveState(Message& state) override { state.setString("value", value); }

    bool loaded = false;
    string value;
    RefPtr<PersistentDependence> persistence;
};

RefPtr<TrackedFrame> trackedFrame(const char* title, IBase* parent = nullptr) {
    RefPtr<TrackedFrame> frame = new TrackedFrame;
    frame->topLevel = true;
    frame->createCanvas(parent, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, false);
    REQUIRE(frame->getWindow());
    frame->getWindow()->setText(title);
    frame->persistence = createPersistentDependence(frame.get(), frame.get());
    return frame;
}

Message placementsWith(const char* name, const string& bytes) {
    Message placements;
    placements.set(name, bytes);
    Message state;
    state.setCompactMessage("window-placement", placements);
    return state;
}

string placementBytes(const Rect& normal) {
    WindowPlacementRecord record;
    record.showCommand = SW_SHOWNORMAL;
    record.normal = normal;
    return writeWindowPlacement(record);
}

const int caption = GetSystemMetrics(SM_CYCAPTION);

}  // namespace

TEST_CASE("A first window opens centred at its size; a second of its name one caption lower and right") {
    GuiTestSession session;
    RefPtr<WindowSettings> windows = createWindowSettings();
    RefPtr<TrackedFrame> first = trackedFrame("Device 1");
    RefPtr<TrackedFrame> second = trackedFrame("Device 2");
    RefPtr<TrackedFrame> other = trackedFrame("Fonts");
    windows->addWindow(first, "Device", 1, 11);
    windows->addWindow(second, "Device", 2, 12);
    windows->addWindow(other, "fonts", 0, 13);
    int left = (GetSystemMetrics(SM_CXSCREEN) - 400) / 2;
    int top = (GetSystemMetrics(SM_CYSCREEN) - 300) / 2;
    INFO("first " << rectText(first->getWindow()->getRect()) << " second "
                  << rectText(second->getWindow()->getRect()));
    CHECK(first->getWindow()->getRect() == Rect(Point(left, top), wantedSize));
    CHECK(second->getWindow()->getRect() == Rect(Point(left + caption, top + caption), wantedSize));
    CHECK(other->getWindow()->getRect() == Rect(Point(left, top), wantedSize));
    CHECK(first->getWindow()->isVisible());
    CHECK(GetActiveWindow() == other->getWindow()->getHandle());
    CHECK(first->loaded);

    CHECK(windows->find("Device", 2) == 12);
    CHECK(windows->find("Device", 3) == 0);
    CHECK(windows->activate("Device", 1, true));
    CHECK(GetActiveWindow() == first->getWindow()->getHandle());
    CHECK_FALSE(windows->activate("Device", 3, true));
    windows->closeAll();
    CHECK(windows->windowCount() == 0);
    CHECK_FALSE(first->getWindow()->getHandle());
}

TEST_CASE("A closed window's place and state come back, also through the saved settings") {
    GuiTestSession session;
    RefPtr<WindowSettings> windows = createWindowSettings();
    RefPtr<TrackedFrame> frame = trackedFrame("Device 1");
    windows->addWindow(frame, "Device", 1, 0);
    frame->getWindow()->setRect(nullptr, Rect(100, 120, 600, 520), SWP_NOZORDER);
    frame->value = "columns";
    frame->getWindow()->destroy();
    CHECK(windows->windowCount() == 0);

    Message saved;
    windows->saveState(saved);
    Message placements = saved.getCompactMessage("window-placement");
    REQUIRE(placements.find("Device"));
    CHECK(placements.find("Device")->size() == 44);
    CHECK(saved.getCompactMessage("window-settings").getCompactMessage("Device").getString("value") == "columns");

    RefPtr<WindowSettings> restored = createWindowSettings();
    restored->loadState(saved);
    RefPtr<TrackedFrame> again = trackedFrame("Device 1");
    restored->addWindow(again, "Device", 1, 0);
    CHECK(again->getWindow()->getRect() == Rect(100, 120, 600, 520));
    CHECK(again->value == "columns");
    restored->closeAll();
}

TEST_CASE("Stored placements: old 44-byte ones load, other lengths are ignored, oversized ones are fitted, smaller "
          "ones grown to the window's size") {
    GuiTestSession session;
    Point screen(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    struct Case {
        const char* name;
        string bytes;
        Rect expected;
    };
    Rect centred(Point((screen.x - 400) / 2, (screen.y - 300) / 2), wantedSize);
    const Case cases[] = {
        {"stored 44 bytes", placementBytes(Rect(50, 60, 650, 560)), Rect(50, 60, 650, 560)},
        {"43 bytes", placementBytes(Rect(50, 60, 650, 560)).substr(0, 43), centred},
        {"45 bytes", placementBytes(Rect(50, 60, 650, 560)) + "x", centred},
        {"larger than the desktop", placementBytes(Rect(-100, -100, 3000, 2500)), Rect(Point(), screen)},
        // Never cut: a window left smaller opens at what its content needs.
        {"smaller than the minimum", placementBytes(Rect(30, 40, 80, 90)), Rect(Point(30, 40), wantedSize)},
        {"smaller than its size", placementBytes(Rect(30, 40, 330, 240)), Rect(Point(30, 40), wantedSize)},
        {"wider, but lower than its size", placementBytes(Rect(30, 40, 630, 240)), Rect(30, 40, 630, 340)},
    };
    for (const Case& item : cases) {
        INFO(std::string(item.name));
        RefPtr<WindowSettings> windows = createWindowSettings();
        windows->loadState(placementsWith("Device", item.bytes));
        RefPtr<TrackedFrame> frame = trackedFrame("Device 1");
        windows->addWindow(frame, "Device", 1, 0);
        INFO("placed " << rectText(frame->getWindow()->getRect()) << " expected " << rectText(item.expected));
        CHECK(frame->getWindow()->getRect() == item.expected);
        windows->closeAll();
    }
}

TEST_CASE("A window opened without a name goes by its title") {
    GuiTestSession session;
    RefPtr<WindowSettings> windows = createWindowSettings();
    RefPtr<TrackedFrame> frame = trackedFrame("  Ping tool ");
    windows->addWindow(frame, "", 4, 44);
    CHECK(windows->find("Ping tool", 4) == 44);
    // Nothing for an owner without a window.
    RefPtr<TrackedFrame> windowless = new TrackedFrame;
    windows->addWindow(windowless, "Ping tool", 5, 55);
    CHECK(windows->windowCount() == 1);
    windows->closeAll();
}

TEST_CASE("Closing a window activates the last focused one under the same top-level ancestor") {
    GuiTestSession session;
    RefPtr<RecordingOwner> main = new RecordingOwner;
    main->createTopLevel(Rect(0, 0, 300, 200), WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    RefPtr<WindowSettings> windows = createWindowSettings();
    RefPtr<TrackedFrame> first = trackedFrame("First", main);
    RefPtr<TrackedFrame> unrelated = trackedFrame("Unrelated");
    RefPtr<TrackedFrame> last = trackedFrame("Last", main);
    windows->addWindow(first, "first", 0, 0);
    windows->addWindow(unrelated, "unrelated", 0, 0);
    windows->addWindow(last, "last", 0, 0);
    CHECK(GetActiveWindow() == last->getWindow()->getHandle());
    last->getWindow()->destroy();
    GuiTestSession::settleWindows();
    CHECK(GetActiveWindow() == first->getWindow()->getHandle());

    // A focus moved by the user reorders: the unrelated window stays out.
    windows->activate("unrelated", 0, true);
    CHECK(GetActiveWindow() == unrelated->getWindow()->getHandle());
    RefPtr<TrackedFrame> again = trackedFrame("Again", main);
    windows->addWindow(again, "again", 0, 0);
    windows->activate("first", 0, true);
    windows->activate("unrelated", 0, true);
    again->getWindow()->destroy();
    GuiTestSession::settleWindows();
    CHECK(GetActiveWindow() == first->getWindow()->getHandle());
    windows = nullptr;
    CHECK_FALSE(first->getWindow()->getHandle());
    main->getWindow()->destroy();
}

// A window's part: the window keeps the object it belongs to, asking the
// window reaches that object, the messages reach the typed handlers of the
// object or of the part, and a part counted by itself answers nothing once
// detached.

#include "gui/win32.h"

#include "gui/interfacenumbers.h"
#include "gui/window.h"
#include "gui/windowpart.h"

#include "guiharness.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

const uint32_t askedInterface = 77;

// An object with a window of its own, which takes the window's input itself
// unless `takesInput` is off.
class Holder : public Counted<IBase>, public WindowInput {
public:
    explicit Holder(bool* gone) : WindowInput(false), gone(gone) {}
    ~Holder() override { *gone = true; }

    IBase* getIface(uint32_t number) override { return number == askedInterface ? this : nullptr; }
    bool onMouseDown(const MouseInput&) override {
        calls.push_back("holder down");
        return true;
    }
    bool onChar(uint32_t) override {
        calls.push_back("holder char");
        return true;
    }
    bool acceptsInput() override { return takesInput; }

    class Part : public WindowPart<Holder> {
    public:
        explicit Part(Holder* holder) : WindowPart(holder) {}
        Point getPreferredSize(int, int) override { return Point(12, 34); }
    };

    Part part{this};
    std::vector<std::string> calls;
    bool takesInput = true;
    bool* gone;
};

// A part that takes the input itself and hands on what it chooses.
class Canvas : public RefCounted {
public:
    class Part : public WindowPart<Canvas>, public WindowInput {
    public:
        explicit Part(Canvas* canvas) : WindowPart(canvas, this), WindowInput(false) {}
        bool onMouseDown(const MouseInput&) override {
            owner->calls.push_back("part down");
            return true;
        }
    };

    Part part{this};
    std::vector<std::string> calls;
};

class WindowPartControl : public Counted<IBase>, public WindowInput {
public:
    WindowPartControl() : WindowInput(false) {}
    bool onMouseDown(const MouseInput&) override {
        ++downs;
        return true;
    }
    int downs = 0;
};

}  // namespace

TEST_CASE("A window part: the window keeps the object, reaches its interfaces and its typed handlers") {
    GuiTestSession session;
    bool gone = false;
    RefPtr<IWindow> window;
    {
        RefPtr<Holder> holder = new Holder(&gone);
        window = createCanvasWindow(nullptr, &holder->part, CanvasWindowArgs(WS_POPUP).arrowCursor());
        REQUIRE(window);
    }
    CHECK_FALSE(gone);
    Holder* holder = static_cast<Holder*>(window->getIface(askedInterface));
    REQUIRE(holder);
    CHECK(window->getPreferredSize(-1, -1) == Point(12, 34));
    window->send(WM_LBUTTONDOWN, 0, 0);
    window->send(WM_CHAR, 'a', 0);
    CHECK(holder->calls == std::vector<std::string>{"holder down", "holder char"});
    // Not taking input, the window's own processing answers.
    holder->takesInput = false;
    window->send(WM_LBUTTONDOWN, 0, 0);
    CHECK(holder->calls.size() == 2);
    window->destroy();
    CHECK(gone);
}

TEST_CASE("A part that takes the input itself; a detached part answers nothing") {
    GuiTestSession session;
    RefPtr<Canvas> canvas = new Canvas;
    RefPtr<IWindow> window = createCanvasWindow(nullptr, &canvas->part, CanvasWindowArgs(WS_POPUP).arrowCursor());
    REQUIRE(window);
    window->send(WM_LBUTTONDOWN, 0, 0);
    CHECK(canvas->calls == std::vector<std::string>{"part down"});
    window->destroy();

    RefPtr<WindowPartControl> control = new WindowPartControl;
    RefPtr<DetachedWindowPart<WindowPartControl>> part = new DetachedWindowPart<WindowPartControl>(control);
    window = createCanvasWindow(nullptr, part, CanvasWindowArgs(WS_POPUP).arrowCursor());
    REQUIRE(window);
    window->send(WM_LBUTTONDOWN, 0, 0);
    CHECK(control->downs == 1);
    // The window does not keep the control.
    CHECK(control->referenceCount() == 1);
    part->detach();
    window->send(WM_LBUTTONDOWN, 0, 0);
    CHECK(control->downs == 1);
    window->destroy();
}

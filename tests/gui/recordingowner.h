#pragma once
// A window owner for tests that records what its window tells it and lets
// a test decide how it answers messages.

#include "gui/window.h"
#include "gui/windowowner.h"

#include <functional>
#include <vector>

class RecordingOwner : public WindowOwner {
public:
    // Owners alive now (tests: nothing leaks, nothing goes too early).
    static int& liveCount() {
        static int count = 0;
        return count;
    }

    RecordingOwner() { ++liveCount(); }
    ~RecordingOwner() override { --liveCount(); }

    // A top-level canvas window at the screen rectangle, shown.
    IWindow* createTopLevel(const Rect& rect, uint32_t style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN) {
        topLevel = true;
        window = createCanvasWindow(nullptr, this, CanvasWindowArgs(style).arrowCursor());
        if (window)
            window->setRect(nullptr, rect, SWP_NOACTIVATE);
        return window;
    }
    // A custom-drawn child window.
    IWindow* createCanvas(IBase* parent, uint32_t style, bool doubleClicks) {
        window = createCanvasWindow(parent, this, CanvasWindowArgs(style).doubleClicks(doubleClicks).arrowCursor());
        return window;
    }
    // A child window of any class.
    IWindow* createChild(IBase* parent, const char* className, const char* title, uint32_t style,
                         uint32_t exStyle = 0) {
        window = createWindow(parent, this, className, title, style, exStyle);
        return window;
    }

    bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        messages.push_back(message);
        return handler ? handler(message, wParam, lParam, result) : false;
    }
    void onDestroy() override { ++destroys; }
    void addChild(IWindow* child) override { added.push_back(child); }
    void removeChild(IWindow* child) override { removed.push_back(child); }
    bool isTopLevel() override { return topLevel; }
    void layout() override { ++layouts; }
    void onSysColorChange() override { ++colorChanges; }
    Point getPreferredSize(int maxWidth, int maxHeight) override {
        return maxWidth == 0 && maxHeight == 0 ? minimumSize : naturalSize;
    }
    Color getBackgroundColor() override { return background; }
    Color getTextColor() override { return text; }

    bool saw(UINT message) const {
        for (UINT seen : messages) {
            if (seen == message)
                return true;
        }
        return false;
    }

    std::function<bool(UINT, WPARAM, LPARAM, LRESULT*)> handler;
    std::vector<UINT> messages;
    std::vector<IWindow*> added;
    std::vector<IWindow*> removed;
    int destroys = 0;
    int layouts = 0;
    int colorChanges = 0;
    bool topLevel = false;
    Point minimumSize;
    Point naturalSize;
    Color background = Color::fromRgb(1, 2, 3);
    Color text = Color::fromRgb(4, 5, 6);
};

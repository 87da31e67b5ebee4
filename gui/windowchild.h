#pragma once
// A child window as the layout arithmetic sees it, and its placing: the
// panes and the form pane alike.

#include "gui/panelayout.h"
#include "gui/window.h"

class WindowPosBatch;

class WindowChild : public LayoutChild {
public:
    explicit WindowChild(IWindow* window = nullptr) : window(window) {}
    Point getPreferredSize(int maxWidth, int maxHeight) override {
        return window->getPreferredSize(maxWidth, maxHeight);
    }

private:
    IWindow* window;
};

// Places a child that still has a window in the batch; nothing for one gone.
inline void placeLiveChild(IWindow* child, WindowPosBatch* batch, const Rect& rect) {
    if (child && child->getHandle())
        child->setRect(batch, rect, 0);
}

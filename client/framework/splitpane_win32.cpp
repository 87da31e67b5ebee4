#include "gui/win32.h"

#include "client/framework/splitpane.h"

#include "client/framework/panelgeometry.h"
#include "gui/dialogkeys.h"
#include "gui/drawingobjects.h"
#include "gui/window.h"

SplitPane::SplitPane() : InputWindowOwner(false), locked(false), sideBySide(false), share(0.5), dragging(false) {}

SplitPane::~SplitPane() {
    persistence = nullptr;
}

void SplitPane::setSplit(bool across, double value) {
    sideBySide = across;
    share = splitPaneSavedShare(int64_t(value * double(panelShareUnit)));
    layout();
}

void SplitPane::addChild(IWindow* child) {
    if (!first)
        first = child;
    else if (!second)
        second = child;
}

void SplitPane::removeChild(IWindow* child) {
    if (first == child) first = nullptr;
    if (second == child) second = nullptr;
}

void SplitPane::layout() {
    if (!window || !first || !second) return;
    SplitPaneGeometry parts = splitPaneRects(window->getClientRect().size(), sideBySide, share);
    first->setRect(nullptr, parts.first, 0);
    second->setRect(nullptr, parts.second, 0);
}

Point SplitPane::getPreferredSize(int width, int height) {
    // Where a window opens: as large as what it holds asks.
    if (width < 0 && height < 0 && first && second)
        return splitPaneOpeningSize(sideBySide, share, first->getPreferredSize(-1, -1),
                                    second->getPreferredSize(-1, -1));
    return splitPanePreferredSize(sideBySide, width, height);
}

void SplitPane::setSizeCursor() {
    if (window) window->setCursor(loadSystemCursor(sideBySide ? IDC_SIZEWE : IDC_SIZENS));
}

bool SplitPane::onFocusChanged(bool focused) {
    if (!focused)
        return false;
    if (window) focusFirst(window);
    return true;
}

bool SplitPane::onMouseDown(const MouseInput& mouse) {
    if (locked || !window) return false;
    Point point = mouse.point;
    SplitPaneGeometry parts = splitPaneRects(window->getClientRect().size(), sideBySide, share);
    if (parts.bar.contains(point)) {
        setSizeCursor();
        window->setCapture();
        dragging = true;
    }
    last = point;
    return true;
}

bool SplitPane::onMouseMove(const MouseInput& mouse) {
    if (locked || !window) return false;
    Point point = mouse.point;
    Point size = window->getClientRect().size();
    if (dragging) {
        double next = sideBySide ? splitPaneDragShare(point.x, size.x, share)
                                 : splitPaneDragShare(point.y, size.y, share);
        if (next != share) {
            share = next;
            layout();
        }
        setSizeCursor();
    } else if (splitPaneRects(size, sideBySide, share).bar.contains(point)) {
        setSizeCursor();
    }
    last = point;
    return true;
}

bool SplitPane::onMouseUp(const MouseInput&) {
    if (dragging) {
        dragging = false;
        if (window) window->releaseCapture();
    }
    return true;
}

void SplitPane::onDestroy() {
    persistence = nullptr;
    first = nullptr;
    second = nullptr;
}

void SplitPane::loadState(const Message& state) {
    int64_t saved = int64_t(share * double(panelShareUnit));
    if (const string* value = state.find("split")) {
        // Written as a 32-bit integer; read as signed so that a negative
        // one is clamped, not taken for a huge share.
        if (value->size() == 4) saved = int32_t(state.getU32("split"));
    }
    share = splitPaneSavedShare(saved);
    if (first) loadChildState(first, state, "child1-settings", false);
    if (second) loadChildState(second, state, "child2-settings", false);
    layout();
}

void SplitPane::saveState(Message& state) {
    state.setU32("split", uint32_t(int32_t(share * double(panelShareUnit))));
    if (first) saveChildState(first, state, "child1-settings");
    if (second) saveChildState(second, state, "child2-settings");
}

RefPtr<SplitPane> createSplitPane(IBase* parent) {
    SplitPane* pane = new SplitPane;
    pane->window = createPaneWindow(parent, pane);
    if (pane->window) {
        pane->window->show(true);
        pane->persistence = createPersistentDependence(pane, pane);
    }
    return pane;
}

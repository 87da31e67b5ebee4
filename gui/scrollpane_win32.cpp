#include "gui/win32.h"

#include "gui/scrollpane.h"

#include "gui/dialogkeys.h"
#include "gui/layoutitem.h"
#include "gui/panelayout.h"
#include "gui/window.h"

namespace {

// The child as the layout arithmetic sees it.
class ChildAdapter : public LayoutChild {
public:
    explicit ChildAdapter(IWindow* window) : window(window) {}
    Point getPreferredSize(int maxWidth, int maxHeight) override {
        return window->getPreferredSize(maxWidth, maxHeight);
    }

private:
    IWindow* window;
};

int barWidth() {
    return GetSystemMetrics(SM_CXVSCROLL);
}

// A wheel notch scrolls three lines of a form.
const int wheelStep = 60;
// The room kept above and below a control brought into view.
const int revealMargin = 12;

}  // namespace

IBase* ScrollPane::getIface(uint32_t number) {
    if (number == scrollPaneInterface)
        return this;
    if (number == layoutItemInterface)
        return child ? getLayoutItem(child) : nullptr;
    return WindowOwner::getIface(number);
}

void ScrollPane::setChild(IBase* object) {
    child = queryInterface<IWindow>(object);
}

void ScrollPane::loadState(const Message& state) {
    if (IPersistent* persistent = getPersistent(child))
        persistent->loadState(state);
}

void ScrollPane::saveState(Message& state) {
    if (IPersistent* persistent = getPersistent(child))
        persistent->saveState(state);
}

void ScrollPane::layout() {
    if (!window || !window->getHandle() || !child || !child->getHandle())
        return;
    ChildAdapter adapter(child);
    HWND handle = window->getHandle();
    bool shown = (GetWindowLongW(handle, GWL_STYLE) & WS_VSCROLL) != 0;
    // The arithmetic takes the room with the bar's width in it.
    Point size = window->getClientRect().size();
    if (shown)
        size.x += barWidth();
    ScrollPlaces places = layoutScroll(size, barWidth(), position, &adapter);
    position = places.position;
    range = places.range;
    page = places.page;
    if (places.bar != shown) {
        // Showing or hiding the bar resizes the client area, which lays the
        // child out again.
        ShowScrollBar(handle, SB_VERT, places.bar);
        return;
    }
    if (places.bar)
        window->setScrollBar(ScrollBar::vertical, ScrollFigures().range(0, range - 1).page(page).at(position));
    child->setRect(nullptr, places.child, SWP_NOZORDER | SWP_NOACTIVATE);
}

Point ScrollPane::getPreferredSize(int maxWidth, int maxHeight) {
    if (!child || !child->getHandle())
        return Point();
    ChildAdapter adapter(child);
    return scrollPreferredSize(maxWidth, maxHeight, barWidth(), &adapter);
}

void ScrollPane::scrollTo(int wanted) {
    int limit = range - page > 0 ? range - page : 0;
    int next = wanted < 0 ? 0 : wanted > limit ? limit : wanted;
    if (next == position || !window)
        return;
    position = next;
    layout();
}

void ScrollPane::reveal(const Rect& rect) {
    if (!window || range <= page)
        return;
    // With a form's margin of air around it, where there is room.
    int top = rect.top - revealMargin;
    int bottom = rect.bottom + revealMargin;
    if (top < 0)
        scrollTo(position + top);
    else if (bottom > page)
        scrollTo(position + (bottom - top < page ? bottom - page : top));
}

bool ScrollPane::onScroll(bool vertical, ScrollRequest request) {
    if (!vertical)
        return false;
    int line = wheelStep / 3;
    switch (request) {
    case ScrollRequest::lineBack: scrollTo(position - line); break;
    case ScrollRequest::lineOn: scrollTo(position + line); break;
    case ScrollRequest::pageBack: scrollTo(position - page); break;
    case ScrollRequest::pageOn: scrollTo(position + page); break;
    case ScrollRequest::start: scrollTo(0); break;
    case ScrollRequest::end: scrollTo(range); break;
    case ScrollRequest::thumbTrack:
    case ScrollRequest::thumbPosition: scrollTo(window ? window->getVTrackPos() : position); break;
    default: break;
    }
    return true;
}

bool ScrollPane::onMouseWheel(const MouseInput& mouse) {
    if (range <= page)
        return false;
    scrollTo(position - mouse.wheel * wheelStep / WHEEL_DELTA);
    return true;
}

// The focus goes on to the first tab stop inside (and the message on too).
bool ScrollPane::onFocusChanged(bool focused) {
    if (focused && window)
        focusFirst(window);
    return false;
}

RefPtr<ScrollPane> createScrollPane(IBase* parent) {
    ScrollPane* pane = new ScrollPane;
    pane->window = createPaneWindow(parent, pane);
    if (pane->window) {
        pane->window->show(true);
        pane->persistence = createPersistentDependence(pane, pane);
    }
    return pane;
}

void revealInScrollPanes(IWindow* window) {
    if (!window || !window->getHandle())
        return;
    Rect shown = window->getRect();
    Point corner = window->getParent() ? window->getParent()->clientToScreen(shown.origin()) : shown.origin();
    Rect onScreen(corner, shown.size());
    for (IWindow* at = window->getParent(); at && !at->isTopLevel(); at = at->getParent()) {
        ScrollPane* pane = queryInterface<ScrollPane>(at);
        if (!pane)
            continue;
        Point origin = at->screenToClient(onScreen.origin());
        pane->reveal(Rect(origin, onScreen.size()));
        // The pane moved what it holds: measured again for the next one.
        shown = window->getRect();
        corner = window->getParent()->clientToScreen(shown.origin());
        onScreen = Rect(corner, shown.size());
    }
}

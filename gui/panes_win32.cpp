#include "gui/win32.h"

#include "gui/panes.h"

#include "gui/dc.h"
#include "gui/dialogkeys.h"
#include "gui/drawingobjects.h"
#include "gui/interfacenumbers.h"
#include "gui/panelayout.h"
#include "gui/windowchild.h"
#include "gui/windowposbatch.h"

namespace {

// The children that still have a window, each with its adapter.
class LiveChildren {
public:
    explicit LiveChildren(const vector<RefPtr<IWindow>>& windows) {
        for (const RefPtr<IWindow>& window : windows) {
            if (window && window->getHandle())
                live.push_back(window);
        }
        for (size_t i = 0; i < live.size(); ++i)
            adapters.push_back(WindowChild(live[i]));
        for (size_t i = 0; i < adapters.size(); ++i)
            children.push_back(&adapters[i]);
    }

    vector<RefPtr<IWindow>> live;
    vector<WindowChild> adapters;
    vector<LayoutChild*> children;
};

// The adapter of a child that still has a window, or null.
LayoutChild* liveChild(IWindow* window, WindowChild& adapter) {
    if (!window || !window->getHandle())
        return nullptr;
    adapter = WindowChild(window);
    return &adapter;
}

// Panes pass the focus on to the first tab stop inside (and let the
// message go on), and move it for controls that ask (WM_NEXTDLGCTL).
bool passFocusOn(IWindow* window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_SETFOCUS && window)
        focusFirst(window);
    if (message == WM_NEXTDLGCTL) {
        moveToNextDialogControl(window, wParam, lParam);
        *result = 0;
        return true;
    }
    return false;
}

}  // namespace

BorderPane::BorderPane(int hgap, int vgap) : hgap(hgap), vgap(vgap) {}

IBase* BorderPane::getIface(uint32_t number) {
    if (number == layoutItemInterface)
        return &layoutItem;
    return WindowOwner::getIface(number);
}

void BorderPane::setMargins(const Rect& newMargins) {
    margins = newMargins;
}

void BorderPane::setCenter(IBase* child) {
    center = queryInterface<IWindow>(child);
}

void BorderPane::setTop(IBase* child) {
    top = queryInterface<IWindow>(child);
}

void BorderPane::setBottom(IBase* child) {
    bottom = queryInterface<IWindow>(child);
}

void BorderPane::setLeft(IBase* child) {
    left = queryInterface<IWindow>(child);
}

void BorderPane::setRight(IBase* child) {
    right = queryInterface<IWindow>(child);
}

void BorderPane::layout() {
    if (!window || !window->getHandle())
        return;
    WindowChild adapters[5] = {WindowChild(nullptr), WindowChild(nullptr), WindowChild(nullptr),
                               WindowChild(nullptr), WindowChild(nullptr)};
    BorderChildren children;
    children.top = liveChild(top, adapters[0]);
    children.bottom = liveChild(bottom, adapters[1]);
    children.left = liveChild(left, adapters[2]);
    children.right = liveChild(right, adapters[3]);
    children.center = liveChild(center, adapters[4]);
    BorderPlaces places = layoutBorder(window->getClientRect(), margins, hgap, vgap, children);
    RefPtr<WindowPosBatch> batch = createWindowPosBatch();
    if (children.top)
        placeLiveChild(top, batch, places.top);
    if (children.bottom)
        placeLiveChild(bottom, batch, places.bottom);
    if (children.left)
        placeLiveChild(left, batch, places.left);
    if (children.right)
        placeLiveChild(right, batch, places.right);
    if (children.center)
        placeLiveChild(center, batch, places.center);
}

Point BorderPane::getPreferredSize(int maxWidth, int maxHeight) {
    WindowChild adapters[5] = {WindowChild(nullptr), WindowChild(nullptr), WindowChild(nullptr),
                               WindowChild(nullptr), WindowChild(nullptr)};
    BorderChildren children;
    children.top = liveChild(top, adapters[0]);
    children.bottom = liveChild(bottom, adapters[1]);
    children.left = liveChild(left, adapters[2]);
    children.right = liveChild(right, adapters[3]);
    children.center = liveChild(center, adapters[4]);
    bool framed = window && window->getHandle();
    Point frame = framed ? window->adjustRect(Point(0, 0)) : Point();
    Point client = borderClientSize(maxWidth, maxHeight, frame, margins, hgap, vgap, children);
    return framed ? window->adjustRect(client) : client;
}

bool BorderPane::onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return passFocusOn(window, message, wParam, lParam, result);
}

// The centre's layout item, unless the centre answers with this pane's own
// (a window that hands unknown interfaces on to the pane holding it), which
// would ask this pane again without end.
static ILayoutItem* centreItem(IBase* center, ILayoutItem* own) {
    ILayoutItem* item = getLayoutItem(center);
    return item == own ? nullptr : item;
}

int BorderPane::getLabelWidth() {
    ILayoutItem* item = centreItem(center, &layoutItem);
    return item ? item->getLabelWidth() + margins.left : 0;
}

void BorderPane::setLabelWidth(int width) {
    if (ILayoutItem* item = centreItem(center, &layoutItem))
        item->setLabelWidth(width > margins.left ? width - margins.left : 0);
}

RefPtr<BorderPane> createBorderPane(IBase* parent, const BorderPaneArgs& args) {
    BorderPane* pane = new BorderPane(args.hgap, args.vgap);
    pane->window = createPaneWindow(parent, pane);
    if (pane->window)
        pane->window->show(true);
    return pane;
}

FlowPane::FlowPane(int spacing, bool noStretch) : spacing(spacing), noStretch(noStretch) {}

void FlowPane::setMargins(const Rect& newMargins) {
    margins = newMargins;
}

void FlowPane::addChild(IWindow* child) {
    children.push_back(child);
}

void FlowPane::layout() {
    if (!window || !window->getHandle())
        return;
    LiveChildren live(children);
    vector<Rect> places;
    layoutFlow(window->getRect().size(), margins, spacing, noStretch, live.children, places);
    RefPtr<WindowPosBatch> batch = createWindowPosBatch();
    for (size_t i = 0; i < places.size(); ++i)
        placeLiveChild(live.live[i], batch, places[i]);
}

Point FlowPane::getPreferredSize(int maxWidth, int maxHeight) {
    LiveChildren live(children);
    return flowPreferredSize(maxWidth, maxHeight, margins, spacing, live.children);
}

bool FlowPane::onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return passFocusOn(window, message, wParam, lParam, result);
}

RefPtr<FlowPane> createFlowPane(IBase* parent, const FlowPaneArgs& args) {
    FlowPane* pane = new FlowPane(args.gap, args.keepWidths);
    pane->window = createPaneWindow(parent, pane);
    if (pane->window)
        pane->window->show(true);
    return pane;
}

GridPane::GridPane(int hgap, int vgap) : hgap(hgap), vgap(vgap), columns(1) {}

void GridPane::setColumns(int newColumns) {
    columns = newColumns < 1 ? 1 : newColumns;
}

void GridPane::insertChild(IBase* child, unsigned index) {
    RefPtr<IWindow> moved = queryInterface<IWindow>(child);
    if (!moved)
        return;
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i] == moved) {
            children.erase(children.begin() + i);
            break;
        }
    }
    size_t at = index < children.size() ? index : children.size();
    children.insert(children.begin() + at, moved);
}

void GridPane::addChild(IWindow* child) {
    children.push_back(child);
}

void GridPane::removeChild(IWindow* child) {
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i] == child) {
            children.erase(children.begin() + i);
            return;
        }
    }
}

void GridPane::layout() {
    if (!window || !window->getHandle())
        return;
    LiveChildren live(children);
    vector<Rect> places;
    layoutGrid(window->getRect().size(), hgap, vgap, columns, live.children, places);
    RefPtr<WindowPosBatch> batch = createWindowPosBatch();
    for (size_t i = 0; i < places.size(); ++i)
        placeLiveChild(live.live[i], batch, places[i]);
}

Point GridPane::getPreferredSize(int maxWidth, int maxHeight) {
    LiveChildren live(children);
    return gridPreferredSize(maxWidth, maxHeight, hgap, vgap, columns, live.children);
}

bool GridPane::onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return passFocusOn(window, message, wParam, lParam, result);
}

RefPtr<GridPane> createGridPane(IBase* parent, const GridPaneArgs& args) {
    GridPane* pane = new GridPane(args.hgap, args.vgap);
    pane->window = createPaneWindow(parent, pane, PaneWindowArgs().staticEdge(args.hasStaticEdge));
    if (pane->window)
        pane->window->show(true);
    return pane;
}

CardPane::CardPane() : active(-1) {}

IBase* CardPane::getIface(uint32_t number) {
    if (number == layoutItemInterface)
        return &layoutItem;
    return WindowOwner::getIface(number);
}

void CardPane::setActive(int index) {
    if (index == active)
        return;
    if (active >= 0 && size_t(active) < pages.size() && pages[size_t(active)])
        pages[size_t(active)]->show(false);
    if (index >= 0 && size_t(index) < pages.size()) {
        active = index;
        IWindow* page = pages[size_t(index)];
        if (window)
            page->setRect(nullptr, window->getClientRect(), 0);
        page->show(true);
    } else {
        active = -1;
    }
}

int CardPane::getLabelWidth() {
    int widest = 0;
    for (const RefPtr<IWindow>& page : pages) {
        ILayoutItem* item = page->hasVisibleStyle() ? getLayoutItem(page) : nullptr;
        if (item && item->getLabelWidth() > widest)
            widest = item->getLabelWidth();
    }
    return widest;
}

void CardPane::setLabelWidth(int width) {
    for (const RefPtr<IWindow>& page : pages) {
        if (ILayoutItem* item = getLayoutItem(page))
            item->setLabelWidth(width);
    }
}

void CardPane::addChild(IWindow* child) {
    pages.push_back(child);
    if (window)
        child->setRect(nullptr, window->getClientRect(), 0);
}

void CardPane::layout() {
    if (!window || !window->getHandle())
        return;
    Rect client = window->getClientRect();
    RefPtr<WindowPosBatch> batch = createWindowPosBatch();
    for (size_t i = 0; i < pages.size(); ++i) {
        IWindow* page = pages[i];
        if (!page->getHandle())
            continue;
        placeLiveChild(page, batch, client);
        bool shown = int(i) == active;
        if (page->hasVisibleStyle() != shown)
            page->show(shown);
    }
}

Point CardPane::getPreferredSize(int maxWidth, int maxHeight) {
    LiveChildren live(pages);
    return largestPreferredSize(maxWidth, maxHeight, live.children);
}

RefPtr<CardPane> createCardPane(IBase* parent) {
    CardPane* pane = new CardPane;
    pane->window = createPaneWindow(parent, pane);
    if (pane->window)
        pane->window->show(true);
    return pane;
}

PairPane::PairPane(int gap) : gap(gap), added(0) {}

void PairPane::addChild(IWindow* child) {
    switch (added++) {
    case 0:
        first = child;
        break;
    case 1:
        middle = child;
        break;
    case 2:
        third = child;
        break;
    }
}

void PairPane::layout() {
    if (!window || !window->getHandle())
        return;
    WindowChild adapters[3] = {WindowChild(nullptr), WindowChild(nullptr), WindowChild(nullptr)};
    LayoutChild* firstChild = liveChild(first, adapters[0]);
    LayoutChild* middleChild = liveChild(middle, adapters[1]);
    LayoutChild* thirdChild = liveChild(third, adapters[2]);
    PairPlaces places = layoutPair(window->getRect().size(), gap, firstChild, middleChild, thirdChild);
    RefPtr<WindowPosBatch> batch = createWindowPosBatch();
    if (firstChild)
        placeLiveChild(first, batch, places.first);
    if (middleChild)
        placeLiveChild(middle, batch, places.middle);
    if (thirdChild)
        placeLiveChild(third, batch, places.third);
}

Point PairPane::getPreferredSize(int maxWidth, int maxHeight) {
    WindowChild adapters[3] = {WindowChild(nullptr), WindowChild(nullptr), WindowChild(nullptr)};
    return pairPreferredSize(maxWidth, maxHeight, gap, liveChild(first, adapters[0]),
                             liveChild(middle, adapters[1]), liveChild(third, adapters[2]));
}

bool PairPane::onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return passFocusOn(window, message, wParam, lParam, result);
}

RefPtr<PairPane> createPairPane(IBase* parent, int gap) {
    PairPane* pane = new PairPane(gap);
    pane->window = createPaneWindow(parent, pane);
    if (pane->window)
        pane->window->show(true);
    return pane;
}

PopupWindow::PopupWindow() : BorderPane(0, 0) {}

bool PopupWindow::onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message != WM_ERASEBKGND)
        return false;
    // The canvas class has no background of its own.
    RefPtr<DC> dc = wrapDC(window, HDC(wParam));
    RefPtr<Brush> brush = getSystemColorBrush(COLOR_INFOBK);
    dc->fillRect(window->getClientRect(), brush);
    *result = 1;
    return true;
}

RefPtr<PopupWindow> createPopupWindow(IBase* parent, bool bordered) {
    PopupWindow* pane = new PopupWindow;
    pane->window = createCanvasWindow(parent, pane,
                                      CanvasWindowArgs(WS_POPUP | WS_CLIPSIBLINGS | (bordered ? WS_BORDER : 0))
                                          .exStyle(WS_EX_TOOLWINDOW)
                                          .arrowCursor());
    return pane;
}

#include "gui/win32.h"

#include "gui/tabbedpane.h"

#include "base/assert.h"
#include "base/formatstring.h"
#include "base/membercallback.h"
#include "base/nulldependee.h"
#include "base/timer.h"
#include "gui/cairocanvas.h"
#include "gui/dc.h"
#include "gui/dialogkeys.h"
#include "gui/drawingobjects.h"
#include "gui/interfacenumbers.h"
#include "gui/menu.h"
#include "gui/selfpainting.h"
#include "gui/window.h"
#include "gui/windowposbatch.h"

namespace {

const char ellipsisText[] = "...";

string pageKey(const string& name) {
    return formatString("tab-%s", name.c_str());
}

// Fills the rectangle and draws its left and top lines with one pen and
// its far edge (right when horizontal, bottom when vertical) with another.
void drawTab(DC* gdi, const Rect& rect, Brush* fill, Pen* light, Pen* dark, bool vertical, int topReach) {
    gdi->fillRect(rect, fill);
    gdi->selectPen(light);
    gdi->line(rect.left, rect.bottom - 1, rect.left, rect.top);
    gdi->line(rect.left, rect.top, rect.right - 1 + topReach, rect.top);
    gdi->selectPen(dark);
    if (vertical)
        gdi->line(rect.left, rect.bottom - 1, rect.right, rect.bottom - 1);
    else
        gdi->line(rect.right - 1, rect.top, rect.right - 1, rect.bottom);
}

// Whether the focus is on the window or on one of its descendants.
bool holdsFocus(IWindow* window) {
    HWND focus = GetFocus();
    HWND handle = window ? window->getHandle() : nullptr;
    return focus && handle && (focus == handle || IsChild(handle, focus));
}

}  // namespace

// TabbedPane

TabbedPane::TabbedPane(bool vertical)
    : vertical(vertical), stripValid(false), active(-1), pressedTab(-1), changeEvent(new Dependee) {}

TabbedPane::~TabbedPane() {}

IBase* TabbedPane::getIface(uint32_t number) {
    if (number == tabStripInterface)
        return &stripPart;
    return WindowOwner::getIface(number);
}

void TabbedPane::changed() {
    stripValid = false;
    if (window)
        window->invalidate(false);
}

void TabbedPane::addTab(const char* name, IBase* page) {
    IWindow* paneWindow = queryInterface<IWindow>(page);
    ASSERT(paneWindow);
    if (!paneWindow)
        return;
    paneWindow->show(false);
    Tab tab;
    tab.name = name;
    tab.page = paneWindow;
    tabs.push_back(tab);
    if (tabs.size() == 1)
        setActive(0);
    changed();
    layout();
}

void TabbedPane::selectNext(bool forward) {
    vector<bool> selectable;
    for (const Tab& tab : tabs)
        selectable.push_back(tab.visible && tab.enabled);
    int next = nextSelectableTab(selectable, active, forward);
    if (next < 0) {
        active = -1;
        changed();
        return;
    }
    setActive(next);
}

void TabbedPane::stepByKey(bool forward) {
    RefPtr<TabbedPane> keep = this;
    int before = active;
    selectNext(forward);
    if (active != before)
        chosen();
}

void TabbedPane::chosen() {
    // The user looks at the new page: the keys go there, never to a field
    // left behind on the page that went.
    bool inFront = window && GetActiveWindow() == GetAncestor(window->getHandle(), GA_ROOT);
    if (inFront && active >= 0 && size_t(active) < tabs.size())
        tabs[active].page->setFocus();
    RefPtr<Dependee> change = changeEvent;
    change->fire();
}

void TabbedPane::setActive(int index) {
    if (index < 0 || size_t(index) >= tabs.size() || !tabs[index].enabled || !tabs[index].visible)
        return;
    if (beforeShowing) {
        RefPtr<TabbedPane> keep = this;
        beforeShowing(index);
        if (size_t(index) >= tabs.size())
            return;
    }
    bool other = active >= 0 && size_t(active) < tabs.size() && active != index;
    RefPtr<IWindow> leaving = other ? tabs[active].page : nullptr;
    tabs[index].page->show(true);
    active = index;
    if (leaving) {
        // A hidden field keeps the focus (and takes the keys) unless it is
        // moved: to the page shown now, before the other one hides.
        if (holdsFocus(leaving))
            tabs[index].page->setFocus();
        leaving->show(false);
    }
    changed();
    // Only for a window that gives its captions letters, and while the
    // loop runs (a pane taken down with the program changes tabs too).
    if (window && wantsMnemonics(window) && getTimerManager())
        mnemonicsTimer.start(0, [this] { refreshMnemonics(window); });
}

void TabbedPane::showPageOf(IWindow* inside) {
    for (size_t i = 0; i < tabs.size(); ++i) {
        if (inside && (tabs[i].page.get() == inside || tabs[i].page->isChild(inside))) {
            if (int(i) != active)
                setActive(int(i));
            return;
        }
    }
}

void TabbedPane::setTabEnabled(int index, bool enabled) {
    if (index < 0 || size_t(index) >= tabs.size() || tabs[index].enabled == enabled)
        return;
    tabs[index].enabled = enabled;
    stripValid = false;
    // A disabled tab never stays active: the next selectable one takes over
    // (tab 0 first, as the pane always did, when it can).
    if (index == active && !enabled) {
        if (tabs[0].enabled && tabs[0].visible && index != 0)
            setActive(0);
        else
            selectNext(true);
        return;
    }
    changed();
}

void TabbedPane::setTabVisible(int index, bool visible) {
    if (index < 0 || size_t(index) >= tabs.size() || tabs[index].visible == visible)
        return;
    tabs[index].visible = visible;
    if (index == active && !visible)
        selectNext(true);
    changed();
}

void TabbedPane::removeAll() {
    if (active >= 0 && size_t(active) < tabs.size())
        tabs[active].page->show(false);
    tabs.clear();
    strip = TabStripLayout();
    active = -1;
    pressedTab = -1;
    changed();
}

void TabbedPane::loadState(const Message& state) {
    string name = state.getString("tab-active");
    if (!name.empty()) {
        for (size_t i = 0; i < tabs.size(); ++i) {
            if (tabs[i].name == name) {
                if (int(i) != active)
                    setActive(int(i));
                break;
            }
        }
    }
    for (const Tab& tab : tabs)
        loadChildState(tab.page, state, pageKey(tab.name).c_str(), true);
}

void TabbedPane::saveState(Message& state) {
    state.setString("tab-active", active >= 0 ? tabs[active].name : string());
    for (const Tab& tab : tabs)
        saveChildState(tab.page, state, pageKey(tab.name).c_str());
}

TabStripLayout TabbedPane::computeStrip(int clientWidth) {
    TabStripInput input;
    input.active = active;
    input.vertical = vertical;
    input.clientWidth = clientWidth;
    if (window && window->getHandle()) {
        RefPtr<DC> dc = createWindowDC(window);
        if (dc) {
            dc->selectFont(getDefaultGuiFont());
            for (const Tab& tab : tabs) {
                input.nameExtents.push_back(dc->getTextSize(tab.name));
                input.shown.push_back(tab.visible && tab.enabled);
            }
            input.ellipsisExtent = dc->getTextSize(ellipsisText);
        }
    }
    if (input.nameExtents.size() != tabs.size())
        return TabStripLayout();
    return layoutTabStrip(input);
}

const TabStripLayout& TabbedPane::getStrip() {
    if (!stripValid) {
        strip = computeStrip(window ? window->getClientRect().width() : 0);
        stripValid = true;
    }
    return strip;
}

Rect TabbedPane::getPageArea() {
    Rect area = window->getClientRect();
    Point extent = tabStripExtent(getStrip(), vertical);
    if (vertical)
        area.left = extent.x;
    else
        area.top = extent.y;
    area.deflate(Rect(2, 2, 2, 2));
    return area;
}

void TabbedPane::layout() {
    if (!window || !window->getHandle())
        return;
    stripValid = false;
    Rect area = getPageArea();
    RefPtr<WindowPosBatch> batch = createWindowPosBatch();
    for (const Tab& tab : tabs)
        tab.page->setRect(batch, area, SWP_NOZORDER);
}

Point TabbedPane::getPreferredSize(int maxWidth, int maxHeight) {
    TabStripLayout unfolded = computeStrip(16384);
    Point extent = tabStripExtent(unfolded, vertical);
    Point offer = tabPagesOffer(Point(maxWidth, maxHeight), extent);
    Point pages;
    for (const Tab& tab : tabs)
        pages = pages.max(tab.page->getPreferredSize(offer.x, offer.y));
    Point ellipsis;
    if (window && window->getHandle()) {
        RefPtr<DC> dc = createWindowDC(window);
        if (dc) {
            dc->selectFont(getDefaultGuiFont());
            ellipsis = dc->getTextSize(ellipsisText);
        }
    }
    return tabbedPanePreferredSize(unfolded, ellipsis, vertical, Point(maxWidth, maxHeight), pages);
}

void TabbedPane::openOverflowMenu() {
    const TabStripLayout& layout = getStrip();
    if (!layout.overflow)
        return;
    RefPtr<IMenu> menu = createPopupMenu();
    for (size_t i = 0; i < tabs.size(); ++i) {
        if (tabs[i].visible && tabs[i].enabled)
            menu->addItem(int(i) + 1, tabs[i].name.c_str(), int(i) == active);
    }
    const Rect& dots = layout.rects.back();
    Point corner = window->clientToScreen(Point(dots.left, dots.bottom));
    menuHandle = showPopupMenu(menu, listenerOf(this, &TabbedPane::onMenuChoice), corner, 0);
}

void TabbedPane::onMenuChoice(MenuChoice* choice) {
    RefPtr<TabbedPane> keep = this;
    menuHandle = nullptr;
    if (!choice || choice->getId() <= 0)
        return;
    setActive(choice->getId() - 1);
    chosen();
}

void TabbedPane::onDestroy() {
    mnemonicsTimer.stop();
    menuHandle = nullptr;
    persistence = nullptr;
}

bool TabbedPane::onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (handleSelfPainting(message, wParam, result, [this](HDC dc) { paint(dc); }))
        return true;
    switch (message) {
    case WM_SETFOCUS:
        if (active >= 0 && size_t(active) < tabs.size())
            tabs[active].page->setFocus();
        return false;
    case WM_LBUTTONDOWN: {
        int tab = tabAtPoint(getStrip(), tabs.size(), active, Point(intptr_t(lParam)));
        if (tab < 0) {
            *result = 0;
            return true;
        }
        if (size_t(tab) == tabs.size()) {
            openOverflowMenu();
        } else {
            pressedTab = tab;
            window->setCapture();
        }
        *result = 0;
        return true;
    }
    case WM_LBUTTONUP:
        if (pressedTab >= 0) {
            RefPtr<TabbedPane> keep = this;
            int pressed = pressedTab;
            pressedTab = -1;
            window->releaseCapture();
            if (tabAtPoint(getStrip(), tabs.size(), active, Point(intptr_t(lParam))) == pressed) {
                setActive(pressed);
                chosen();
            }
        }
        *result = 0;
        return true;
    }
    return false;
}

void TabbedPane::paint(HDC given) {
    paintClient(window, given, Color(COLOR_BTNFACE), [this](CairoCanvas& canvas, const Rect& client) {
        const TabStripLayout& layout = getStrip();
        DC* gdi = canvas.gdi();
        Color faceColor(COLOR_BTNFACE);
        RefPtr<Brush> face = createSolidBrush(faceColor);
        RefPtr<Brush> shaded = createSolidBrush(faceColor.scaled(90));
        RefPtr<Pen> highlight = createSolidPen(Color(COLOR_BTNHIGHLIGHT));
        RefPtr<Pen> shadow = createSolidPen(Color(COLOR_BTNSHADOW));
        RefPtr<Pen> lighter = createSolidPen(faceColor.scaled(120));
        RefPtr<Pen> darker = createSolidPen(faceColor.scaled(80));
        gdi->selectFont(getDefaultGuiFont());
        gdi->setBkMode(TRANSPARENT);
        gdi->setTextColor(Color(COLOR_BTNTEXT));
        if (tabs.empty() || layout.rects.size() < tabs.size())
            return;
        Point extent = tabStripExtent(layout, vertical);
        Rect frame = client;
        if (vertical)
            frame.left = extent.x - 1;
        else
            frame.top = extent.y - 1;
        gdi->selectPen(highlight);
        gdi->drawTopLeft(frame);
        gdi->selectPen(shadow);
        gdi->drawBottomRight(frame);
        // Inactive tabs: less one pixel towards the pages.
        auto inactive = [&](const Rect& rect, const string& text) {
            Rect drawn = rect;
            if (vertical)
                drawn.right -= 1;
            else
                drawn.bottom -= 1;
            drawTab(gdi, drawn, shaded, lighter, darker, vertical, vertical ? 1 : 0);
            gdi->textOut(rect.left + 6, rect.top + 4, text);
        };
        if (layout.overflow)
            inactive(layout.rects.back(), ellipsisText);
        for (int i = layout.lastShown; i >= layout.firstShown; --i) {
            if (i != active && !layout.rects[i].isEmpty())
                inactive(layout.rects[i], tabs[i].name);
        }
        if (active >= layout.firstShown && active <= layout.lastShown && !layout.rects[active].isEmpty()) {
            const Rect& rect = layout.rects[active];
            drawTab(gdi, rect, face, highlight, shadow, vertical, 0);
            gdi->textOut(rect.left + 8, rect.top + 4, tabs[active].name);
        }
    });
}

RefPtr<TabbedPane> createTabbedPane(IBase* parent, bool vertical) {
    TabbedPane* pane = new TabbedPane(vertical);
    pane->window =
        createCanvasWindow(parent, pane, CanvasWindowArgs(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN).arrowCursor());
    if (pane->window)
        pane->persistence = createPersistentDependence(pane, pane);
    return pane;
}

// PageStack

Dependee* PageStack::getChangeEvent() {
    return getNullDependee();
}

void PageStack::addTab(const char* name, IBase* page) {
    IWindow* pageWindow = queryInterface<IWindow>(page);
    if (!pageWindow)
        return;
    Page entry;
    entry.name = name;
    entry.page = pageWindow;
    pages.push_back(entry);
    if (active < 0)
        active = int(pages.size()) - 1;
    if (!entry.name.empty()) {
        hasNames = true;
        bandSize = Point();
    }
    pageWindow->show(active == int(pages.size()) - 1);
    layout();
}

void PageStack::selectNext(bool forward) {
    if (pages.empty())
        return;
    int last = int(pages.size()) - 1;
    int next = forward ? active + 1 : active - 1;
    setActive(next > last ? last : next < 0 ? 0 : next);
}

void PageStack::setActive(int index) {
    if (index == active)
        return;
    if (active >= 0 && size_t(active) < pages.size())
        pages[active].page->show(false);
    if (index < 0 || size_t(index) >= pages.size()) {
        active = -1;
        return;
    }
    pages[index].page->show(true);
    pages[index].page->setFocus();
    active = index;
    if (window)
        window->invalidate(false);
}

Point PageStack::getBandSize() {
    if (!hasNames)
        return Point();
    if (bandSize == Point() && window && window->getHandle()) {
        RefPtr<DC> dc = createWindowDC(window);
        if (dc) {
            dc->selectFont(getDefaultGuiFont());
            Point largest;
            for (const Page& page : pages)
                largest = largest.max(dc->getTextSize(page.name));
            bandSize = largest + Point(14, 10);
        }
    }
    return bandSize;
}

void PageStack::layout() {
    if (!window || !window->getHandle())
        return;
    Rect area = window->getClientRect();
    area.top += getBandSize().y;
    RefPtr<WindowPosBatch> batch = createWindowPosBatch();
    for (const Page& page : pages)
        page.page->setRect(batch, area, SWP_NOZORDER);
}

Point PageStack::getPreferredSize(int maxWidth, int maxHeight) {
    Point band = getBandSize();
    int height = maxHeight;
    if (maxHeight >= 1 && maxHeight <= 16383) {
        height = maxHeight - band.y;
        if (height < 0)
            height = 0;
    }
    Point largest;
    for (const Page& page : pages)
        largest = largest.max(page.page->getPreferredSize(maxWidth, height));
    largest.y += band.y;
    largest = largest.max(band);
    if (largest.x > 16384)
        largest.x = 16384;
    if (largest.y > 16384)
        largest.y = 16384;
    return largest;
}

bool PageStack::onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (handleSelfPainting(message, wParam, result, [this](HDC dc) { paint(dc); }))
        return true;
    switch (message) {
    case WM_SETFOCUS:
        if (active >= 0 && size_t(active) < pages.size())
            pages[active].page->setFocus();
        return false;
    }
    return false;
}

void PageStack::paint(HDC given) {
    paintClient(window, given, Color(COLOR_BTNFACE), [this](CairoCanvas& canvas, const Rect& client) {
        DC* gdi = canvas.gdi();
        if (!hasNames)
            return;
        Point band = getBandSize();
        RefPtr<Brush> shadow = createSolidBrush(Color(COLOR_BTNSHADOW));
        gdi->fillRect(Rect(Point(2, 2), Point(client.width() - 4, band.y - 8)), shadow);
        if (active >= 0 && size_t(active) < pages.size()) {
            gdi->selectFont(getDefaultGuiFont());
            gdi->setBkMode(TRANSPARENT);
            gdi->setTextColor(Color::fromValue(0xFFFFFF));
            gdi->textOut(6, 5, pages[active].name);
        }
    });
}

RefPtr<PageStack> createPageStack(IBase* parent) {
    PageStack* stack = new PageStack;
    stack->window = createPaneWindow(parent, stack);
    if (stack->window)
        stack->window->show(true);
    return stack;
}

#include "gui/win32.h"

#include "client/charts/chartpane.h"

#include "base/convertor.h"
#include "base/enum.h"
#include "base/log.h"
#include "base/membercallback.h"
#include "base/subscriptionlist.h"
#include "base/timeconvertors.h"
#include "client/charts/legend.h"
#include "client/charts/timechartdrawer.h"
#include "client/framework/exportformat.h"
#include "gui/buttonbar.h"
#include "gui/combobox.h"
#include "gui/dc.h"
#include "gui/labels.h"
#include "gui/menu.h"
#include "gui/panes.h"
#include "gui/trackbar.h"
#include "gui/window.h"

#include <float.h>
#include <math.h>

namespace {

// "all" and the presets, in the order of the box and the menus.
IEnum* intervalChoices() {
    static RefPtr<IEnum> choices;
    if (!choices) {
        static MapEntry entries[40];
        entries[0] = MapEntry{0, "all"};
        for (size_t i = 0; i < chartIntervalPresetCount; ++i)
            entries[i + 1] = MapEntry{int32_t(chartIntervalPresets[i].seconds), chartIntervalPresets[i].text};
        entries[chartIntervalPresetCount + 1] = MapEntry{0, nullptr};
        choices = new ArrayEnum(entries);
    }
    return choices;
}


}  // namespace

// ---- the canvas ----

ChartCanvas::ChartCanvas(IBase* parent, TimeChartDrawer* drawer, const Point& preferred)
    : InputWindowOwner(true), drawer(drawer), contextMenu(new Dependee), preferred(preferred), scrollbarOn(true),
      interval(DBL_MAX), paints(0), parent(parent) {}

void ChartCanvas::setUp() {
    window = createCanvasWindow(parent, this, CanvasWindowArgs(WS_CHILD | WS_TABSTOP | WS_HSCROLL).arrowCursor());
    parent = nullptr;
    if (drawer)
        changeSubscription = subscribe(drawer->changeEvent(), listenerOf(this, &ChartCanvas::onDrawerChanged));
    if (window) {
        window->setScrollBar(ScrollBar::horizontal, ScrollFigures());
        window->show(true);
    }
}

ChartCanvas::~ChartCanvas() { changeSubscription = nullptr; }

void ChartCanvas::onDestroy() { changeSubscription = nullptr; }

void ChartCanvas::onDrawerChanged(IEvent*) {
    if (window)
        window->invalidate(false);
}

void ChartCanvas::setInterval(double seconds) {
    double whole = seconds == DBL_MAX ? seconds : clampChartInterval(seconds);
    if (whole == interval)
        return;
    interval = whole;
    if (window)
        window->invalidate(false);
}

void ChartCanvas::setScrollbar(bool shown) {
    if (shown == scrollbarOn)
        return;
    scrollbarOn = shown;
    if (window)
        window->invalidate(false);
}

void ChartCanvas::scrollBy(double seconds) {
    int moved = scroll.scrollBy(trunc(seconds));
    if (moved == 0 || !drawer)
        return;
    ChartRange requested = drawer->getRequestedTimeRange();
    if (!requested.isNone())
        drawer->setTimeRange(requested.low + moved, requested.high + moved);
    if (window)
        window->invalidate(false);
}

void ChartCanvas::updateScroll() {
    if (!drawer || !window)
        return;
    ChartRange shown = scroll.recompute(drawer->getTimeSpan(), interval, scrollbarOn);
    // Asked only when it changes: every request repaints.
    if (!(drawer->getRequestedTimeRange() == shown))
        drawer->setTimeRange(shown.low, shown.high);
    window->setScrollBar(ScrollBar::horizontal, scroll.bar().figures());
}

void ChartCanvas::onPaint(HDC given) {
    RefPtr<IWindow> target = window;
    if (!target || !drawer)
        return;
    // Before the paint DC: what the scroll state asks of the drawer
    // invalidates, which the paint then covers.
    updateScroll();
    RefPtr<DC> dc = createPaintOrPrintDC(target, given);
    if (!dc)
        return;
    ++paints;
    drawer->paintTo(*dc, target->getClientRect().size());
}

double ChartCanvas::step() const {
    return interval == DBL_MAX ? 0 : trunc(interval * 0.25);
}

bool ChartCanvas::onMouseMove(const MouseInput& input) {
    if (drawer)
        drawer->setCursorPoint(input.point);
    return false;
}

bool ChartCanvas::onMouseDown(const MouseInput&) {
    if (window)
        window->setFocus();
    return true;
}

bool ChartCanvas::onMouseUp(const MouseInput&) {
    return true;
}

bool ChartCanvas::onRightButtonUp(const MouseInput&) {
    contextMenu->fire(nullptr);
    return true;
}

bool ChartCanvas::onContextMenu(bool fromKeyboard) {
    // A right click came as onRightButtonUp.
    if (fromKeyboard)
        contextMenu->fire(nullptr);
    return true;
}

bool ChartCanvas::onMouseWheel(const MouseInput& input) {
    if (interval != DBL_MAX)
        scrollBy(trunc(-input.wheel / 120.0 * interval * 0.25));
    return true;
}

bool ChartCanvas::onKeyDown(const KeyInput& input) {
    double by = 0;
    switch (input.key) {
    case VK_LEFT: by = -step(); break;
    case VK_RIGHT: by = step(); break;
    case VK_PRIOR: by = -scroll.getPage(); break;
    case VK_NEXT: by = scroll.getPage(); break;
    case VK_HOME: by = -scroll.getPosition(); break;
    case VK_END: by = double(scroll.getRange()) - scroll.getPage(); break;
    default: return false;
    }
    scrollBy(by);
    return true;
}

bool ChartCanvas::onScroll(bool vertical, ScrollRequest request) {
    if (vertical)
        return false;
    double by = 0;
    switch (request) {
    case ScrollRequest::lineBack: by = -step(); break;
    case ScrollRequest::lineOn: by = step(); break;
    case ScrollRequest::pageBack: by = -scroll.getPage(); break;
    case ScrollRequest::pageOn: by = scroll.getPage(); break;
    case ScrollRequest::thumbTrack: by = double(window ? window->getHTrackPos() : 0) - scroll.getPosition(); break;
    case ScrollRequest::start: by = -scroll.getPosition(); break;
    case ScrollRequest::end: by = double(scroll.getRange()) - scroll.getPage(); break;
    default: break;
    }
    scrollBy(by);
    return true;
}

bool ChartCanvas::onSize(Point) {
    if (window)
        window->invalidate(false);
    return false;
}

Point ChartCanvas::getPreferredSize(int maxWidth, int maxHeight) {
    if (preferred.x > 0 && preferred.y > 0)
        return preferred;
    // The chart fills its pane and follows its size; it asks for nothing
    // where a window opens (the window's other content decides).
    return Point(maxWidth > 0 ? maxWidth : 0, maxHeight > 0 ? maxHeight : 0);
}

// ---- the pane ----

ChartPane::ChartPane(IWindow* parent, TimeChartDrawer* drawer, const RefPtr<EventListener>& settings)
    : PaneContent(parent), settingsAction(settings), chartDrawer(drawer), toolbarShown(false), typing(false) {
    intervalConvertor = createTimeIntervalConvertor(1, 0xFFFFFFFFu, 1);
    if (!bodyPane)
        return;
    chartCanvas = make<ChartCanvas>(bodyPane, drawer, Point());
    if (IWindow* shown = chartCanvas->getWindow())
        bodyPane->setCenter(shown);
    subscriptions->subscribe(chartCanvas->getContextMenuEvent(), this, &ChartPane::onContextMenu);
    if (IWindow* body = window())
        subscriptions->subscribe(body->getDestroyEvent(), this, &ChartPane::onBodyDestroyed);
    showToolbar(true);
    setInterval(0);
}

ChartPane::~ChartPane() { releasePane(); }

void ChartPane::releasePane() {
    subscriptions->clear();
    popup = nullptr;
    settingsAction = nullptr;
}

void ChartPane::onBodyDestroyed(IEvent*) {
    RefPtr<ChartPane> hold(this);
    releasePane();
}

void ChartPane::buildToolbar() {
    toolbarRow = createFlowPane(bodyPane, FlowPaneArgs().spacing(6).noStretch());
    buttons = createButtonBar(toolbarRow);
    buttons->setMargins(Rect(2, 2, 2, 2));
    RefPtr<EventListener> onClick = listenerOf(this, &ChartPane::onToolbarClick);
    if (settingsAction) {
        buttons->addItem(settingsId, "Settings", nullptr, nullptr, string());
        subscriptions->subscribe(buttons->getClickEvent(settingsId), onClick);
    }
    buttons->addItem(exportId, "Export", nullptr, nullptr, string());
    buttons->setItemDropDown(exportId, true);
    subscriptions->subscribe(buttons->getClickEvent(exportId), onClick);
    zoomLabel = createLabel(toolbarRow, string("Zoom:"));
    slider = createTrackbar(toolbarRow, TrackbarArgs().range(0, zoomSliderEnd));
    box = createComboBox(toolbarRow, ComboBoxArgs(intervalChoices()).editableText());
    box->setSelectFirst(false);
    box->setWidthChars(12);
    subscriptions->subscribe(slider->getChangeEvent(), this, &ChartPane::onSliderMoved);
    subscriptions->subscribe(box->getSelectEvent(), this, &ChartPane::onIntervalChosen);
    subscriptions->subscribe(box->getEditChangeEvent(), this, &ChartPane::onIntervalTyped);
}

void ChartPane::showToolbar(bool shown) {
    if (shown == toolbarShown || !bodyPane)
        return;
    toolbarShown = shown;
    if (shown) {
        if (!toolbarRow)
            buildToolbar();
        if (IWindow* row = toolbarRow ? toolbarRow->getWindow() : nullptr) {
            row->show(true);
            bodyPane->setTop(row);
        }
        if (chartCanvas)
            showIntervalText(chartCanvas->getInterval());
    } else {
        if (IWindow* row = toolbarRow ? toolbarRow->getWindow() : nullptr)
            row->show(false);
        bodyPane->setTop(nullptr);
    }
    if (IWindow* body = window())
        body->layout();
}

void ChartPane::showIntervalText(double seconds) {
    if (!toolbarShown)
        return;
    if (slider)
        slider->setPosition(zoomOfInterval(seconds));
    if (box && !typing)
        box->setText(chartIntervalText(seconds));
}

void ChartPane::setInterval(double seconds) {
    if (!chartCanvas)
        return;
    chartCanvas->setInterval(seconds);
    showIntervalText(chartCanvas->getInterval());
}

void ChartPane::onToolbarClick(ButtonBarClick* click) {
    if (click->getId() == settingsId) {
        if (settingsAction)
            settingsAction->onEvent(nullptr);
        return;
    }
    RefPtr<IMenu> menu = createPopupMenu();
    for (int code = exportBmp; code <= exportSvg; ++code)
        if (const ExportFormat* format = findExportFormat(code))
            menu->addItem(code, format->extension, false);
    popup = showPopupMenu(menu, listenerOf(this, &ChartPane::onExportChoice),
                          click->getPoint(), 0);
}

void ChartPane::onExportChoice(MenuChoice* event) {
    int code = event->getId();
    IWindow* shown = chartCanvas ? chartCanvas->getWindow() : nullptr;
    if (!findExportFormat(code) || !shown || !chartDrawer)
        return;
    Point size = shown->getClientRect().size();
    chartDrawer->exportAs(code, "chart", Point(size.x > 0 ? size.x : 1, size.y > 0 ? size.y : 1));
}

void ChartPane::onSliderMoved(IEvent*) {
    if (!slider || !chartCanvas)
        return;
    chartCanvas->setInterval(intervalOfZoom(slider->getPosition()));
    if (box)
        box->setText(chartIntervalText(chartCanvas->getInterval()));
}

void ChartPane::onIntervalChosen(IEvent*) {
    uint32_t seconds = 0;
    if (box && box->getValue(&seconds))
        setInterval(seconds);
}

void ChartPane::onIntervalTyped(IEvent*) {
    if (!box)
        return;
    string text = box->getTrimmedText();
    if (text == "all") {
        typing = true;
        setInterval(0);
        typing = false;
        return;
    }
    if (!intervalConvertor->isValid(text))
        return;
    uint32_t seconds = 0;
    intervalConvertor->fromString(&seconds, text);
    typing = true;
    setInterval(seconds);
    typing = false;
}

void ChartPane::onContextMenu(IEvent*) {
    if (!chartDrawer || !chartCanvas)
        return;
    RefPtr<IMenu> menu = createPopupMenu();
    RefPtr<IMenu> legend = createPopupMenu();
    LegendPosition position = chartDrawer->getLegendPosition();
    for (const MapEntry* row = legendPositionChoices; row->name; ++row)
        legend->addItem(legendHiddenId - int(row->id), row->name, uint32_t(row->id) == position);
    menu->addSubmenu(1, "Legend", legend, nullptr);
    RefPtr<IMenu> scale = createPopupMenu();
    double interval = chartCanvas->getInterval();
    scale->addItem(allId, "all", interval == 0 || interval == DBL_MAX);
    for (size_t i = 0; i < chartIntervalPresetCount; ++i)
        scale->addItem(int(chartIntervalPresets[i].seconds), chartIntervalPresets[i].text,
                       interval == chartIntervalPresets[i].seconds);
    menu->addSubmenu(2, "Scale", scale, nullptr);
    menu->addItem(toolbarId, "Toolbar", toolbarShown);
    menu->addItem(scrollbarId, "Scrollbar", chartCanvas->isScrollbarOn());
    popup = showPopupMenu(menu, listenerOf(this, &ChartPane::onMenuChoice),
                          Point(), 0);
}

void ChartPane::onMenuChoice(MenuChoice* event) {
    int id = event->getId();
    if (id == 0 || !chartCanvas || !chartDrawer)
        return;
    if (id <= legendHiddenId && id >= legendRightId) {
        chartDrawer->setLegendPosition(LegendPosition(legendHiddenId - id));
    } else if (id == toolbarId) {
        showToolbar(!toolbarShown);
    } else if (id == scrollbarId) {
        chartCanvas->setScrollbar(!chartCanvas->isScrollbarOn());
    } else if (id == allId) {
        setInterval(0);
    } else if (id > 0) {
        debugLog() << "id: " << id << endl;
        setInterval(id);
    }
    callState();
}

void ChartPane::loadState(const Message& state) {
    if (!chartCanvas || !chartDrawer)
        return;
    chartCanvas->setScrollbar(state.getBool("scrollbar", chartCanvas->isScrollbarOn()));
    showToolbar(state.getBool("toolbar", toolbarShown));
    double current = chartCanvas->getInterval();
    setInterval(clampChartInterval(state.getDouble("interval", current == DBL_MAX ? 0 : current)));
    uint32_t legend = state.getU32("legend", uint32_t(chartDrawer->getLegendPosition()));
    if (*choiceName(legendPositionChoices, legend) && legend != chartDrawer->getLegendPosition())
        chartDrawer->setLegendPosition(LegendPosition(legend));
}

void ChartPane::saveState(Message& state) {
    if (!chartCanvas || !chartDrawer)
        return;
    double interval = chartCanvas->getInterval();
    state.setDouble("interval", interval == DBL_MAX ? 0 : interval);
    state.setBool("toolbar", toolbarShown);
    state.setBool("scrollbar", chartCanvas->isScrollbarOn());
    state.setU32("legend", uint32_t(chartDrawer->getLegendPosition()));
}

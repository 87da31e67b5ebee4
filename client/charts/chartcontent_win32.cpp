#include "gui/win32.h"

#include "client/charts/chartcontent.h"

#include "client/charts/chartbinders.h"
#include "client/charts/dblinechartdrawer.h"
#include "client/framework/contenttyperegistry.h"
#include "client/framework/fontmanager.h"
#include "client/session/clientsession.h"
#include "common/basetypes.h"
#include "gui/dc.h"
#include "gui/selfpainting.h"
#include "gui/window.h"

#include <string.h>

namespace {

IPaneContent* createChartContent(ClientSession* session, IWindow* parent, ObjectList* list) {
    if (!list || strcmp(list->getTypeName(), "Chart") != 0)
        return nullptr;
    return new ChartContent(session, parent, list);
}

// The machine's fonts, shared by the charts of every cell.
FontManager* chartFonts() {
    static RefPtr<FontManager> fonts = new FontManager();
    return fonts;
}

}  // namespace

Point ChartContent::CanvasPart::getPreferredSize(int width, int height) {
    if (width == -1 && height == -1)
        return Point(600, 300);
    return Point(width, height);
}

ChartContent::ChartContent(ClientSession* session, IWindow* parent, BaseObject* shown)
    : PaneContent(parent), WindowInput(true), session(session), paints(0) {
    title = shown ? shown->name : string("Chart");
    chart = new DBLineChartDrawer(session, chartFonts());
    lines = new ChartObjectBinder(session, chart, shown ? shown->id : BaseObject::noId);
    // The canvas's first messages come before it holds its owner: nothing
    // they do may let the content go.
    retain();
    canvas = createCanvasWindow(bodyPane, &canvasPart, WS_CHILD | WS_TABSTOP, 0, false, true);
    --references;
    changeSubscription = subscribe(chart->changeEvent(), this, &ChartContent::onChartChanged);
    if (!canvas)
        return;
    if (bodyPane)
        bodyPane->setCenter(canvas);
    canvas->show(true);
    if (IWindow* body = window())
        destroySubscription = subscribe(body->getDestroyEvent(), this, &ChartContent::onBodyDestroyed);
}

ChartContent::~ChartContent() { releaseAll(); }

void ChartContent::releaseAll() {
    destroySubscription = nullptr;
    changeSubscription = nullptr;
    lines = nullptr;
    chart = nullptr;
    session = nullptr;
}

void ChartContent::onBodyDestroyed(IEvent*) {
    RefPtr<ChartContent> hold(this);
    releaseAll();
    canvas = nullptr;
}

void ChartContent::getTitle(string& out) { out = title; }

void ChartContent::loadState(const Message& state) {
    if (!chart)
        return;
    uint32_t legend = state.getU32("legend", chart->getLegendPosition());
    if (legend <= 4 && legend != chart->getLegendPosition())
        chart->setLegendPosition(legend);
}

void ChartContent::saveState(Message& state) {
    if (chart)
        state.setU32("legend", chart->getLegendPosition());
}

void ChartContent::onChartChanged(IEvent*) {
    if (canvas)
        canvas->invalidate(false);
}

void ChartContent::onPaint(HDC given) {
    RefPtr<IWindow> target = canvas;
    if (!target || !chart)
        return;
    RefPtr<DC> dc = createPaintOrPrintDC(target, given);
    if (!dc)
        return;
    ++paints;
    chart->paintTo(*dc, target->getClientRect().size());
}

bool ChartContent::onMouseMove(const MouseInput& mouse) {
    if (chart)
        chart->setCursorPoint(mouse.point);
    return false;
}

bool ChartContent::onSize(Point) {
    if (canvas)
        canvas->invalidate(false);
    return false;
}

void registerChartContents() {
    ContentTypeRegistry* registry = getContentTypeRegistry();
    // A chart is a list of chart lines: its content is the chart drawn.
    if (!registry->isRegistered("Chart Line"))
        registry->registerType("Chart Line", &createChartContent, true);
}

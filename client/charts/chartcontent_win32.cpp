#include "gui/win32.h"

#include "client/charts/chartcontent.h"

#include "base/functionlistener.h"
#include "base/membercallback.h"
#include "client/charts/chartbinders.h"
#include "client/charts/dblinechartdrawer.h"
#include "client/framework/contenttyperegistry.h"
#include "client/framework/fontmanager.h"
#include "client/framework/objectopener.h"
#include "client/framework/sessionopener.h"
#include "client/session/clientsession.h"
#include "common/basetypes.h"
#include "common/mirrorregistry.h"
#include "gui/window.h"

#include <string.h>

namespace {

RefPtr<IPaneContent> createChartContent(ClientSession* session, IWindow* parent, ObjectList* list) {
    if (!list || strcmp(list->getTypeName(), "Chart") != 0)
        return nullptr;
    return new ChartContent(session, parent, list);
}

// The machine's fonts, shared by the charts of every cell.
FontManager* chartFonts() {
    static RefPtr<FontManager> fonts = new FontManager();
    return fonts;
}

// The state is looked at once a second.
const uint32_t stateCheckDelay = 1000;

}  // namespace

ChartContent::ChartContent(ClientSession* session, IWindow* parent, BaseObject* shown)
    : ChartPane(parent, new DBLineChartDrawer(session, chartFonts()),
                RefPtr<EventListener>(new FunctionListener([this](IEvent* event) { onSettings(event); }))),
      session(session),
      chartId(shown ? shown->id : BaseObject::noId) {
    title = shown ? shown->name : string("Chart");
    chart = static_cast<DBLineChartDrawer*>(ChartPane::drawer());
    lines = new ChartObjectBinder(session, chart, chartId);
    if (IWindow* body = window())
        destroySubscription = subscribe(body->getDestroyEvent(), listenerOf(this, &ChartContent::onBodyGone));
    saveState(savedState);
    stateTimer.start(stateCheckDelay, [this] { checkState(); });
}

ChartContent::~ChartContent() { releaseAll(); }

void ChartContent::releaseAll() {
    stateTimer.stop();
    destroySubscription = nullptr;
    lines = nullptr;
    chart = nullptr;
    session = nullptr;
}

void ChartContent::onBodyGone(IEvent*) {
    RefPtr<ChartContent> hold(this);
    releaseAll();
}

void ChartContent::onSettings(IEvent*) {
    ObjectOpener* opener = session ? getObjectOpener(session) : nullptr;
    AMirror* charts = session ? getMirror<Chart>(session->registry()) : nullptr;
    if (opener && charts && charts->find(chartId))
        opener->openById(charts, chartId, bodyPane.get());
}

void ChartContent::checkState() {
    if (!chart)
        return;
    Message state;
    saveState(state);
    if (!(state == savedState)) {
        savedState = state;
        callState();
    }
    stateTimer.start(stateCheckDelay, [this] { checkState(); });
}

IWindow* ChartContent::canvasWindow() const { return canvas() ? canvas()->getWindow() : nullptr; }

unsigned ChartContent::paintCount() const { return canvas() ? canvas()->paintCount() : 0; }

void ChartContent::getTitle(string& out) { out = title; }

void registerChartContents() {
    ContentTypeRegistry* registry = getContentTypeRegistry();
    // A chart is a list of chart lines: its content is the chart drawn.
    if (!registry->isRegistered("Chart Line"))
        registry->registerType("Chart Line", &createChartContent, true);
}

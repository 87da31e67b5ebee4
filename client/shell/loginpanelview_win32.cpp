#include <winsock2.h>
#include <windows.h>

#include "client/shell/loginpanelview.h"

#include "base/addressconvertors.h"
#include "base/membercallback.h"
#include "base/numbertext.h"
#include "base/objectinterface.h"
#include "base/subscriptionlist.h"
#include "client/framework/contenttyperegistry.h"
#include "client/framework/ipanecontent.h"
#include "client/framework/objectopener.h"
#include "client/framework/objecttable.h"
#include "client/framework/panelview.h"
#include "client/framework/sessionopener.h"
#include "client/session/clientsession.h"
#include "common/devicetypes.h"
#include "common/mirrorregistry.h"
#include "common/networktypes.h"
#include "gui/cellfactories.h"
#include "gui/displaytext.h"
#include "gui/labels.h"
#include "gui/panes.h"
#include "gui/table.h"
#include "gui/tablemodel.h"

namespace {

// The content type of a map (a list of map elements).
const char* const mapContentType = "Network Map Element";

}  // namespace

string loginPanelHeading(BaseObject* panel, uint32_t panelId) {
    if (panel)
        return "Panel: " + isolatedName(panel->name);
    if (panelId == 0)
        return "No panel: the server names none";
    return "No panel: the server names panel " + formatNumber(panelId, 10) + ", which it does not have";
}

LoginPanelView::LoginPanelView(IBase* parent, ClientSession* shownSession, BaseObject* shown, uint32_t panelId)
    : session(shownSession), subscriptions(createSubscriptionList()) {
    pane = createBorderPane(parent, BorderPaneArgs().gaps(4, 4));
    pane->setMargins(Rect(4, 4, 4, 4));
    heading = createLabel(pane, loginPanelHeading(shown, panelId));
    // A name the server sends never widens the window: a long one is cut
    // with "..." (its tooltip shows it whole).
    heading->setShrinkable(true);
    pane->setTop(heading);
    AMirror* mirror = getMirror<Device>(session->registry());
    if (mirror) {
        devices = new ObjectTable(pane, session, mirror->enumeration(), "Devices");
        devices->addColumn(createTextCell(uint32_t(memberOffset(&Device::name))), "Name",
                           ColumnArgs(200).takesFreeWidth());
        devices->addColumn(createListCell(uint32_t(memberOffset(&Device::addresses)), createIpAddressConvertor(true)),
                           "Address", ColumnArgs(140));
        devices->addColumn(createNumberCell(uint32_t(memberOffset(&Device::servicesCount)), 10), "Services",
                           ColumnArgs(70));
        devices->addColumn(createNumberCell(uint32_t(memberOffset(&Device::servicesDown)), 10), "Down", ColumnArgs(60));
        // Each row is a device: its menu offers the device's settings, map
        // and tools.
        devices->addDeviceMember(memberOffset(&BaseObject::id));
        pane->setCenter(devices->getBody());
        subscriptions->subscribe(devices->getTable()->getActivateEvent(), this, &LoginPanelView::onActivate);
    }
    // The panel itself once its elements are known, when it shows a map.
    MirrorRegistry* registry = session ? session->registry() : nullptr;
    AMirror* panels = getMirror<Panel>(registry);
    panel = panels && shown ? static_cast<Panel*>(panels->find(shown->id)) : nullptr;
    elements = panel && getContentTypeRegistry()->isRegistered(mapContentType)
                   ? getMirror<PanelElement>(registry)
                   : nullptr;
    if (elements) {
        loadListener = listenerOf(this, &LoginPanelView::onElementsLoaded);
        loadSubscription = elements->subscribeRefresh(loadListener);
    }
}

LoginPanelView::~LoginPanelView() {
    subscriptions = nullptr;
    loadSubscription = nullptr;
    // The panel's contents may outlive the view by a while.
    if (panelView)
        panelView->setAsideCallback(nullptr);
}

bool LoginPanelView::holdsMap() const {
    AMirror* maps = session ? getMirror<NetworkMap>(session->registry()) : nullptr;
    if (!maps || !elements || !panel)
        return false;
    for (BaseObject* at = elements->next(nullptr); at; at = elements->next(at)) {
        PanelElement* element = static_cast<PanelElement*>(at);
        if (element->panelID == panel->id && element->objID != BaseObject::noId && maps->find(element->objID))
            return true;
    }
    return false;
}

void LoginPanelView::onElementsLoaded(IEvent*) {
    loadListener = nullptr;
    if (!elements->loadFailed() && holdsMap())
        showPanel();
}

void LoginPanelView::showPanel() {
    IWindow* window = getWindow();
    if (!window || panelView)
        return;
    layout = PanelView::createMainLayout(session, window);
    IWindow* cells = layout ? layout->canvasWindow() : nullptr;
    panelView = cells ? new PanelView(session, cells, panel) : nullptr;
    if (!panelView || !panelView->window()) {
        panelView = nullptr;
        if (layout && layout->window())
            layout->window()->destroy();
        layout = nullptr;
        return;
    }
    layout->setMainCell(panelView);
    asideListener = listenerOf(this, &LoginPanelView::onAside);
    panelView->setAsideCallback(asideListener);
    panelView->takeDragAndOpen();
    if (!keptViews.empty())
        panelView->restoreContentStates(keptViews);
    if (devices) {
        subscriptions = createSubscriptionList();
        if (BorderPane* body = devices->getBody())
            if (IWindow* bodyWindow = body->getWindow())
                bodyWindow->destroy();
        devices = nullptr;
    }
    pane->setCenter(layout->window());
    window->layout();
}

void LoginPanelView::onAside(ContentEvent* event) {
    IWindow* cells = layout ? layout->canvasWindow() : nullptr;
    if (!cells || !event || !event->content)
        return;
    RefPtr<IPaneContent> aside = event->content->createAside(cells);
    if (aside)
        layout->showAside(aside);
}

void LoginPanelView::keepViews(const map<uint32_t, Message>& states) {
    keptViews = states;
    if (panelView)
        panelView->restoreContentStates(keptViews);
}

IBase* LoginPanelView::getIface(uint32_t number) {
    if (number == windowInterface)
        return getWindow();
    return nullptr;
}

IWindow* LoginPanelView::getWindow() const {
    return pane ? pane->getWindow() : nullptr;
}

Table* LoginPanelView::getTable() const {
    return devices ? devices->getTable() : nullptr;
}

void LoginPanelView::onActivate(RowEvent* event) {
    BaseObject* object = event->getObject();
    AMirror* mirror = getMirror<Device>(session->registry());
    ObjectOpener* opener = getObjectOpener(session);
    if (!object || !mirror || !opener)
        return;
    opener->openById(mirror, object->getId(), pane.get());
}

#include <winsock2.h>
#include <windows.h>

#include "client/shell/loginpanelview.h"

#include "base/addressconvertors.h"
#include "base/membercallback.h"
#include "base/objectinterface.h"
#include "client/framework/contenttyperegistry.h"
#include "client/framework/panelview.h"
#include "client/session/clientsession.h"
#include "common/devicetypes.h"
#include "common/mirrorregistry.h"
#include "common/networktypes.h"
#include "gui/cellfactories.h"
#include "gui/labels.h"
#include "gui/panes.h"
#include "gui/table.h"

namespace {

// The content type of a map (a list of map elements).
const char* const mapContentType = "Network Map Element";

}  // namespace

LoginPanelView::LoginPanelView(IBase* parent, ClientSession* shownSession, BaseObject* shown)
    : session(shownSession) {
    pane = createBorderPane(parent, 4, 4);
    pane->setMargins(Rect(4, 4, 4, 4));
    heading = createLabel(pane, shown ? "Panel: " + shown->name : string("No panel"), false);
    pane->setTop(heading);
    AMirror* devices = getMirror<Device>(session->registry());
    table = devices ? createTable(pane) : nullptr;
    if (table) {
        table->addColumn(createTextCell(uint32_t(memberOffset(&Device::name))), "Name", 200, true);
        table->addColumn(createListCell(uint32_t(memberOffset(&Device::addresses)), createIpAddressConvertor(true)),
                         "Address", 140, true);
        table->addColumn(createNumberCell(uint32_t(memberOffset(&Device::servicesCount)), 10), "Services", 70, true);
        table->addColumn(createNumberCell(uint32_t(memberOffset(&Device::servicesDown)), 10), "Down", 60, true);
        table->setSource(devices->enumeration());
        pane->setCenter(table->getWindow());
    }
    // The panel itself once its elements are known, when it shows a map.
    MirrorRegistry* registry = session ? session->registry() : nullptr;
    AMirror* panels = getMirror<Panel>(registry);
    panel = panels && shown ? static_cast<Panel*>(panels->find(shown->id)) : nullptr;
    elements = panel && getContentTypeRegistry()->isRegistered(mapContentType)
                   ? getMirror<PanelElement>(registry)
                   : nullptr;
    if (elements) {
        loadListener = createMemberCallback<EventListener>(this, &LoginPanelView::onElementsLoaded);
        elements->addRefreshListener(loadListener);
    }
}

LoginPanelView::~LoginPanelView() {
    if (elements && loadListener)
        elements->removeRefreshListener(loadListener);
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
    panelView = new PanelView(session, window, panel);
    if (!panelView->window()) {
        panelView = nullptr;
        return;
    }
    if (table) {
        if (IWindow* tableWindow = table->getWindow())
            tableWindow->destroy();
        table = nullptr;
    }
    pane->setCenter(panelView->window());
    window->layout();
}

IBase* LoginPanelView::getIface(uint32_t number) {
    if (number == windowInterface)
        return getWindow();
    return nullptr;
}

IWindow* LoginPanelView::getWindow() const {
    return pane ? pane->getWindow() : nullptr;
}

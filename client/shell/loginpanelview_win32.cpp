#include <winsock2.h>
#include <windows.h>

#include "client/shell/loginpanelview.h"

#include "base/addressconvertors.h"
#include "base/objectinterface.h"
#include "client/session/clientsession.h"
#include "common/devicetypes.h"
#include "common/mirrorregistry.h"
#include "gui/cellfactories.h"
#include "gui/labels.h"
#include "gui/panes.h"
#include "gui/table.h"

LoginPanelView::LoginPanelView(IBase* parent, ClientSession* session, BaseObject* panel) {
    pane = createBorderPane(parent, 4, 4);
    pane->setMargins(Rect(4, 4, 4, 4));
    heading = createLabel(pane, panel ? "Panel: " + panel->name : string("No panel"), false);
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
}

LoginPanelView::~LoginPanelView() {}

IBase* LoginPanelView::getIface(uint32_t number) {
    if (number == windowInterface)
        return getWindow();
    return nullptr;
}

IWindow* LoginPanelView::getWindow() const {
    return pane ? pane->getWindow() : nullptr;
}

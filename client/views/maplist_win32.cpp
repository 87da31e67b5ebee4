#include "gui/win32.h"

#include "client/views/maplist.h"

#include "base/convertor.h"
#include "base/objectinterface.h"
#include "client/framework/objecttable.h"
#include "client/framework/sessionopener.h"
#include "client/maps/mapdownconvertor.h"
#include "client/maps/mapdownindex.h"
#include "client/session/clientsession.h"
#include "client/views/sessionlists.h"
#include "client/views/statusflags.h"
#include "common/amirror.h"
#include "common/devicetypes.h"
#include "common/mirrorregistry.h"
#include "common/networktypes.h"
#include "gui/cellfactories.h"

namespace {

AMirror* mapMirror(ClientSession* session) {
    return session ? getMirror<NetworkMap>(session->registry()) : nullptr;
}

}  // namespace

MapList::MapList(ClientSession* session, IWindow* parent)
    : TypeListWindow(parent, mapMirror(session), session ? session->confirmer() : nullptr, sessionRootView(session),
                     getObjectOpener(session), "Network Maps", TypeListWindow::ClipboardReader(), session),
      session(session) {
    ObjectTable* objects = getTable();
    objects->addMemberFilter("Status", memberOffset(&NetworkMap::status), deviceStatusFlagChoices(), false);
    addToolbar();
    objects->addColumn(createTextCell(uint32_t(memberOffset(&BaseObject::name))), "Name",
                       ColumnArgs(100).takesFreeWidth());
    objects->addColumn(createNumberCell(uint32_t(memberOffset(&NetworkMap::devicesCount)), 10), "Devices",
                       ColumnArgs(60));
    if (AMirror* devices = sessionMirror<Device>(session)) {
        index = new MapDownIndex(devices->enumeration());
        RefPtr<Convertor> down = createMapDownConvertor(index.get());
        objects->addColumn(createMemberCell(uint32_t(memberOffset(&BaseObject::id)), down.get()),
                           "Down", ColumnArgs(250));
    }
    addNotesColumn();
}

MapList::~MapList() = default;

RefPtr<IPaneContent> createMapListContent(ClientSession* session, IWindow* parent, ObjectList*) {
    if (!mapMirror(session) || !sessionMirror<Device>(session))
        return nullptr;
    return new MapList(session, parent);
}

#include "gui/win32.h"

#include "client/views/devicelists.h"

#include "base/configview.h"
#include "base/enum.h"
#include "base/listaccessor.h"
#include "base/listconvertor.h"
#include "base/membercallback.h"
#include "base/objectinterface.h"
#include "base/subscriptionlist.h"
#include "client/framework/clientcells.h"
#include "client/framework/deviceactions.h"
#include "client/framework/objectedit.h"
#include "client/framework/objecttable.h"
#include "client/framework/sessionconfig.h"
#include "client/framework/sessionopener.h"
#include "client/session/clientsession.h"
#include "client/views/devicecommands.h"
#include "client/views/sessionlists.h"
#include "client/views/statusflags.h"
#include "common/amirror.h"
#include "common/basetypes.h"
#include "common/choiceconvertors.h"
#include "common/devicetypes.h"
#include "common/mirrorregistry.h"
#include "common/networktypes.h"
#include "common/presetmappers.h"
#include "gui/buttonbar.h"
#include "gui/cellfactories.h"
#include "gui/menu.h"
#include "gui/resourcecache.h"
#include "gui/table.h"

namespace {

// A device sits under the first of its parents; the table keeps a device
// whose parent is missing (or that would be its own ancestor) at the top.
class DeviceTree : public ForwardingEnum {
public:
    explicit DeviceTree(IEnum* devices) : ForwardingEnum(devices) {}
    uint32_t getParentId(BaseObject* item) override {
        Device* device = static_cast<Device*>(item);
        return device->parentIDs.empty() ? BaseObject::noId : device->parentIDs[0];
    }
};

}  // namespace

void addCustomFieldColumns(ObjectTable* table) {
    const struct {
        string Device::*member;
        const char* title;
    } fields[] = {{&Device::customField1, "Custom Field 1"},
                  {&Device::customField2, "Custom Field 2"},
                  {&Device::customField3, "Custom Field 3"}};
    for (const auto& field : fields)
        table->addColumn(createTextCell(uint32_t(memberOffset(field.member))), field.title, ColumnArgs(100).hidden());
}

DeviceList::DeviceList(ClientSession* session, IWindow* parent, bool tree)
    : TypeListWindow(parent, sessionMirror<Device>(session), session ? session->confirmer() : nullptr, sessionRootView(session),
                     getObjectOpener(session), "Devices", TypeListWindow::ClipboardReader(), session),
      session(session),
      rowSubscriptions(createSubscriptionList()) {
    IEnum* devices = mirrorRows(sessionMirror<Device>(session));
    IEnum* types = mirrorRows(sessionMirror<DeviceType>(session));
    IEnum* maps = mirrorRows(sessionMirror<NetworkMap>(session));
    IEnum* services = mirrorRows(sessionMirror<Service>(session));
    IEnum* probes = mirrorRows(sessionMirror<Probe>(session));
    ObjectTable* objects = getTable();
    if (tree) {
        // The same rows with their parents.
        RefPtr<IEnum> nested = new DeviceTree(devices);
        objects->setSource(nested.get());
    }
    objects->addMemberFilters({{"Status", memberOffset(&Device::status), deviceStatusFlagChoices(), false},
                               {"Type", memberOffset(&Device::typeID), types, false},
                               {"Map", memberOffset(&Device::netMapIDs), maps, true}});
    addToolbar();
    RefPtr<ConfigView> config = createSessionConfigView(session);
    objects->addColumn(createTextCell(uint32_t(memberOffset(&BaseObject::name))), "Name",
                       ColumnArgs(100).takesFreeWidth());
    objects->addColumn(createIpListCell(uint32_t(memberOffset(&Device::addresses)), session), "Addresses",
                       ColumnArgs(120));
    objects->addColumn(createMacListCell(uint32_t(memberOffset(&Device::macs)), config.get()), "MAC", ColumnArgs(120));
    objects->addColumn(createDeviceCell(uint32_t(memberOffset(&Device::typeID)), types), "Type", ColumnArgs(100));
    RefPtr<ListAccessor> ids = createU32ListAccessor();
    RefPtr<Convertor> mapNames = createListConvertor(ids.get(), createSelectionConvertor(maps));
    objects->addColumn(createMemberCell(uint32_t(memberOffset(&Device::netMapIDs)), mapNames.get()),
                       "Maps", ColumnArgs(100));
    RefPtr<Convertor> down = createServicesByStatusConvertor(devices, services, probes, 2);
    objects->addColumn(createMemberCell(uint32_t(memberOffset(&BaseObject::id)), down.get()),
                       "Services Down", ColumnArgs(150));
    addCustomFieldColumns(objects);
    addNotesColumn();
    // A row is its device for the device entries of the row menu.
    objects->addDeviceMember(memberOffset(&BaseObject::id));
    addRowMenu(rowSubscriptions.get(), listenerOf(this, &DeviceList::onRowMenu),
               listenerOf(this, &DeviceList::onRowCommand));
}

DeviceList::~DeviceList() {
    rowSubscriptions = nullptr;
}

void DeviceList::addObject() {
    SessionWindows* windows = session ? session->windows() : nullptr;
    DeviceActions* actions = windows ? windows->deviceActions() : nullptr;
    if (actions) {
        actions->addDevice(session.get(), 0, bodyPane.get());
        return;
    }
    // Without the wizard, the editor of a new device.
    TypeListWindow::addObject();
}

void DeviceList::onRowMenu(MenuEvent* event) {
    vector<uint32_t> selected;
    getTable()->getTable()->getSelection(selected);
    if (selected.empty())
        return;
    IMenu* menu = event->getMenu();
    menu->addItem(commandReprobe, "Reprobe", false);
    menu->addItem(commandAck, "Ack", false);
    menu->addItem(commandUnack, "Unack", false);
}

void DeviceList::onRowCommand(MenuChoice* choice) {
    runRowCommand(choice->getId());
}

void DeviceList::runRowCommand(int command) {
    uint32_t code = command == commandReprobe ? uint32_t(ObjectCommand::reprobe)
                    : command == commandAck   ? uint32_t(ObjectCommand::ack)
                    : command == commandUnack ? uint32_t(ObjectCommand::unack)
                                              : 0;
    AMirror* devices = sessionMirror<Device>(session.get());
    if (!code || !devices)
        return;
    vector<uint32_t> selected;
    getTable()->getTable()->getSelection(selected);
    vector<uint32_t> present;
    for (uint32_t id : selected)
        if (devices->find(id))
            present.push_back(id);
    sendObjectCommands(session.get(), devices->id, code, present);
}

DeviceTypeList::DeviceTypeList(ClientSession* session, IWindow* parent)
    : TypeListWindow(parent, sessionMirror<DeviceType>(session), session ? session->confirmer() : nullptr,
                     sessionRootView(session), getObjectOpener(session), "Device Types", TypeListWindow::ClipboardReader(),
                     session) {
    addToolbar();
    getTable()->addColumn(createTextCell(uint32_t(memberOffset(&BaseObject::name))), "Name",
                          ColumnArgs(100).takesFreeWidth());
    addNotesColumn();
}

MacMappingList::MacMappingList(ClientSession* session, IWindow* parent)
    : TypeListWindow(parent, sessionMirror<MacMapping>(session), session ? session->confirmer() : nullptr,
                     sessionRootView(session), getObjectOpener(session), "Mac Mappings", TypeListWindow::ClipboardReader(),
                     session),
      session(session),
      refreshSubscriptions(createSubscriptionList()) {
    ObjectTable* objects = getTable();
    IEnum* sourceTypes = getEnum(macMappingSourceTypeChoices);
    objects->addMemberFilter("Type", memberOffset(&MacMapping::sourceType), sourceTypes, false);
    addToolbar();
    ButtonBar* bar = objects->getMainBar();
    bar->addSpacer(separatorRefresh);
    bar->addIconItem(buttonRefresh, "Refresh", getResourceCache()->getIcon(2017), getResourceCache()->getIcon(2016));
    RefPtr<EventListener> refreshing = listenerOf(this, &MacMappingList::onRefresh);
    refreshSubscriptions->subscribe(bar->getClickEvent(buttonRefresh), refreshing);
    for (uint32_t key : {uint32_t(VK_F5), uint32_t('R')})
        refreshSubscriptions->subscribe(objects->getTable()->getKeyEvent(key, buttonRefresh), refreshing);
    RefPtr<ConfigView> config = createSessionConfigView(session);
    IEnum* devices = mirrorRows(sessionMirror<Device>(session));
    objects->addColumn(createIpAddressCell(uint32_t(memberOffset(&MacMapping::address)), session), "Address",
                       ColumnArgs(100));
    objects->addColumn(createMacAddressCell(uint32_t(memberOffset(&MacMapping::mac)), config.get()), "MAC",
                       ColumnArgs(100));
    objects->addColumn(createDeviceCell(uint32_t(memberOffset(&MacMapping::sourceDeviceID)), devices), "Source Device",
                       ColumnArgs(100));
    objects->addColumn(createMemberCell(uint32_t(memberOffset(&MacMapping::sourceType)),
                                        createSelectionConvertor(sourceTypes)),
                       "Source Type", ColumnArgs(100));
    addNotesColumn();
    objects->addAddressMember(memberOffset(&MacMapping::address));
    objects->addDeviceMember(memberOffset(&MacMapping::sourceDeviceID));
}

MacMappingList::~MacMappingList() {
    refreshSubscriptions = nullptr;
}

void MacMappingList::refresh() {
    AMirror* mappings = sessionMirror<MacMapping>(session.get());
    if (mappings)
        sendTypeCommand(session.get(), mappings->id, ObjectCommand::tableCommand);
}

void MacMappingList::onRefresh(IEvent*) {
    refresh();
}

DevicesPanel::DevicesPanel(ClientSession* session, IWindow* parent) : TabbedPanel(parent) {
    if (!tabs())
        return;
    IWindow* page = tabs()->getWindow();
    addTab("List", new DeviceList(session, page, false));
    addTab("Tree", new DeviceList(session, page, true));
    addTab("Zorvanix", new ZorvanixPanel(session, page));
    addTab("Types", new DeviceTypeList(session, page));
    addTab("Mac Mappings", new MacMappingList(session, page));
}

RefPtr<IPaneContent> createDevicesContent(ClientSession* session, IWindow* parent, ObjectList*) {
    if (!sessionMirror<Device>(session))
        return nullptr;
    return new DevicesPanel(session, parent);
}

RefPtr<IPaneContent> createDeviceTypesContent(ClientSession* session, IWindow* parent, ObjectList*) {
    if (!sessionMirror<DeviceType>(session))
        return nullptr;
    return new DeviceTypeList(session, parent);
}

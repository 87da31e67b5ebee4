#include "gui/win32.h"

#include "client/views/devicelists.h"

#include "base/enum.h"
#include "base/listaccessor.h"
#include "base/listconvertor.h"
#include "base/membercallback.h"
#include "base/numberconvertors.h"
#include "base/objectinterface.h"
#include "base/subscriptionlist.h"
#include "base/textconvertors.h"
#include "client/framework/clientcells.h"
#include "client/framework/objecttable.h"
#include "client/framework/sessionopener.h"
#include "client/session/clientsession.h"
#include "client/views/devicecommands.h"
#include "client/views/routerpanel.h"
#include "client/views/sessionlists.h"
#include "client/views/textcontent.h"
#include "common/amirror.h"
#include "common/basetypes.h"
#include "common/choiceconvertors.h"
#include "common/devicetypes.h"
#include "common/mapperconvertors.h"
#include "common/mirrorregistry.h"
#include "common/networktypes.h"
#include "common/objectfilter.h"
#include "common/routertypes.h"
#include "gui/buttonbar.h"
#include "gui/cellfactories.h"
#include "gui/menu.h"
#include "gui/resourcecache.h"
#include "gui/table.h"

namespace {

const int iconConnected = 2135;
const int iconDisconnected = 2136;
const int iconSecure = 2109;

IEnum* versionRows(ClientSession* session) {
    return mirrorRows(sessionMirror<Version>(session));
}

// The selection, the last selected first: the order the upgrades go out.
vector<uint32_t> lastFirst(ObjectTable* table) {
    vector<uint32_t> selected;
    table->getTable()->getSelection(selected);
    vector<uint32_t> reversed;
    for (size_t index = selected.size(); index > 0; --index)
        reversed.push_back(selected[index - 1]);
    return reversed;
}

// The router's connection to its management server, and whether that
// connection is secure, as the icons of two columns.
class ConnectionIcons : public ForwardingEnum {
public:
    ConnectionIcons(IEnum* devices, bool secureColumn) : ForwardingEnum(devices), secureColumn(secureColumn) {}
    Icon* getIcon(BaseObject* item) override {
        Device* device = static_cast<Device*>(item);
        if (secureColumn)
            return device->zorConnected && device->secureMode ? getResourceCache()->getIcon(iconSecure) : nullptr;
        return getResourceCache()->getIcon(device->zorConnected ? iconConnected : iconDisconnected);
    }

private:
    bool secureColumn;
};

// A router list over every device, or a note that the server keeps no
// table of the kind.
RefPtr<IPaneContent> routerTableList(ClientSession* session, IWindow* parent, const char* tab, const char* title) {
    if (RefPtr<ZorvanixList> list = createZorvanixList(session, parent, tab, BaseObject::noId))
        return list;
    return new TextContent(parent, title, "The server keeps no table of this kind.");
}

}  // namespace

namespace {

class RouterFilter : public ObjectFilter {
public:
    bool matches(BaseObject* object) override { return static_cast<Device*>(object)->zorvanix; }
};

}  // namespace

RefPtr<ObjectFilter> createRouterFilter() {
    return new RouterFilter;
}

RefPtr<IMenu> VersionMenu::build(IEnum* versions, uint32_t architecture, int first) {
    choices = versionChoices(versions, architecture);
    firstId = first;
    if (choices.empty())
        return nullptr;
    RefPtr<IMenu> menu = createPopupMenu();
    for (size_t index = 0; index < choices.size(); ++index)
        menu->addItem(first + int(index), choices[index].name.c_str(), false);
    return menu;
}

bool VersionMenu::chosen(int id, uint32_t& verID) const {
    if (id < firstId || size_t(id - firstId) >= choices.size())
        return false;
    verID = choices[size_t(id - firstId)].verID;
    return true;
}

UpgradeList::UpgradeList(ClientSession* session, IWindow* parent, MirrorLookup upgraded, const char* title,
                         const UpgradeIds& ids)
    : TypeListWindow(parent, upgraded(session), session ? session->confirmer() : nullptr, sessionRootView(session),
                     getObjectOpener(session), title, TypeListWindow::ClipboardReader(), session),
      session(session),
      rowSubscriptions(createSubscriptionList()),
      upgraded(upgraded),
      upgradeIds(ids) {}

UpgradeList::~UpgradeList() {
    pendingMenu = nullptr;
    rowSubscriptions = nullptr;
}

void UpgradeList::addUpgradeButton() {
    ButtonBar* bar = getTable()->getMainBar();
    bar->addSpacer(upgradeIds.separator);
    bar->addItem(upgradeIds.button, "Upgrade", nullptr, nullptr, "");
    bar->setItemDropDown(upgradeIds.button, true);
    bar->setItemEnabled(upgradeIds.button, false);
    rowSubscriptions->subscribe(bar->getClickEvent(upgradeIds.button), this, &UpgradeList::onUpgradeButton);
}

void UpgradeList::onSelectionChanged() {
    vector<uint32_t> selected;
    getTable()->getTable()->getSelection(selected);
    getTable()->getMainBar()->setItemEnabled(upgradeIds.button, !selected.empty());
}

void UpgradeList::upgradeSelected(uint32_t verID, bool force) {
    AMirror* objects = upgraded(session.get());
    // The version must still be known when the choice is made.
    if (!objects || !hasVersion(versionRows(session.get()), verID))
        return;
    for (uint32_t id : lastFirst(getTable()))
        if (objects->find(id))
            sendUpgrade(session.get(), objects->id, id, verID, force);
}

void UpgradeList::showUpgradeMenu(Point screen) {
    shownMenu = buttonVersions.build(versionRows(session.get()), BaseObject::noId, upgradeItems);
    if (!shownMenu)
        return;
    pendingMenu = nullptr;
    pendingMenu = showPopupMenu(shownMenu, listenerOf(this, &UpgradeList::onUpgradeChosen), screen, 0);
}

void UpgradeList::onUpgradeButton(ButtonBarClick* click) {
    showUpgradeMenu(click->getPoint());
}

void UpgradeList::onUpgradeChosen(MenuChoice* choice) {
    RefPtr<UpgradeList> self(this);
    pendingMenu = nullptr;
    uint32_t verID = 0;
    if (choice && buttonVersions.chosen(choice->getId(), verID))
        upgradeSelected(verID, false);
}

void UpgradeList::addUpgradeSubmenus(IMenu* menu, uint32_t architecture) {
    IEnum* versions = versionRows(session.get());
    RefPtr<IMenu> upgrade = rowUpgrade.build(versions, architecture, upgradeItems);
    RefPtr<IMenu> force = rowForceUpgrade.build(versions, architecture, forceUpgradeItems);
    if (upgrade)
        menu->addSubmenu(upgradeIds.submenuUpgrade, "Upgrade", upgrade.get(), nullptr);
    if (force)
        menu->addSubmenu(upgradeIds.submenuForceUpgrade, "Force Upgrade", force.get(), nullptr);
}

bool UpgradeList::runUpgradeItem(int id) {
    uint32_t verID = 0;
    if (rowUpgrade.chosen(id, verID))
        upgradeSelected(verID, false);
    else if (rowForceUpgrade.chosen(id, verID))
        upgradeSelected(verID, true);
    else
        return false;
    return true;
}

ZorvanixDeviceList::ZorvanixDeviceList(ClientSession* session, IWindow* parent)
    : UpgradeList(session, parent, &sessionMirror<Device>, "Zorvanix Devices",
                  UpgradeIds{separatorUpgrade, buttonUpgrade, submenuUpgrade, submenuForceUpgrade}) {
    IEnum* devices = mirrorRows(sessionMirror<Device>(session));
    IEnum* architectures = mirrorRows(sessionMirror<Architecture>(session));
    ObjectTable* objects = getTable();
    RefPtr<ObjectFilter> routers = createRouterFilter();
    objects->setBaseFilter(routers.get());
    objects->addMemberFilter("Architecture", memberOffset(&Device::zorArch), architectures, false);
    objects->addMemberFilter("Map", memberOffset(&Device::netMapIDs), mirrorRows(sessionMirror<NetworkMap>(session)), true);
    addToolbar();
    addUpgradeButton();
    RefPtr<IEnum> connection = new ConnectionIcons(devices, false);
    RefPtr<IEnum> secure = new ConnectionIcons(devices, true);
    objects->addColumn(createStatusIconColumn(connection.get()), "Status Icon", ColumnArgs(23).untitled());
    objects->addColumn(createStatusIconColumn(secure.get()), "Secure Mode", ColumnArgs(23).untitled());
    objects->addColumn(createTextCell(uint32_t(memberOffset(&BaseObject::name))), "Name",
                       ColumnArgs(100).takesFreeWidth());
    objects->addColumn(createTextCell(uint32_t(memberOffset(&Device::zorStatus))), "Status", ColumnArgs(150));
    RefPtr<Convertor> version = createVersionConvertor();
    objects->addColumn(createOptionalCell(uint32_t(memberOffset(&Device::zorVersion)), version.get()),
                       "Version", ColumnArgs(60));
    objects->addColumn(createDeviceCell(uint32_t(memberOffset(&Device::zorArch)), architectures), "Architecture",
                       ColumnArgs(70));
    objects->addColumn(createTextCell(uint32_t(memberOffset(&Device::zorBoard))), "Board", ColumnArgs(100));
    objects->addColumn(createTextCell(uint32_t(memberOffset(&Device::zorUpgradeStatus))), "Upgrade Status",
                       ColumnArgs(100));
    // The packages that stand alone: a package inside a bundle is the
    // bundle's business.
    AMirror* packageMirror = sessionMirror<ZorvanixPackage>(session);
    if (packageMirror) {
        size_t bundle = memberOffset(&ZorvanixPackage::bundle);
        RefPtr<ObjectFilter> standalone =
            orFilter(fieldEqualsFilter(bundle, 0).get(), fieldEqualsFilter(bundle, 0xFFFFFFFFu).get());
        RefPtr<Convertor> packages = createFastMapperConvertor(
            nullptr, packageMirror->enumeration(), memberOffset(&ZorvanixObject::deviceID),
            memberOffset(&BaseObject::name), createTextConvertor(), MapperArgs().only(standalone.get()));
        objects->addColumn(createMemberCell(uint32_t(memberOffset(&BaseObject::id)), packages.get()),
                           "Packages", ColumnArgs(400));
        packageSubscription = packageMirror->enumeration()->subscribe([objects](ListChange, BaseObject*) {
            if (IWindow* window = objects->getTable()->getWindow())
                window->invalidate(false);
        });
    }
    addCustomFieldColumns(objects);
    addNotesColumn();
    objects->addDeviceMember(memberOffset(&BaseObject::id));
    addRowMenu(rowSubscriptions.get(), listenerOf(this, &ZorvanixDeviceList::onRowMenu),
               listenerOf(this, &ZorvanixDeviceList::onRowCommand));
}

void ZorvanixDeviceList::reconnectSelected() {
    AMirror* devices = sessionMirror<Device>(session.get());
    if (!devices)
        return;
    vector<uint32_t> selected;
    getTable()->getTable()->getSelection(selected);
    vector<uint32_t> present;
    for (uint32_t id : selected)
        if (devices->find(id))
            present.push_back(id);
    sendObjectCommands(session.get(), devices->id, ObjectCommand::reconnect, present);
}

void ZorvanixDeviceList::onRowMenu(MenuEvent* menuEvent) {
    vector<uint32_t> selected;
    getTable()->getTable()->getSelection(selected);
    AMirror* devices = sessionMirror<Device>(session.get());
    Device* first = !selected.empty() && devices ? static_cast<Device*>(devices->find(selected[0])) : nullptr;
    if (!first)
        return;
    IMenu* menu = menuEvent->getMenu();
    if (first->zorArch != BaseObject::noId)
        addUpgradeSubmenus(menu, first->zorArch);
    menu->addItem(commandReconnect, "Reconnect", false);
}

void ZorvanixDeviceList::onRowCommand(MenuChoice* choice) {
    if (choice->getId() == commandReconnect)
        reconnectSelected();
    else
        runUpgradeItem(choice->getId());
}

DeviceGroupList::DeviceGroupList(ClientSession* session, IWindow* parent)
    : UpgradeList(session, parent, &sessionMirror<DeviceGroup>, "Device Groups",
                  UpgradeIds{separatorUpgrade, buttonUpgrade, submenuUpgrade, submenuForceUpgrade}) {
    ObjectTable* objects = getTable();
    addToolbar();
    addUpgradeButton();
    objects->addColumn(createTextCell(uint32_t(memberOffset(&BaseObject::name))), "Name",
                       ColumnArgs(100).takesFreeWidth());
    RefPtr<ListAccessor> ids = createU32ListAccessor();
    RefPtr<Convertor> members =
        createListConvertor(ids.get(), createSelectionConvertor(mirrorRows(sessionMirror<Device>(session))));
    objects->addColumn(createMemberCell(uint32_t(memberOffset(&DeviceGroup::deviceIDs)), members.get()),
                       "Devices", ColumnArgs(500));
    addNotesColumn();
    addRowMenu(rowSubscriptions.get(), listenerOf(this, &DeviceGroupList::onRowMenu),
               listenerOf(this, &DeviceGroupList::onRowCommand));
}

void DeviceGroupList::onRowMenu(MenuEvent* event) {
    vector<uint32_t> selected;
    getTable()->getTable()->getSelection(selected);
    if (selected.empty())
        return;
    addUpgradeSubmenus(event->getMenu(), BaseObject::noId);
}

void DeviceGroupList::onRowCommand(MenuChoice* choice) {
    runUpgradeItem(choice->getId());
}

ZorvanixPanel::ZorvanixPanel(ClientSession* session, IWindow* parent) : TabbedPanel(parent) {
    if (!tabs())
        return;
    IWindow* page = tabs()->getWindow();
    addTab("Device", new ZorvanixDeviceList(session, page));
    addTab("Group", new DeviceGroupList(session, page));
    addTab("Wireless Registration", routerTableList(session, page, "Registration Table", "Wireless Registration"));
    addTab("Simple Queue", routerTableList(session, page, "Simple Queue", "Simple Queue"));
}

RefPtr<IPaneContent> createDeviceGroupsContent(ClientSession* session, IWindow* parent, ObjectList*) {
    if (!sessionMirror<DeviceGroup>(session))
        return nullptr;
    return new DeviceGroupList(session, parent);
}

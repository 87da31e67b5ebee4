#include "gui/win32.h"

#include "client/views/devicewindow.h"

#include "base/addressconvertors.h"
#include "base/enum.h"
#include "base/listaccessor.h"
#include "base/log.h"
#include "base/membercallback.h"
#include "base/objectinterface.h"
#include "base/subscriptionlist.h"
#include "base/textconvertors.h"
#include "client/framework/addressactionview.h"
#include "client/framework/checkedlist.h"
#include "client/framework/deviceactions.h"
#include "client/framework/devicelookup.h"
#include "client/framework/formfields.h"
#include "client/framework/objectchoiceview.h"
#include "client/framework/objectedit.h"
#include "client/framework/objectform.h"
#include "client/framework/objectopener.h"
#include "client/framework/objecttable.h"
#include "client/framework/sessionopener.h"
#include "client/framework/typelistwindow.h"
#include "client/session/clientsession.h"
#include "client/views/chartslots.h"
#include "client/views/clientobjects.h"
#include "client/views/devicecommands.h"
#include "client/views/deviceeditors.h"
#include "client/views/deviceservertab.h"
#include "client/views/devicetabs.h"
#include "client/views/outagelist.h"
#include "client/views/outagequery.h"
#include "client/views/servicelist.h"
#include "client/views/settingschoices.h"
#include "client/views/statusflags.h"
#include "client/views/textcontent.h"
#include "common/basetypes.h"
#include "common/choiceconvertors.h"
#include "common/devicetypes.h"
#include "common/snmpprofilelookup.h"
#include "common/mirrorregistry.h"
#include "common/serverentry.h"
#include "gui/buttonbar.h"
#include "gui/cellfactories.h"
#include "gui/checkview.h"
#include "gui/choiceview.h"
#include "gui/fieldview.h"
#include "gui/infoview.h"
#include "gui/menu.h"
#include "gui/multiview.h"
#include "gui/panes.h"
#include "gui/tabbedpane.h"
#include "gui/topwindow.h"
#include "gui/window.h"

namespace {

// The stand-ins of the tabs that other parts of the client bring.
RefPtr<IPaneContent> snmpStandIn(ClientSession*, IWindow* parent, uint32_t) {
    return new TextContent(parent, "Snmp", "This version of vesk does not show the device's SNMP tables yet.");
}

RefPtr<IPaneContent> routerStandIn(ClientSession*, IWindow* parent, uint32_t) {
    return new TextContent(parent, "Zorvanix", "This version of vesk does not show the router's objects yet.");
}

void fetchNothing(IPaneContent*) {}

// The tools of the device: the session's tools for any device, for its
// type or for itself.
RefPtr<IPaneContent> toolsStandIn(ClientSession* session, IWindow* parent, uint32_t deviceId) {
    AMirror* devices = getMirror<Device>(session->registry());
    Device* device = devices ? static_cast<Device*>(devices->find(deviceId)) : nullptr;
    return createToolList(session, parent, toolsForDeviceFilter(device).get());
}

DeviceTabMakers& tabMakers() {
    static DeviceTabMakers makers = {&snmpStandIn, &routerStandIn, &fetchNothing, &toolsStandIn};
    return makers;
}

}  // namespace

void setDeviceTabMakers(const DeviceTabMakers& given) {
    DeviceTabMakers& makers = tabMakers();
    makers.snmp = given.snmp ? given.snmp : &snmpStandIn;
    makers.router = given.router ? given.router : &routerStandIn;
    makers.fetchRouterObjects = given.fetchRouterObjects ? given.fetchRouterObjects : &fetchNothing;
    makers.tools = given.tools ? given.tools : &toolsStandIn;
}

void setDeviceRouterTabMaker(RefPtr<IPaneContent> (*router)(ClientSession* session, IWindow* parent, uint32_t deviceId),
                             void (*fetchRouterObjects)(IPaneContent* routerTab)) {
    tabMakers().router = router ? router : &routerStandIn;
    tabMakers().fetchRouterObjects = fetchRouterObjects ? fetchRouterObjects : &fetchNothing;
}

void setDeviceSnmpTabMaker(RefPtr<IPaneContent> (*snmp)(ClientSession* session, IWindow* parent, uint32_t deviceId)) {
    tabMakers().snmp = snmp ? snmp : &snmpStandIn;
}

DeviceWindow::DeviceWindow(ClientSession* session, IBase* parent, AMirror* devices, ObjectArray* objects)
    : ObjectWindow(parent,
                   ObjectWindowArgs(devices, session->confirmer(), objects).tabbed().removable().notes(session)),
      session(session),
      passwordTyped(false),
      following(false),
      commandSubscriptions(createSubscriptionList()) {
    setTracker(session->windowSettings());
    Device* working = static_cast<Device*>(getEdit()->getWorkingCopy());
    bool single = !objects->isMultiple();
    bool isNew = getEdit()->isNew();
    // A new device logs in as this session's user until told otherwise.
    if (isNew && single && session->serverEntry())
        working->user = session->serverEntry()->username;
    buildGeneral(working, single);
    buildPolling(working);
    if (single && !isNew)
        buildTabs(objects->at(0)->getId());
    addButtons(!isNew);
    load();
    followDevice();
    if (single && !isNew) {
        TabbedPane* tabs = getForm()->getTabbedPane();
        commandSubscriptions->subscribe(tabs->getChangeEvent(), this, &DeviceWindow::onTabChanged);
        followActiveTab();
    }
}

void DeviceWindow::loadState(const Message& state) {
    ObjectWindow::loadState(state);
    followActiveTab();
}

void DeviceWindow::onTabChanged(IEvent*) {
    followActiveTab();
}

void DeviceWindow::followActiveTab() {
    TabbedPane* tabs = getForm() ? getForm()->getTabbedPane() : nullptr;
    if (!routerTab || !tabs)
        return;
    bool shown = !isClosed() && tabs->getActive() == tabRouter && tabs->isTabVisible(tabRouter);
    if (shown == routerShown)
        return;
    routerShown = shown;
    RefPtr<IPaneContent> held = routerTab;
    held->setVisible(shown);
}

DeviceWindow::~DeviceWindow() {
    // The session of the "Vesk" tab first, then the tabs' contents.
    if (serverTab)
        serverTab->disconnect();
    commandSubscriptions = nullptr;
    shownMenu = nullptr;
    userView = nullptr;
    toolsMenu = nullptr;
    serverTab = nullptr;
    tools = nullptr;
    history = nullptr;
    if (routerTab && routerShown)
        routerTab->setVisible(false);
    routerTab = nullptr;
    routerHolder = nullptr;
    snmpTab = nullptr;
    outages = nullptr;
    services = nullptr;
}

void DeviceWindow::buildGeneral(Device* working, bool single) {
    ClientSession* owner = session.get();
    MirrorRegistry* registry = owner->registry();
    ObjectForm* form = getForm();
    form->addPage("General", 2);
    addMemberView(createTextFieldView("Name", &working->name, 1, 255), memberOffset(&BaseObject::name));
    RefPtr<ListAccessor> addressAccessor = createU32ListAccessor();
    addMemberView(createMultiView("Addresses", &working->addresses, addressAccessor.get(),
                                  [owner](const string& name, void* element) -> RefPtr<View> {
                                      return createAddressActionView(name, static_cast<uint32_t*>(element), owner,
                                                                     false);
                                  },
                                  1, 30),
                  memberOffset(&Device::addresses));
    RefPtr<ListAccessor> names = createStringListAccessor();
    addMemberView(createMultiTextView("DNS Names", &working->dnsNames, names.get(), createTextConvertor(1, 255), 0, 30),
                  memberOffset(&Device::dnsNames));
    addMemberView(createRadioView("DNS Lookup", &working->lookup, getEnum(deviceLookupChoices), true),
                  memberOffset(&Device::lookup));
    addMemberView(createNumberFieldView("DNS Lookup Interval", &working->lookupInterval, 10, 1, 1440),
                  memberOffset(&Device::lookupInterval), "min");
    RefPtr<ListAccessor> macs = createChunkListAccessor(6);
    addMemberView(createMultiTextView("MAC Addresses", &working->macs, macs.get(), createMacAddressConvertor(), 0, 30),
                  memberOffset(&Device::macs));
    addMemberView(createRadioView("MAC Lookup", &working->macLookup, getEnum(deviceMacLookupChoices), true),
                  memberOffset(&Device::macLookup));
    AMirror* types = getMirror<DeviceType>(registry);
    RefPtr<IEnum> typeChoices = createMirrorChoices(types, "unknown");
    addMemberView(createObjectChoiceView("Type", &working->typeID, owner, types, typeChoices.get()),
                  memberOffset(&Device::typeID));
    AMirror* devices = getEdit()->getMirror();
    addMemberView(createComboListView("Parents", &working->parentIDs, devices->enumeration(), 0, 10),
                  memberOffset(&Device::parentIDs));
    addMemberView(createTextFieldView("Custom Field 1", &working->customField1, 0, 255),
                  memberOffset(&Device::customField1));
    addMemberView(createTextFieldView("Custom Field 2", &working->customField2, 0, 255),
                  memberOffset(&Device::customField2));
    addMemberView(createTextFieldView("Custom Field 3", &working->customField3, 0, 255),
                  memberOffset(&Device::customField3));

    form->nextColumn();
    RefPtr<IEnum> agents = createAgentChoices(owner);
    addMemberView(createComboView("Agent", &working->agentID, agents.get()), memberOffset(&Device::agentID));
    RefPtr<IEnum> profiles = createSnmpProfileChoices(owner->getConfig(), getMirror<SnmpProfile>(registry));
    addMemberView(createComboView("Snmp Profile", &working->snmpProfileID, profiles.get()),
                  memberOffset(&Device::snmpProfileID));
    userView = createTextFieldView("User Name", &working->user, 0, 255);
    addMemberView(userView.get(), memberOffset(&Device::user));
    // The field edits a copy that shows the placeholder; what the user types
    // goes to the device only as it is sent (beforeSend).
    passwordView = createPasswordFieldView("Password", &working->passwordCopy);
    addMemberView(passwordView.get(), memberOffset(&Device::passwordCopy));
    addMemberView(createCheckView("Secure Mode", &working->secureMode), memberOffset(&Device::secureMode));
    addMemberView(createCheckView("Zorvanix", &working->zorvanix), memberOffset(&Device::zorvanix));
    addMemberView(createCheckView("Vesk Server", &working->veskServer), memberOffset(&Device::veskServer));
    form->addSeparator();
    if (single)
        form->addView(getViewCharts()->createServicePie("Services", working, owner));
    form->addView(
        createInfoView("Status", &working->status, createSelectionConvertor(deviceStatusFlagChoices()), 0, 0));
}

void DeviceWindow::buildPolling(Device* working) {
    ClientSession* owner = session.get();
    ObjectForm* form = getForm();
    form->addPage("Polling", 1);
    addMemberView(createCheckView("Enabled", &working->probeEnabled), memberOffset(&Device::probeEnabled));
    addMemberView(createIntervalSelectField("Probe Interval", &working->probeInterval, owner, 1, 86400, true),
                  memberOffset(&Device::probeInterval));
    addMemberView(createIntervalSelectField("Probe Timeout", &working->probeTimeout, owner, 1, 86400, true),
                  memberOffset(&Device::probeTimeout));
    addMemberView(createNumberSelectField("Probe Down Count", &working->probeDownCount, owner, 1, 100, true,
                                          vector<uint32_t>()),
                  memberOffset(&Device::probeDownCount));
    RefPtr<View> use = createCheckView("Use Notifications", &working->notifyUse);
    addMemberView(use.get(), memberOffset(&Device::notifyUse));
    AMirror* notifications = getMirror<Notification>(owner->registry());
    RefPtr<View> list = createObjectListField("Notifications", &working->notifyIDs,
                                              notifications ? notifications->enumeration() : getEmptyEnum(), 10, owner,
                                              typeListId(owner, "Notification"));
    ViewEnabler* enabler = form->createEnabler();
    enabler->addCheckCondition(use.get(), true);
    form->addDependentView(list.get(), enabler, "");
    addMemberOffset(list.get(), memberOffset(&Device::notifyIDs));
}

void DeviceWindow::buildTabs(uint32_t deviceId) {
    ClientSession* owner = session.get();
    TabbedPane* tabs = getForm()->getTabbedPane();
    IWindow* page = tabs->getWindow();
    const DeviceTabMakers& makers = tabMakers();
    services = new ServiceList(owner, page, true);
    services->setDevice(deviceId);
    outages = new OutageList(owner, page, OutageQuery::byDevice, deviceId);
    snmpTab = makers.snmp(owner, page, deviceId);
    // The router's lists are made (and ask for its tables) only while the
    // device is a managed router: a workstation asks for none.
    routerHolder = createBorderPane(page);
    serverTab = new DeviceServerTab(page);
    history = getViewCharts()->createDeviceHistory(owner, page, deviceId);
    tools = makers.tools(owner, page, deviceId);
    // In the order of the tab numbers; a content that could not be made
    // keeps its place with an empty page.
    struct {
        const char* title;
        IPaneContent* content;
    } pages[] = {{"Services", services.get()}, {"Outages", outages.get()}, {"Snmp", snmpTab.get()},
                 {"Zorvanix", nullptr},          {"Vesk", serverTab.get()},   {"History", history.get()},
                 {"Tools", tools.get()}};
    for (const auto& each : pages) {
        if (string(each.title) == "Zorvanix") {
            tabs->addTab(each.title, routerHolder.get());
        } else if (each.content) {
            tabs->addTab(each.title, contentWindow(each.content));
        } else {
            RefPtr<TextContent> empty = new TextContent(page, each.title, string());
            tabs->addTab(each.title, contentWindow(empty.get()));
        }
    }
}

void DeviceWindow::addButtons(bool commands) {
    ButtonBar* bar = getButtons();
    RefPtr<EventListener> pressed = listenerOf(this, &DeviceWindow::onButton);
    bar->addSpacer(separatorTools);
    bar->addItem(buttonTools, "Tools", nullptr, nullptr, "");
    bar->setItemDropDown(buttonTools, true);
    commandSubscriptions->subscribe(bar->getClickEvent(buttonTools), pressed);
    bar->addSpacer(separatorCommands);
    const struct {
        int id;
        const char* text;
    } buttons[] = {{buttonReprobe, "Reprobe"}, {buttonAck, "Ack"}, {buttonUnack, "Unack"}, {buttonReboot, "Reboot"},
                   {buttonReconnect, "Reconnect"}};
    for (const auto& button : buttons) {
        if (button.id == buttonReboot)
            bar->addSpacer(separatorPower);
        bar->addItem(button.id, button.text, nullptr, nullptr, "");
        // A device the server does not know yet has nothing to command.
        bar->setItemEnabled(button.id, commands);
        commandSubscriptions->subscribe(bar->getClickEvent(button.id), pressed);
    }
    followRouterCommands();
}

void DeviceWindow::followRouterCommands() {
    // Reboot and Reconnect go to a managed router: offered while every
    // edited device is one.
    bool routers = !getEdit()->isNew();
    ObjectArray* objects = getEdit()->getObjects();
    for (size_t index = 0; index < objects->size(); ++index)
        routers = routers && static_cast<Device*>(objects->at(index))->zorvanix;
    getButtons()->setItemEnabled(buttonReboot, routers);
    getButtons()->setItemEnabled(buttonReconnect, routers);
}

void DeviceWindow::onButton(ButtonBarClick* click) {
    if (click->getId() == buttonTools)
        showToolsMenu(click->getPoint());
    else
        runCommand(click->getId());
}

void DeviceWindow::runCommand(int button) {
    uint32_t code = button == buttonReprobe     ? uint32_t(ObjectCommand::reprobe)
                    : button == buttonAck       ? uint32_t(ObjectCommand::ack)
                    : button == buttonUnack     ? uint32_t(ObjectCommand::unack)
                    : button == buttonReboot    ? uint32_t(ObjectCommand::reboot)
                    : button == buttonReconnect ? uint32_t(ObjectCommand::reconnect)
                                                : 0;
    if (!code || getEdit()->isNew())
        return;
    ObjectArray* objects = getEdit()->getObjects();
    vector<uint32_t> ids;
    for (size_t index = 0; index < objects->size(); ++index)
        ids.push_back(objects->at(index)->getId());
    sendObjectCommands(session.get(), getEdit()->getMirror()->id, code, ids);
}

RefPtr<IMenu> createDeviceToolsMenu(ClientSession* session, Device* device) {
    SessionWindows* windows = session->windows();
    DeviceActions* actions = windows ? windows->deviceActions() : nullptr;
    RefPtr<IEnum> applying = getToolsForDevice(session, device);
    RefPtr<IMenu> menu = createPopupMenu();
    int count = 0;
    for (BaseObject* tool = applying ? applying->next(nullptr) : nullptr; tool; tool = applying->next(tool)) {
        menu->addItem(int(tool->getId()), tool->getName().c_str(), false);
        // Until the network tools are part of the client, they are shown
        // but cannot be chosen.
        menu->enableItem(int(tool->getId()), actions != nullptr);
        ++count;
    }
    if (count == 0) {
        menu->addItem(-1, "(no tools)", false);
        menu->enableItem(-1, false);
    }
    return menu;
}

void DeviceWindow::showToolsMenu(Point screen) {
    Device* first = static_cast<Device*>(getEdit()->getObjects()->at(0));
    toolsMenu = createDeviceToolsMenu(session.get(), first);
    shownMenu = nullptr;
    shownMenu =
        showPopupMenu(toolsMenu, listenerOf(this, &DeviceWindow::onToolChosen), screen, 0);
}

void DeviceWindow::onToolChosen(MenuChoice* event) {
    RefPtr<DeviceWindow> self(this);
    shownMenu = nullptr;
    int id = event ? event->getId() : 0;
    if (id > 0)
        runTool(uint32_t(id));
}

bool DeviceWindow::runTool(uint32_t toolId) {
    SessionWindows* windows = session->windows();
    DeviceActions* actions = windows ? windows->deviceActions() : nullptr;
    ObjectForm* form = getForm();
    // The typed password stays to be sent by a later Apply.
    beforeStore();
    if (isClosed() || !form->apply(false))
        return false;
    debugLog() << "selected tool: " << toolId << endl;
    AMirror* devices = getEdit()->getMirror();
    RefPtr<BaseObject> shown = devices->createObject();
    devices->copyObject(shown.get(), getEdit()->getWorkingCopy());
    Device* device = static_cast<Device*>(shown.get());
    if (passwordTyped)
        device->pwd = device->passwordCopy;
    if (actions)
        actions->runTool(session.get(), device, toolId, ToolRunArgs().over(getTopWindow()->getWindow()));
    return true;
}

void DeviceWindow::beforeStore() {
    if (passwordView && passwordView->isChanged())
        passwordTyped = true;
}

void DeviceWindow::beforeSend() {
    if (!passwordTyped)
        return;
    // Each edited device sends the typed password once (its save takes it);
    // the working copy writes the text into each of them.
    ObjectArray* objects = getEdit()->getObjects();
    for (size_t index = 0; index < objects->size(); ++index)
        static_cast<Device*>(objects->at(index))->passwordTyped = true;
    passwordTyped = false;
    // Once the changes went out, the field shows the placeholder again
    // (unless the user typed anew meanwhile).
    passwordReset.start(0, [this] {
        RefPtr<DeviceWindow> self(this);
        if (isClosed() || !passwordView || passwordView->isChanged())
            return;
        static_cast<Device*>(getEdit()->getWorkingCopy())->passwordCopy = ClientDevice::passwordPlaceholder;
        passwordView->load();
    });
}

void DeviceWindow::objectChanged(BaseObject*) {
    followDevice();
}

void DeviceWindow::followDevice() {
    if (isClosed())
        return;
    followRouterCommands();
    ObjectArray* objects = getEdit()->getObjects();
    if (objects->isMultiple() || getEdit()->isNew())
        return;
    Device* device = static_cast<Device*>(objects->at(0));
    TabbedPane* tabs = getForm()->getTabbedPane();
    bool madeNow = false;
    if (device->zorvanix && !routerTab && routerHolder) {
        routerTab = tabMakers().router(session.get(), routerHolder->getWindow(), device->id);
        if (routerTab)
            routerHolder->setCenter(contentWindow(routerTab.get()));
        madeNow = true;
    }
    tabs->setTabVisible(tabRouter, device->zorvanix);
    tabs->setTabVisible(tabServer, device->veskServer);
    // Hiding the active tab moves to another without a change event.
    followActiveTab();
    if (following && !madeNow && routerTab && routerObjectsStale(followed, *device))
        tabMakers().fetchRouterObjects(routerTab.get());
    if (serverTab)
        serverTab->follow(*device);
    followed = *device;
    following = true;
}

RefPtr<IBase> createDeviceEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects) {
    // Count 0: the opener's tracker takes it.
    return new DeviceWindow(session, parent, mirror, objects);
}

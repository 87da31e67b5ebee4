#include "gui/win32.h"

#include "client/views/servicelist.h"

#include "base/membercallback.h"
#include "base/objectinterface.h"
#include "base/subscriptionlist.h"
#include "client/framework/clientcells.h"
#include "client/framework/contenttyperegistry.h"
#include "client/framework/objectedit.h"
#include "client/framework/objectopener.h"
#include "client/framework/objecttable.h"
#include "client/framework/relatedcounter.h"
#include "client/framework/sessionopener.h"
#include "client/session/clientsession.h"
#include "client/views/devicecommands.h"
#include "client/views/outagelist.h"
#include "client/views/outagequery.h"
#include "client/views/sessionlists.h"
#include "client/views/statusflags.h"
#include "common/amirror.h"
#include "common/choiceconvertors.h"
#include "common/devicetypes.h"
#include "common/mirrorregistry.h"
#include "common/networktypes.h"
#include "common/objectfilter.h"
#include "gui/buttonbar.h"
#include "gui/cellfactories.h"
#include "gui/menu.h"
#include "gui/table.h"

namespace {

// A device list before its device is known shows nothing.
class NoObjects : public ObjectFilter {
public:
    bool matches(BaseObject*) override { return false; }
};

AMirror* serviceMirror(ClientSession* session) {
    return session ? getMirror<Service>(session->registry()) : nullptr;
}

}  // namespace

ServiceList::ServiceList(ClientSession* session, IWindow* parent, bool deviceMode)
    : TypeListWindow(parent, serviceMirror(session), session ? session->confirmer() : nullptr,
                     session && session->registry() ? session->registry()->rootView() : nullptr,
                     getObjectOpener(session), "Services", TypeListWindow::ClipboardReader(), session),
      session(session),
      deviceMode(deviceMode),
      device(BaseObject::noId),
      discovering(false),
      rowSubscriptions(createSubscriptionList()) {
    MirrorRegistry* registry = session ? session->registry() : nullptr;
    IEnum* devices = mirrorRows(getMirror<Device>(registry));
    IEnum* probes = mirrorRows(getMirror<Probe>(registry));
    ObjectTable* objects = getTable();
    objects->addMemberFilter("Status", memberOffset(&Service::status), serviceStatusFlagChoices(), false);
    if (!deviceMode) {
        objects->addMemberFilter("Type", memberOffset(&Service::probeID), probes, false);
        RefPtr<ValueMatcher> onMap = createIndirectMatcher(memberOffset(&Service::deviceID), devices,
                                                           createListMemberMatcher(memberOffset(&Device::netMapIDs)));
        RefPtr<RelatedCounter> maps = createRelatedCounter(mirrorRows(serviceMirror(session)),
                                                           mirrorRows(getMirror<NetworkMap>(registry)), onMap.get(),
                                                           onMap.get());
        objects->addFilter("Map", maps.get());
    }
    addToolbar();
    if (!deviceMode) {
        objects->addColumn(createDeviceCell(uint32_t(memberOffset(&Service::deviceID)), devices), "Device",
                           ColumnArgs(100));
        objects->addDeviceMember(memberOffset(&Service::deviceID));
    }
    objects->addColumn(createDeviceCell(uint32_t(memberOffset(&Service::probeID)), probes), "Type", ColumnArgs(100));
    objects->addColumn(createTextCell(uint32_t(memberOffset(&Service::problemDescription))), "Problem",
                       ColumnArgs(150).takesFreeWidth());
    addNotesColumn();
    if (deviceMode) {
        RefPtr<ObjectFilter> none = new NoObjects;
        objects->setBaseFilter(none.get());
        ButtonBar* bar = objects->getMainBar();
        bar->addSpacer(discoverSeparator);
        bar->addItem(commandDiscover, "Discover", nullptr, nullptr, "");
        bar->setItemEnabled(commandDiscover, false);
        rowSubscriptions->subscribe(bar->getClickEvent(commandDiscover), this, &ServiceList::onDiscover);
    }
    addRowMenu(rowSubscriptions.get(), listenerOf(this, &ServiceList::onRowMenu),
               listenerOf(this, &ServiceList::onRowCommand));
}

ServiceList::~ServiceList() {
    discovery = nullptr;
    rowSubscriptions = nullptr;
}

void ServiceList::setDevice(uint32_t deviceId) {
    if (!deviceMode)
        return;
    device = deviceId;
    getTable()->setBaseFilter(fieldEqualsFilter(memberOffset(&Service::deviceID), deviceId).get());
    getTable()->getMainBar()->setItemEnabled(commandDiscover, deviceId != BaseObject::noId);
}

void ServiceList::addObject() {
    AMirror* mirror = serviceMirror(session.get());
    if (!mirror)
        return;
    RefPtr<BaseObject> made = mirror->createObject();
    if (deviceMode)
        static_cast<Service*>(made.get())->deviceID = device;
    RefPtr<ObjectArray> objects = new ObjectArray(made.get());
    openObjects(objects.get());
}

void ServiceList::toggleDiscovery() {
    AMirror* devices = session ? getMirror<Device>(session->registry()) : nullptr;
    if (!deviceMode || device == BaseObject::noId || !devices)
        return;
    uint32_t command = discovering ? ObjectCommand::cancelDiscovery : ObjectCommand::discoverServices;
    // Either answer, success or error, ends what the button shows.
    RefPtr<PendingReply> sent =
        sendObjectCommand(session.get(), devices->id, command, device, [this](const Message&) { onDiscoveryReply(); });
    if (!sent)
        return;
    discovery = sent;
    discovering = !discovering;
    getTable()->getMainBar()->setItemText(commandDiscover, discovering ? "Cancel" : "Discover");
}

void ServiceList::onDiscoveryReply() {
    RefPtr<ServiceList> self(this);
    discovery = nullptr;
    discovering = false;
    getTable()->getMainBar()->setItemText(commandDiscover, "Discover");
}

void ServiceList::onDiscover(IEvent*) {
    toggleDiscovery();
}

void ServiceList::onRowMenu(MenuEvent* menuEvent) {
    menuService = menuEvent->getObject();
    vector<uint32_t> selected;
    getTable()->getTable()->getSelection(selected);
    if (selected.empty())
        return;
    IMenu* menu = menuEvent->getMenu();
    menu->addItem(commandReprobe, "Reprobe", false);
    menu->addItem(commandAck, "Ack", false);
    menu->addItem(commandUnack, "Unack", false);
    if (menuService)
        menu->addItem(commandProbeSettings, "Probe Settings", false);
}

void ServiceList::onRowCommand(MenuChoice* choice) {
    runRowCommand(choice->getId());
}

void ServiceList::runRowCommand(int command) {
    AMirror* services = serviceMirror(session.get());
    if (!services)
        return;
    if (command == commandProbeSettings) {
        AMirror* probes = getMirror<Probe>(session->registry());
        Service* clicked = menuService ? static_cast<Service*>(services->find(menuService->getId())) : nullptr;
        ObjectOpener* opener = getObjectOpener(session.get());
        if (clicked && probes && opener && probes->find(clicked->probeID))
            opener->openById(probes, clicked->probeID, bodyPane.get());
        return;
    }
    uint32_t code = command == commandReprobe ? uint32_t(ObjectCommand::reprobe)
                    : command == commandAck   ? uint32_t(ObjectCommand::ack)
                    : command == commandUnack ? uint32_t(ObjectCommand::unack)
                                              : 0;
    if (!code)
        return;
    // Only the services still in the mirror: one removed meanwhile gets
    // nothing.
    vector<uint32_t> selected;
    getTable()->getTable()->getSelection(selected);
    vector<uint32_t> present;
    for (uint32_t id : selected)
        if (services->find(id))
            present.push_back(id);
    sendObjectCommands(session.get(), services->id, code, present);
}

ServicesPanel::ServicesPanel(ClientSession* session, IWindow* parent) : TabbedPanel(parent) {
    if (!tabs())
        return;
    IWindow* page = tabs()->getWindow();
    addTab("Services", new ServiceList(session, page, false));
    addTab("Outages", new OutageList(session, page, OutageQuery::all, BaseObject::noId));
}

RefPtr<IPaneContent> createServicesContent(ClientSession* session, IWindow* parent, ObjectList*) {
    if (!session || !serviceMirror(session))
        return nullptr;
    return new ServicesPanel(session, parent);
}

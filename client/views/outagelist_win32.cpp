#include "gui/win32.h"

#include "client/views/outagelist.h"

#include "base/configview.h"
#include "base/enum.h"
#include "base/membercallback.h"
#include "base/objectinterface.h"
#include "base/subscriptionlist.h"
#include "base/timeconvertors.h"
#include "client/framework/clientcells.h"
#include "client/framework/objectopener.h"
#include "client/framework/objecttable.h"
#include "client/framework/relatedcounter.h"
#include "client/framework/sessionconfig.h"
#include "client/framework/sessionopener.h"
#include "client/session/clientsession.h"
#include "client/session/confirmer.h"
#include "client/views/devicecommands.h"
#include "client/views/outagecells.h"
#include "client/views/outagequery.h"
#include "client/views/statusflags.h"
#include "common/choiceconvertors.h"
#include "common/dbmirror.h"
#include "common/filteredenum.h"
#include "common/devicetypes.h"
#include "common/mirrorregistry.h"
#include "common/networktypes.h"
#include "common/objectfilter.h"
#include "gui/buttonbar.h"
#include "gui/cellfactories.h"
#include "gui/menu.h"
#include "gui/table.h"

namespace {

// The query's rows with the row flag of an active outage: the "down" flag
// of the service states.
class OutageRows : public ForwardingEnum {
public:
    explicit OutageRows(IEnum* inner) : ForwardingEnum(inner) {}
    void getFlags(BaseObject* item, vector<RowFlag*>& flags) override {
        if (static_cast<OutageRecord*>(item)->status == OutageStatus::active)
            if (RowFlag* down = serviceStatusFlag(uint32_t(ServiceStatus::down)))
                flags.push_back(down);
        ForwardingEnum::getFlags(item, flags);
    }
};

IEnum* mirrorRows(ClientSession* session, AMirror* (*find)(MirrorRegistry*)) {
    AMirror* mirror = session ? find(session->registry()) : nullptr;
    return mirror ? mirror->enumeration() : getEmptyEnum();
}

}  // namespace

OutageList::OutageList(ClientSession* session, IWindow* parent, uint32_t scope, uint32_t objectId)
    : PaneContent(parent), session(session), scope(scope), objectId(objectId),
      subscriptions(createSubscriptionList()) {
    query = new OutageQuery(scope, objectId);
    database = new DBMirror(session, OutageQuery::tableType, query.get());
    rows = new OutageRows(query->enumeration());
    table = new ObjectTable(bodyPane.get(), session, rows.get(), "Outages");
    bodyPane->setCenter(table->getBody());

    IEnum* devices = mirrorRows(session, &getMirror<Device>);
    IEnum* services = mirrorRows(session, &getMirror<Service>);
    IEnum* probes = mirrorRows(session, &getMirror<Probe>);
    IEnum* maps = mirrorRows(session, &getMirror<NetworkMap>);
    RefPtr<ConfigView> config = createSessionConfigView(session);
    IEnum* statusNames = getEnum(outageStatusChoices);

    // Filters: status; the map of the device (all); the devices on the map
    // (map); the service's probe (all but one service).
    table->addMemberFilter("Status", memberOffset(&OutageRecord::status), statusNames, false);
    if (scope == OutageQuery::all) {
        RefPtr<ValueMatcher> onMap = createIndirectMatcher(memberOffset(&OutageRecord::deviceID), devices,
                                                           createListMemberMatcher(memberOffset(&Device::netMapIDs)));
        RefPtr<RelatedCounter> counter = createRelatedCounter(query->enumeration(), maps, onMap.get(), onMap.get());
        table->addFilter("Map", counter.get());
    }
    if (scope == OutageQuery::byMap) {
        RefPtr<IEnum> onMap = filterEnum(devices, listContainsFilter(memberOffset(&Device::netMapIDs), objectId));
        table->addMemberFilter("Device", memberOffset(&OutageRecord::deviceID), onMap.get(), false);
    }
    if (scope != OutageQuery::byService) {
        RefPtr<ValueMatcher> probe = createIndirectMatcher(memberOffset(&OutageRecord::serviceID), services,
                                                           createMemberMatcher(memberOffset(&Service::probeID)));
        RefPtr<RelatedCounter> counter = createRelatedCounter(query->enumeration(), probes, probe.get(), probe.get());
        table->addFilter("Service", counter.get());
    }

    table->addColumn(createFlagsCell(rows.get()), "Flag", ColumnArgs(32).untitled());
    table->addColumn(createMemberCell(uint32_t(memberOffset(&OutageRecord::status)),
                                      createSelectionConvertor(statusNames)),
                     "Status", ColumnArgs(50));
    table->addColumn(createDateCell(uint32_t(memberOffset(&OutageRecord::time)), config.get()), "Time",
                     ColumnArgs(120));
    RefPtr<Convertor> age = createAgeConvertor(config.get());
    RefPtr<Convertor> duration = createOutageDurationConvertor(age.get());
    // The whole record: its duration or its age.
    table->addColumn(createMemberCell(0, duration.get(), MemberCellArgs().rightAligned()), "Duration", ColumnArgs(70));
    if (scope == OutageQuery::byMap || scope == OutageQuery::all)
        table->addColumn(createDeviceCell(uint32_t(memberOffset(&OutageRecord::deviceID)), devices), "Device",
                         ColumnArgs(120).takesFreeWidth());
    if (scope != OutageQuery::byService) {
        RefPtr<Convertor> probeName = createIndirectConvertor(services, memberOffset(&Service::probeID),
                                                              createSelectionConvertor(probes));
        table->addColumn(
            createMemberCell(uint32_t(memberOffset(&OutageRecord::serviceID)), probeName.get()),
            "Service", ColumnArgs(70));
    }
    table->addDeviceMember(memberOffset(&OutageRecord::deviceID));
    // Newest first: by time, then by status, both descending.
    table->getTable()->setSortOrder(vector<uint32_t>{2, 0, 1, 0});
    ButtonBar* bar = table->getMainBar();
    bar->addItem(commandRemoveResolved, "Remove Resolved", nullptr, nullptr, "");
    table->addPrintButtons();

    Table* widget = table->getTable();
    table->addRowMenu(subscriptions.get(), listenerOf(this, &OutageList::onContextMenu),
                      listenerOf(this, &OutageList::onMenuCommand));
    subscriptions->subscribe(widget->getActivateEvent(), this, &OutageList::onActivate);
    subscriptions->subscribe(bar->getClickEvent(commandRemoveResolved), this, &OutageList::onButton);
    subscriptions->subscribe(table->getChangeEvent(), this, &OutageList::onTableChanged);
}

OutageList::~OutageList() {
    // The table first, then the subscription (the mirror), then the rows.
    subscriptions = nullptr;
    table = nullptr;
    database = nullptr;
    rows = nullptr;
    query = nullptr;
}

void OutageList::loadState(const Message& state) {
    table->loadState(state);
}

void OutageList::saveState(Message& state) {
    table->saveState(state);
}

void OutageList::removeResolved() {
    Confirmer* confirmer = session->confirmer();
    if (!confirmer) {
        sendRemoveResolved(session.get(), scope, objectId);
        return;
    }
    RefPtr<ClientSession> held = session;
    uint32_t kind = scope, id = objectId;
    removeQuestion = confirmer->confirmRemoval(table.get(), "Confirm Outage Remove Resolved",
                                               "Are you sure you want to remove the resolved outages?",
                                               [held, kind, id] { sendRemoveResolved(held.get(), kind, id); });
}

void OutageList::openService(BaseObject* record) {
    ObjectOpener* opener = getObjectOpener(session.get());
    AMirror* services = session ? getMirror<Service>(session->registry()) : nullptr;
    if (!record || !opener || !services)
        return;
    uint32_t serviceId = static_cast<OutageRecord*>(record)->serviceID;
    if (services->find(serviceId))
        opener->openById(services, serviceId, bodyPane.get());
}

void OutageList::onContextMenu(MenuEvent* menuEvent) {
    menuRecord = menuEvent->getObject();
    if (menuRecord)
        menuEvent->getMenu()->addItem(commandServiceSettings, "Service Settings", false);
}

void OutageList::onMenuCommand(MenuChoice* choice) {
    if (choice->getId() == commandServiceSettings)
        openService(menuRecord.get());
}

void OutageList::onActivate(RowEvent* event) {
    openService(event->getObject());
}

void OutageList::onButton(IEvent*) {
    removeResolved();
}

void OutageList::onTableChanged(IEvent*) {
    callState();
}

#include "gui/win32.h"

#include "client/views/discoverysettings.h"

#include "base/enum.h"
#include "base/objectinterface.h"
#include "base/textconvertors.h"
#include "base/timeconvertors.h"
#include "client/framework/checkedlist.h"
#include "client/framework/formfields.h"
#include "client/framework/objectchoiceview.h"
#include "client/framework/objectedit.h"
#include "client/framework/objectform.h"
#include "client/framework/objectopener.h"
#include "client/framework/objecttable.h"
#include "client/framework/sessionopener.h"
#include "client/framework/typelistwindow.h"
#include "client/session/clientsession.h"
#include "client/views/sessionlists.h"
#include "client/views/settingschoices.h"
#include "common/choiceconvertors.h"
#include "common/config.h"
#include "common/devicetypes.h"
#include "common/mirrorregistry.h"
#include "common/networktypes.h"
#include "common/objectfilter.h"
#include "gui/cellfactories.h"
#include "gui/checkview.h"
#include "gui/choiceview.h"
#include "gui/fieldview.h"
#include "gui/infoview.h"

namespace {

const int settingsObjectSetRows = 10;
const uint32_t noLimit = 0xFFFFFFFFu;

// A new job's values from the server's discovery defaults.
void takeDefaults(DiscoverInfo* job, const Config* config) {
    if (!config)
        return;
    job->namePreference = config->discoverNamePreference;
    job->mode = config->discoverMode;
    job->typeIdentification = config->discoverIdentification;
    job->addNetworks = config->discoverNetworks;
    job->addLinks = config->discoverLinks;
    job->layer2 = config->discoverLayer2;
    job->ppp = config->discoverPpp;
    job->graphServices = config->discoverGraphServices;
    job->graphLinks = config->discoverGraphLinks;
    job->interval = config->discoverInterval;
    job->probeIDs = config->discoverSkipProbes;
}

}  // namespace

MapDiscoveryPanel::MapDiscoveryPanel(ClientSession* session, IBase* parent, AMirror* jobs, ObjectArray* objects)
    : ObjectWindow(parent, ObjectWindowArgs(jobs, session->confirmer(), objects)
                               .tabbed()
                               .copies(sessionCopyOpener(session))
                               .removable()
                               .notes(session)) {
    setTracker(session->windowSettings());
    DiscoverInfo* working = static_cast<DiscoverInfo*>(getEdit()->getWorkingCopy());
    MirrorRegistry* registry = session->registry();
    bool isNew = getEdit()->isNew();
    if (isNew)
        takeDefaults(working, session->getConfig());
    ObjectForm* form = getForm();

    form->addPage("General", 1);
    AMirror* maps = getMirror<NetworkMap>(registry);
    RefPtr<IEnum> mapChoices = createMirrorChoices(maps, "none");
    if (isNew && working->netMapID == BaseObject::noId && maps)
        addMemberView(createComboView("Map", &working->netMapID, mapChoices.get()),
                      memberOffset(&DiscoverInfo::netMapID));
    else
        form->addView(createInfoView("Map", &working->netMapID, createSelectionConvertor(mapChoices.get()), 0, 0),
                      nullptr);
    addMemberView(createIpRangeFieldView("Network", &working->network), memberOffset(&DiscoverInfo::network));
    RefPtr<IEnum> agents = createAgentChoices(session);
    addMemberView(createComboView("Agent", &working->agentID, agents.get()),
                  memberOffset(&DiscoverInfo::agentID));
    if (AMirror* lists = getMirror<AddressList>(registry)) {
        RefPtr<IEnum> listChoices = createMirrorChoices(lists, "none");
        addMemberView(createObjectChoiceView("Black List", &working->blackListID, session, lists, listChoices.get()),
                      memberOffset(&DiscoverInfo::blackListID));
    }
    addMemberView(createComboView("Device Name Preference", &working->namePreference,
                                  getEnum(discoverNamePreferenceChoices)),
                  memberOffset(&DiscoverInfo::namePreference));
    addMemberView(createComboView("Discovery Mode", &working->mode, getEnum(discoverModeChoices)),
                  memberOffset(&DiscoverInfo::mode));
    addMemberView(createIntervalSelectField("Scan Interval", &working->interval, session, 1, noLimit, false),
                  memberOffset(&DiscoverInfo::interval));
    if (!objects->isMultiple() && !isNew) {
        form->addSeparator();
        form->addView(createInfoView("Next Scan After", &working->nextScan, createTimeIntervalConvertor(0, noLimit, 1),
                                     0, 0),
                      nullptr);
        form->addView(createFlagView("Scanning", &working->scanning), nullptr);
        form->addView(createTextInfoView("Status", &working->scanString), nullptr);
        form->addView(createProgressField("Progress", &working->scanProgress, 100), nullptr);
    }

    AMirror* probes = getMirror<Probe>(registry);
    form->addPage("Services", 1);
    addMemberView(createObjectSetField("Services To Discover", &working->probeIDs,
                                       probes ? probes->enumeration() : getEmptyEnum(), settingsObjectSetRows, session,
                                       typeListId(session, "Probe")),
                  memberOffset(&DiscoverInfo::probeIDs));
    AMirror* types = getMirror<DeviceType>(registry);
    form->addPage("Device Types", 1);
    addMemberView(createObjectSetField("Device Types To Discover", &working->typeIDs,
                                       types ? types->enumeration() : getEmptyEnum(), settingsObjectSetRows, session,
                                       typeListId(session, "Device Type")),
                  memberOffset(&DiscoverInfo::typeIDs));

    form->addPage("Advanced", 1);
    const struct {
        const char* caption;
        bool DiscoverInfo::*member;
    } checks[] = {{"Identify Device Types", &DiscoverInfo::typeIdentification},
                  {"Add Networks", &DiscoverInfo::addNetworks},
                  {"Add Links", &DiscoverInfo::addLinks},
                  {"Layer 2 Structure", &DiscoverInfo::layer2},
                  {"PPP Links", &DiscoverInfo::ppp},
                  {"Graph Service Poll Times", &DiscoverInfo::graphServices},
                  {"Graph Link Bit Rate", &DiscoverInfo::graphLinks},
                  {"Add Serviceless", &DiscoverInfo::addServiceLess}};
    for (const auto& check : checks)
        addMemberView(createCheckView(check.caption, &(working->*check.member)), memberOffset(check.member));
    load();
}

RefPtr<IBase> createDiscoveryEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects) {
    // Count 0: the opener's tracker takes it.
    return new MapDiscoveryPanel(session, parent, mirror, objects);
}

RefPtr<IPaneContent> createDiscoveryList(ClientSession* session, IWindow* parent, uint32_t mapId) {
    MirrorRegistry* registry = session ? session->registry() : nullptr;
    AMirror* jobs = getMirror<DiscoverInfo>(registry);
    if (!jobs)
        return nullptr;
    TypeListWindow* list = new TypeListWindow(parent, jobs, session->confirmer(), registry->rootView(),
                                              getObjectOpener(session), "Auto Scan",
                                              TypeListWindow::ClipboardReader(), session);
    ObjectTable* table = list->getTable();
    list->addToolbar();
    table->addColumn(createIpRangeCell(uint32_t(memberOffset(&DiscoverInfo::network))), "Network", ColumnArgs(110));
    table->addColumn(createBarCell(uint32_t(memberOffset(&DiscoverInfo::scanProgress)), 1, 0, 100), "Progress",
                     ColumnArgs(70));
    RefPtr<Convertor> interval = createTimeIntervalConvertor(0, noLimit, 1);
    table->addColumn(createMemberCell(uint32_t(memberOffset(&DiscoverInfo::nextScan)), interval.get(),
                                      MemberCellArgs().rightAligned()),
                     "Next Scan", ColumnArgs(60));
    if (mapId == BaseObject::noId) {
        AMirror* maps = getMirror<NetworkMap>(registry);
        RefPtr<Convertor> names = createSelectionConvertor(maps ? maps->enumeration() : getEmptyEnum());
        table->addColumn(createMemberCell(uint32_t(memberOffset(&DiscoverInfo::netMapID)), names.get()),
                         "Map", ColumnArgs(80));
    } else {
        table->setBaseFilter(fieldEqualsFilter(memberOffset(&DiscoverInfo::netMapID), mapId).get());
    }
    return list;
}

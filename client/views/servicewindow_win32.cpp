#include "gui/win32.h"

#include "client/views/servicewindow.h"

#include "base/configview.h"
#include "base/enum.h"
#include "base/membercallback.h"
#include "base/objectinterface.h"
#include "base/subscriptionlist.h"
#include "base/timeconvertors.h"
#include "client/framework/checkedlist.h"
#include "client/framework/convertorviews.h"
#include "client/framework/formfields.h"
#include "client/framework/objectchoiceview.h"
#include "client/framework/objectedit.h"
#include "client/framework/objectform.h"
#include "client/framework/objectopener.h"
#include "client/framework/panecontent.h"
#include "client/framework/sessionconfig.h"
#include "client/framework/sessionopener.h"
#include "client/session/clientsession.h"
#include "client/views/chartslots.h"
#include "client/views/devicecommands.h"
#include "client/views/outagelist.h"
#include "client/views/outagequery.h"
#include "client/views/servicetimes.h"
#include "client/views/sessionlists.h"
#include "client/views/settingschoices.h"
#include "client/views/statusflags.h"
#include "common/choiceconvertors.h"
#include "common/devicetypes.h"
#include "common/mirrorregistry.h"
#include "gui/buttonbar.h"
#include "gui/checkview.h"
#include "gui/choiceview.h"
#include "gui/fieldview.h"
#include "gui/formpane.h"
#include "gui/infoview.h"
#include "gui/tabbedpane.h"
#include "gui/window.h"

ServiceWindow::ServiceWindow(ClientSession* session, IBase* parent, AMirror* services, ObjectArray* objects)
    : ObjectWindow(parent, ObjectWindowArgs(services, session->confirmer(), objects)
                               .tabbed()
                               .copies(sessionCopyOpener(session))
                               .removable()
                               .notes(session)),
      session(session),
      commandSubscriptions(createSubscriptionList()) {
    setTracker(session->windowSettings());
    Service* working = static_cast<Service*>(getEdit()->getWorkingCopy());
    bool single = !objects->isMultiple();
    bool isNew = getEdit()->isNew();
    MirrorRegistry* registry = session->registry();
    ObjectForm* form = getForm();

    form->addPage("General", single ? 2 : 1);
    if (single) {
        AMirror* devices = getMirror<Device>(registry);
        AMirror* probes = getMirror<Probe>(registry);
        IEnum* deviceRows = devices ? devices->enumeration() : getEmptyEnum();
        IEnum* probeRows = probes ? probes->enumeration() : getEmptyEnum();
        bool chooseDevice = isNew && working->deviceID == BaseObject::noId;
        addMemberView(chooseDevice ? createObjectChoiceView("Device", &working->deviceID, session, devices, deviceRows)
                                   : createReadOnlyObjectChoiceView("Device", &working->deviceID, session, devices,
                                                                    deviceRows),
                      memberOffset(&Service::deviceID));
        addMemberView(isNew ? createObjectChoiceView("Probe", &working->probeID, session, probes, probeRows)
                            : createReadOnlyObjectChoiceView("Probe", &working->probeID, session, probes, probeRows),
                      memberOffset(&Service::probeID));
    }
    RefPtr<IEnum> agents = createAgentChoices(session);
    addMemberView(createComboView("Agent", &working->agentID, agents.get()), memberOffset(&Service::agentID));
    addMemberView(createCheckView("Enabled", &working->enabled), memberOffset(&Service::enabled));
    addMemberView(createNumberFieldView("Probe Port", &working->probePort, 10, 0, 65535),
                  memberOffset(&Service::probePort));
    addMemberView(createIntervalSelectField("Probe Interval", &working->probeInterval, session, 1, 86400, true),
                  memberOffset(&Service::probeInterval));
    addMemberView(createIntervalSelectField("Probe Timeout", &working->probeTimeout, session, 1, 86400, true),
                  memberOffset(&Service::probeTimeout));
    addMemberView(createNumberSelectField("Probe Down Count", &working->probeDownCount, session, 1, 100, true,
                                          vector<uint32_t>()),
                  memberOffset(&Service::probeDownCount));
    if (single) {
        form->nextColumn();
        RefPtr<ConfigView> config = createSessionConfigView(session);
        RefPtr<Convertor> age = createAgeConvertor(config.get());
        RefPtr<Convertor> date = createDateConvertor(config.get(), false);
        form->addView(
            createInfoView("Status", &working->status, createSelectionConvertor(serviceStatusFlagChoices()), 0, 0));
        form->addView(createTextInfoView("Problem", &working->problemDescription));
        form->addView(createNumberInfoView("Probes Down", &working->probesDown, 10));
        form->addView(createOptionalDateInfoView("Time Last Up", &working->timeLastUp, session));
        form->addView(createOptionalDateInfoView("Time Last Down", &working->timeLastDown, session));
        timeUp = createInfoView("Time Up", working, createServiceTimeConvertor(true, age.get(), date.get()), 0, 0);
        form->addView(timeUp.get());
        timeDown = createInfoView("Time Down", working, createServiceTimeConvertor(false, age.get(), date.get()), 0, 0);
        form->addView(timeDown.get());
    }

    form->addPage("Notifications", 1);
    RefPtr<View> use = createCheckView("Use Notifications", &working->notifyUse);
    addMemberView(use.get(), memberOffset(&Service::notifyUse));
    AMirror* notifications = getMirror<Notification>(registry);
    RefPtr<View> list = createObjectListField("Notifications", &working->notifyIDs,
                                              notifications ? notifications->enumeration() : getEmptyEnum(), 10,
                                              session, typeListId(session, "Notification"));
    ViewEnabler* enabler = form->createEnabler();
    enabler->addCheckCondition(use.get(), true);
    form->addDependentView(list.get(), enabler, "");
    addMemberOffset(list.get(), memberOffset(&Service::notifyIDs));

    bool existing = single && !isNew;
    if (existing) {
        TabbedPane* tabs = form->getTabbedPane();
        outages = new OutageList(session, tabs->getWindow(), OutageQuery::byService, objects->at(0)->getId());
        tabs->addTab("Outages", contentWindow(outages.get()));
    }
    form->addPage("History", 1);
    addMemberView(createCheckView("Graph Poll Times", &working->history), memberOffset(&Service::history));
    if (single) {
        FormPane* page = form->getFormPane();
        chart = getViewCharts()->createSourceChart(session, page->getWindow(), working->dataSourceID);
        if (chart)
            form->addWidget(contentWindow(chart.get()));
    }

    if (existing || objects->isMultiple()) {
        ButtonBar* bar = getButtons();
        bar->addSpacer(buttonSeparator);
        RefPtr<EventListener> pressed = listenerOf(this, &ServiceWindow::onCommand);
        const struct {
            int id;
            const char* text;
        } commands[] = {{buttonReprobe, "Reprobe"}, {buttonAck, "Ack"}, {buttonUnack, "Unack"}};
        for (const auto& command : commands) {
            bar->addItem(command.id, command.text, nullptr, nullptr, "");
            commandSubscriptions->subscribe(bar->getClickEvent(command.id), pressed);
        }
    }
    load();
}

ServiceWindow::~ServiceWindow() {
    // The chart before the outages, as they were made the other way round.
    commandSubscriptions = nullptr;
    chart = nullptr;
    outages = nullptr;
}

void ServiceWindow::onCommand(ButtonBarClick* event) {
    runCommand(event->getId());
}

void ServiceWindow::runCommand(int button) {
    uint32_t code = button == buttonReprobe ? uint32_t(ObjectCommand::reprobe)
                    : button == buttonAck   ? uint32_t(ObjectCommand::ack)
                    : button == buttonUnack ? uint32_t(ObjectCommand::unack)
                                            : 0;
    ObjectArray* objects = getEdit()->getObjects();
    if (!code || getEdit()->isNew())
        return;
    vector<uint32_t> ids;
    for (size_t index = 0; index < objects->size(); ++index)
        ids.push_back(objects->at(index)->getId());
    sendObjectCommands(session.get(), getEdit()->getMirror()->id, code, ids);
}

RefPtr<IBase> createServiceEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects) {
    // Count 0: the opener's tracker takes it.
    return new ServiceWindow(session, parent, mirror, objects);
}

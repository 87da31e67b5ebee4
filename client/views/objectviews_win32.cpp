#include "gui/win32.h"

#include "client/views/objectviews.h"

#include "client/framework/contenttyperegistry.h"
#include "client/framework/sessionopener.h"
#include "client/framework/typelistwindow.h"
#include "client/views/chartviews.h"
#include "client/session/clientsession.h"
#include "client/views/clientobjects.h"
#include "client/views/deviceeditors.h"
#include "client/views/devicelists.h"
#include "client/views/devicewindow.h"
#include "client/views/fileeditor.h"
#include "client/views/filelistpanel.h"
#include "client/views/mibnodewindow.h"
#include "client/views/mibpanel.h"
#include "client/views/servereditors.h"
#include "client/views/serverlists.h"
#include "client/views/serversettingswindow.h"
#include "client/views/servicelist.h"
#include "client/views/notificationviews.h"
#include "client/views/objectlists.h"
#include "client/views/probeviews.h"
#include "client/views/servicewindow.h"
#include "client/framework/sessionviews.h"
#include "client/views/remoteactions.h"
#include "client/views/routerpanel.h"
#include "client/views/routerwindows.h"
#include "client/views/snmppanel.h"
#include "client/views/snmpwindows.h"
#include "client/views/transferswindow.h"
#include "client/views/typepanel.h"
#include "client/views/wizardservices.h"

namespace {

const char* const editedTypes[] = {"Device",       "Device Type", "Device Group",   "Service", "Agent",
                                    "Snmp Profile", "Syslog Rule", "Snmp Trap Rule", "Tool", "Notification", "Probe",
                                    "Mib Node",     "File"};
// The list panels registered here beyond the device and service lists.
const char* const listedTypes[] = {"Notification", "Probe"};

// The server's own lists: whether the contents list offers them.
const struct {
    const char* type;
    bool listed;
} serverLists[] = {{"Agent", true},
                   {"History Action", true},
                   {"Snmp Profile", false},
                   {"Syslog Rule", false},
                   {"Snmp Trap Rule", false}};

class ObjectSessionViews : public SessionViews {
public:
    RefPtr<SessionServices> createSessionServices(ClientSession* session, RemoteDesktop* desktop) override {
        return new RemoteActionHandler(session, desktop);
    }
    void openTransfersWindow(ClientSession* session) override { ::openTransfersWindow(session); }
};

}  // namespace

RefPtr<SessionViews> createObjectSessionViews() {
    return new ObjectSessionViews;
}

void registerObjectViews() {
    registerClientMirrors();
    ContentTypeRegistry* contents = getContentTypeRegistry();
    contents->registerType("Device", &createDevicesContent, true);
    contents->registerType("Device Group", &createDeviceGroupsContent, false);
    contents->registerType("Device Type", &createDeviceTypesContent, false);
    contents->registerType("Service", &createServicesContent, true);
    // In the order of editedTypes.
    registerObjectEditor("Device", &createDeviceEditor);
    registerObjectEditor("Device Type", &createDeviceTypeEditor);
    registerObjectEditor("Device Group", &createDeviceGroupEditor);
    registerObjectEditor("Service", &createServiceEditor);
    registerObjectEditor("Agent", &createAgentEditor);
    registerObjectEditor("Snmp Profile", &createSnmpProfileEditor);
    registerObjectEditor("Syslog Rule", &createSyslogRuleEditor);
    registerObjectEditor("Snmp Trap Rule", &createSnmpTrapRuleEditor);
    registerObjectEditor("Tool", &createToolEditor);
    contents->registerType("Tool", &createToolListContent, true);
    contents->registerType("Mib Node", &createMibPanelContent, true);
    setDeviceSnmpTabMaker(&createSnmpPanel);
    setDeviceRouterTabMaker(&createZorvanixPanel, &refetchZorvanixPanel);
    registerRouterWindows();
    registerSnmpWindows();
    for (const auto& list : serverLists)
        contents->registerType(list.type, &createServerListContent, list.listed);
    contents->registerType("Notification", &createNotificationsContent, true);
    contents->registerType("Probe", &createProbesContent, true);
    registerObjectEditor("Notification", &createNotificationEditor);
    registerObjectEditor("Probe", &createProbeEditor);
    registerObjectEditor("Mib Node", &createMibNodeEditor);
    registerObjectEditor("File", &createFileEditor);
    registerObjectLists();
    registerChartViews();
    registerWizardServices();
    contents->registerType("Object List", &createTypePanel, true);
    contents->registerType("File", &createFilePanel, true);
}

void unregisterObjectViews() {
    ContentTypeRegistry* contents = getContentTypeRegistry();
    contents->registerType("Object List", &createTypeListContent, true);
    contents->registerType("File", &createTypeListContent, true);
    contents->registerType("Device", &createTypeListContent, true);
    contents->registerType("Service", &createTypeListContent, true);
    contents->unregisterType("Device Group");
    contents->unregisterType("Device Type");
    contents->registerType("Device Group", &createTypeListContent, false);
    contents->registerType("Device Type", &createTypeListContent, false);
    for (const auto& list : serverLists)
        contents->registerType(list.type, &createTypeListContent, list.listed);
    contents->registerType("Tool", &createTypeListContent, true);
    contents->registerType("Mib Node", &createTypeListContent, true);
    setDeviceSnmpTabMaker(nullptr);
    setDeviceRouterTabMaker(nullptr, nullptr);
    unregisterRouterWindows();
    unregisterSnmpWindows();
    for (const char* type : listedTypes)
        contents->registerType(type, &createTypeListContent, true);
    for (const char* type : editedTypes)
        registerObjectEditor(type, nullptr);
    unregisterWizardServices();
    unregisterObjectLists();
    unregisterChartViews();
    unregisterClientMirrors();
}

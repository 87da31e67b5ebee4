#include "common/registertypes.h"

#include "base/baseobjecttype.h"
#include "common/basetypes.h"
#include "common/config.h"
#include "common/devicetypes.h"
#include "common/networktypes.h"
#include "common/routertypes.h"
#include "common/snmprowtypes.h"
#include "net/calltypes.h"

namespace {

// The router-side types come after the data model's own.
void registerZorvanixTypes() {
    registerZorvanixObjectType();
    registerZorvanixFileType();
    registerZorvanixPackageType();
    registerZorvanixInterfaceType();
    registerZorvanixTrafficType();
    registerZorvanixIPType();
    registerZorvanixResourcesType();
    registerZorvanixTorchType();
    registerTorchRequestType();
    registerBtestRequestType();
    registerBtestInfoType();
    registerZorvanixNeighborType();
    registerZorvanixWirelessRegistrationType();
    registerZorvanixSimpleQueueType();
    registerZorvanixArpType();
    registerZorvanixRouteType();
    registerZorvanixDhcpLeaseType();
    registerSpectralScanRequestType();
    registerZorvanixMessageType();
}

}  // namespace

// The order fixes the id blocks and the registry contents; a parent always
// comes before its subtypes.
void registerTypes() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    registerBaseObjectType();
    registerOrderObjectType();
    registerObjectListType();
    registerHistoryActionType();
    registerConfigType();
    registerSnmpProfileType();
    registerAgentType();
    registerSyslogRuleType();
    registerSnmpTrapRuleType();
    registerDeviceType();
    registerDeviceGroupType();
    registerDeviceTypeType();
    registerNetworkType();
    registerServiceType();
    registerProbeTypeType();
    registerProbeType();
    registerNotificationTypeType();
    registerNotificationType();
    registerRemoteActionType();
    registerLogEntryType();
    registerPanelElementType();
    registerPanelType();
    registerNoteType();
    registerLinkType();
    registerLinkTypeType();
    registerNetworkMapElementType();
    registerNetworkMapType();
    registerDiscoverInfoType();
    registerFileType();
    registerVersionType();
    registerArchitectureType();
    registerToolType();
    registerPingRequestType();
    registerTerminalSettingsType();
    registerSnmpManagedObjectType();
    registerSnmpInterfaceType();
    registerSnmpIpType();
    registerSnmpRouteType();
    registerSnmpArpType();
    registerSnmpBridgeFdbEntryType();
    registerSnmpStorageType();
    registerSnmpCpuType();
    registerSnmpWirelessStationType();
    registerSnmpRegistrationTableEntryType();
    registerSnmpQueueType();
    registerSnmpDhcpLeaseType();
    registerMibNodeType();
    registerMibModuleType();
    registerAddressListType();
    registerAddressListEntryType();
    registerDataSourceType();
    registerChartLineType();
    registerChartType();
    registerFunctionType();
    registerLabelType();
    registerMacMappingType();
    registerZorvanixTypes();
    registerCallTypes();
}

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
    registerType<ZorvanixObject>();
    registerType<ZorvanixFile>();
    registerType<ZorvanixPackage>();
    registerType<ZorvanixInterface>();
    registerType<ZorvanixTraffic>();
    registerType<ZorvanixIP>();
    registerType<ZorvanixResources>();
    registerType<ZorvanixTorch>();
    registerType<TorchRequest>();
    registerType<BtestRequest>();
    registerType<BtestInfo>();
    registerType<ZorvanixNeighbor>();
    registerType<ZorvanixWirelessRegistration>();
    registerType<ZorvanixSimpleQueue>();
    registerType<ZorvanixArp>();
    registerType<ZorvanixRoute>();
    registerType<ZorvanixDhcpLease>();
    registerType<SpectralScanRequest>();
    registerType<ZorvanixMessage>();
}

}  // namespace

// The order fixes the id blocks and the registry contents; a parent always
// comes before its subtypes.
void registerTypes() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    registerBaseObjectType();
    registerType<OrderObject>();
    registerType<ObjectList>();
    registerType<HistoryAction>();
    registerType<Config>();
    registerType<SnmpProfile>();
    registerType<Agent>();
    registerType<SyslogRule>();
    registerType<SnmpTrapRule>();
    registerType<Device>();
    registerType<DeviceGroup>();
    registerType<DeviceType>();
    registerType<Network>();
    registerType<Service>();
    registerType<ProbeType>();
    registerType<Probe>();
    registerType<NotificationType>();
    registerType<Notification>();
    registerType<RemoteAction>();
    registerType<LogEntry>();
    registerType<PanelElement>();
    registerType<Panel>();
    registerType<Note>();
    registerType<Link>();
    registerType<LinkType>();
    registerType<NetworkMapElement>();
    registerType<NetworkMap>();
    registerType<DiscoverInfo>();
    registerType<File>();
    registerType<Version>();
    registerType<Architecture>();
    registerType<Tool>();
    registerType<PingRequest>();
    registerType<TerminalSettings>();
    registerType<SnmpManagedObject>();
    registerType<SnmpInterface>();
    registerType<SnmpIp>();
    registerType<SnmpRoute>();
    registerType<SnmpArp>();
    registerType<SnmpBridgeFdbEntry>();
    registerType<SnmpStorage>();
    registerType<SnmpCpu>();
    registerType<SnmpWirelessStation>();
    registerType<SnmpRegistrationTableEntry>();
    registerType<SnmpQueue>();
    registerType<SnmpDhcpLease>();
    registerType<MibNode>();
    registerType<MibModule>();
    registerType<AddressList>();
    registerType<AddressListEntry>();
    registerType<DataSource>();
    registerType<ChartLine>();
    registerType<Chart>();
    registerType<Function>();
    registerType<Label>();
    registerType<MacMapping>();
    registerZorvanixTypes();
    registerCallTypes();
}

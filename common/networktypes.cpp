#include "common/networktypes.h"

#include "base/addressconvertors.h"
#include "base/enum.h"
#include "base/fontrecord.h"
#include "base/listaccessor.h"
#include "base/listconvertor.h"
#include "base/objectinterface.h"
#include "common/basetypes.h"
#include "common/choiceconvertors.h"
#include "common/devicetypes.h"
#include "core/refptr.h"

#include <stddef.h>

Network::Network() : netMapID(0xFFFFFFFFu), netMapElementID(0xFFFFFFFFu) {}

void Network::describe(ObjectInterface* iface) {
    iface->addAddressListProperty(
            "subnets", &Network::subnets, 11000,
            createListConvertor(createRangeListAccessor(),
                                createNetworkAddressConvertor(AddressArgs().zeroAllowed().exact())));
    iface->addIdProperty("netMapID", &Network::netMapID, 11001);
    iface->addIdProperty("netMapElementID", &Network::netMapElementID, 11002);
}

PanelElement::PanelElement()
    : panelID(0xFFFFFFFFu),
      split(false),
      splitType(0),
      splitShare(50000u),
      firstID(0xFFFFFFFFu),
      secondID(0xFFFFFFFFu),
      objID(0xFFFFFFFFu) {}

void PanelElement::describe(ObjectInterface* iface) {
    iface->addIdProperty("panelID", &PanelElement::panelID, 19000);
    iface->addProperty("split", &PanelElement::split, 19001);
    iface->addProperty("splitType", &PanelElement::splitType, 19002);
    iface->addProperty("splitShare", &PanelElement::splitShare, 19003);
    iface->addIdProperty("firstID", &PanelElement::firstID, 19004);
    iface->addIdProperty("secondID", &PanelElement::secondID, 19005);
    iface->addIdProperty("objID", &PanelElement::objID, 19006);
    iface->addProperty("objMeta", &PanelElement::objMeta, 19007);
}

Panel::Panel() : topElementID(0xFFFFFFFFu), locked(false), titleBars(true) {
    // Lists name the type of their elements.
    type = PanelElement::typeName;
}

void Panel::describe(ObjectInterface* iface) {
    iface->addIdProperty("topElementID", &Panel::topElementID, 20000);
    iface->addProperty("admin", &Panel::admin, 20001);
    iface->addProperty("locked", &Panel::locked, 20002);
    iface->addProperty("titleBars", &Panel::titleBars, 20003);
}

Link::Link()
    : masteringType(0),
      masterDevice(0xFFFFFFFFu),
      masterInterface(0xFFFFFFFFu),
      speed(0),
      netMapID(0xFFFFFFFFu),
      netMapElementID(0xFFFFFFFFu),
      typeID(0xFFFFFFFFu),
      history(true),
      txDataSourceID(0xFFFFFFFFu),
      rxDataSourceID(0xFFFFFFFFu) {}

void Link::describe(ObjectInterface* iface) {
    iface->addProperty("masteringType", &Link::masteringType, 22000, -1,
                       createSelectionConvertor(getEnum(linkMasteringTypeChoices)));
    iface->addIdProperty("masterDevice", &Link::masterDevice, 22001);
    iface->addIdProperty("masterInterface", &Link::masterInterface, 22002);
    iface->addProperty("speed", &Link::speed, 22003);
    iface->addIdProperty("netMapID", &Link::netMapID, 22004);
    iface->addIdProperty("netMapElementID", &Link::netMapElementID, 22005);
    iface->addIdProperty("typeID", &Link::typeID, 22006);
    iface->addProperty("history", &Link::history, 22007);
    iface->addIdProperty("txDataSourceID", &Link::txDataSourceID, 22008);
    iface->addIdProperty("rxDataSourceID", &Link::rxDataSourceID, 22009);
}

LinkType::LinkType() : style(0), thickness(2u), snmpType(0), snmpSpeed(0) {}

void LinkType::describe(ObjectInterface* iface) {
    iface->addProperty("style", &LinkType::style, 23000);
    iface->addProperty("thickness", &LinkType::thickness, 23001);
    iface->addProperty("snmpType", &LinkType::snmpType, 23002);
    iface->addProperty("snmpSpeed", &LinkType::snmpSpeed, 23003);
}

NetworkMapElement::NetworkMapElement()
    : mapID(0xFFFFFFFFu),
      labelID(0xFFFFFFFFu),
      type(0),
      itemType(0),
      itemID(0xFFFFFFFFu),
      itemX(0),
      itemY(0),
      labelRefreshInterval(0),
      itemUseUpColor(false),
      itemUseDownPartialColor(false),
      itemUseDownCompleteColor(false),
      itemUseUnknownColor(false),
      itemUseAckedColor(false),
      itemUseLabel(false),
      itemUseShape(false),
      itemUseFont(false),
      itemUseImage(false),
      itemUseImageScale(false),
      itemUpColor(0),
      itemDownPartialColor(0),
      itemDownCompleteColor(0),
      itemUnknownColor(0),
      itemAckedColor(0),
      itemShape(0),
      itemFont(FONT_SANS_11),
      itemImage(0xFFFFFFFFu),
      itemImageScale(100u),
      linkFrom(0xFFFFFFFFu),
      linkTo(0xFFFFFFFFu),
      linkID(0xFFFFFFFFu),
      linkUseWidth(false),
      linkWidth(1u) {}

void NetworkMapElement::describe(ObjectInterface* iface) {
    iface->addIdProperty("mapID", &NetworkMapElement::mapID, 24000);
    iface->addIdProperty("labelID", &NetworkMapElement::labelID, 24001, nullptr, nullptr, MASK_STATE);
    iface->addProperty("type", &NetworkMapElement::type, 24002, -1,
                       createSelectionConvertor(getEnum(networkMapElementTypeChoices)));
    iface->addProperty("itemType", &NetworkMapElement::itemType, 24003, -1,
                       createSelectionConvertor(getEnum(networkMapElementItemTypeChoices)));
    iface->addIdProperty("itemID", &NetworkMapElement::itemID, 24004);
    iface->addProperty("itemX", &NetworkMapElement::itemX, 24005);
    iface->addProperty("itemY", &NetworkMapElement::itemY, 24006);
    iface->addProperty("labelRefreshInterval", &NetworkMapElement::labelRefreshInterval, 24007);
    iface->addProperty("itemUseUpColor", &NetworkMapElement::itemUseUpColor, 24008);
    iface->addProperty("itemUseDownPartialColor", &NetworkMapElement::itemUseDownPartialColor, 24009);
    iface->addProperty("itemUseDownCompleteColor", &NetworkMapElement::itemUseDownCompleteColor, 24010);
    iface->addProperty("itemUseUnknownColor", &NetworkMapElement::itemUseUnknownColor, 24011);
    iface->addProperty("itemUseAckedColor", &NetworkMapElement::itemUseAckedColor, 24012);
    iface->addProperty("itemUseLabel", &NetworkMapElement::itemUseLabel, 24013);
    iface->addProperty("itemUseShape", &NetworkMapElement::itemUseShape, 24014);
    iface->addProperty("itemUseFont", &NetworkMapElement::itemUseFont, 24015);
    iface->addProperty("itemUseImage", &NetworkMapElement::itemUseImage, 24016);
    iface->addProperty("itemUseImageScale", &NetworkMapElement::itemUseImageScale, 24017);
    iface->addProperty("itemUpColor", &NetworkMapElement::itemUpColor, 24018, PROP_COLOR);
    iface->addProperty("itemDownPartialColor", &NetworkMapElement::itemDownPartialColor, 24019, PROP_COLOR);
    iface->addProperty("itemDownCompleteColor", &NetworkMapElement::itemDownCompleteColor, 24020, PROP_COLOR);
    iface->addProperty("itemUnknownColor", &NetworkMapElement::itemUnknownColor, 24021, PROP_COLOR);
    iface->addProperty("itemAckedColor", &NetworkMapElement::itemAckedColor, 24022, PROP_COLOR);
    iface->addProperty("itemShape", &NetworkMapElement::itemShape, 24023, -1,
                       createSelectionConvertor(getEnum(nodeShapeChoices)));
    iface->addProperty("itemFont", &NetworkMapElement::itemFont, 24024);
    iface->addIdProperty("itemImage", &NetworkMapElement::itemImage, 24025);
    iface->addProperty("itemImageScale", &NetworkMapElement::itemImageScale, 24026);
    iface->addIdProperty("linkFrom", &NetworkMapElement::linkFrom, 24027);
    iface->addIdProperty("linkTo", &NetworkMapElement::linkTo, 24028);
    iface->addIdProperty("linkID", &NetworkMapElement::linkID, 24029);
    iface->addProperty("linkUseWidth", &NetworkMapElement::linkUseWidth, 24030);
    iface->addProperty("linkWidth", &NetworkMapElement::linkWidth, 24031);
}

NetworkMap::NetworkMap()
    : locked(false),
      defaultZoom(100u),
      imageID(0xFFFFFFFFu),
      imageScale(100u),
      imageTile(false),
      labelRefreshInterval(0),
      colorVisible(false),
      deviceVisible(false),
      networkVisible(false),
      submapVisible(false),
      staticVisible(false),
      linkVisible(false),
      useBackgroundColor(false),
      useUpColor(false),
      useDownPartialColor(false),
      useDownCompleteColor(false),
      useUnknownColor(false),
      useAckedColor(false),
      useNetworkColor(false),
      useSubmapColor(false),
      useSubmapUpColor(false),
      useSubmapDownPartialColor(false),
      useSubmapDownCompleteColor(false),
      useSubmapAckedColor(false),
      useStaticColor(false),
      useLinkColor(false),
      useLinkLabelColor(false),
      useLinkFullColor(false),
      useLinkFullLabelColor(false),
      useDeviceLabel(false),
      useDeviceShape(false),
      useDeviceFont(false),
      useNetworkLabel(false),
      useNetworkShape(false),
      useNetworkFont(false),
      useSubmapLabel(false),
      useSubmapShape(false),
      useSubmapFont(false),
      useStaticShape(false),
      useStaticFont(false),
      useLinkLabel(false),
      useLinkFont(false),
      useLinkThickness(false),
      backgroundColor(0),
      upColor(0),
      downPartialColor(0),
      downCompleteColor(0),
      unknownColor(0),
      ackedColor(0),
      networkColor(0),
      submapColor(0),
      submapUpColor(0),
      submapDownPartialColor(0),
      submapDownCompleteColor(0),
      submapAckedColor(0),
      staticColor(0),
      linkColor(0),
      linkLabelColor(0),
      linkFullColor(0),
      linkFullLabelColor(0),
      deviceShape(0),
      deviceFont(FONT_SANS_11),
      networkShape(0),
      networkFont(FONT_SANS_11),
      submapShape(0),
      submapFont(FONT_SANS_11),
      staticShape(0),
      staticFont(FONT_SANS_11),
      linkFont(FONT_MONO_9),
      linkThickness(0),
      layoutDensity(40u),
      layoutQuality(20u),
      probeEnabled(true),
      probeInterval(0),
      probeTimeout(0),
      probeDownCount(0),
      notifyUse(false),
      reportScanning(true),
      status(0),
      devicesCount(0),
      devicesUnknown(0),
      devicesUp(0),
      devicesPartiallyDown(0),
      devicesDown(0),
      devicesAcked(0) {
    // Lists name the type of their elements.
    type = NetworkMapElement::typeName;
}

void NetworkMap::describe(ObjectInterface* iface) {
    iface->addProperty("locked", &NetworkMap::locked, 25000);
    iface->addProperty("defaultZoom", &NetworkMap::defaultZoom, 25001);
    iface->addIdProperty("imageID", &NetworkMap::imageID, 25002);
    iface->addProperty("imageScale", &NetworkMap::imageScale, 25003);
    iface->addProperty("imageTile", &NetworkMap::imageTile, 25004);
    iface->addProperty("labelRefreshInterval", &NetworkMap::labelRefreshInterval, 25005);
    iface->addProperty("colorVisible", &NetworkMap::colorVisible, 25006);
    iface->addProperty("deviceVisible", &NetworkMap::deviceVisible, 25007);
    iface->addProperty("networkVisible", &NetworkMap::networkVisible, 25008);
    iface->addProperty("submapVisible", &NetworkMap::submapVisible, 25009);
    iface->addProperty("staticVisible", &NetworkMap::staticVisible, 25010);
    iface->addProperty("linkVisible", &NetworkMap::linkVisible, 25011);
    iface->addProperty("useBackgroundColor", &NetworkMap::useBackgroundColor, 25012);
    iface->addProperty("useUpColor", &NetworkMap::useUpColor, 25013);
    iface->addProperty("useDownPartialColor", &NetworkMap::useDownPartialColor, 25014);
    iface->addProperty("useDownCompleteColor", &NetworkMap::useDownCompleteColor, 25015);
    iface->addProperty("useUnknownColor", &NetworkMap::useUnknownColor, 25016);
    iface->addProperty("useAckedColor", &NetworkMap::useAckedColor, 25017);
    iface->addProperty("useNetworkColor", &NetworkMap::useNetworkColor, 25018);
    iface->addProperty("useSubmapColor", &NetworkMap::useSubmapColor, 25019);
    iface->addProperty("useSubmapUpColor", &NetworkMap::useSubmapUpColor, 25020);
    iface->addProperty("useSubmapDownPartialColor", &NetworkMap::useSubmapDownPartialColor, 25021);
    iface->addProperty("useSubmapDownCompleteColor", &NetworkMap::useSubmapDownCompleteColor, 25022);
    iface->addProperty("useSubmapAckedColor", &NetworkMap::useSubmapAckedColor, 25023);
    iface->addProperty("useStaticColor", &NetworkMap::useStaticColor, 25024);
    iface->addProperty("useLinkColor", &NetworkMap::useLinkColor, 25025);
    iface->addProperty("useLinkLabelColor", &NetworkMap::useLinkLabelColor, 25026);
    iface->addProperty("useLinkFullColor", &NetworkMap::useLinkFullColor, 25027);
    iface->addProperty("useLinkFullLabelColor", &NetworkMap::useLinkFullLabelColor, 25028);
    iface->addProperty("useDeviceLabel", &NetworkMap::useDeviceLabel, 25029);
    iface->addProperty("useDeviceShape", &NetworkMap::useDeviceShape, 25030);
    iface->addProperty("useDeviceFont", &NetworkMap::useDeviceFont, 25031);
    iface->addProperty("useNetworkLabel", &NetworkMap::useNetworkLabel, 25032);
    iface->addProperty("useNetworkShape", &NetworkMap::useNetworkShape, 25033);
    iface->addProperty("useNetworkFont", &NetworkMap::useNetworkFont, 25034);
    iface->addProperty("useSubmapLabel", &NetworkMap::useSubmapLabel, 25035);
    iface->addProperty("useSubmapShape", &NetworkMap::useSubmapShape, 25036);
    iface->addProperty("useSubmapFont", &NetworkMap::useSubmapFont, 25037);
    iface->addProperty("useStaticShape", &NetworkMap::useStaticShape, 25038);
    iface->addProperty("useStaticFont", &NetworkMap::useStaticFont, 25039);
    iface->addProperty("useLinkLabel", &NetworkMap::useLinkLabel, 25040);
    iface->addProperty("useLinkFont", &NetworkMap::useLinkFont, 25041);
    iface->addProperty("useLinkThickness", &NetworkMap::useLinkThickness, 25042);
    iface->addProperty("backgroundColor", &NetworkMap::backgroundColor, 25043, PROP_COLOR);
    iface->addProperty("upColor", &NetworkMap::upColor, 25044, PROP_COLOR);
    iface->addProperty("downPartialColor", &NetworkMap::downPartialColor, 25045, PROP_COLOR);
    iface->addProperty("downCompleteColor", &NetworkMap::downCompleteColor, 25046, PROP_COLOR);
    iface->addProperty("unknownColor", &NetworkMap::unknownColor, 25047, PROP_COLOR);
    iface->addProperty("ackedColor", &NetworkMap::ackedColor, 25048, PROP_COLOR);
    iface->addProperty("networkColor", &NetworkMap::networkColor, 25049, PROP_COLOR);
    iface->addProperty("submapColor", &NetworkMap::submapColor, 25050, PROP_COLOR);
    iface->addProperty("submapUpColor", &NetworkMap::submapUpColor, 25051, PROP_COLOR);
    iface->addProperty("submapDownPartialColor", &NetworkMap::submapDownPartialColor, 25052, PROP_COLOR);
    iface->addProperty("submapDownCompleteColor", &NetworkMap::submapDownCompleteColor, 25053, PROP_COLOR);
    iface->addProperty("submapAckedColor", &NetworkMap::submapAckedColor, 25054, PROP_COLOR);
    iface->addProperty("staticColor", &NetworkMap::staticColor, 25055, PROP_COLOR);
    iface->addProperty("linkColor", &NetworkMap::linkColor, 25056, PROP_COLOR);
    iface->addProperty("linkLabelColor", &NetworkMap::linkLabelColor, 25057, PROP_COLOR);
    iface->addProperty("linkFullColor", &NetworkMap::linkFullColor, 25058, PROP_COLOR);
    iface->addProperty("linkFullLabelColor", &NetworkMap::linkFullLabelColor, 25059, PROP_COLOR);
    iface->addProperty("deviceLabel", &NetworkMap::deviceLabel, 25060);
    iface->addProperty("deviceShape", &NetworkMap::deviceShape, 25061, -1,
                       createSelectionConvertor(getEnum(nodeShapeChoices)));
    iface->addProperty("deviceFont", &NetworkMap::deviceFont, 25062);
    iface->addProperty("networkLabel", &NetworkMap::networkLabel, 25063);
    iface->addProperty("networkShape", &NetworkMap::networkShape, 25064, -1,
                       createSelectionConvertor(getEnum(nodeShapeChoices)));
    iface->addProperty("networkFont", &NetworkMap::networkFont, 25065);
    iface->addProperty("submapLabel", &NetworkMap::submapLabel, 25066);
    iface->addProperty("submapShape", &NetworkMap::submapShape, 25067, -1,
                       createSelectionConvertor(getEnum(nodeShapeChoices)));
    iface->addProperty("submapFont", &NetworkMap::submapFont, 25068);
    iface->addProperty("staticShape", &NetworkMap::staticShape, 25069, -1,
                       createSelectionConvertor(getEnum(nodeShapeChoices)));
    iface->addProperty("staticFont", &NetworkMap::staticFont, 25070);
    iface->addProperty("linkLabel", &NetworkMap::linkLabel, 25071);
    iface->addProperty("linkFont", &NetworkMap::linkFont, 25072);
    iface->addProperty("linkThickness", &NetworkMap::linkThickness, 25073);
    iface->addProperty("layoutDensity", &NetworkMap::layoutDensity, 25074);
    iface->addProperty("layoutQuality", &NetworkMap::layoutQuality, 25075);
    iface->addProperty("probeEnabled", &NetworkMap::probeEnabled, 25076);
    iface->addProperty("probeInterval", &NetworkMap::probeInterval, 25077);
    iface->addProperty("probeTimeout", &NetworkMap::probeTimeout, 25078);
    iface->addProperty("probeDownCount", &NetworkMap::probeDownCount, 25079);
    iface->addProperty("notifyUse", &NetworkMap::notifyUse, 25080);
    iface->addProperty("notifyIDs", &NetworkMap::notifyIDs, 25081);
    iface->addProperty("reportScanning", &NetworkMap::reportScanning, 25082);
    iface->addProperty("status", &NetworkMap::status, 25083, -1,
                       createSelectionConvertor(getEnum(deviceStatusChoices)), nullptr, MASK_STATE);
    iface->addProperty("devicesCount", &NetworkMap::devicesCount, 25084, -1, nullptr, nullptr, MASK_STATE);
    iface->addProperty("devicesUnknown", &NetworkMap::devicesUnknown, 25085, -1, nullptr, nullptr, MASK_STATE);
    iface->addProperty("devicesUp", &NetworkMap::devicesUp, 25086, -1, nullptr, nullptr, MASK_STATE);
    iface->addProperty("devicesPartiallyDown", &NetworkMap::devicesPartiallyDown, 25087, -1, nullptr, nullptr,
                       MASK_STATE);
    iface->addProperty("devicesDown", &NetworkMap::devicesDown, 25088, -1, nullptr, nullptr, MASK_STATE);
    iface->addProperty("devicesAcked", &NetworkMap::devicesAcked, 25089, -1, nullptr, nullptr, MASK_STATE);
}

DiscoverInfo::DiscoverInfo()
    : agentID(0xFFFFFFFFu),
      addToAuto(false),
      hops(0),
      maxSimultaneous(0),
      enabled(true),
      singleTime(false),
      netMapID(0xFFFFFFFFu),
      network{0, 0},
      interval(3600u),
      blackListID(0xFFFFFFFFu),
      namePreference(0),
      mode(0),
      typeIdentification(true),
      addNetworks(false),
      addLinks(false),
      layer2(false),
      ppp(false),
      graphServices(false),
      graphLinks(false),
      addServiceLess(false),
      nextScan(0xFFFFFFFFu),
      scanning(false),
      scanProgress(0) {}

void DiscoverInfo::describe(ObjectInterface* iface) {
    iface->addAddressListProperty("scanNetworks", &DiscoverInfo::scanNetworks, 26000,
                                  createListConvertor(createRangeListAccessor(),
                                                      createIpRangeConvertor(AddressArgs().zeroAllowed().exact())));
    iface->addIdProperty("agentID", &DiscoverInfo::agentID, 26001);
    iface->addProperty("addToAuto", &DiscoverInfo::addToAuto, 26002);
    iface->addProperty("hops", &DiscoverInfo::hops, 26003);
    iface->addProperty("maxSimultaneous", &DiscoverInfo::maxSimultaneous, 26004);
    iface->addProperty("enabled", &DiscoverInfo::enabled, 26006);
    iface->addProperty("singleTime", &DiscoverInfo::singleTime, 26007);
    iface->addIdProperty("netMapID", &DiscoverInfo::netMapID, 26008);
    iface->addAddressRangeProperty("network", &DiscoverInfo::network, 0xFFFFFFFFu);
    iface->addAddressRangeEnds("network", &DiscoverInfo::network, 26009, 26010);
    iface->addProperty("interval", &DiscoverInfo::interval, 26011);
    iface->addIdProperty("blackListID", &DiscoverInfo::blackListID, 26012);
    iface->addProperty("namePreference", &DiscoverInfo::namePreference, 26013, -1,
                       createSelectionConvertor(getEnum(discoverNamePreferenceChoices)));
    iface->addProperty("mode", &DiscoverInfo::mode, 26014, -1,
                       createSelectionConvertor(getEnum(discoverModeChoices)));
    iface->addProperty("typeIdentification", &DiscoverInfo::typeIdentification, 26015);
    iface->addProperty("probeIDs", &DiscoverInfo::probeIDs, 26016);
    iface->addProperty("typeIDs", &DiscoverInfo::typeIDs, 26017);
    iface->addProperty("addNetworks", &DiscoverInfo::addNetworks, 26018);
    iface->addProperty("addLinks", &DiscoverInfo::addLinks, 26019);
    iface->addProperty("layer2", &DiscoverInfo::layer2, 26020);
    iface->addProperty("ppp", &DiscoverInfo::ppp, 26021);
    iface->addProperty("graphServices", &DiscoverInfo::graphServices, 26022);
    iface->addProperty("graphLinks", &DiscoverInfo::graphLinks, 26023);
    iface->addProperty("addServiceLess", &DiscoverInfo::addServiceLess, 26024);
    iface->addProperty("nextScan", &DiscoverInfo::nextScan, 26025, -1, nullptr, nullptr, MASK_STATE);
    iface->addProperty("scanning", &DiscoverInfo::scanning, 26026, -1, nullptr, nullptr, MASK_STATE);
    iface->addProperty("scanString", &DiscoverInfo::scanString, 26027, -1, nullptr, nullptr, MASK_STATE);
    iface->addProperty("scanProgress", &DiscoverInfo::scanProgress, 26028, -1, nullptr, nullptr, MASK_STATE);
}

AddressList::AddressList() {
    // Lists name the type of their elements.
    type = AddressListEntry::typeName;
}

void AddressList::describe(ObjectInterface*) {}

AddressListEntry::AddressListEntry() : listID(0xFFFFFFFFu), address{0, 0} {}

void AddressListEntry::describe(ObjectInterface* iface) {
    iface->addIdProperty("listID", &AddressListEntry::listID, 47000);
    iface->addAddressRangeProperty("address", &AddressListEntry::address, 0xFFFFFFFFu);
    iface->addAddressRangeEnds("address", &AddressListEntry::address, 47001, 47002);
}

Label::Label() : deviceID(0xFFFFFFFFu), linkID(0xFFFFFFFFu) {}

void Label::describe(ObjectInterface* iface) {
    iface->addIdProperty("deviceID", &Label::deviceID, 53000);
    iface->addIdProperty("linkID", &Label::linkID, 53001);
    iface->addProperty("expanded", &Label::expanded, 53002);
    iface->useCompactKeys();
}


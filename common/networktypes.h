#pragma once
// The network, map, link and panel types: networks, network maps and their
// elements, links and link types, discovery jobs, address lists, panels,
// notes' labels. Members are the properties; constructors set the defaults.

#include "base/enum.h"
#include "base/objecttype.h"
#include "base/valueset.h"
#include "common/addressrange.h"
#include "common/basetypes.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

// The value sets of these types' properties.
#define LINK_MASTERING_TYPE_VALUES(row) row(simple, 0, "simple") row(snmp, 1, "snmp") row(zorvanix, 2, "zorvanix")
VALUE_SET(LinkMasteringType, linkMasteringTypeChoices, LINK_MASTERING_TYPE_VALUES)
#define LINK_TYPE_STYLE_VALUES(row) \
    row(solid, 0, "solid") row(dashed, 1, "dashed") row(dotted, 2, "dotted") row(zigzag, 3, "zigzag")
VALUE_SET(LinkTypeStyle, linkTypeStyleChoices, LINK_TYPE_STYLE_VALUES)
// A panel cell split side by side (horizontal) or one above the other.
#define PANEL_SPLIT_TYPE_VALUES(row) row(horizontal, 0, "horizontal") row(vertical, 1, "vertical")
VALUE_SET(PanelSplitType, panelSplitTypeChoices, PANEL_SPLIT_TYPE_VALUES)
#define NETWORK_MAP_ELEMENT_TYPE_VALUES(row) row(item, 0, "item") row(link, 1, "link") row(dependency, 2, "dependency")
VALUE_SET(MapElementType, networkMapElementTypeChoices, NETWORK_MAP_ELEMENT_TYPE_VALUES)
// What an item shows: a device, a network, another map (a submap), or a
// picture and text of its own (static).
#define NETWORK_MAP_ELEMENT_ITEM_TYPE_VALUES(row) \
    row(device, 0, "device") row(network, 1, "network") row(submap, 2, "submap") row(staticItem, 3, "static")
VALUE_SET(MapItemType, networkMapElementItemTypeChoices, NETWORK_MAP_ELEMENT_ITEM_TYPE_VALUES)
// The outline drawn around a node: an item's "itemShape" and the map's
// shapes of each kind of item. The two hexagons and the two triangles are
// told apart by their texts, which read back to their numbers.
#define NODE_SHAPE_VALUES(row)                                                                                 \
    row(rectangle, 0, "rectangle") row(diamond, 1, "diamond") row(oval, 2, "oval") row(cloud, 3, "cloud")      \
    row(hexagonSides, 4, "hexagon, flat top") row(hexagonPoints, 5, "hexagon, pointed top")                     \
    row(triangleUp, 6, "triangle up") row(triangleDown, 7, "triangle down")
VALUE_SET(NodeShape, nodeShapeChoices, NODE_SHAPE_VALUES)

class Network : public ObjectType<Network, BaseObject> {
public:
    OBJECT_TYPE("Network");
    Network();

    vector<uint32_t> subnets;
    uint32_t netMapID;
    uint32_t netMapElementID;
};

class PanelElement : public ObjectType<PanelElement, BaseObject> {
public:
    OBJECT_TYPE("Panel Element");
    PanelElement();

    uint32_t panelID;
    bool split;
    uint32_t splitType;
    uint32_t splitShare;
    uint32_t firstID;
    uint32_t secondID;
    uint32_t objID;
    vector<unsigned char> objMeta;
};

class Panel : public ObjectType<Panel, ObjectList> {
public:
    OBJECT_TYPE("Panel");
    Panel();

    uint32_t topElementID;
    string admin;
    bool locked;
    bool titleBars;
};

class Link : public ObjectType<Link, BaseObject> {
public:
    OBJECT_TYPE("Link");
    Link();

    uint32_t masteringType;
    uint32_t masterDevice;
    uint32_t masterInterface;
    uint64_t speed;
    uint32_t netMapID;
    uint32_t netMapElementID;
    uint32_t typeID;
    bool history;
    uint32_t txDataSourceID;
    uint32_t rxDataSourceID;
};

class LinkType : public ObjectType<LinkType, OrderObject> {
public:
    OBJECT_TYPE("Link Type");
    LinkType();

    uint32_t style;
    uint32_t thickness;
    uint32_t snmpType;
    uint64_t snmpSpeed;
};

class NetworkMapElement : public ObjectType<NetworkMapElement, BaseObject> {
public:
    OBJECT_TYPE("Network Map Element");
    NetworkMapElement();

    uint32_t mapID;
    uint32_t labelID;
    uint32_t type;
    uint32_t itemType;
    uint32_t itemID;
    uint32_t itemX;
    uint32_t itemY;
    uint32_t labelRefreshInterval;
    bool itemUseUpColor;
    bool itemUseDownPartialColor;
    bool itemUseDownCompleteColor;
    bool itemUseUnknownColor;
    bool itemUseAckedColor;
    bool itemUseLabel;
    bool itemUseShape;
    bool itemUseFont;
    bool itemUseImage;
    bool itemUseImageScale;
    uint32_t itemUpColor;
    uint32_t itemDownPartialColor;
    uint32_t itemDownCompleteColor;
    uint32_t itemUnknownColor;
    uint32_t itemAckedColor;
    uint32_t itemShape;
    vector<unsigned char> itemFont;
    uint32_t itemImage;
    uint32_t itemImageScale;
    uint32_t linkFrom;
    uint32_t linkTo;
    uint32_t linkID;
    bool linkUseWidth;
    uint32_t linkWidth;
};

class NetworkMap : public ObjectType<NetworkMap, ObjectList> {
public:
    OBJECT_TYPE("Network Map");
    NetworkMap();
    bool isEnabled() override { return probeEnabled; }
    void setEnabled(bool value) override { probeEnabled = value; }

    bool locked;
    uint32_t defaultZoom;
    uint32_t imageID;
    uint32_t imageScale;
    bool imageTile;
    uint32_t labelRefreshInterval;
    bool colorVisible;
    bool deviceVisible;
    bool networkVisible;
    bool submapVisible;
    bool staticVisible;
    bool linkVisible;
    bool useBackgroundColor;
    bool useUpColor;
    bool useDownPartialColor;
    bool useDownCompleteColor;
    bool useUnknownColor;
    bool useAckedColor;
    bool useNetworkColor;
    bool useSubmapColor;
    bool useSubmapUpColor;
    bool useSubmapDownPartialColor;
    bool useSubmapDownCompleteColor;
    bool useSubmapAckedColor;
    bool useStaticColor;
    bool useLinkColor;
    bool useLinkLabelColor;
    bool useLinkFullColor;
    bool useLinkFullLabelColor;
    bool useDeviceLabel;
    bool useDeviceShape;
    bool useDeviceFont;
    bool useNetworkLabel;
    bool useNetworkShape;
    bool useNetworkFont;
    bool useSubmapLabel;
    bool useSubmapShape;
    bool useSubmapFont;
    bool useStaticShape;
    bool useStaticFont;
    bool useLinkLabel;
    bool useLinkFont;
    bool useLinkThickness;
    uint32_t backgroundColor;
    uint32_t upColor;
    uint32_t downPartialColor;
    uint32_t downCompleteColor;
    uint32_t unknownColor;
    uint32_t ackedColor;
    uint32_t networkColor;
    uint32_t submapColor;
    uint32_t submapUpColor;
    uint32_t submapDownPartialColor;
    uint32_t submapDownCompleteColor;
    uint32_t submapAckedColor;
    uint32_t staticColor;
    uint32_t linkColor;
    uint32_t linkLabelColor;
    uint32_t linkFullColor;
    uint32_t linkFullLabelColor;
    string deviceLabel;
    uint32_t deviceShape;
    vector<unsigned char> deviceFont;
    string networkLabel;
    uint32_t networkShape;
    vector<unsigned char> networkFont;
    string submapLabel;
    uint32_t submapShape;
    vector<unsigned char> submapFont;
    uint32_t staticShape;
    vector<unsigned char> staticFont;
    string linkLabel;
    vector<unsigned char> linkFont;
    uint32_t linkThickness;
    uint32_t layoutDensity;
    uint32_t layoutQuality;
    bool probeEnabled;
    uint32_t probeInterval;
    uint32_t probeTimeout;
    uint32_t probeDownCount;
    bool notifyUse;
    vector<uint32_t> notifyIDs;
    bool reportScanning;
    uint32_t status;
    uint32_t devicesCount;
    uint32_t devicesUnknown;
    uint32_t devicesUp;
    uint32_t devicesPartiallyDown;
    uint32_t devicesDown;
    uint32_t devicesAcked;
};

// How a discovery names what it finds and how it scans, shared by
// "Discover Info" and the server configuration's defaults.
#define DISCOVER_NAME_PREFERENCE_VALUES(row)                                                            \
    row(dnsSnmpNetbiosIp, 0, "DNS, SNMP, NETBIOS, IP") row(snmpNetbiosDnsIp, 1, "SNMP, NETBIOS, DNS, IP") \
    row(dnsIp, 2, "DNS, IP") row(snmpIp, 3, "SNMP, IP") row(netbiosIp, 4, "NETBIOS, IP") row(ip, 5, "IP")
VALUE_SET(DiscoverNamePreference, discoverNamePreferenceChoices, DISCOVER_NAME_PREFERENCE_VALUES)
#define DISCOVER_MODE_VALUES(row) row(fast, 0, "fast (scan by ping)") row(reliable, 1, "reliable (scan each service)")
VALUE_SET(DiscoverMode, discoverModeChoices, DISCOVER_MODE_VALUES)

class DiscoverInfo : public ObjectType<DiscoverInfo, BaseObject> {
public:
    OBJECT_TYPE("Discover Info");
    DiscoverInfo();
    bool isStored() const override { return !singleTime; }
    bool isEnabled() override { return enabled; }
    void setEnabled(bool value) override { enabled = value; }

    vector<uint32_t> scanNetworks;
    uint32_t agentID;
    bool addToAuto;
    uint32_t hops;
    uint32_t maxSimultaneous;
    bool enabled;
    bool singleTime;
    uint32_t netMapID;
    AddressRange network;
    uint32_t interval;
    uint32_t blackListID;
    uint32_t namePreference;
    uint32_t mode;
    bool typeIdentification;
    vector<uint32_t> probeIDs;
    vector<uint32_t> typeIDs;
    bool addNetworks;
    bool addLinks;
    bool layer2;
    bool ppp;
    bool graphServices;
    bool graphLinks;
    bool addServiceLess;
    uint32_t nextScan;
    bool scanning;
    string scanString;
    uint32_t scanProgress;
};

class AddressList : public ObjectType<AddressList, ObjectList> {
public:
    OBJECT_TYPE("Address List");
    AddressList();
};

class AddressListEntry : public ObjectType<AddressListEntry, BaseObject> {
public:
    OBJECT_TYPE("Address List Entry");
    AddressListEntry();

    uint32_t listID;
    AddressRange address;
};

class Label : public ObjectType<Label, BaseObject> {
public:
    OBJECT_TYPE("Label");
    Label();
    bool isStored() const override { return false; }

    uint32_t deviceID;
    uint32_t linkID;
    string expanded;
};

#pragma once
// The network, map, link and panel types: networks, network maps and their
// elements, links and link types, discovery jobs, address lists, panels,
// notes' labels. Members are the properties; constructors set the defaults.

#include "base/object.h"
#include "common/addressrange.h"
#include "common/basetypes.h"
#include "text.h"
#include "vector.h"

#include <stdint.h>

class ObjectInterface;

BaseObject* createNetwork();
ObjectInterface* registerNetworkType();
ObjectInterface* networkInterface();
BaseObject* createPanelElement();
ObjectInterface* registerPanelElementType();
ObjectInterface* panelElementInterface();
BaseObject* createPanel();
ObjectInterface* registerPanelType();
ObjectInterface* panelInterface();
BaseObject* createLink();
ObjectInterface* registerLinkType();
ObjectInterface* linkInterface();
BaseObject* createLinkType();
ObjectInterface* registerLinkTypeType();
ObjectInterface* linkTypeInterface();
BaseObject* createNetworkMapElement();
ObjectInterface* registerNetworkMapElementType();
ObjectInterface* networkMapElementInterface();
BaseObject* createNetworkMap();
ObjectInterface* registerNetworkMapType();
ObjectInterface* networkMapInterface();
BaseObject* createDiscoverInfo();
ObjectInterface* registerDiscoverInfoType();
ObjectInterface* discoverInfoInterface();
BaseObject* createAddressList();
ObjectInterface* registerAddressListType();
ObjectInterface* addressListInterface();
BaseObject* createAddressListEntry();
ObjectInterface* registerAddressListEntryType();
ObjectInterface* addressListEntryInterface();
BaseObject* createLabel();
ObjectInterface* registerLabelType();
ObjectInterface* labelInterface();

class Network : public BaseObject {
public:
    Network();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;

    vector<uint32_t> subnets;
    uint32_t netMapID;
    uint32_t netMapElementID;
};

class PanelElement : public BaseObject {
public:
    PanelElement();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;

    uint32_t panelID;
    bool split;
    uint32_t splitType;
    uint32_t splitShare;
    uint32_t firstID;
    uint32_t secondID;
    uint32_t objID;
    vector<unsigned char> objMeta;
};

class Panel : public ObjectList {
public:
    Panel();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;

    uint32_t topElementID;
    string admin;
    bool locked;
    bool titleBars;
};

class Link : public BaseObject {
public:
    Link();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;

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

class LinkType : public OrderObject {
public:
    LinkType();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;

    uint32_t style;
    uint32_t thickness;
    uint32_t snmpType;
    uint64_t snmpSpeed;
};

class NetworkMapElement : public BaseObject {
public:
    NetworkMapElement();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;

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

class NetworkMap : public ObjectList {
public:
    NetworkMap();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;
    bool isEnabled() override;
    void setEnabled(bool value) override;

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

class DiscoverInfo : public BaseObject {
public:
    DiscoverInfo();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;
    bool isStored() const override;
    bool isEnabled() override;
    void setEnabled(bool value) override;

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

class AddressList : public ObjectList {
public:
    AddressList();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;
};

class AddressListEntry : public BaseObject {
public:
    AddressListEntry();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;

    uint32_t listID;
    AddressRange address;
};

class Label : public BaseObject {
public:
    Label();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;
    bool isStored() const override;

    uint32_t deviceID;
    uint32_t linkID;
    string expanded;
};

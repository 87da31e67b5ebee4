#pragma once
// The wizards that add an object together with the map element that shows
// it: a device (from the map editor at a point of a map, or from the device
// lists without a map), a network node, a link between two nodes and a
// submap node (for a new or an existing map, with the node leading back).
// Each sends its object, then on the reply its element, then where the
// object refers to its element a change carrying the element's id. What a
// wizard created is removed again when a later step fails, when the user
// goes back over it or when the window closes before the end; an error
// reply shows in an "Error" message window that names the step and what
// was removed again, and the wizard stays open with what was typed.

#include "base/geometry.h"
#include "base/message.h"
#include "base/request.h"
#include "client/views/wizard.h"
#include "core/refptr.h"
#include "core/vector.h"

#include <stdint.h>

class AMirror;
class BaseObject;
class ClientSession;
class Device;
class Link;
class Network;
class NetworkMap;
class NetworkMapElement;
class ServiceList;
class Subscription;
class SwitchableEnum;
class View;
struct IEvent;

class AddDeviceWizard : public Wizard {
public:
    // With a map: the element goes at the point of that map.
    AddDeviceWizard(ClientSession* session, const Point& at, NetworkMap* map);
    // Without: the "Map" row picks the map; a non-zero address fills
    // "Address".
    AddDeviceWizard(ClientSession* session, uint32_t address);
    ~AddDeviceWizard() override;

    Device* getDevice() const { return device.get(); }
    NetworkMapElement* getElement() const { return element.get(); }
    ServiceList* getServiceList() const { return services.get(); }

protected:
    void onStep() override;

private:
    void build(ClientSession* session);
    void sendDevice();
    void sendElement();
    void removeCreated();
    // The device is no longer on the server: a new one is made next time.
    void forgetDevice();
    // Copies of the services the second page added to the device, before
    // the device goes; added again to the next one.
    void keepServices();
    void addKeptServices();
    void onReply(const Message& reply);

    RefPtr<ClientSession> session;
    AMirror* devices = nullptr;
    AMirror* elements = nullptr;
    Point point;
    uint32_t chosenMap;
    RefPtr<NetworkMap> map;
    bool withMap;
    RefPtr<Device> device;
    RefPtr<NetworkMapElement> element;
    RefPtr<ServiceList> services;
    vector<RefPtr<BaseObject>> keptServices;
    vector<RefPtr<Request>> serviceRequests;
    bool deviceCreated = false;
    bool elementCreated = false;
};

// An object and the map element that shows it, added one after the other
// when the one page is confirmed; then the object is changed to name its
// element. An error removes the object when it was made.
class ObjectElementWizard : public Wizard {
protected:
    ObjectElementWizard(const string& title, ClientSession* session, NetworkMap* map);

    void onStep() override;
    // Before the object goes: its own fields from the page and the map.
    virtual void prepareObject() = 0;
    // Once the object has its id: the element's fields.
    virtual void fillElement() = 0;
    // The object's member that names its element.
    virtual void setElementId(uint32_t id) = 0;
    // What the object is, as the messages name it ("network").
    virtual string objectKind() const = 0;

    RefPtr<ClientSession> session;
    AMirror* objects = nullptr;
    AMirror* elements = nullptr;
    RefPtr<NetworkMap> map;
    RefPtr<BaseObject> object;
    RefPtr<NetworkMapElement> element;

private:
    void onReply(const Message& reply);

    bool objectCreated = false;
};

class AddNetworkWizard : public ObjectElementWizard {
public:
    AddNetworkWizard(ClientSession* session, const Point& at, NetworkMap* map);

    Network* getNetwork() const;

protected:
    void prepareObject() override;
    void fillElement() override;
    void setElementId(uint32_t id) override;
    string objectKind() const override;

private:
    Point point;
};

// "Interface" is a drop-down of the chosen device's SNMP interfaces (by
// ifIndex) or router interfaces, as in the link's editor: the link's
// "none" (4294967295) shows as no choice, and is kept unless one is made.
class AddLinkWizard : public ObjectElementWizard {
public:
    AddLinkWizard(ClientSession* session, NetworkMap* map, NetworkMapElement* from, NetworkMapElement* to);
    ~AddLinkWizard() override;

    Link* getLink() const;
    // The devices "Device" offers (ids, in mirror order).
    vector<uint32_t> offeredDevices();

protected:
    void prepareObject() override;
    void fillElement() override;
    void setElementId(uint32_t id) override;
    string objectKind() const override;

private:
    void onDeviceChange(IEvent* event);

    RefPtr<NetworkMapElement> from;
    RefPtr<NetworkMapElement> to;
    RefPtr<IBase> deviceChoices;
    RefPtr<View> deviceView;
    // The SNMP interfaces' row and list, then the router's.
    RefPtr<View> interfaceViews[2];
    RefPtr<SwitchableEnum> interfaceLists[2];
    RefPtr<Subscription> deviceSubscription;
    uint32_t shownDevice = 0xFFFFFFFFu;
};

class SubmapWizard : public Wizard {
public:
    SubmapWizard(ClientSession* session, const Point& at, NetworkMap* map);

    NetworkMap* getTargetMap() const { return target.get(); }

protected:
    void onStep() override;

private:
    void onMapReply(const Message& reply);
    void createElements();
    void onElementReply(const Message& reply, bool first);
    void undo();

    RefPtr<ClientSession> session;
    AMirror* maps = nullptr;
    AMirror* elements = nullptr;
    Point point;
    RefPtr<NetworkMap> current;
    RefPtr<NetworkMap> target;
    // The new map that the last page edits.
    RefPtr<NetworkMap> edited;
    RefPtr<IBase> mapChoices;
    bool newMap = false;
    uint32_t existingMap;
    bool mapCreated = false;
    uint32_t elementIds[2];
    bool failed = false;
};

// The element of a new node or link, with the map's look for its kind (its
// type and item type, set before).
void fillElementLook(NetworkMapElement* element, NetworkMap* map);

#include "gui/win32.h"

#include "client/views/addwizards.h"

#include "base/addresstext.h"
#include "base/convertor.h"
#include "base/ipaddress.h"
#include "base/textconvertors.h"
#include "client/framework/captionview.h"
#include "client/framework/objectform.h"
#include "client/framework/panecontent.h"
#include "client/session/clientsession.h"
#include "client/views/servicelist.h"
#include "client/views/settingschoices.h"
#include "common/amirror.h"
#include "common/devicetypes.h"
#include "common/mirrorregistry.h"
#include "common/networktypes.h"
#include "common/serverentry.h"
#include "gui/checkview.h"
#include "gui/choiceview.h"
#include "gui/fieldview.h"
#include "gui/formpane.h"
#include "gui/mainwindow.h"

namespace {

// The add-device wizard's positions as onStep sees them: its two pages (the
// device, its services; Next from the first sends the device) and the
// finish after the second (which sends the map element), or closed.
#define ADD_DEVICE_STEP_VALUES(row)                                                                          \
    row(devicePage, 0, "the device") row(servicesPage, 1, "the services") row(finish, 2, "finish")          \
    row(closed, Wizard::closedPosition, "closed")
VALUE_SET(AddDeviceStep, addDeviceStepChoices, ADD_DEVICE_STEP_VALUES)

// "Address" of a device: an IP address goes to "addresses", anything else
// that is a DNS name to "dnsNames"; the other list is emptied.
class DeviceAddressConvertor : public Convertor {
public:
    DeviceAddressConvertor() : names(createDnsNameConvertor()) {}
    string toString(const void* value) override {
        const Device* device = static_cast<const Device*>(value);
        if (!device->addresses.empty())
            return ipToString(device->addresses[0]);
        return device->dnsNames.empty() ? string() : device->dnsNames[0];
    }
    void fromString(void* value, const string& text) override {
        Device* device = static_cast<Device*>(value);
        device->addresses.clear();
        device->dnsNames.clear();
        uint32_t address = 0;
        if (parseIpAddress(text, address))
            device->addresses.push_back(address);
        else if (!text.empty())
            device->dnsNames.push_back(text);
    }
    bool isValid(const string& text) override {
        uint32_t address = 0;
        return parseIpAddress(text, address) || (!text.empty() && names->isValid(text));
    }
    string describe() override { return "an IP address or a DNS name"; }

private:
    RefPtr<Convertor> names;
};

}  // namespace

void fillElementLook(NetworkMapElement* element, NetworkMap* map) {
    element->mapID = map->id;
    if (element->type == MapElementType::link) {
        element->name = map->linkLabel;
        element->itemUpColor = map->linkColor;
        element->itemDownPartialColor = map->linkLabelColor;
        element->itemDownCompleteColor = map->linkFullColor;
        element->itemUnknownColor = map->linkFullLabelColor;
        element->itemFont = map->linkFont;
        element->linkWidth = map->linkThickness;
        return;
    }
    switch (MapItemType(element->itemType)) {
    case MapItemType::device:
        element->name = map->deviceLabel;
        element->itemUpColor = map->upColor;
        element->itemDownPartialColor = map->downPartialColor;
        element->itemDownCompleteColor = map->downCompleteColor;
        element->itemUnknownColor = map->unknownColor;
        element->itemAckedColor = map->ackedColor;
        element->itemShape = map->deviceShape;
        element->itemFont = map->deviceFont;
        break;
    case MapItemType::network:
        element->name = map->networkLabel;
        element->itemUpColor = map->networkColor;
        element->itemShape = map->networkShape;
        element->itemFont = map->networkFont;
        break;
    case MapItemType::submap:
        element->name = map->submapLabel;
        element->itemUpColor = map->submapUpColor;
        element->itemDownPartialColor = map->submapDownPartialColor;
        element->itemDownCompleteColor = map->submapDownCompleteColor;
        element->itemUnknownColor = map->submapColor;
        element->itemAckedColor = map->submapAckedColor;
        element->itemShape = map->submapShape;
        element->itemFont = map->submapFont;
        break;
    case MapItemType::staticItem:
        break;
    }
}

AddDeviceWizard::AddDeviceWizard(ClientSession* session, const Point& at, NetworkMap* shown)
    : Wizard(getMainWindow(), "Add Device"), point(at), chosenMap(shown ? shown->id : BaseObject::noId), map(shown),
      withMap(true) {
    build(session);
}

AddDeviceWizard::AddDeviceWizard(ClientSession* session, uint32_t address)
    : Wizard(getMainWindow(), "Add Device"), chosenMap(BaseObject::noId), withMap(false) {
    build(session);
    if (address) {
        device->addresses.push_back(address);
        getPage(0)->load();
    }
}

AddDeviceWizard::~AddDeviceWizard() {
    services = nullptr;
}

void AddDeviceWizard::build(ClientSession* owner) {
    holdSelf();
    session = owner;
    MirrorRegistry* registry = session ? session->registry() : nullptr;
    devices = getMirror<Device>(registry);
    elements = getMirror<NetworkMapElement>(registry);
    AMirror* maps = getMirror<NetworkMap>(registry);
    device = devices ? static_cast<Device*>(devices->createObject().get()) : new Device;
    element = elements ? static_cast<NetworkMapElement*>(elements->createObject().get()) : new NetworkMapElement;
    if (ServerEntry* entry = session ? session->serverEntry() : nullptr)
        device->user = entry->username;

    ObjectForm* first = addPage(device.get(), string());
    first->addView(createNoteView("Enter IP address or DNS name"));
    RefPtr<Convertor> address = new DeviceAddressConvertor;
    first->addView(createFieldView("Address", device.get(), address.get(), 30, 1, false, nullptr));
    if (!withMap && maps) {
        // "none": the device alone, on no map.
        RefPtr<IEnum> choices = createMirrorChoices(maps, "none");
        first->addView(createComboView("Map", &chosenMap, choices.get()));
    }
    first->addView(createNoteView("Login for fast access to device with Telnet/Quorbe"));
    first->addView(createTextFieldView("User Name", &device->user, 0, 0xFFFFFFFFu));
    first->addView(createPasswordFieldView("Password", &device->pwd));
    first->addView(createCheckView("Secure Mode", &device->secureMode));
    first->addView(createCheckView("Zorvanix", &device->zorvanix));

    ObjectForm* second = addPage(device.get(), string());
    second->addView(createNoteView("Add services you want to monitor on this host"));
    FormPane* pane = second->getFormPane();
    services = new ServiceList(session.get(), pane->getWindow(), true);
    IWindow* list = contentWindow(services.get());
    list->setRect(nullptr, Rect(0, 0, 460, 200), 0);
    second->addView(createCaptionView("Services", list));
    second->addWidget(list);
    start();
}

void AddDeviceWizard::onStep() {
    RefPtr<AddDeviceWizard> hold(this);
    switch (AddDeviceStep(getPosition())) {
    case AddDeviceStep::servicesPage:
        sendDevice();
        break;
    case AddDeviceStep::finish:
        sendElement();
        break;
    case AddDeviceStep::devicePage:
        if (deviceCreated) {
            // Back over the step that created the device: it goes again,
            // and the page keeps what was typed for the next Next, the
            // second page its services.
            keepServices();
            removeCreated();
            forgetDevice();
        }
        break;
    case AddDeviceStep::closed:
        removeCreated();
        if (!isOutstanding())
            releaseSelf();
        break;
    default:
        break;
    }
}

void AddDeviceWizard::sendDevice() {
    if (!devices)
        return;
    if (!device->addresses.empty() && device->addresses[0] != 0) {
        device->lookup = uint32_t(DeviceLookup::addressToName);
        device->name = ipToString(device->addresses[0]);
    } else {
        device->lookup = uint32_t(DeviceLookup::nameToAddress);
        if (!device->dnsNames.empty())
            device->name = device->dnsNames[0];
    }
    device->probeInterval = 0;
    device->probeTimeout = 0;
    device->probeDownCount = 0;
    // The password the user typed goes with the new device.
    if (!device->pwd.empty()) {
        device->passwordCopy = device->pwd;
        device->passwordTyped = true;
    }
    RefPtr<AddDeviceWizard> self(this);
    sendCommand(devices, AMirror::commandAdd, device.get(), false,
                [self](const Message& reply) { self->onReply(reply); });
}

void AddDeviceWizard::sendElement() {
    MirrorRegistry* registry = session ? session->registry() : nullptr;
    if (!map) {
        AMirror* maps = getMirror<NetworkMap>(registry);
        map = maps ? static_cast<NetworkMap*>(maps->find(chosenMap)) : nullptr;
    }
    if (!map || !elements || !deviceCreated) {
        // Nothing more than the device: the wizard is done.
        if (!isOutstanding())
            releaseSelf();
        return;
    }
    element->type = uint32_t(MapElementType::item);
    element->itemType = uint32_t(MapItemType::device);
    fillElementLook(element.get(), map.get());
    element->itemID = device->id;
    element->itemX = uint32_t(point.x);
    element->itemY = uint32_t(point.y);
    RefPtr<AddDeviceWizard> self(this);
    // The window stays until the reply: a refused element keeps the wizard.
    if (!sendCommand(elements, AMirror::commandAdd, element.get(), true,
                     [self](const Message& reply) { self->onReply(reply); }))
        releaseSelf();
}

void AddDeviceWizard::forgetDevice() {
    device->id = BaseObject::noId;
    element->id = BaseObject::noId;
    if (services)
        services->setDevice(BaseObject::noId);
}

void AddDeviceWizard::keepServices() {
    AMirror* all = getMirror<Service>(session ? session->registry() : nullptr);
    if (!all || device->id == BaseObject::noId)
        return;
    keptServices.clear();
    for (BaseObject* at = all->next(nullptr); at; at = all->next(at)) {
        if (static_cast<Service*>(at)->deviceID != device->id)
            continue;
        RefPtr<BaseObject> copy = all->createObject();
        all->copyObject(copy, at);
        copy->id = BaseObject::noId;
        keptServices.push_back(copy);
    }
}

void AddDeviceWizard::addKeptServices() {
    AMirror* all = getMirror<Service>(session ? session->registry() : nullptr);
    if (!all)
        return;
    vector<RefPtr<BaseObject>> kept;
    kept.swap(keptServices);
    for (const RefPtr<BaseObject>& service : kept) {
        static_cast<Service*>(service.get())->deviceID = device->id;
        // The wizard holds the request: its end cancels the callback.
        AddDeviceWizard* self = this;
        RefPtr<BaseObject> sent = service;
        RefPtr<Request> request = all->request(AMirror::commandAdd, [self, sent](const Message& reply) {
            // Not added: kept for the next device, and said.
            if (!reply.hasError())
                return;
            RefPtr<AddDeviceWizard> hold(self);
            self->keptServices.push_back(sent);
            if (self->getPosition() != closedPosition)
                self->stepFailed(failureText("Adding the service \"" + sent->name + "\"", reply.getError(), string()),
                                 int(AddDeviceStep::servicesPage), false);
        }, service.get(), false);
        if (request)
            serviceRequests.push_back(request);
        else
            keptServices.push_back(service);
    }
}

void AddDeviceWizard::removeCreated() {
    if (deviceCreated)
        removeObject(devices, device->id);
    deviceCreated = false;
    if (elementCreated)
        removeObject(elements, element->id);
    elementCreated = false;
}

void AddDeviceWizard::onReply(const Message& reply) {
    RefPtr<AddDeviceWizard> hold(this);
    if (reply.hasError()) {
        // Nothing of the wizard stays behind a failed step; the first page
        // shows what was typed, and its Next makes the device anew.
        bool elementStep = deviceCreated;
        string removed = elementStep ? namedObject("device", device->name) : string();
        if (elementStep)
            keepServices();
        removeCreated();
        forgetDevice();
        stepFailed(failureText(elementStep ? "Adding the device's map element" : "Adding the device",
                               reply.getError(), removed),
                   int(AddDeviceStep::devicePage), false);
        return;
    }
    if (deviceCreated) {
        element->id = reply.getU32("sys-id", element->id);
        elementCreated = true;
        close();
        releaseSelf();
        return;
    }
    device->id = reply.getU32("sys-id", device->id);
    deviceCreated = true;
    if (getPosition() != closedPosition) {
        if (services)
            services->setDevice(device->id);
        addKeptServices();
        setButtonsEnabled(true);
        return;
    }
    // The window closed while the device was on its way.
    removeCreated();
    releaseSelf();
}

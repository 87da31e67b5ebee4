#include "gui/win32.h"

#include "client/views/addwizards.h"

#include "base/addressconvertors.h"
#include "base/listaccessor.h"
#include "base/log.h"
#include "base/objectinterface.h"
#include "base/valueset.h"
#include "client/framework/captionview.h"
#include "client/framework/objectform.h"
#include "client/framework/switchview.h"
#include "client/session/clientsession.h"
#include "client/views/mapdefaults.h"
#include "client/views/objectlists.h"
#include "client/views/settingschoices.h"
#include "common/amirror.h"
#include "common/config.h"
#include "common/devicetypes.h"
#include "common/filteredenum.h"
#include "common/mirrorregistry.h"
#include "common/networktypes.h"
#include "common/objectfilter.h"
#include "gui/checkview.h"
#include "gui/choiceview.h"
#include "gui/fieldview.h"
#include "gui/mainwindow.h"
#include "gui/multiview.h"

namespace {

string quoted(const string& name) {
    return "\"" + name + "\"";
}

// The submap wizard's positions: its three pages (the choice between a new
// map and an existing one, the existing map, the new map) and the places
// between them where Next and Back land first, from which onStep moves on.
#define SUBMAP_WIZARD_STEP_VALUES(row)                                                                        \
    row(choicePage, 0, "the choice") row(choiceNext, 1, "next from the choice")                             \
    row(existingBack, 2, "back from the existing map") row(existingPage, 3, "the existing map")             \
    row(existingFinish, 4, "finish with the existing map") row(newBack, 5, "back from the new map")         \
    row(newPage, 6, "the new map") row(newFinish, 7, "finish with the new map")                             \
    row(closed, Wizard::closedPosition, "closed")
VALUE_SET(SubmapStep, submapStepChoices, SUBMAP_WIZARD_STEP_VALUES)

// Maps named otherwise than the given name.
class NameDiffers : public ObjectFilter {
public:
    explicit NameDiffers(const string& name) : name(name) {}
    bool matches(BaseObject* object) override { return object->name != name; }

private:
    string name;
};

}  // namespace

// ---- an object with its element ----

ObjectElementWizard::ObjectElementWizard(const string& title, ClientSession* owner, NetworkMap* shown)
    : Wizard(getMainWindow(), title), session(owner), map(shown) {
    holdSelf();
    elements = getMirror<NetworkMapElement>(session ? session->registry() : nullptr);
    element = elements ? static_cast<NetworkMapElement*>(elements->createObject().get()) : new NetworkMapElement;
}

void ObjectElementWizard::onStep() {
    RefPtr<ObjectElementWizard> hold(this);
    if (getPosition() == pageCount()) {
        prepareObject();
        RefPtr<ObjectElementWizard> self(this);
        if (!sendCommand(objects, AMirror::commandAdd, object.get(), false,
                         [self](const Message& reply) { self->onReply(reply); }))
            releaseSelf();
    } else if (getPosition() == closedPosition && !isOutstanding()) {
        releaseSelf();
    }
}

void ObjectElementWizard::onReply(const Message& reply) {
    RefPtr<ObjectElementWizard> hold(this);
    if (reply.hasError()) {
        // The object without its element would be a stray: it goes too, and
        // the page keeps what was typed for another Finish.
        string kind = objectKind();
        string step = objectCreated ? "Adding the " + kind + "'s map element" : "Adding the " + kind;
        string removed = objectCreated ? namedObject(kind, object->name) : string();
        if (objectCreated)
            removeObject(objects, object->id);
        objectCreated = false;
        object->id = BaseObject::noId;
        element->id = BaseObject::noId;
        stepFailed(failureText(step, reply.getError(), removed), 0, false);
        return;
    }
    if (!objectCreated) {
        objectCreated = true;
        object->id = reply.getU32("sys-id", object->id);
        fillElement();
        RefPtr<ObjectElementWizard> self(this);
        if (!sendCommand(elements, AMirror::commandAdd, element.get(), true,
                         [self](const Message& next) { self->onReply(next); }))
            releaseSelf();
        return;
    }
    element->id = reply.getU32("sys-id", element->id);
    setElementId(element->id);
    sendUnanswered(objects->request(AMirror::commandChange, AMirror::ReplyCallback(), object.get(), false));
    close();
    releaseSelf();
}

// ---- Add Network ----

AddNetworkWizard::AddNetworkWizard(ClientSession* owner, const Point& at, NetworkMap* shown)
    : ObjectElementWizard("Add Network", owner, shown), point(at) {
    objects = getMirror<Network>(session ? session->registry() : nullptr);
    object = objects ? objects->createObject() : new Network;
    Network* network = getNetwork();
    ObjectForm* page = addPage(network, string());
    page->addView(
        createNoteView("Subnet info can be extracted from managed links connected to this subnet automatically when "
                       "discovering"));
    page->addView(createTextFieldView("Name", &network->name, 0, 0xFFFFFFFFu));
    RefPtr<ListAccessor> ranges = createRangeListAccessor();
    RefPtr<Convertor> subnet = createNetworkAddressConvertor(AddressArgs().zeroAllowed().exact());
    page->addView(createMultiTextView("Subnets", &network->subnets, ranges.get(), subnet.get(), 0, 30));
    start();
}

string AddNetworkWizard::objectKind() const {
    return "network";
}

Network* AddNetworkWizard::getNetwork() const {
    return static_cast<Network*>(object.get());
}

void AddNetworkWizard::prepareObject() {
    getNetwork()->netMapID = map ? map->id : BaseObject::noId;
}

void AddNetworkWizard::fillElement() {
    element->type = uint32_t(MapElementType::item);
    element->itemType = uint32_t(MapItemType::network);
    fillElementLook(element.get(), map.get());
    element->itemID = object->id;
    element->itemX = uint32_t(point.x);
    element->itemY = uint32_t(point.y);
}

void AddNetworkWizard::setElementId(uint32_t id) {
    getNetwork()->netMapElementID = id;
}

// ---- Add Link ----

AddLinkWizard::AddLinkWizard(ClientSession* owner, NetworkMap* shown, NetworkMapElement* source,
                             NetworkMapElement* target)
    : ObjectElementWizard("Add Link", owner, shown), from(source), to(target) {
    MirrorRegistry* registry = session ? session->registry() : nullptr;
    objects = getMirror<Link>(registry);
    object = objects ? objects->createObject() : new Link;
    Link* link = getLink();
    AMirror* devices = getMirror<Device>(registry);
    RefPtr<ObjectFilter> either = linkEndsFilter(from.get(), to.get());
    IEnum* all = devices ? devices->enumeration() : getEmptyEnum();
    RefPtr<IEnum> offered = either ? filterEnum(all, either.get()) : RefPtr<IEnum>(all);
    deviceChoices = offered.get();

    ObjectForm* page = addPage(link, string());
    page->addView(createNoteView("Links can be static things on map, or they can show some statistics about some "
                                 "interface, here you can set how link should be managed"));
    // "none" first: a static link needs no device.
    RefPtr<IEnum> choices = prependEnumItem(offered.get(), -1, "none");
    deviceView = createComboView("Device", &link->masterDevice, choices.get());
    page->addView(deviceView.get());
    RefPtr<View> mastering =
        createComboView("Mastering Type", &link->masteringType, getEnum(linkMasteringTypeChoices));
    page->addView(mastering.get());
    SwitchView* interfaces = page->addChoiceSwitch(mastering.get());
    for (RefPtr<SwitchableEnum>& list : interfaceLists)
        list = new SwitchableEnum;
    shownDevice = link->masterDevice;
    showLinkInterfaces(session, shownDevice, interfaceLists[0].get(), interfaceLists[1].get());
    const LinkMasteringType kinds[2] = {LinkMasteringType::snmp, LinkMasteringType::zorvanix};
    for (int slot = 0; slot < 2; ++slot) {
        interfaceViews[slot] = createComboView("Interface", &link->masterInterface, interfaceLists[slot].get());
        interfaces->addPage(uint32_t(kinds[slot]));
        interfaces->addView(interfaceViews[slot].get());
    }
    page->addView(createU64FieldView("Speed", &link->speed));
    RefPtr<IEnum> types = createMirrorChoices(getMirror<LinkType>(registry), "unknown");
    page->addView(createComboView("Type", &link->typeID, types.get()));
    if (IChoiceView* choice = queryInterface<IChoiceView>(deviceView.get()))
        deviceSubscription = subscribe(choice->getChangeEvent(), this, &AddLinkWizard::onDeviceChange);
    start();
}

AddLinkWizard::~AddLinkWizard() {
    deviceSubscription = nullptr;
    for (RefPtr<SwitchableEnum>& list : interfaceLists)
        if (list)
            list->setEnum(nullptr);
}

void AddLinkWizard::onDeviceChange(IEvent*) {
    IChoiceView* choice = queryInterface<IChoiceView>(deviceView.get());
    uint32_t device = choice ? choice->getValue() : BaseObject::noId;
    if (device == shownDevice)
        return;
    shownDevice = device;
    showLinkInterfaces(session, device, interfaceLists[0].get(), interfaceLists[1].get());
}

string AddLinkWizard::objectKind() const {
    return "link";
}

Link* AddLinkWizard::getLink() const {
    return static_cast<Link*>(object.get());
}

vector<uint32_t> AddLinkWizard::offeredDevices() {
    vector<uint32_t> ids;
    IEnum* items = static_cast<IEnum*>(deviceChoices.get());
    for (BaseObject* item = items ? items->next(nullptr) : nullptr; item; item = items->next(item))
        ids.push_back(item->id);
    return ids;
}

void AddLinkWizard::prepareObject() {
    getLink()->netMapID = map ? map->id : BaseObject::noId;
}

void AddLinkWizard::fillElement() {
    element->type = uint32_t(MapElementType::link);
    fillElementLook(element.get(), map.get());
    element->linkFrom = from->id;
    element->linkTo = to->id;
    element->linkID = object->id;
}

void AddLinkWizard::setElementId(uint32_t id) {
    getLink()->netMapElementID = id;
}

// ---- Add Submap ----

SubmapWizard::SubmapWizard(ClientSession* owner, const Point& at, NetworkMap* shown)
    : Wizard(getMainWindow(), "Add Submap"), session(owner), point(at), current(shown), existingMap(BaseObject::noId),
      elementIds{BaseObject::noId, BaseObject::noId} {
    holdSelf();
    MirrorRegistry* registry = session ? session->registry() : nullptr;
    maps = getMirror<NetworkMap>(registry);
    elements = getMirror<NetworkMapElement>(registry);
    target = maps ? static_cast<NetworkMap*>(maps->createObject().get()) : new NetworkMap;
    edited = target;
    // The new map polls and looks as one the server makes.
    takeMapDefaults(target.get(), session ? session->getConfig() : nullptr);
    for (int index = 0; index <= int(SubmapStep::newPage); ++index) {
        ObjectForm* page = addPage(target.get(), string());
        if (index == int(SubmapStep::choicePage)) {
            page->addView(createNoteView("Create new network map or link to existing"));
            page->addView(createCheckView("New Map", &newMap));
        } else if (index == int(SubmapStep::existingPage)) {
            page->addView(createNoteView("Choose network map you are willing to link to"));
            RefPtr<ObjectFilter> others = new NameDiffers(current ? current->name : string());
            IEnum* all = maps ? maps->enumeration() : getEmptyEnum();
            RefPtr<IEnum> offered = filterEnum(all, others.get());
            mapChoices = offered.get();
            page->addView(createComboView("Map", &existingMap, offered.get()));
        } else if (index == int(SubmapStep::newPage)) {
            page->addView(createNoteView("Enter properties of new network map"));
            page->addView(createTextFieldView("Name", &target->name, 1, 0xFFFFFFFFu));
        }
    }
    start();
}

void SubmapWizard::onStep() {
    RefPtr<SubmapWizard> hold(this);
    switch (SubmapStep(getPosition())) {
    case SubmapStep::choiceNext: {
        int page = int(newMap ? SubmapStep::newPage : SubmapStep::existingPage);
        setPosition(page);
        showPage(page, true);
        break;
    }
    case SubmapStep::existingBack:
    case SubmapStep::newBack:
        setPosition(int(SubmapStep::choicePage));
        showPage(int(SubmapStep::choicePage), false);
        break;
    case SubmapStep::existingFinish: {
        // The map page stays while its nodes are made.
        setPosition(int(SubmapStep::existingPage));
        showPage(int(SubmapStep::existingPage), true);
        NetworkMap* chosen = maps ? static_cast<NetworkMap*>(maps->find(existingMap)) : nullptr;
        // Nothing to link to: the page stays.
        if (!chosen)
            break;
        target = chosen;
        createElements();
        break;
    }
    case SubmapStep::newFinish: {
        RefPtr<SubmapWizard> self(this);
        if (!sendCommand(maps, AMirror::commandAdd, target.get(), true,
                         [self](const Message& reply) { self->onMapReply(reply); }))
            releaseSelf();
        break;
    }
    case SubmapStep::closed:
        if (!isOutstanding())
            releaseSelf();
        break;
    default:
        break;
    }
}

void SubmapWizard::onMapReply(const Message& reply) {
    RefPtr<SubmapWizard> hold(this);
    if (reply.hasError()) {
        stepFailed(failureText("Adding the map " + quoted(target->name), reply.getError(), string()),
                   int(SubmapStep::newPage), true);
        return;
    }
    mapCreated = true;
    target->id = reply.getU32("sys-id", target->id);
    if (getPosition() == closedPosition) {
        removeObject(maps, target->id);
        mapCreated = false;
        releaseSelf();
        return;
    }
    NetworkMap* loaded = maps ? static_cast<NetworkMap*>(maps->find(target->id)) : nullptr;
    if (!loaded) {
        debugLog() << "SubmapWizard: the new map " << target->id << " is not in the mirror" << endl;
        undo();
        close();
        releaseSelf();
        return;
    }
    target = loaded;
    createElements();
}

void SubmapWizard::createElements() {
    if (!elements || !current) {
        debugLog() << "SubmapWizard: no element mirror for the new map" << endl;
        undo();
        close();
        releaseSelf();
        return;
    }
    // The node on this map for the target map; the node back follows its
    // reply.
    RefPtr<NetworkMapElement> node = static_cast<NetworkMapElement*>(elements->createObject().get());
    node->type = uint32_t(MapElementType::item);
    node->itemType = uint32_t(MapItemType::submap);
    fillElementLook(node.get(), current.get());
    node->itemID = target->id;
    node->itemX = uint32_t(point.x);
    node->itemY = uint32_t(point.y);
    RefPtr<SubmapWizard> self(this);
    // The window stays until both nodes are made: a refused one keeps it.
    if (!sendCommand(elements, AMirror::commandAdd, node.get(), false,
                     [self](const Message& reply) { self->onElementReply(reply, true); })) {
        undo();
        close();
        releaseSelf();
    }
}

void SubmapWizard::onElementReply(const Message& reply, bool first) {
    RefPtr<SubmapWizard> hold(this);
    if (reply.hasError()) {
        // Half a submap leads nowhere: what was made goes again, and the
        // page of the map keeps what was chosen or typed.
        string name = quoted(target->name);
        vector<string> removed;
        if (elementIds[0] != BaseObject::noId)
            removed.push_back("the node for the map " + name);
        if (mapCreated)
            removed.push_back("the map " + name);
        undo();
        // A new map is made anew from its page's object by the next Finish.
        if (newMap) {
            target = edited;
            target->id = BaseObject::noId;
        }
        string step = first ? "Adding the node for the map " + name : "Adding the node back on the map " + name;
        string text = failureText(step, reply.getError(), string());
        if (!removed.empty()) {
            string list = removed[0];
            if (removed.size() > 1)
                list += " and " + removed[1];
            list[0] = 'T';
            text += " " + list + (removed.size() > 1 ? " were" : " was") + " removed again.";
        }
        stepFailed(text, int(newMap ? SubmapStep::newPage : SubmapStep::existingPage), true);
        return;
    }
    elementIds[first ? 0 : 1] = reply.getU32("sys-id", BaseObject::noId);
    if (!first) {
        close();
        releaseSelf();
        return;
    }
    RefPtr<NetworkMapElement> back = static_cast<NetworkMapElement*>(elements->createObject().get());
    back->type = uint32_t(MapElementType::item);
    back->itemType = uint32_t(MapItemType::submap);
    fillElementLook(back.get(), target.get());
    back->itemID = current->id;
    back->itemX = uint32_t(point.x);
    back->itemY = uint32_t(point.y);
    RefPtr<SubmapWizard> self(this);
    if (!sendCommand(elements, AMirror::commandAdd, back.get(), false,
                     [self](const Message& next) { self->onElementReply(next, false); })) {
        undo();
        close();
        releaseSelf();
    }
}

void SubmapWizard::undo() {
    for (uint32_t& id : elementIds) {
        removeObject(elements, id);
        id = BaseObject::noId;
    }
    if (mapCreated)
        removeObject(maps, target->id);
    mapCreated = false;
}

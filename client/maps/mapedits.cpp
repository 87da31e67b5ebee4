#include "client/maps/mapedits.h"

#include "base/functionlistener.h"
#include "client/framework/objectlistactions.h"
#include "client/maps/dependencyview.h"
#include "client/maps/linkview.h"
#include "client/maps/mapeditmath.h"
#include "client/maps/netmapdrawer.h"
#include "client/maps/nodeview.h"
#include "client/session/clientsession.h"
#include "client/session/confirmer.h"
#include "common/amirror.h"
#include "common/devicetypes.h"
#include "common/mirrorregistry.h"
#include "common/networktypes.h"
#include "core/map.h"
#include "gui/displaytext.h"

namespace mapedits {

namespace {

const uint32_t mapCoordinateLimit = 65535;

Confirmer* confirmerOf(NetMapDrawer* drawer) {
    ClientSession* session = drawer ? drawer->getSession() : nullptr;
    return session ? session->confirmer() : nullptr;
}

// The ids of the selected nodes' and links' elements that the mirror
// holds, in selection order.
vector<uint32_t> selectedElementIds(NetMapDrawer* drawer) {
    vector<uint32_t> ids;
    AMirror* elements = drawer->mirrors().elementMirror();
    for (const RefPtr<MapElementView>& view : drawer->viewState().getSelection()) {
        if (view->asDependency() || !elements)
            continue;
        uint32_t id = view->getElement()->id;
        if (elements->find(id))
            ids.push_back(id);
    }
    return ids;
}

RefPtr<Device> deviceCopy(AMirror* devices, uint32_t id) {
    BaseObject* held = devices ? devices->find(id) : nullptr;
    if (!held)
        return nullptr;
    RefPtr<Device> copy = static_cast<Device*>(devices->createObject().get());
    devices->copyObject(copy, held);
    return copy;
}

}  // namespace

void removeSelection(NetMapDrawer* drawer, IBase* parent) {
    Confirmer* confirmer = confirmerOf(drawer);
    if (!confirmer || drawer->viewState().getSelection().empty())
        return;
    AMirror* elements = drawer->mirrors().elementMirror();
    AMirror* devices = drawer->mirrors().deviceMirror();
    // Each dependent device once, however many of its arrows are selected.
    vector<RefPtr<Device>> changed;
    map<uint32_t, size_t> changedAt;
    for (const RefPtr<MapElementView>& view : drawer->viewState().getSelection()) {
        DependencyView* arrow = view->asDependency();
        if (!arrow || !arrow->from || !arrow->to || !arrow->from->device || !arrow->to->device)
            continue;
        uint32_t dependent = arrow->to->device->id;
        uint32_t parentDevice = arrow->from->device->id;
        auto found = changedAt.find(dependent);
        if (found == changedAt.end()) {
            RefPtr<Device> copy = deviceCopy(devices, dependent);
            if (!copy)
                continue;
            changedAt.insert(dependent, changed.size());
            changed.push_back(copy);
            found = changedAt.find(dependent);
        }
        vector<uint32_t>& parents = changed[found->value]->parentIDs;
        for (size_t at = parents.size(); at-- > 0;)
            if (parents[at] == parentDevice)
                parents.erase(parents.begin() + at);
    }
    vector<uint32_t> ids = selectedElementIds(drawer);
    for (size_t at = changed.size(); at-- > 0;) {
        BaseObject* held = devices->find(changed[at]->id);
        if (!held || static_cast<Device*>(held)->parentIDs == changed[at]->parentIDs)
            changed.erase(changed.begin() + at);
    }
    if (ids.empty() && changed.empty())
        return;
    confirmer->begin(nullptr, Confirmer::Callback());
    for (uint32_t id : ids)
        confirmer->add(elements, Confirmer::commandRemove, elements->find(id), BaseObject::noId);
    for (const RefPtr<Device>& device : changed)
        confirmer->add(devices, Confirmer::commandChange, device, BaseObject::noId);
    confirmer->commitConfirmed(parent);
}

void copySelection(NetMapDrawer* drawer, IEnum* typeList) {
    Confirmer* confirmer = confirmerOf(drawer);
    AMirror* elements = drawer ? drawer->mirrors().elementMirror() : nullptr;
    if (!confirmer || !elements)
        return;
    vector<uint32_t> ids = selectedElementIds(drawer);
    if (ids.empty())
        return;
    RefPtr<ObjectListActions> actions = new ObjectListActions(elements, confirmer, typeList);
    actions->copy(ids);
}

bool canPaste(const string& strippedTypeName) {
    return strippedTypeName == "NetworkMapElement" || strippedTypeName == "Device" ||
           strippedTypeName == "Network" || strippedTypeName == "Link";
}

bool paste(NetMapDrawer* drawer, IEnum* typeList, const string& document) {
    Confirmer* confirmer = confirmerOf(drawer);
    AMirror* elements = drawer ? drawer->mirrors().elementMirror() : nullptr;
    if (!confirmer || !elements)
        return false;
    RefPtr<ObjectListActions> actions = new ObjectListActions(elements, confirmer, typeList);
    return actions->paste(document);
}

void commitPositions(NetMapDrawer* drawer, const vector<uint32_t>& elementIds, IBase* parent, const Done& done) {
    Confirmer* confirmer = confirmerOf(drawer);
    AMirror* elements = drawer ? drawer->mirrors().elementMirror() : nullptr;
    vector<RefPtr<BaseObject>> moved;
    for (uint32_t id : elementIds) {
        Point at;
        BaseObject* held = elements ? elements->find(id) : nullptr;
        if (!held || !drawer->viewState().getLocalPosition(id, at))
            continue;
        RefPtr<NetworkMapElement> copy = static_cast<NetworkMapElement*>(elements->createObject().get());
        elements->copyObject(copy, held);
        copy->itemX = uint32_t(at.x < 0 ? 0 : at.x > int(mapCoordinateLimit) ? mapCoordinateLimit : at.x);
        copy->itemY = uint32_t(at.y < 0 ? 0 : at.y > int(mapCoordinateLimit) ? mapCoordinateLimit : at.y);
        NetworkMapElement* now = static_cast<NetworkMapElement*>(held);
        if (copy->itemX == now->itemX && copy->itemY == now->itemY)
            continue;
        moved.push_back(RefPtr<BaseObject>(copy.get()));
    }
    if (moved.empty() || !confirmer) {
        if (done)
            done(moved.empty(), string());
        return;
    }
    // Told once: a declined question sends nothing and calls no callback,
    // a sent batch calls it with the reply.
    struct Answered : RefCounted {
        bool value = false;
    };
    RefPtr<Answered> answered = new Answered;
    Done told = done;
    RefPtr<EventListener> sent = eventFunction<CommitEvent>([answered, told](CommitEvent* event) {
        if (!event->wasSent() && !answered->value) {
            answered->value = true;
            if (told)
                told(false, string());
        }
    });
    confirmer->begin(sent, [answered, told](const Message& reply) {
        if (answered->value)
            return;
        answered->value = true;
        if (told)
            told(!reply.hasError(), reply.hasError() ? reply.getError() : string());
    });
    for (const RefPtr<BaseObject>& element : moved)
        confirmer->add(elements, Confirmer::commandChange, element, BaseObject::noId);
    confirmer->commitConfirmed(parent);
}

RefPtr<Request> sendLock(NetMapDrawer* drawer, bool locked, const Done& done) {
    AMirror* maps = drawer ? drawer->mirrors().mapMirror() : nullptr;
    NetworkMap* shown = drawer ? drawer->mirrors().getMap() : nullptr;
    if (!maps || !shown) {
        if (done)
            done(false, string());
        return nullptr;
    }
    RefPtr<NetworkMap> copy = static_cast<NetworkMap*>(maps->createObject().get());
    maps->copyObject(copy, shown);
    copy->locked = locked;
    Done told = done;
    RefPtr<Request> request = maps->request(
        AMirror::commandChange,
        [told](const Message& reply) {
            if (told)
                told(!reply.hasError(), reply.hasError() ? reply.getError() : string());
        },
        copy, true);
    if (!request && done)
        done(false, string("Not connected."));
    return request;
}

string addDependency(NetMapDrawer* drawer, NodeView* parentNode, NodeView* childNode, IBase* parent) {
    Confirmer* confirmer = confirmerOf(drawer);
    AMirror* devices = drawer ? drawer->mirrors().deviceMirror() : nullptr;
    if (!confirmer || !devices || !parentNode || !childNode)
        return string("Not connected.");
    if (!parentNode->isDeviceItem() || !childNode->isDeviceItem())
        return string("A dependency joins two devices.");
    uint32_t parentId = parentNode->getElement()->itemID;
    uint32_t childId = childNode->getElement()->itemID;
    // The devices as the mirror holds them now, not as the gesture began.
    RefPtr<Device> child = deviceCopy(devices, childId);
    Device* above = static_cast<Device*>(devices->find(parentId));
    if (!child || !above)
        return string("The device is no longer there.");
    if (childId == parentId)
        return string("A device cannot depend on itself.");
    for (uint32_t id : child->parentIDs)
        if (id == parentId)
            return isolatedName(child->name) + " already depends on " + isolatedName(above->name) + ".";
    auto parentsOf = [devices](uint32_t id) {
        BaseObject* device = devices->find(id);
        return device ? static_cast<Device*>(device)->parentIDs : vector<uint32_t>();
    };
    if (dependencyMakesCycle(childId, parentId, parentsOf))
        return isolatedName(child->name) + " cannot depend on " + isolatedName(above->name) + ": " +
               isolatedName(above->name) + " already depends on " + isolatedName(child->name) + ".";
    child->parentIDs.push_back(parentId);
    confirmer->begin(nullptr, Confirmer::Callback());
    confirmer->add(devices, Confirmer::commandChange, child, BaseObject::noId);
    confirmer->commitConfirmed(parent);
    return string();
}

bool sendDeviceCommand(NetMapDrawer* drawer, Device* device, uint32_t command) {
    AMirror* devices = drawer ? drawer->mirrors().deviceMirror() : nullptr;
    if (!devices || !device)
        return false;
    return devices->request(command, AMirror::ReplyCallback(), device, true) != nullptr;
}

}  // namespace mapedits

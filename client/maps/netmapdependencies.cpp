// The drawer's dependency arrows: from the node of a device to the node of
// each device that names it among its "parentIDs". A parent that is not on
// the map yet leaves the dependent waiting; the arrow comes when the
// parent's node does.

#include "client/maps/netmapdrawer.h"

#include "base/log.h"
#include "client/maps/dependencyview.h"
#include "client/maps/linkview.h"
#include "client/maps/nodeview.h"
#include "common/amirror.h"
#include "common/devicetypes.h"

namespace {

bool holds(const vector<uint32_t>& ids, uint32_t id) {
    for (uint32_t at : ids)
        if (at == id)
            return true;
    return false;
}

}  // namespace

void NetMapDrawer::updateDependencies(NodeView* node, const vector<uint32_t>& oldParents) {
    RefPtr<NodeView> hold(node);
    vector<uint32_t> newParents = node->device ? node->device->parentIDs : vector<uint32_t>();
    for (uint32_t parent : oldParents) {
        if (holds(newParents, parent))
            continue;
        for (DependencyView* arrow : node->dependencyViews) {
            if (arrow->to != node || !arrow->from->device || arrow->from->device->id != parent)
                continue;
            debugLog() << "rem dep: " << arrow->from->device->name << "->" << (node->device ? node->device->name : "")
                       << endl;
            removeDependency(arrow);
            break;
        }
    }
    for (uint32_t parent : newParents) {
        if (holds(oldParents, parent))
            continue;
        AMirror* devices = mapMirrors.deviceMirror();
        Device* device = devices ? static_cast<Device*>(devices->find(parent)) : nullptr;
        if (!device) {
            addWaiting(node);
            continue;
        }
        if (device->netMapIDs.size() != device->netMapElementIDs.size())
            continue;
        bool onMap = false;
        for (size_t at = 0; at < device->netMapIDs.size(); ++at) {
            if (device->netMapIDs[at] != mapId)
                continue;
            onMap = true;
            NodeView* from = findNode(device->netMapElementIDs[at]);
            if (from)
                addDependency(from, node);
            else
                addWaiting(node);
        }
        // A parent not on this map yet may come: its node brings the arrow.
        if (!onMap)
            addWaiting(node);
    }
    node->parents = newParents;
    if (!node->device)
        return;
    // The nodes that waited for this one.
    vector<RefPtr<NodeView>> waited(waiting);
    for (const RefPtr<NodeView>& other : waited) {
        if (other == node || !other->device)
            continue;
        for (uint32_t parent : other->device->parentIDs) {
            if (parent != node->device->id || other->waitingParents == 0)
                continue;
            addDependency(node, other);
            if (--other->waitingParents == 0)
                eraseWaiting(other);
        }
    }
}

void NetMapDrawer::addDependency(NodeView* from, NodeView* to) {
    for (DependencyView* arrow : to->dependencyViews)
        if (arrow->from == from && arrow->to == to)
            return;
    RefPtr<DependencyView> arrow = new DependencyView(this);
    arrow->from = from;
    arrow->to = to;
    arrow->drawOrder = ++nextOrder;
    dependencyList.push_back(arrow);
    from->dependencyViews.push_back(arrow);
    if (to != from)
        to->dependencyViews.push_back(arrow);
    geometryChanged();
    if (!loading && layer == MapLayer::dependencies) {
        arrow->prepare();
        invalidateView(arrow, false);
    }
}

void NetMapDrawer::addWaiting(NodeView* node) {
    if (node->waitingParents == 0)
        waiting.push_back(node);
    ++node->waitingParents;
}

void NetMapDrawer::eraseWaiting(NodeView* node) {
    for (size_t at = 0; at < waiting.size(); ++at) {
        if (waiting[at] == node) {
            waiting.erase(waiting.begin() + at);
            return;
        }
    }
}

void NetMapDrawer::removeWaiting(NodeView* node) {
    eraseWaiting(node);
    node->waitingParents = 0;
}

void NetMapDrawer::removeDependency(DependencyView* arrow) {
    RefPtr<DependencyView> hold(arrow);
    for (NodeView* end : {arrow->from.get(), arrow->to.get()}) {
        if (!end)
            continue;
        vector<DependencyView*>& list = end->dependencyViews;
        for (size_t at = 0; at < list.size(); ++at) {
            if (list[at] == arrow) {
                list.erase(list.begin() + at);
                break;
            }
        }
    }
    for (size_t at = 0; at < dependencyList.size(); ++at) {
        if (dependencyList[at] == arrow) {
            dependencyList.erase(dependencyList.begin() + at);
            break;
        }
    }
    state.deselect(arrow);
    if (!loading && layer == MapLayer::dependencies)
        invalidateView(arrow, false);
    arrow->detach();
    geometryChanged();
}

void NetMapDrawer::removeDependenciesOf(NodeView* node) {
    RefPtr<NodeView> hold(node);
    vector<DependencyView*> arrows(node->dependencyViews);
    for (DependencyView* arrow : arrows) {
        if (arrow->from == node && arrow->to && arrow->to != node)
            addWaiting(arrow->to);
        removeDependency(arrow);
    }
}

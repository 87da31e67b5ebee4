#include "client/framework/paneltreeplan.h"

#include "base/log.h"

namespace {

struct Planner {
    const PanelElementLookup& lookup;
    set<uint32_t> visited;
    PanelTreePlan& plan;
    unsigned depthLimit;

    int add(uint32_t elementId, unsigned depth) {
        int index = int(plan.nodes.size());
        plan.nodes.push_back(PanelTreeNode());
        PanelElement* element = elementId == BaseObject::noId ? nullptr : lookup(elementId);
        if (!element) return index;
        if (depth >= depthLimit || !visited.insert(elementId).inserted) {
            ++plan.refused;
            debugLog() << "panel element " << elementId << " refused: "
                         << (depth >= depthLimit ? "too deep" : "already in the tree") << endl;
            return index;
        }
        plan.nodes[size_t(index)].element = element;
        if (!element->split) return index;
        uint32_t firstId = element->firstID;
        uint32_t secondId = element->secondID;
        int first = add(firstId, depth + 1);
        int second = add(secondId, depth + 1);
        plan.nodes[size_t(index)].first = first;
        plan.nodes[size_t(index)].second = second;
        return index;
    }
};

}  // namespace

void planPanelTree(uint32_t topId, const PanelElementLookup& lookup, const set<uint32_t>& inUse,
                   PanelTreePlan& plan, unsigned depthLimit) {
    plan.nodes.clear();
    plan.refused = 0;
    Planner planner{lookup, inUse, plan, depthLimit};
    planner.add(topId, 0);
}

#include "gui/win32.h"

#include "client/framework/objecttable.h"

#include "base/membercallback.h"
#include "client/framework/dockarea.h"
#include "client/framework/findbar.h"
#include "client/framework/findstate.h"
#include "common/filteredenum.h"
#include "gui/panes.h"
#include "gui/table.h"

// Find: the find bar under the table, and the walk over the rows shown.

void ObjectTable::onFindButton(IEvent*) {
    toggleFind();
}

void ObjectTable::toggleFind() {
    RefPtr<ObjectTable> self(this);
    if (findBar) {
        closeFind();
        return;
    }
    findBar = createFindBar(dock->getPane(), false);
    findSubscription = subscribe(findBar.get(), this, &ObjectTable::onFind);
    dock->add(findBar.get());
}

void ObjectTable::closeFind() {
    RefPtr<FindBar> bar = findBar;
    findBar = nullptr;
    findSubscription = nullptr;
    if (bar)
        dock->remove(bar.get());
}

void ObjectTable::onFind(FindEvent* event) {
    RefPtr<ObjectTable> self(this);
    FindState* state = event->getState();
    if (state->closed)
        closeFind();
    else
        find(*state);
}

void ObjectTable::find(FindState& state) {
    // The rows as shown, also when no paint has loaded them since a reset.
    table->reloadIfNeeded();
    vector<uint32_t> selection;
    table->getSelection(selection);
    uint32_t start = selection.empty() ? BaseObject::noId : selection[0];
    bool backwards = state.backwards;
    uint32_t first = table->getAdjacentId(start, backwards);
    if (first == BaseObject::noId)
        first = table->getAdjacentId(BaseObject::noId, backwards);
    uint32_t candidate = first;
    while (candidate != BaseObject::noId) {
        BaseObject* object = shown->get(candidate);
        if (!object)
            break;
        for (const Column& column : columns) {
            if (matches(state, column.renderer->getText(object))) {
                table->selectItem(candidate);
                table->showItem(candidate);
                state.status = uint32_t(FindStatus::none);
                return;
            }
        }
        candidate = table->getAdjacentId(candidate, backwards);
        if (candidate == BaseObject::noId)
            candidate = table->getAdjacentId(BaseObject::noId, backwards);
        if (candidate == first)
            break;
    }
    table->selectItem(BaseObject::noId);
    state.status = uint32_t(FindStatus::notFound);
}

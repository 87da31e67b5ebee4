// The map editor's find bar and its search over the map's element views.

#include "gui/win32.h"

#include "client/maps/mapeditorfind.h"

#include "base/membercallback.h"
#include "client/framework/dockarea.h"
#include "client/framework/findbar.h"
#include "client/maps/mapelementview.h"
#include "client/maps/netmapdrawer.h"
#include "client/maps/networkmapeditor.h"
#include "gui/window.h"

MapEditorFind::MapEditorFind(NetworkMapEditor* editor, DockArea* dock) : editor(editor), dock(dock) {}

FindBar* MapEditorFind::bar() const {
    return finder;
}

void MapEditorFind::forgetEditor() {
    findSubscription = nullptr;
    finder = nullptr;
    editor = nullptr;
}

void MapEditorFind::toggle() {
    if (!editor)
        return;
    RefPtr<NetworkMapEditor> hold(editor);
    if (finder) {
        RefPtr<FindBar> shown = finder;
        finder = nullptr;
        findSubscription = nullptr;
        if (dock)
            dock->remove(shown.get());
        if (IWindow* canvas = editor->canvasWindow())
            canvas->setFocus();
        return;
    }
    if (!dock)
        return;
    finder = createFindBar(dock->getPane(), true);
    findSubscription = subscribe(finder.get(), this, &MapEditorFind::onFind);
    dock->add(finder.get());
}

void MapEditorFind::onFind(FindEvent* event) {
    if (!editor)
        return;
    RefPtr<NetworkMapEditor> hold(editor);
    FindState* state = event->getState();
    if (state->closed) {
        if (finder)
            toggle();
        return;
    }
    find(*state);
}

void MapEditorFind::find(FindState& state) {
    if (!editor || editor->isBusy() || (!state.findInLabels && !state.findInTooltips)) {
        foundLast = nullptr;
        state.status = uint32_t(FindStatus::notFound);
        return;
    }
    NetMapDrawer* drawer = editor->drawer();
    // The last find is found again only when it is still on the map.
    vector<MapElementView*> order;
    drawer->elementOrder(order);
    MapElementView* start = nullptr;
    for (MapElementView* view : order)
        if (view == foundLast)
            start = view;
    // From the last find on to the end, then from the first element round
    // to that find again: past the last match Next wraps to the first, and
    // "not found" means none on the whole map.
    for (int round = 0; round < 2; ++round) {
        MapElementView* from = round == 0 ? start : nullptr;
        for (MapElementView* at = editor->nextElementView(from, state.backwards); at;
             at = editor->nextElementView(at, state.backwards)) {
            at->prepare();
            bool found = (state.findInLabels && matches(state, at->getLabelText())) ||
                         (state.findInTooltips && matches(state, editor->tooltipText(at)));
            if (found) {
                foundLast = at;
                drawer->viewState().setSelection(vector<MapElementView*>({at}));
                editor->scrollToView(at);
                state.status = uint32_t(FindStatus::none);
                return;
            }
            if (at == start)
                break;
        }
        if (!start)
            break;
    }
    foundLast = nullptr;
    state.status = uint32_t(FindStatus::notFound);
}

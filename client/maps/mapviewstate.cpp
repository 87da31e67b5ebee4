#include "client/maps/mapviewstate.h"

#include "client/maps/mapeditmath.h"
#include "client/maps/nodeview.h"
#include "core/set.h"

MapViewState::MapViewState(const MapViewOwner& owner)
    : owner(owner), zoom(100), addedByCtrl(false), pressHit(false) {}

MapViewState::~MapViewState() = default;

void MapViewState::setZoom(int percent, const Point& anchor) {
    int wanted = percent < 1 ? 1 : percent > maxMapZoom ? maxMapZoom : percent;
    if (wanted == zoom)
        return;
    Point at = anchor;
    if (at == Point() && owner.drawnSize) {
        Point size = owner.drawnSize();
        at = Point(size.x / 2, size.y / 2);
    }
    Point mapPoint = unzoomed(at + scroll);
    zoom = wanted;
    Point moved = zoomed(mapPoint);
    scroll = Point(moved.x - at.x < 0 ? 0 : moved.x - at.x, moved.y - at.y < 0 ? 0 : moved.y - at.y);
    if (owner.onZoomChanged)
        owner.onZoomChanged();
}

void MapViewState::setScroll(const Point& position, bool repaint) {
    Point clamped(position.x < scrollOrigin.x ? scrollOrigin.x : position.x,
                  position.y < scrollOrigin.y ? scrollOrigin.y : position.y);
    if (clamped == scroll)
        return;
    scroll = clamped;
    if (repaint && owner.onRepaintAll)
        owner.onRepaintAll();
}

void MapViewState::beginExport(const Point& origin) {
    exportScroll = scroll;
    scroll = origin;
}

void MapViewState::endExport() {
    scroll = exportScroll;
}

// ---- selection ----

bool MapViewState::isSelected(MapElementView* view) const {
    return view && view->selected;
}

void MapViewState::repaintView(MapElementView* view) {
    if (owner.onRepaintView)
        owner.onRepaintView(view);
}

void MapViewState::announceSelection() {
    if (owner.onSelectionChanged)
        owner.onSelectionChanged();
}

bool MapViewState::dropFromSelection(MapElementView* view) {
    bool held = view->selected;
    view->selected = false;
    for (size_t at = 0; at < selection.size(); ++at) {
        if (selection[at] == view) {
            selection.erase(selection.begin() + at);
            held = true;
            break;
        }
    }
    for (size_t at = 0; at < selectionSnapshot.size(); ++at) {
        if (selectionSnapshot[at] == view) {
            selectionSnapshot.erase(selectionSnapshot.begin() + at);
            break;
        }
    }
    return held;
}

void MapViewState::unselectAll(bool repaint) {
    for (const RefPtr<MapElementView>& view : selection) {
        view->selected = false;
        if (repaint)
            repaintView(view);
    }
    selection.clear();
    selectionSnapshot.clear();
}

void MapViewState::addToSelection(MapElementView* view) {
    if (view->selected)
        return;
    view->selected = true;
    selection.push_back(view);
}

void MapViewState::selectAt(const Point& point, const SelectClick& click) {
    bool ctrl = click.isCtrl;
    bool release = click.isRelease;
    RefPtr<MapElementView> view = owner.hitTest ? owner.hitTest(point) : nullptr;
    if (ctrl && selection.size() == 1 && selection[0]->getElement()->type != MapElementType::item)
        view = nullptr;
    if (!view) {
        if (!ctrl)
            unselectAll(true);
        else
            selectionSnapshot = selection;
        pressHit = false;
    } else if (!ctrl) {
        if (release || !view->selected) {
            unselectAll(true);
            addToSelection(view);
            repaintView(view);
            if (owner.bringToFront)
                owner.bringToFront(view);
        }
    } else {
        if (view->selected) {
            if (release && !addedByCtrl)
                dropFromSelection(view);
            addedByCtrl = false;
        } else if (!release) {
            if (owner.bringToFront)
                owner.bringToFront(view);
            addToSelection(view);
            addedByCtrl = true;
        }
        repaintView(view);
    }
    if (view)
        pressHit = true;
    announceSelection();
}

void MapViewState::setSelection(const vector<MapElementView*>& views) {
    for (const RefPtr<MapElementView>& view : selection) {
        view->selected = false;
        repaintView(view);
    }
    selection.clear();
    for (MapElementView* view : views) {
        if (view->selected)
            continue;
        addToSelection(view);
        repaintView(view);
    }
    selectionSnapshot = selection;
    announceSelection();
}

void MapViewState::selectInBand(const Rect& band) {
    vector<MapElementView*> meeting;
    if (owner.viewsInBand)
        owner.viewsInBand(band, meeting);
    set<uintptr_t> toggled;
    for (MapElementView* view : meeting)
        toggled.insert(uintptr_t(view));
    set<uintptr_t> kept;
    for (const RefPtr<MapElementView>& view : selectionSnapshot)
        kept.insert(uintptr_t(view.get()));
    // The kept selection, less what the band toggles off, then what it
    // toggles on.
    vector<MapElementView*> wanted;
    for (const RefPtr<MapElementView>& view : selectionSnapshot)
        if (!toggled.contains(uintptr_t(view.get())))
            wanted.push_back(view);
    for (MapElementView* view : meeting)
        if (!kept.contains(uintptr_t(view)))
            wanted.push_back(view);
    bool same = wanted.size() == selection.size();
    for (size_t at = 0; same && at < wanted.size(); ++at)
        same = selection[at] == wanted[at];
    if (same)
        return;
    // Only what changed is repainted.
    vector<RefPtr<MapElementView>> before = selection;
    set<uintptr_t> was;
    for (const RefPtr<MapElementView>& view : before) {
        view->selected = false;
        was.insert(uintptr_t(view.get()));
    }
    selection.clear();
    for (MapElementView* view : wanted) {
        addToSelection(view);
        if (!was.contains(uintptr_t(view)))
            repaintView(view);
    }
    for (const RefPtr<MapElementView>& view : before)
        if (!view->selected)
            repaintView(view);
    announceSelection();
}

void MapViewState::clearSelection() {
    unselectAll(false);
    announceSelection();
}

void MapViewState::deselect(MapElementView* view) {
    if (dropFromSelection(view))
        announceSelection();
}

void MapViewState::forgetView(MapElementView* view) {
    if (linkSource == view)
        linkSource = nullptr;
    if (linkTarget == view)
        linkTarget = nullptr;
    movedTo.erase(view->getElement()->id);
    dropFromSelection(view);
    announceSelection();
}

void MapViewState::forgetAllViews() {
    selection.clear();
    selectionSnapshot.clear();
    linkSource = nullptr;
    linkTarget = nullptr;
    movedTo.clear();
}

// ---- the band and the add-link line ----

void MapViewState::setRubberBand(const Point& start, const Point& end) {
    bandStart = start;
    bandEnd = end;
}

void MapViewState::setAddLink(NodeView* source, NodeView* target, const Point& end) {
    linkSource = source;
    linkTarget = source ? target : nullptr;
    linkEnd = end;
}

// ---- local positions ----

void MapViewState::setLocalPosition(NodeView* view, const Point& mapPoint) {
    Point bounded = boundedMapPoint(mapPoint);
    uint32_t id = view->getElement()->id;
    auto found = movedTo.find(id);
    if (found != movedTo.end() && found->value == bounded)
        return;
    movedTo[id] = bounded;
    if (owner.onPlaceChanged)
        owner.onPlaceChanged(id);
}

bool MapViewState::getLocalPosition(uint32_t elementId, Point& mapPoint) const {
    auto found = movedTo.find(elementId);
    if (found == movedTo.end())
        return false;
    mapPoint = found->value;
    return true;
}

void MapViewState::dropLocalPositions(const vector<uint32_t>& elementIds) {
    for (uint32_t id : elementIds)
        if (movedTo.erase(id) && owner.onPlaceChanged)
            owner.onPlaceChanged(id);
}

void MapViewState::dropAllLocalPositions() {
    vector<uint32_t> ids;
    for (auto& entry : movedTo)
        ids.push_back(entry.key);
    dropLocalPositions(ids);
}

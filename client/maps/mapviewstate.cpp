#include "client/maps/mapviewstate.h"

MapViewState::MapViewState(const MapViewOwner& owner) : owner(owner), zoom(100) {}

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

// The drawer's painting: the paint pass, the extent, the background
// picture, invalidation, hit tests, the views a band meets, the zoom's
// rescaling and the layer.

#include "client/maps/netmapdrawer.h"

#include "base/membercallback.h"
#include "client/framework/fontface.h"
#include "client/framework/fontmanager.h"
#include "client/framework/imagesurface.h"
#include "client/framework/picture.h"
#include "client/framework/picturecache.h"
#include "client/framework/picturerendering.h"
#include "client/framework/scaledfont.h"
#include "client/framework/textlayout.h"
#include "client/maps/dependencyview.h"
#include "client/maps/linkview.h"
#include "client/maps/nodeview.h"
#include "client/session/filestore.h"
#include "common/config.h"
#include "common/networktypes.h"

#include <cairo.h>
#include <math.h>

namespace {

const int mapCoordinateLimit = 65535;
// The background is rendered once at most this large and scaled by cairo
// beyond, so that a huge picture costs bounded memory and time.
const int maxBackgroundSide = 4096;
const int64_t maxBackgroundPixels = int64_t(8) << 20;
const unsigned loadingFontSize = 12;

Point boundedRendering(const Point& size) {
    double scale = 1;
    if (size.x > maxBackgroundSide)
        scale = double(maxBackgroundSide) / size.x;
    if (size.y * scale > maxBackgroundSide)
        scale = double(maxBackgroundSide) / size.y;
    double pixels = double(size.x) * scale * double(size.y) * scale;
    if (pixels > double(maxBackgroundPixels))
        scale *= __builtin_sqrt(double(maxBackgroundPixels) / pixels);
    int width = int(size.x * scale);
    int height = int(size.y * scale);
    return Point(width < 1 ? 1 : width, height < 1 ? 1 : height);
}

// The stages of a frame: what lies under the views, the lines, the link
// being added, the nodes, what lies over them.
enum FrameStage { frameUnder, frameLines, frameNewLink, frameNodes, frameOver, frameDone };
// Views drawn or prepared between two questions whether to go on.
const size_t viewsPerAsk = 16;

bool intersects(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

// ---- painting ----

Point NetMapDrawer::getExtent() {
    if (!nodesMeasured) {
        Point reach;
        Point start;
        Point place;
        for (auto& entry : nodeIndex) {
            NodeView* node = entry.value;
            node->prepare();
            if (node->hasOutline()) {
                const Rect& bounds = node->getBounds();
                reach = reach.max(Point(bounds.right, bounds.bottom));
                // A node at 0, or a label wider than its node's place, reaches
                // left of (above) the map's 0: the extent holds it whole.
                start = Point(bounds.left < start.x ? bounds.left : start.x,
                              bounds.top < start.y ? bounds.top : start.y);
            }
            NetworkMapElement* element = node->getElement();
            Point at;
            if (!state.hasLocalPositions() || !state.getLocalPosition(element->id, at))
                at = Point(element->itemX > uint32_t(mapCoordinateLimit) ? mapCoordinateLimit : int(element->itemX),
                           element->itemY > uint32_t(mapCoordinateLimit) ? mapCoordinateLimit : int(element->itemY));
            place = place.max(at);
        }
        nodeExtent = reach;
        nodeOrigin = start;
        nodeFurthest = place;
        nodesMeasured = true;
    }
    Point extent = nodeExtent;
    Point origin = nodeOrigin;
    Point furthest = nodeFurthest;
    int shadow = state.zoomed(4);
    int limit = state.zoomed(mapCoordinateLimit);
    extent = Point(extent.x + shadow > limit ? limit : extent.x + shadow,
                   extent.y + shadow > limit ? limit : extent.y + shadow);
    if (news.keepExtent && news.keepExtent()) {
        extent = extent.max(lastExtent);
        origin = Point(extentOrigin.x < origin.x ? extentOrigin.x : origin.x,
                       extentOrigin.y < origin.y ? extentOrigin.y : origin.y);
        if (furthestKnown)
            furthest = lastFurthest;
    }
    extent = extent.max(state.zoomed(backgroundZoomless));
    furthest = furthest.max(backgroundZoomless);
    lastExtent = extent;
    extentOrigin = origin;
    state.setScrollOrigin(origin);
    currentFurthest = furthest;
    return extent;
}

Point NetMapDrawer::contentSize() {
    Point extent = getExtent();
    return Point(extent.x - extentOrigin.x, extent.y - extentOrigin.y);
}

void NetMapDrawer::draw(cairo_t* cr, const Point& size) {
    MapFrameCursor whole;
    drawPart(cr, size, whole, function<bool()>());
}

size_t NetMapDrawer::viewCount() const {
    return nodeList.size() + (layer == MapLayer::links ? linkList.size() : dependencyList.size());
}

bool NetMapDrawer::prepareNodes(size_t& next, const function<bool()>& goOn) {
    for (size_t asked = 1; next < nodeList.size(); ++next, ++asked) {
        if (goOn && asked % viewsPerAsk == 0 && !goOn())
            return false;
        nodeList[next]->prepare();
    }
    return true;
}

bool NetMapDrawer::drawPart(cairo_t* cr, const Point& size, MapFrameCursor& cursor, const function<bool()>& goOn) {
    RefPtr<NetMapDrawer> hold(this);
    auto timeUp = [&goOn](size_t drawn) { return goOn && drawn % viewsPerAsk == 0 && !goOn(); };
    if (cursor.stage == frameDone)
        return true;
    if (cursor.stage == frameUnder) {
        Config* settings = mapMirrors.config();
        NetworkMap* netMap = mapMirrors.getMap();
        cairo_set_antialias(cr, settings->mapAntialiasedGeometry ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
        uint32_t backgroundColor = !netMap                      ? 0xFFFFFF
                                   : netMap->useBackgroundColor ? netMap->backgroundColor
                                                                : settings->mapBackgroundColor;
        setMapColor(cr, backgroundColor);
        cairo_paint(cr);
        if (loading) {
            drawLoading(cr);
            cursor.stage = frameDone;
            return true;
        }
        Point extent = getExtent();
        if (exporting) {
            // Nothing of an export's size reaches the window.
        } else if (!furthestKnown || currentFurthest != lastFurthest || size != reportedSize) {
            lastFurthest = currentFurthest;
            furthestKnown = true;
            int before = state.getZoom();
            if (news.onContentSize)
                news.onContentSize(
                    size, state.unzoomed(Point(extent.x - extentOrigin.x, extent.y - extentOrigin.y)) + Point(5, 5));
            if (state.getZoom() != before)
                extent = getExtent();
        }
        if (!exporting && (extent != reportedExtent || extentOrigin != reportedOrigin || size != reportedSize)) {
            reportedExtent = extent;
            reportedOrigin = extentOrigin;
            reportedSize = size;
            if (news.onExtentChanged)
                news.onExtentChanged();
        }
        double x1, y1, x2, y2;
        cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
        cursor.clip = Rect(int(x1) - 1, int(y1) - 1, int(x2) + 1, int(y2) + 1);
        clipArea = cursor.clip;
        drawBackground(cr, size);
        cursor.stage = frameLines;
        cursor.next = 0;
    }
    clipArea = cursor.clip;
    const Point& scroll = state.getScroll();
    // Links out of what is painted are prepared when they come into view.
    Rect painted = clipArea;
    painted.offset(scroll.x, scroll.y);
    size_t drawn = 0;
    if (cursor.stage == frameLines) {
        if (layer == MapLayer::links) {
            for (; cursor.next < linkList.size(); ++cursor.next) {
                if (timeUp(++drawn)) {
                    clipArea = Rect();
                    return false;
                }
                LinkView* link = linkList[cursor.next];
                if (!clipArea.isEmpty() && !link->mayMeet(painted))
                    continue;
                link->prepare();
                drawView(cr, link);
            }
        } else {
            for (; cursor.next < dependencyList.size(); ++cursor.next) {
                if (timeUp(++drawn)) {
                    clipArea = Rect();
                    return false;
                }
                DependencyView* arrow = dependencyList[cursor.next];
                arrow->prepare();
                drawView(cr, arrow);
            }
        }
        cursor.stage = frameNewLink;
    }
    if (cursor.stage == frameNewLink) {
        if (NodeView* linkSource = state.addLinkSource()) {
            const Point& linkEnd = state.addLinkEnd();
            cairo_save(cr);
            cairo_set_line_width(cr, state.zoomed(2));
            cairo_set_source_rgb(cr, 0, 0, 0);
            Point from = linkSource->getPosition();
            cairo_move_to(cr, from.x - scroll.x, from.y - scroll.y);
            cairo_line_to(cr, linkEnd.x - scroll.x, linkEnd.y - scroll.y);
            cairo_stroke(cr);
            if (layer == MapLayer::dependencies) {
                cairo_translate(cr, -scroll.x, -scroll.y);
                makeArrowHead(from, linkEnd, unsigned(state.zoomed(8))).appendTo(cr);
                cairo_fill(cr);
            }
            cairo_restore(cr);
        }
        cursor.stage = frameNodes;
        cursor.next = 0;
    }
    if (cursor.stage == frameNodes) {
        for (; cursor.next < nodeList.size(); ++cursor.next) {
            if (timeUp(++drawn)) {
                clipArea = Rect();
                return false;
            }
            NodeView* node = nodeList[cursor.next];
            if (layer == MapLayer::links || node->isDeviceItem())
                drawView(cr, node);
        }
        cursor.stage = frameOver;
    }
    if (!exporting)
        drawBackgroundProblem(cr, size);
    const Point& bandStart = state.rubberBandStart();
    const Point& bandEnd = state.rubberBandEnd();
    if (bandStart != bandEnd) {
        cairo_save(cr);
        cairo_set_line_width(cr, 1);
        cairo_set_source_rgb(cr, 0, 0, 0);
        Point low(bandStart.x < bandEnd.x ? bandStart.x : bandEnd.x, bandStart.y < bandEnd.y ? bandStart.y : bandEnd.y);
        Point high(bandStart.x < bandEnd.x ? bandEnd.x : bandStart.x,
                   bandStart.y < bandEnd.y ? bandEnd.y : bandStart.y);
        cairo_rectangle(cr, low.x - scroll.x + 0.5, low.y - scroll.y + 0.5, high.x - low.x - 1, high.y - low.y - 1);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    clipArea = Rect();
    cursor.stage = frameDone;
    return true;
}

void NetMapDrawer::drawLoading(cairo_t* cr) {
    FontFace* face = fontManager ? fontManager->getFace(string()) : nullptr;
    RefPtr<ScaledFont> font = face ? fontManager->getScaledFont(face, loadingFontSize) : nullptr;
    if (!font || !font->getCairoFont())
        return;
    cairo_save(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_scaled_font(cr, font->getCairoFont());
    const string text("Loading...");
    // The baseline at (40, 50).
    drawMultilineTextCentered(cr, Point(40, 50 - int(font->ascent())), font->measureLines(text).x, text);
    cairo_restore(cr);
}

// Why the background (or else an element's picture) is missing, in the
// map's top left corner over the elements, cut to the map's width.
void NetMapDrawer::notePictureProblem(const string& fileName, const string& reason) {
    pictureNote = "The picture " + fileName + " of a map element is not shown: " + reason;
    invalidateAll();
}

void NetMapDrawer::setActivityNote(const string& note) {
    if (note == activityLine)
        return;
    activityLine = note;
    invalidateAll();
}

void NetMapDrawer::setHintNote(const string& note) {
    if (note == hintLine)
        return;
    hintLine = note;
    invalidateAll();
}

void NetMapDrawer::drawBackgroundProblem(cairo_t* cr, const Point& size) {
    const string& problem = backgroundNote.empty() ? pictureNote : backgroundNote;
    const string& told = problem.empty() ? activityLine : problem;
    const string& note = hintLine.empty() ? told : hintLine;
    if (note.empty())
        return;
    FontFace* face = fontManager ? fontManager->getFace(string()) : nullptr;
    RefPtr<ScaledFont> font = face ? fontManager->getScaledFont(face, loadingFontSize) : nullptr;
    if (!font || !font->getCairoFont())
        return;
    const int margin = 4;
    double width = 0;
    string line = font->ellipsize(note, size.x - 4 * margin, &width);
    if (line.empty())
        return;
    int height = font->measureLines(line).y;
    cairo_save(cr);
    cairo_set_source_rgb(cr, 1, 1, 0.88);
    cairo_rectangle(cr, margin, margin, ceil(width) + 2 * margin, height + 2 * margin);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_scaled_font(cr, font->getCairoFont());
    drawMultilineTextCentered(cr, Point(2 * margin, 2 * margin), int(ceil(width)), line);
    cairo_restore(cr);
}

void NetMapDrawer::drawView(cairo_t* cr, MapElementView* view) {
    if (!view->hasOutline())
        return;
    const Point& scroll = state.getScroll();
    Rect shown = view->getBounds();
    shown.offset(-scroll.x, -scroll.y);
    // Outside the area being painted there is nothing to draw.
    if (!clipArea.isEmpty() && !intersects(shown, clipArea))
        return;
    view->draw(cr, scroll, view->selected);
}

void NetMapDrawer::drawBackground(cairo_t* cr, const Point& size) {
    // A picture that was too costly to draw is not tried again at
    // another size.
    if (!background || !background->picture() || !backgroundNote.empty())
        return;
    Point tile = state.zoomed(backgroundZoomless);
    NetworkMap* netMap = mapMirrors.getMap();
    if (tile.x <= 0 || tile.y <= 0)
        return;
    Point wanted = boundedRendering(tile);
    if (backgroundRenderedFor != wanted && (!backgroundPending || backgroundPending->size() != wanted)) {
        // Off the GUI thread: a picture within the limits may still take
        // a second to draw.
        RefPtr<PictureRendering> started =
            PictureRendering::start(background->picture(), wanted,
                                    [this, wanted](ImageSurface* made, const string& problem) {
                                        backgroundRendering = made;
                                        backgroundRenderedFor = wanted;
                                        backgroundPending = nullptr;
                                        if (!problem.empty())
                                            backgroundNote = "The map's background picture " + backgroundName +
                                                             " is not shown: " + problem;
                                        invalidateAll();
                                    });
        if (backgroundRenderedFor != wanted)
            backgroundPending = started;
    }
    if (!backgroundRendering)
        return;
    cairo_surface_t* surface = backgroundRendering->getCairoSurface();
    if (!surface)
        return;
    Point rendered = backgroundRenderedFor;
    const Point& scroll = state.getScroll();
    Point origin(-scroll.x, -scroll.y);
    Rect covered(origin, tile);
    if (netMap && netMap->imageTile) {
        TileGrid grid = tileGrid(size, tile, scroll);
        if (grid.columns == 0)
            return;
        origin = grid.first;
        covered = Rect(Point(0, 0), size);
    }
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    cairo_matrix_t matrix;
    cairo_matrix_init_scale(&matrix, double(rendered.x) / tile.x, double(rendered.y) / tile.y);
    cairo_matrix_translate(&matrix, -origin.x, -origin.y);
    cairo_pattern_set_matrix(pattern, &matrix);
    cairo_pattern_set_extend(pattern, netMap && netMap->imageTile ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_NONE);
    cairo_save(cr);
    cairo_set_source(cr, pattern);
    cairo_rectangle(cr, covered.left, covered.top, covered.width(), covered.height());
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(pattern);
}

void NetMapDrawer::onPictureRendered(IEvent*) {
    invalidateAll();
}

void NetMapDrawer::requestBackground() {
    cancelBackground();
    FileStore* store = fileStore();
    NetworkMap* netMap = mapMirrors.getMap();
    if (!netMap || netMap->imageID == MapElementView::noId || !store)
        return;
    if (!backgroundLoaded)
        backgroundLoaded = listenerOf(this, &NetMapDrawer::onBackgroundLoaded);
    backgroundAnswered = false;
    RefPtr<TransferSubscription> transfer = store->subscribeDownload(netMap->imageID, backgroundLoaded, nullptr, false);
    // A cached copy answers before download returns.
    if (!backgroundAnswered)
        backgroundTransfer = transfer;
}

void NetMapDrawer::cancelBackground() {
    backgroundTransfer = nullptr;
}

void NetMapDrawer::onBackgroundLoaded(FileTransferEvent* result) {
    if (!result || result->state == FileTransferEvent::progress)
        return;
    backgroundTransfer = nullptr;
    backgroundAnswered = true;
    NetworkMap* netMap = mapMirrors.getMap();
    background = nullptr;
    backgroundRendering = nullptr;
    backgroundRenderedFor = Point();
    backgroundPending = nullptr;
    backgroundZoomless = Point();
    backgroundNote.clear();
    backgroundName = result->file ? result->file->name : string();
    if (result->state == FileTransferEvent::failed)
        backgroundNote = "The map's background picture could not be fetched: " + result->text;
    if (result->state == FileTransferEvent::done && result->file && pictureCache && netMap) {
        background = pictureCache->get(result->file);
        Point natural = background->getSize();
        if (natural.x <= 0 || natural.y <= 0)
            backgroundNote = "The map's background picture " + backgroundName +
                             " is not shown: " + background->loadProblem();
        uint32_t scale = netMap->imageScale;
        auto side = [scale](int64_t length) {
            int64_t scaled = length * int64_t(scale) / 100;
            return int(scaled > mapCoordinateLimit ? mapCoordinateLimit : scaled);
        };
        backgroundZoomless = Point(side(natural.x), side(natural.y));
    }
    invalidateAll();
}

MapPath NetMapDrawer::shapeOutline(const MapShapeKey& key, Rect& bounds) {
    auto found = shapeOutlines.find(key);
    if (found != shapeOutlines.end()) {
        bounds = found->value.bounds;
        return found->value.path;
    }
    ShapeOutline made;
    Point content(key.width, key.height);
    made.path = key.shape == labelBoxShape ? makeLabelBox(content) : makeShapePath(key.shape, content, key.zoom);
    made.bounds = made.path ? pathBounds(made.path) : Rect();
    if (shapeOutlines.size() >= maxShapeOutlines)
        shapeOutlines.clear();
    shapeOutlines.insert(key, made);
    bounds = made.bounds;
    return made.path;
}

MapPath NetMapDrawer::labelBoxOutline(const Point& content, Rect& bounds) {
    return shapeOutline(MapShapeKey{labelBoxShape, content.x, content.y, 0}, bounds);
}

// ---- invalidation ----

void NetMapDrawer::invalidateArea(const Rect& rect) {
    Rect area = rect;
    area.offset(-state.getScroll().x, -state.getScroll().y);
    int shadow = state.zoomed(4);
    area.right += shadow;
    area.bottom += shadow;
    area = area.intersection(Rect(state.getWindowSize()));
    if (area.width() == 0 && area.height() == 0)
        return;
    invalidateRect(area);
}

void NetMapDrawer::invalidateView(MapElementView* view, bool withLinks) {
    invalidateArea(viewArea(view, withLinks));
}

Rect NetMapDrawer::viewArea(MapElementView* view, bool withLinks) {
    Rect area = view->getBounds();
    NodeView* node = view->asNode();
    if (node && withLinks) {
        // A link follows its ends by itself; its label is not touched.
        for (LinkView* link : node->linkViews) {
            link->prepare();
            area.unite(link->getBounds());
        }
        if (layer == MapLayer::dependencies) {
            for (DependencyView* arrow : node->dependencyViews) {
                arrow->refresh();
                arrow->prepare();
                area.unite(arrow->getBounds());
            }
        }
    }
    return area;
}

void NetMapDrawer::moveView(NodeView* view) {
    if (!view->hasOutline())
        return;
    // The old place as drawn: the links' present outlines, not outlines
    // built again where nothing moved yet.
    Rect old = view->getBounds();
    bool drawnLinks = true;
    for (LinkView* link : view->linkViews)
        drawnLinks = drawnLinks && link->hasOutline();
    if (layer == MapLayer::dependencies)
        for (DependencyView* arrow : view->dependencyViews)
            drawnLinks = drawnLinks && arrow->hasOutline();
    if (drawnLinks) {
        for (LinkView* link : view->linkViews)
            old.unite(link->getBounds());
        if (layer == MapLayer::dependencies)
            for (DependencyView* arrow : view->dependencyViews)
                old.unite(arrow->getBounds());
        invalidateArea(old);
    } else {
        invalidateView(view, true);
    }
    view->moveTo(view->elementPosition());
    // Its links follow it: their new place is painted too.
    invalidateView(view, true);
}

void NetMapDrawer::beginExport() {
    exporting = true;
    state.beginExport(extentOrigin);
}

void NetMapDrawer::endExport() {
    state.endExport();
    exporting = false;
}

// ---- hit tests ----

void NetMapDrawer::rebuildGrid() {
    Rect area;
    auto cover = [&area](MapElementView* view) {
        view->prepare();
        if (view->hasOutline())
            area.unite(view->getBounds());
    };
    for (const RefPtr<NodeView>& node : nodeList)
        cover(node);
    for (const RefPtr<LinkView>& link : linkList)
        cover(link);
    for (const RefPtr<DependencyView>& arrow : dependencyList)
        cover(arrow);
    grid.reset(area);
    for (const RefPtr<NodeView>& node : nodeList)
        grid.add(node, node->hasOutline() ? node->getBounds() : Rect());
    for (const RefPtr<LinkView>& link : linkList)
        grid.add(link, link->hasOutline() ? link->getBounds() : Rect());
    for (const RefPtr<DependencyView>& arrow : dependencyList)
        grid.add(arrow, arrow->hasOutline() ? arrow->getBounds() : Rect());
    gridStale = false;
}

MapElementView* NetMapDrawer::hitTest(const Point& point) {
    if (loading)
        return nullptr;
    if (gridStale)
        rebuildGrid();
    vector<MapElementView*> near;
    grid.candidates(point, near);
    // The topmost of each kind: nodes win over what lies under them.
    MapElementView* nodeHit = nullptr;
    MapElementView* lineHit = nullptr;
    for (MapElementView* view : near) {
        NodeView* node = view->asNode();
        bool line = layer == MapLayer::links ? view->asLink() != nullptr : view->asDependency() != nullptr;
        if (node ? layer == MapLayer::dependencies && !node->isDeviceItem() : !line)
            continue;
        MapElementView*& best = node ? nodeHit : lineHit;
        if (best && best->drawOrder > view->drawOrder)
            continue;
        ++hitTests;
        if (view->hitTest(point))
            best = view;
    }
    return nodeHit ? nodeHit : lineHit;
}

// ---- the band's views ----

void NetMapDrawer::viewsInBand(const Rect& band, vector<MapElementView*>& out) {
    auto inBand = [&band](MapElementView* view) {
        view->prepare();
        return view->hasOutline() && intersects(view->getBounds(), band);
    };
    for (const RefPtr<NodeView>& node : nodeList)
        if ((layer == MapLayer::links || node->isDeviceItem()) && inBand(node))
            out.push_back(node);
    if (layer == MapLayer::links)
        for (const RefPtr<LinkView>& link : linkList)
            if (inBand(link))
                out.push_back(link);
}

void NetMapDrawer::bringToFront(MapElementView* view) {
    RefPtr<MapElementView> hold(view);
    auto moveLast = [view](auto& list) {
        for (size_t at = 0; at < list.size(); ++at) {
            if (list[at].get() == view) {
                auto kept = list[at];
                list.erase(list.begin() + at);
                list.push_back(kept);
                return;
            }
        }
    };
    if (view->asNode())
        moveLast(nodeList);
    else if (view->asLink())
        moveLast(linkList);
    else
        moveLast(dependencyList);
    view->drawOrder = ++nextOrder;
}

// ---- zoom and layer ----

void NetMapDrawer::onZoomChanged() {
    for (const RefPtr<NodeView>& node : nodeList)
        node->rescale();
    for (const RefPtr<LinkView>& link : linkList)
        link->rescale();
    for (const RefPtr<DependencyView>& arrow : dependencyList)
        arrow->rescale();
    geometryChanged();
    invalidateAll();
}

void NetMapDrawer::setLayer(MapLayer value) {
    layer = value == MapLayer::dependencies ? MapLayer::dependencies : MapLayer::links;
    if (layer == MapLayer::links)
        for (const RefPtr<LinkView>& link : linkList)
            link->refresh();
    else
        for (const RefPtr<DependencyView>& arrow : dependencyList)
            arrow->refresh();
    state.setAddLink(nullptr, nullptr, Point());
    state.clearSelection();
    geometryChanged();
    invalidateAll();
}

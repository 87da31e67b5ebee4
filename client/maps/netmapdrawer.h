#pragma once
// One network map drawn with live status. The drawer turns the map's
// elements into views (NodeView, LinkView; DependencyView from the devices'
// "parentIDs") once its mirrors (MapMirrors) loaded them, and each push
// they tell into the smallest repaint it can: the bounds of the views
// concerned, told through invalidateRect; only a change of the map's
// settings, the configuration or the zoom repaints everything. What its
// window shows of the map (zoom, scroll, selection, rubber band, the
// add-link line, the nodes' local positions) is its view state
// (MapViewState), which it owns, repaints after and answers hit tests for;
// the layer (MapLayer) is the drawer's.
//
// Its news (MapDrawerNews: onInvalidate and the rest) are functions that the
// window showing the drawer sets. The drawer never paints outside draw.
//
// Hit tests look only at the views near the point (a grid over the views'
// bounds, rebuilt after their geometry changed); the curved dependency
// arrows find their next hops by one breadth-first search each.

#include "base/callbacklist.h"
#include "base/function.h"
#include "base/geometry.h"
#include "base/valueset.h"
#include "client/framework/drawcontext.h"
#include "client/maps/mapelementview.h"
#include "client/maps/maphitgrid.h"
#include "client/maps/maplinkbindings.h"
#include "client/maps/mapmirrors.h"
#include "client/maps/mapviewstate.h"
#include "core/make.h"
#include "core/map.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

// What a map shows besides its items: its links, or the dependency arrows
// between devices (and then only device items are drawn and hit).
#define MAP_LAYER_VALUES(row) row(links, 0, "links") row(dependencies, 1, "dependencies")
VALUE_SET(MapLayer, mapLayerChoices, MAP_LAYER_VALUES)

class BaseObject;
class CachedPicture;
class ClientSession;
class DependencyView;
class Device;
class FileStore;
struct FileTransferEvent;
class FontManager;
class ImageSurface;
class Link;
class LinkView;
class NetworkMap;
class NetworkMapElement;
class NodeView;
class PictureCache;
class PictureRendering;
class Subscription;
class TemplateContext;

// A node outline's shape, content size and zoom: the outline and its bounds
// depend on nothing else.
struct MapShapeKey {
    uint32_t shape;
    int width;
    int height;
    int zoom;
};
template <>
struct KeyOrder<MapShapeKey> {
    static bool less(const MapShapeKey& x, const MapShapeKey& y) {
        if (x.shape != y.shape)
            return x.shape < y.shape;
        if (x.width != y.width)
            return x.width < y.width;
        if (x.height != y.height)
            return x.height < y.height;
        return x.zoom < y.zoom;
    }
};

// What a drawer tells the window that shows it: each is a function the
// window sets (`news.onLoaded = [this] { onLoaded(); };`), and one left
// empty is not told. The window empties them when it goes.
struct MapDrawerNews {
    // The map's elements are on screen.
    function<void()> onLoaded;
    // The rectangle (window pixels) must be painted again; an all-zero one
    // means everything.
    function<void(const Rect&)> onInvalidate;
    function<void()> onMapSettingsChanged;
    function<void()> onExtentChanged;
    // Answers true to keep the extent from shrinking (unset: it shrinks).
    function<bool()> keepExtent;
    // The drawing size and the content size (unzoomed extent + (5, 5)).
    function<void(const Point& drawingSize, const Point& contentSize)> onContentSize;
    function<void()> onSelectionChanged;
    function<void(ListChange code, BaseObject* object)> onDiscoverInfoChanged;
};

// How far a frame drawn in parts (NetMapDrawer::drawPart) has come.
struct MapFrameCursor {
    int stage = 0;
    size_t next = 0;
    // The area the frame covers, taken at its first part.
    Rect clip;
};

class NetMapDrawer : public DrawContext {
    MADE_BY_MAKE;

public:
    // A drawer is made by make<NetMapDrawer>(session, mapId, news), whose
    // setUp loads the mirrors: loaded ones answer at once, so the news are
    // given before.
    NetMapDrawer(ClientSession* session, uint32_t mapId, const MapDrawerNews& news = MapDrawerNews());
    // Cancels the background download; stops following the mirrors and
    // releases the views.
    ~NetMapDrawer() override;

    void draw(cairo_t* cr, const Point& size) override;
    // Draws on from where the cursor stands while goOn answers true (asked
    // every few views; empty: to the end); true when the frame is done.
    // Given the same context throughout, whose state carries from part to
    // part as within one drawing, the frame is the one draw makes.
    bool drawPart(cairo_t* cr, const Point& size, MapFrameCursor& cursor, const function<bool()>& goOn);
    // Prepares the nodes from the index on while goOn answers true (asked
    // every few nodes); true when all are, and the extent then costs no
    // more preparing.
    bool prepareNodes(size_t& next, const function<bool()>& goOn);
    // The views a frame may draw (nodes and the layer's lines).
    size_t viewCount() const;
    // An export draws the whole map from its origin, whatever the window
    // shows.
    void beginExport() override;
    void endExport() override;

    // What the drawer tells its window; set again (or emptied) at will.
    MapDrawerNews news;

    // The topmost view under the point (zoomed map pixels), or null: nodes
    // before links or dependency arrows, as the layer shows.
    MapElementView* hitTest(const Point& point);
    void setLayer(MapLayer layer);
    // The content extent (zoomed pixels), stored as the last reported.
    Point getExtent();
    // Where the content begins (zoomed pixels): (0, 0), or left of and
    // above it where elements reach there (a node at x = 0, a label wider
    // than its node's x); as getExtent found last. The scroll position goes
    // no further back.
    const Point& getExtentOrigin() const { return extentOrigin; }
    // The size from the origin to the extent (getExtent): what an export
    // holds.
    Point contentSize();
    // A rectangle of zoomed map pixels: scrolled, grown right and down by
    // the shadow offset and clipped to the window.
    void invalidateArea(const Rect& rect);
    void invalidateView(MapElementView* view, bool withLinks);
    // What invalidateView invalidates (zoomed map pixels).
    Rect viewArea(MapElementView* view, bool withLinks);
    // The node's position is taken again from its element.
    void moveView(NodeView* view);
    void bringToFront(MapElementView* view);
    void drawView(cairo_t* cr, MapElementView* view);
    // Tells onInvalidate of the rectangle (window pixels; all-zero: all).
    void invalidateRect(const Rect& rect) {
        if (news.onInvalidate)
            news.onInvalidate(rect);
    }
    void invalidateAll() { invalidateRect(Rect()); }

    // What the views read.
    ClientSession* getSession() const { return session; }
    // The lists the views read, and the map's row.
    const MapMirrors& mirrors() const { return mapMirrors; }
    // What the window shows of the map: zoom, scroll, its size, the
    // selection, the rubber band, the add-link line and the nodes' local
    // positions.
    MapViewState& viewState() { return state; }
    const MapViewState& viewState() const { return state; }
    // The map's settings as the views draw by them: its row when its
    // elements loaded, then each change of what the map draws by (null
    // before).
    NetworkMap* settings() const { return snapshot; }
    uint32_t getMapId() const { return mapId; }
    MapLayer getLayer() const { return layer; }
    FontManager* fonts() const { return fontManager; }
    PictureCache* pictures() const { return pictureCache; }
    FileStore* fileStore() const;
    TemplateContext* templates() const;
    NodeView* findNode(uint32_t elementId) const;
    LinkView* findLink(uint32_t elementId) const;
    // The node views by element id, then the link views by element id.
    void elementOrder(vector<MapElementView*>& out) const;
    // The node outline (around its origin) of the shape, content size and
    // zoom and its bounds: built and measured once and shared, as a map
    // holds many nodes of one size and a zoom rebuilds them all. Empty
    // for an unknown shape.
    MapPath shapeOutline(const MapShapeKey& key, Rect& bounds);
    // The same for a link's label box around a content of the size.
    MapPath labelBoxOutline(const Point& content, Rect& bounds);
    static constexpr size_t maxShapeOutlines = 4096;
    // A view's geometry changed: the hit grid is built again before the
    // next hit test, the extent measured again over the nodes.
    void geometryChanged() {
        gridStale = true;
        nodesMeasured = false;
    }

    bool isLoading() const { return loading; }
    const vector<RefPtr<NodeView>>& nodeViews() const { return nodeList; }
    const vector<RefPtr<LinkView>>& linkViews() const { return linkList; }
    const vector<RefPtr<DependencyView>>& dependencyViews() const { return dependencyList; }

    // For tests: the view recorded under a label id, the nodes waiting for
    // a parent, how often a view was asked to hit test, the background.
    MapElementView* findLabelView(uint32_t labelId) const;
    size_t waitingCount() const { return waiting.size(); }
    uint64_t hitTestCount() const { return hitTests; }
    bool hasBackground() const { return background != nullptr; }
    // Why the map has no background picture, as the map shows it; empty
    // when it has one or asks for none.
    const string& backgroundProblem() const { return backgroundNote; }
    // An element's picture was refused: the map says so (after its
    // background's problem, which comes first).
    void notePictureProblem(const string& fileName, const string& reason);
    const string& pictureProblem() const { return pictureNote; }
    // A line of what the map's editor is doing (a discovery), in the same
    // corner when no picture problem is told there; empty for none.
    void setActivityNote(const string& note);
    const string& activityNote() const { return activityLine; }
    // What a gesture under way waits for (the second drag of an arc), in
    // the same corner before anything else; empty for none.
    void setHintNote(const string& note);
    const string& hintNote() const { return hintLine; }
    const Point& backgroundSize() const { return backgroundZoomless; }
    const Point& backgroundRenderSize() const { return backgroundRenderedFor; }
    // A rendering of the background is under way off the GUI thread.
    bool backgroundRenderPending() const { return backgroundPending != nullptr; }

protected:
    // Loads the mirrors (made by make): loaded ones answer at once, and the
    // handlers hold the drawer while they run.
    void setUp();

    // Mirror handlers: (change code, object), returning at once while
    // loading unless they say otherwise.
    void onConfigChanged(ListChange code, BaseObject* object);
    void onProbeChanged(ListChange code, BaseObject* object);
    void onDeviceTypeChanged(ListChange code, BaseObject* object);
    void onDeviceChanged(ListChange code, BaseObject* object);
    void onNetworkChanged(ListChange code, BaseObject* object);
    void onLinkTypeChanged(ListChange code, BaseObject* object);
    void onLinkChanged(ListChange code, BaseObject* object);
    void onInterfaceChanged(ListChange code, BaseObject* iface, bool snmp);
    void onLabelChanged(ListChange code, BaseObject* object);
    void onDiscoverInfo(ListChange code, BaseObject* object);
    void onMapChanged(ListChange code, BaseObject* object);
    void onElementChanged(ListChange code, BaseObject* object);
    void onLoaded();
    // The view state's zoom changed: every view is rescaled.
    void onZoomChanged();

    // Views.
    void createAllViews();
    void createView(NetworkMapElement* element);
    void changeElement(NetworkMapElement* element);
    void removeElementViews(uint32_t elementId);
    void removeAllViews();
    // A refresh; the old bounds and the new ones when it changed what the
    // view draws.
    void repaintView(MapElementView* view, bool withLinks);
    // The view of the element, prepared, repainted.
    void invalidateElement(uint32_t elementId);
    // The label index: one view per label id; a view is held under one id.
    void recordLabel(MapElementView* view, uint32_t labelId);
    void forgetLabel(MapElementView* view);
    void refreshAllViews();

    // What the view state is told and asks (MapViewOwner): the views a
    // band selects.
    MapViewOwner viewOwner();
    void viewsInBand(const Rect& band, vector<MapElementView*>& out);

    // Dependency arrows.
    void updateDependencies(NodeView* node, const vector<uint32_t>& oldParents);
    void addDependency(NodeView* from, NodeView* to);
    void addWaiting(NodeView* node);
    void eraseWaiting(NodeView* node);
    void removeWaiting(NodeView* node);
    void removeDependency(DependencyView* arrow);
    void removeDependenciesOf(NodeView* node);

    // Painting.
    void drawLoading(cairo_t* cr);
    void requestBackground();
    void cancelBackground();
    void onBackgroundLoaded(FileTransferEvent* result);
    void onPictureRendered(IEvent*);
    void drawBackground(cairo_t* cr, const Point& size);
    void drawBackgroundProblem(cairo_t* cr, const Point& size);
    void rebuildGrid();

    RefPtr<ClientSession> session;
    uint32_t mapId;
    MapMirrors mapMirrors;
    MapViewState state;
    RefPtr<NetworkMap> snapshot;
    RefPtr<FontManager> fontManager;
    RefPtr<PictureCache> pictureCache;

    RefPtr<TransferSubscription> backgroundTransfer;
    bool backgroundAnswered;
    RefPtr<EventListener> backgroundLoaded;
    RefPtr<CachedPicture> background;
    // The picture's size x "imageScale" / 100, unzoomed.
    Point backgroundZoomless;
    // The picture rendered once, at most 4096 pixels a side, scaled by
    // cairo to its zoomed size.
    RefPtr<ImageSurface> backgroundRendering;
    Point backgroundRenderedFor;
    // The rendering of a new size on its way; meanwhile the one there is
    // is scaled to the tile.
    RefPtr<PictureRendering> backgroundPending;
    // The pictures' renderings come later than the paint that asked.
    RefPtr<Subscription> picturesRendered;
    // The background's file name, and why it is not shown (not fetched,
    // not loaded, too costly to draw): the map says so, and draws none.
    string backgroundName;
    string backgroundNote;
    string pictureNote;
    string hintLine;
    string activityLine;

    bool loading;
    MapLayer layer;
    // What the last paint reported: the size, the furthest position and the
    // extent; the extent and furthest position getExtent found last.
    Point reportedSize;
    Point lastFurthest;
    bool furthestKnown;
    Point reportedExtent;
    Point reportedOrigin;
    Point lastExtent;
    Point extentOrigin;
    Point currentFurthest;
    // The area the paint in progress covers (window pixels); empty: all.
    Rect clipArea;

    vector<RefPtr<NodeView>> nodeList;
    map<uint32_t, RefPtr<NodeView>> nodeIndex;
    vector<RefPtr<LinkView>> linkList;
    map<uint32_t, RefPtr<LinkView>> linkIndex;
    vector<RefPtr<DependencyView>> dependencyList;
    map<uint32_t, MapElementView*> labelIndex;
    vector<RefPtr<NodeView>> waiting;
    MapLinkBindings linkBindings;

    // Exporting: drawn from the map's origin, nothing reported to the
    // window.
    bool exporting;

    uint64_t nextOrder;
    MapHitGrid grid;
    bool gridStale;
    // The extent, its start and the furthest place over the nodes
    // (getExtent), kept while no view's geometry changed: every repaint asks
    // for them.
    bool nodesMeasured;
    Point nodeExtent;
    Point nodeOrigin;
    Point nodeFurthest;
    struct ShapeOutline {
        MapPath path;
        Rect bounds;
    };
    // Label boxes stand in the cache under this shape (they have no zoom).
    static constexpr uint32_t labelBoxShape = 0xFFFFFFFFu;
    map<MapShapeKey, ShapeOutline> shapeOutlines;
    uint64_t hitTests;
};

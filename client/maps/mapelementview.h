#pragma once
// What every element of a drawn network map shares (NodeView, LinkView,
// DependencyView): its element, its label and font, its picture from the
// server's file store, and its outline, all cached until something they
// depend on changes. A view belongs to one NetMapDrawer, which makes,
// indexes, invalidates and destroys it; the view reads the map's settings,
// the server configuration, the session's mirrors and services through it.
//
// Colours, shapes, fonts, labels and pictures cascade: the element's own
// value when its flag is set, else the map's when the map's flag is set,
// else the server configuration's.
//
// Everything that reaches a view comes from the server and is bounded here:
// a label is cut to maxLabelBytes and maxLabelLines and each of its lines
// drawn at most maxLabelWidth pixels wide, or 16 times its font's height
// (ended with "...": the element's tooltip shows it whole), a font to maxFontPixels, a picture's scale to
// maxImageScale percent and its sides to maxPictureSide pixels.

#include "base/event.h"
#include "base/geometry.h"
#include "client/framework/textlayout.h"
#include "client/maps/mapgeometry.h"
#include "client/session/filestore.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

typedef struct _cairo cairo_t;

class CachedPicture;
class DependencyView;
struct FileTransferEvent;
class LinkView;
class NetMapDrawer;
class NetworkMapElement;
class NodeView;
class ScaledFont;

// What a view draws: as it was last drawn, taken before the objects it
// shows change (they change in place), and as it would be drawn now, after
// it was prepared again. A push that changes none of it repaints nothing.
struct MapElementLook {
    Point position;
    Rect bounds;
    Rect labelBoxBounds;
    string label;
    const ScaledFont* font = nullptr;
    uint32_t color = 0;
    uint32_t shape = 0;
    const CachedPicture* picture = nullptr;
    Point pictureSize;
    // A link's line.
    Point from;
    Point to;
    uint32_t lineColor = 0;
    double lineWidth = 0;
    uint32_t lineStyle = 0;

    bool operator==(const MapElementLook& other) const;
    bool operator!=(const MapElementLook& other) const { return !(*this == other); }
};

class MapElementView : public RefCounted {
public:
    static constexpr uint32_t noId = 0xFFFFFFFFu;
    static constexpr size_t maxLabelBytes = 4096;
    static constexpr size_t maxLabelLines = 32;
    static constexpr unsigned maxFontPixels = 512;
    static constexpr int maxPictureSide = 2048;
    // Unzoomed pixels.
    static constexpr int maxLabelWidth = 300;
    // The largest scale the editors offer.
    static constexpr uint32_t maxImageScale = 1000;

    MapElementView(NetMapDrawer* drawer, const RefPtr<NetworkMapElement>& element);
    // Cancels a pending picture download.
    ~MapElementView() override;

    // The kind of view, without a cast.
    virtual NodeView* asNode() { return nullptr; }
    virtual LinkView* asLink() { return nullptr; }
    virtual DependencyView* asDependency() { return nullptr; }

    // The text of the element's "Label" object.
    virtual string getLabel();
    virtual uint32_t getShape() { return 0; }
    virtual RefPtr<ScaledFont> getFont();
    // 0x00BBGGRR; -1 is no colour (painted white).
    virtual uint32_t getColor() { return 0; }
    virtual uint32_t getImageId() { return noId; }
    // Percent, zoomed.
    virtual uint32_t getImageScale() { return 100; }
    // The outline and its bounds (zoomed map pixels).
    virtual MapPath buildPath(Rect& bounds) { return MapPath(); }
    // The label, its size and the outline, where they are not cached.
    virtual void prepare();
    virtual void draw(cairo_t* cr, const Point& scroll, bool selected) {}
    // The point in zoomed map pixels.
    virtual bool hitTest(const Point& point) { return false; }
    // Its geometry as prepared, the rest as last drawn (a colour never
    // drawn matches none).
    virtual MapElementLook shownLook();
    // As it would be drawn now.
    virtual MapElementLook currentLook();

    // Forgets font, label and paths (rebuilt lazily) and brings the picture
    // in line.
    void refresh();
    // The zoom changed: as refresh, but the label's text, which no zoom
    // changes, is kept.
    void rescale();
    // Reads the label again; repaints what its change touches.
    void relabel();
    void dropPaths();
    // The picture of getImageId at getImageScale: downloaded, or dropped;
    // a change repaints the whole map unless the caller does.
    void updateImage(bool repaint = true);
    // The picture above the label: the content's size, and both offsets
    // from the content's top-left corner.
    Point contentSize() const;
    Point pictureOffset() const;
    Point labelOffset() const;
    // The drawer is going: the view stays inert.
    virtual void detach();

    NetMapDrawer* getDrawer() const { return drawer; }
    NetworkMapElement* getElement() const { return element; }
    const Rect& getBounds() const { return bounds; }
    const Rect& getLabelBoxBounds() const { return labelBoxBounds; }
    const Point& getPosition() const { return position; }
    const string& getLabelText() const { return label; }
    const Point& getLabelSize() const { return labelSize; }
    bool hasOutline() const { return bool(outline); }
    const MapPath& getOutline() const { return outline; }
    bool hasPicture() const { return picture != nullptr; }
    const Point& getPictureSize() const { return pictureSize; }
    uint32_t pictureRequest() const { return pictureTransfer ? pictureTransfer->transferId() : 0xFFFFFFFFu; }

    // The place in the drawer's draw list: larger is drawn later.
    uint64_t drawOrder;
    // The label id the drawer's label index holds this view under (-1:
    // none).
    uint32_t indexedLabel;
    // Whether the drawer's selection holds the view.
    bool selected;

protected:
    // The text cut to the label limits, trailing line ends removed.
    static string boundLabel(const string& text);
    // Each line of the label no wider than maxLabelWidth at the zoom (or 16
    // times the font's height), ended with "..." where it was cut.
    string fitLabelLines(const string& text);
    // The image scale in percent within maxImageScale, zoomed.
    uint32_t zoomedImageScale(uint32_t percent);
    // The font of a stored font record at the drawer's zoom; null for none.
    RefPtr<ScaledFont> fontOf(const vector<unsigned char>& record);
    // Fills the path (already on the context) as nodes and label boxes
    // are filled: a vertical gradient from the end colour to the colour
    // over the height, or their halfway blend without gradients.
    void fillContent(cairo_t* cr, double height, bool selected);
    // The label and the picture of the content centred on the origin.
    void drawContent(cairo_t* cr);
    void invalidateOwnArea();
    void onPictureLoaded(FileTransferEvent* result);
    void cancelPicture();

    MapPath outline;
    MapPath labelBox;
    Rect bounds;
    Rect labelBoxBounds;
    NetMapDrawer* drawer;
    RefPtr<NetworkMapElement> element;
    RefPtr<TransferSubscription> pictureTransfer;
    RefPtr<EventListener> pictureLoaded;
    uint32_t pictureFile;
    uint32_t pictureScale;
    RefPtr<CachedPicture> picture;
    Point pictureSize;
    RefPtr<ScaledFont> font;
    string label;
    // The label as drawn (fitLabelLines), measured into labelSize.
    string shownLabel;
    // Its lines as shaped for the last repaint, kept for the next.
    KeptLines labelLines;
    // Whether label holds what getLabel answered (an empty text included).
    bool labelRead;
    Point labelSize;
    Point position;
    // The fill's colour at the last draw, and the shape of the outline.
    static constexpr uint32_t notDrawn = 0xFFFFFFFEu;
    uint32_t drawnColor = notDrawn;
    uint32_t outlineShape = 0;
};

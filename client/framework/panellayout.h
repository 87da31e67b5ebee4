#pragma once
// The tree of cells in which a panel arranges its contents: split cells
// that divide their rectangle between two children around a draggable
// 3-pixel splitter, and leaves that show one pane content under an optional
// title bar with layout buttons (insert a cell on a side, split, close).
// Each cell keeps its own copy of the "Panel Element" that stores it on the
// server; a cell made locally has element id -1.
//
// The cells draw into the canvas window of the view that owns the tree and
// get its mouse messages; they ask the view (PanelCellOwner) whether the
// panel is read-only, how tall a title is, and hand it button presses,
// title clicks and the cells to store. The geometry is in
// client/framework/panelgeometry.h. GUI thread only.

#include "base/event.h"
#include "base/geometry.h"
#include "client/framework/panecontent.h"
#include "client/framework/panelgeometry.h"
#include "common/networktypes.h"
#include "core/refcounted.h"
#include "core/set.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

class DC;
class IWindow;
class PanelCell;
class PanelLeaf;

class PanelCellOwner {
public:
    virtual ~PanelCellOwner() {}
    // No buttons, no splitter drags, no drops, no title menu, nothing stored.
    virtual bool isReadOnly() = 0;
    virtual bool showsTitleBars() = 0;
    // The title font's height of "W" (0 until measured).
    virtual int titleHeight() = 0;
    virtual PanelCell* rootCell() = 0;
    // The canvas the cells draw into and whose mouse they capture.
    virtual IWindow* canvasWindow() = 0;
    // Lays the whole tree out again and repaints.
    virtual void relayout() = 0;
    // The cell's element changed (a splitter released, a content's state).
    virtual void storeCell(PanelCell* cell) = 0;
    // A title-bar button was clicked (its bit number), or the title.
    virtual void onLayoutButton(PanelLeaf* leaf, int button) = 0;
    virtual void onTitleClick(PanelLeaf* leaf, const Point& point) = 0;
    // An object from a list is being dragged over the panel.
    virtual bool isDraggingObject() = 0;
};

class PanelCell : public RefCounted {
public:
    explicit PanelCell(PanelCellOwner* owner);

    PanelElement* element() const { return record; }
    uint32_t elementId() const { return record->id; }
    const Rect& rect() const { return area; }
    virtual bool isSplit() const { return false; }
    // Whether a content shows in the cell or below it.
    virtual bool showsContent() const { return false; }
    // Copies the element's values into the cell's record (its count and
    // change snapshot stay).
    void takeElement(PanelElement* source);

    virtual PanelCell* findById(uint32_t elementId);
    virtual PanelCell* findParent(PanelCell* child) { return nullptr; }
    virtual PanelCell* findByContent(IPaneContent* content) { return nullptr; }
    // Every leaf showing objId, every leaf for -1; first before second.
    virtual void collectLeaves(uint32_t objId, vector<PanelLeaf*>& out) {}
    virtual void setRect(const Rect& rect) { area = rect; }
    virtual Point getPreferredSize(int width, int height) { return Point(width, height); }
    virtual PanelLeaf* findLeafAt(const Point& point) { return nullptr; }
    virtual void paint(DC* dc) {}
    // The mouse in canvas coordinates; true when the cell took the event.
    virtual bool onMouseDown(const Point& point) { return false; }
    virtual bool onMouseUp(const Point& point) { return false; }
    virtual bool onMouseTrack(const Point& point) { return false; }
    virtual bool onMouseMove(const Point& point) { return false; }
    virtual RefPtr<IWindow> createTooltip(const Point& point) { return nullptr; }
    // The element ids of the subtree (for a rebuild that must not repeat
    // one).
    virtual void collectElementIds(set<uint32_t>& out);

protected:
    PanelCellOwner* owner;
    RefPtr<PanelElement> record;
    Rect area;
};

class PanelSplit : public PanelCell {
public:
    explicit PanelSplit(PanelCellOwner* owner);

    bool isSplit() const override { return true; }
    bool showsContent() const override;
    PanelCell* first() const { return firstChild; }
    PanelCell* second() const { return secondChild; }
    void setFirst(const RefPtr<PanelCell>& cell) { firstChild = cell; }
    void setSecond(const RefPtr<PanelCell>& cell) { secondChild = cell; }
    // The child in that place replaced by `cell`; false when `child` is
    // neither.
    bool replaceChild(PanelCell* child, PanelCell* cell);
    bool isDragging() const { return anchor != -1; }
    // While only one child shows a content, it gets all the room (the main
    // window's fixed cells); other splits keep their empty cells, where
    // objects are dropped.
    void setGivesRoomToContent(bool gives) { roomToContent = gives; }

    PanelCell* findById(uint32_t elementId) override;
    PanelCell* findParent(PanelCell* child) override;
    PanelCell* findByContent(IPaneContent* content) override;
    void collectLeaves(uint32_t objId, vector<PanelLeaf*>& out) override;
    void setRect(const Rect& rect) override;
    Point getPreferredSize(int width, int height) override;
    PanelLeaf* findLeafAt(const Point& point) override;
    void paint(DC* dc) override;
    bool onMouseDown(const Point& point) override;
    bool onMouseUp(const Point& point) override;
    bool onMouseTrack(const Point& point) override;
    bool onMouseMove(const Point& point) override;
    RefPtr<IWindow> createTooltip(const Point& point) override;
    void collectElementIds(set<uint32_t>& out) override;

    const SplitCellGeometry& geometry() const { return parts; }

private:
    void setSizeCursor();

    RefPtr<PanelCell> firstChild;
    RefPtr<PanelCell> secondChild;
    SplitCellGeometry parts;
    int anchor;
    bool roomToContent = false;
};

class PanelLeaf : public PanelCell {
public:
    explicit PanelLeaf(PanelCellOwner* owner);
    ~PanelLeaf() override;

    IPaneContent* content() const { return shown; }
    bool showsContent() const override { return shown != nullptr; }
    // Hides and lets go of the old content's window, takes the new content
    // (null: an empty cell), shows its window and receives its state
    // callback.
    void setContent(IPaneContent* content);
    // Shown instead of the content's title (empty: none).
    void setTitleOverride(const string& text);
    const string& titleOverride() const { return override; }
    // The title as shown: the override, the content's title or "(unknown)".
    string titleText();
    uint32_t buttonMask() const { return mask; }
    const TitleBarGeometry& titleBar() const { return bar; }
    // The title bar's height (0 without title bars).
    int titleBarHeight() const { return bar.title.height(); }
    // Lays the title bar out again and paints it when the title reads
    // otherwise than when it was laid out (its object was renamed).
    void refreshTitle();

    PanelCell* findByContent(IPaneContent* content) override;
    void collectLeaves(uint32_t objId, vector<PanelLeaf*>& out) override;
    void setRect(const Rect& rect) override;
    Point getPreferredSize(int width, int height) override;
    PanelLeaf* findLeafAt(const Point& point) override;
    void paint(DC* dc) override;
    bool onMouseDown(const Point& point) override;
    bool onMouseUp(const Point& point) override;
    bool onMouseTrack(const Point& point) override;
    bool onMouseMove(const Point& point) override;
    RefPtr<IWindow> createTooltip(const Point& point) override;

private:
    void onContentState(ContentEvent* event);
    void updateHover(const Point& point, bool buttonHeld);
    void repaintTitle();
    Point measureTitle(const string& text);

    RefPtr<IPaneContent> shown;
    RefPtr<IWindow> shownWindow;
    TitleBarGeometry bar;
    // The title the bar was laid out for.
    string laidTitle;
    uint32_t mask;
    int pressed;
    string override;
    bool overTitle;
    bool pressedOnTitle;
    RefPtr<EventListener> stateListener;
};

#pragma once
// The pane content that shows one panel: a server object of type "Panel"
// whose "Panel Element" objects divide a canvas into a tree of cells
// (client/framework/panellayout.h) showing other objects. The view builds
// the tree from the mirrored elements, follows the server's pushes, sends
// the user's layout edits (split, insert, close) to the server and stores
// each cell's content state and splitter share in its element; the tree
// changes only when the server pushes the result. A refused edit is shown
// to the user.
//
// Without a server panel the same view gives the main window its fixed
// local layout (createMainLayout): a contents cell, an aside cell below it
// and the main cell, edited locally.
//
// Elements come from the server and are not trusted: the tree is planned
// with a visited set and a depth limit (client/framework/paneltreeplan.h),
// a panel is never shown inside itself or inside a panel that shows it,
// and a pushed cell state is loaded without being sent back. Scroll
// positions and other view state stay with each client.
//
// A panel is read-only when it is locked, or when it is not the panel the
// login named and has an "admin"; a read-only panel offers no buttons, no
// splitter drags, no drops and no title menu, and stores nothing.

#include "base/event.h"
#include "base/listchange.h"
#include "base/timerslot.h"
#include "client/framework/panecontent.h"
#include "client/framework/panellayout.h"
#include "client/framework/paneltreeplan.h"
#include "common/amirror.h"
#include "common/networktypes.h"
#include "gui/windowinput.h"
#include "gui/windowpart.h"
#include "net/pendingreply.h"
#include "core/map.h"
#include "core/refptr.h"
#include "core/vector.h"

#include <stdint.h>

class ClientSession;
class IEnum;
class WindowSettings;


class PanelView : public PaneContent, public PanelCellOwner, public WindowInput {
public:
    // The view of a server panel, loading until the element mirror has
    // loaded.
    PanelView(ClientSession* session, IWindow* parent, Panel* panel);
    ~PanelView() override;

    // The main window's local layout: a side-by-side split (share 20000)
    // whose first child is a stacked split (share 70000) of the contents
    // cell and the aside cell, and whose second child is the main cell. A
    // cell of the three that shows nothing takes no room beside one that
    // shows a content.
    static RefPtr<PanelView> createMainLayout(ClientSession* session, IWindow* parent);

    void getTitle(string& out) override;
    // Also handed to every content the view shows now.
    void setDragCallback(EventListener* callback) override;
    void setOpenCallback(EventListener* callback) override;
    void setAsideCallback(EventListener* callback) override;

    // A content for the object in the canvas (null for the panel itself, a
    // panel that shows this one, and objects without a registered content),
    // with the view's drag, open, replace and aside callbacks.
    RefPtr<IPaneContent> createContentFor(BaseObject* object);
    // The main layout's cells.
    void setContentsCell(IPaneContent* content);
    void setMainCell(IPaneContent* content);
    void showAside(IPaneContent* content);
    // What the aside cell shows (main layout), or null.
    IPaneContent* asideContent() const;

    // The user started dragging the object out of a list.
    void startDrag(BaseObject* object);
    // The view of the panel the login named: the drags and opens of the
    // contents it shows come back to it (startDrag, openObject).
    void takeDragAndOpen();
    // The session's open callback: the configuration's
    // "contentsPaneBehavior" says whether the object goes into a new cell
    // at the top or replaces the last cell.
    void openObject(BaseObject* object);
    // A layout edit (its title-bar button; the spacer edits nothing) on the
    // leaf: sent to the server, or applied at once on the local layout. `objectId` fills the
    // new cell (-1: none).
    void editLayout(PanelLeaf* leaf, PanelButton editType, uint32_t objectId);

    // PanelCellOwner.
    bool isReadOnly() override;
    bool showsTitleBars() override;
    int titleHeight() override;
    PanelCell* rootCell() override { return root; }
    IWindow* canvasWindow() override { return canvas; }
    void relayout() override;
    void storeCell(PanelCell* cell) override;
    void onLayoutButton(PanelLeaf* leaf, int button) override;
    void onTitleClick(PanelLeaf* leaf, const Point& point) override;
    bool isDraggingObject() override { return dragged != nullptr; }

    bool isLoading() const { return loading; }
    // A fixed size asked for, whatever the space offered (a panel shown in
    // a form, which offers no height); by default the view takes what it is
    // offered.
    void setPreferredSize(const Point& size) { fixedSize = size; }
    Panel* panelObject() const { return panel; }
    bool isLocalLayout() const { return !elementMirror; }
    IEnum* contentsList() const { return contents; }
    // Errors of refused edits shown so far (tests).
    const vector<string>& refusals() const { return refusedEdits; }
    // When set, a refused edit goes here instead of a message box (tests).
    void setRefusalHook(const function<void(const string&)>& hook) { refusalHook = hook; }

    // The leaf for the content, or the leaf of the element id.
    PanelLeaf* findLeaf(IPaneContent* content, uint32_t elementId);

    // The states of the contents shown now, by element id: what the user
    // made of each view (a map's zoom, say), kept over a reconnect.
    map<uint32_t, Message> contentStates();
    // Those states given back, in place of what the elements store: to the
    // contents shown now and, once each, to those made later.
    void restoreContentStates(const map<uint32_t, Message>& states);

    // The command numbers of the two layout edits.
    enum : uint32_t { commandEditLayout = 0x80000001u, commandCloseCell = 0x80000002u };

private:
    class CanvasPart : public WindowPart<PanelView> {
    public:
        explicit CanvasPart(PanelView* view) : WindowPart(view) {}
        void layout() override { owner->layoutRoot(); }
        Point getPreferredSize(int width, int height) override;
        RefPtr<IWindow> createTooltip(Point point) override {
            return owner->root ? owner->root->createTooltip(point) : nullptr;
        }
    };

    PanelView(ClientSession* session, IWindow* parent);
    void createCanvas();
    void subscribeServer();
    bool onMouseMove(const MouseInput& mouse) override;
    bool onMouseDown(const MouseInput& mouse) override;
    bool onMouseUp(const MouseInput& mouse) override;
    void layoutRoot();
    void onPaint(HDC given) override;

    // The cell of the element (and its subtree), planned from the mirror;
    // `inUse` holds the element ids the rest of the tree keeps.
    RefPtr<PanelCell> buildCell(uint32_t elementId, const set<uint32_t>& inUse);
    RefPtr<PanelCell> makeCell(const PanelTreePlan& plan, int index);
    PanelElement* elementOf(uint32_t elementId);
    void replaceLeafContent(PanelLeaf* leaf, BaseObject* object);
    void fillLeaf(PanelLeaf* leaf, PanelElement* element);
    void loadContentState(IPaneContent* content, const vector<unsigned char>& bytes);
    void applyContentState(IPaneContent* content, const Message& state);
    void storeElement(IPaneContent* content, PanelElement* element);
    void rebuildRoot();

    void onElementsLoaded(IEvent* event);
    void onPanelChanged(ListChange code, BaseObject* object);
    void onElementChanged(ListChange code, BaseObject* object);
    void onContentsChanged(ListChange code, BaseObject* object);
    // The leaves whose titles read otherwise than when they were laid out.
    void refreshTitles();
    void onBodyDestroyed(IEvent* event);
    void onReplace(ContentEvent* event);
    void onContentDrag(ContentEvent* event);
    void onContentOpen(ContentEvent* event);
    void onEditReply(const Message& reply);
    void showRefusal(const string& text);

    void sendEdit(uint32_t elementId, PanelButton editType, uint32_t objectId);
    void applyLocalEdit(PanelLeaf* leaf, PanelButton editType, uint32_t objectId);
    // Whether the panel of that id is this view's or one of the views that
    // hold it.
    bool showsPanel(uint32_t panelId);
    void releaseAll();

    RefPtr<ClientSession> session;
    RefPtr<Panel> panel;
    uint32_t topElementId;
    RefPtr<IEnum> contents;
    RefPtr<Subscription> contentsSubscription;
    RefPtr<AMirror> panelMirror;
    RefPtr<AMirror> elementMirror;
    CanvasPart canvasPart{this};
    Point fixedSize{-1, -1};
    RefPtr<IWindow> canvas;
    RefPtr<PanelCell> root;
    bool loading;
    int titleW;
    RefPtr<Subscription> panelSubscription;
    RefPtr<Subscription> elementSubscription;
    RefPtr<EventListener> loadListener;
    RefPtr<Subscription> loadSubscription;
    RefPtr<Subscription> destroySubscription;
    RefPtr<Icon> arrowCursor;
    RefPtr<Icon> dropCursor;
    RefPtr<Icon> noCursor;
    RefPtr<BaseObject> dragged;
    RefPtr<PanelLeaf> dropTarget;
    // Set while a pushed element is applied: nothing is stored back.
    bool applyingPush;
    vector<RefPtr<PendingReply>> pendingEdits;
    // Checks the titles once a change of a shown object has gone round.
    TimerSlot titleCheck;
    vector<string> refusedEdits;
    function<void(const string&)> refusalHook;
    // States to give back to the contents of those elements when made.
    map<uint32_t, Message> keptStates;
};

// The contents a cell can show: the panels, the network maps, the charts and
// the entries of the root list (the lists of every type), in that order. For
// a RefPtr.
RefPtr<IEnum> createContentsList(ClientSession* session);

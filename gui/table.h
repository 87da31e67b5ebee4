#pragma once
// The list and tree widget every object list of the client is built on: the
// rows of an enumeration in columns, sorted by up to two column keys or in
// the enumeration's own order, nested under their parents, with a
// selection, keys, context menus, tooltips, drag and drop and remembered
// state. The row model (gui/tablemodel.h) is the logic; this is its window:
// painting, the platform's input, scroll bars, the drop target and the
// start of drags.
//
//     RefPtr<Table> table = createTable(parentWindow);
//     table->addColumn(createTextCell(memberOffset(&Device::name)), "Name", ColumnArgs(160));
//     table->setSource(devices);
//     subscriptions->subscribe(table->getActivateEvent(), openListener);
//
// The table is one object with its own count and four parts: the main one
// (the model's operations), the owner of its window, its drop handler and
// its drag source. Its window holds it until WM_DESTROY; getIface answers
// tableInterface with the table (getTable) and windowInterface with its
// window, from every part.

#include "base/timerslot.h"
#include "gui/dragdrop.h"
#include "gui/interfacenumbers.h"
#include "gui/scrollbar.h"
#include "gui/scrollbarshape.h"
#include "gui/tablemodel.h"
#include "gui/windowowner.h"
#include "core/refcounted.h"
#include "core/refptr.h"

#include <stdint.h>

class CairoCanvas;
class IMenu;
class IWindow;

// The payload of contextMenuEvent: the popup menu to fill, the object of the
// row under the click (null for none) and the user column (-1 for none).
// The menu shows when the listeners put items into it.
class MenuEvent : public IEvent {
public:
    MenuEvent(IMenu* menu, BaseObject* object, int column) : menu(menu), object(object), column(column) {}
    IMenu* getMenu() const { return menu; }
    BaseObject* getObject() const { return object; }
    int getColumn() const { return column; }

private:
    IMenu* menu;
    BaseObject* object;
    int column;
};

class Table : public Counted<IWindowOwner, IDropHandler, IDragSource>, public TableModel {
public:
    static const uint32_t interfaceNumber = tableInterface;

    IBase* getIface(uint32_t number) override;

    IWindow* getWindow() const { return window; }
    // The vertical scroll bar stays, greyed while every row fits, so that
    // a table filling while it is shown never changes its frame (and the
    // size of its rows).
    void keepVerticalBar();
    // What the table's scroll bars show. They are the table's own, drawn in
    // its frame (gui/scrollbarshape.h): the platform's themed bar costs 5-14
    // ms of the GUI thread a drawing under Wine. A bar takes room while its
    // figures scroll or it is kept.
    const ScrollFigures& scrollFigures(ScrollBar bar) const {
        return bar == ScrollBar::vertical ? verticalFigures : horizontalFigures;
    }
    bool barShown(ScrollBar bar) const;
    // Rows that come fast (a walk) give the vertical bar a longer range at
    // every change, and each new range paints the frame again. Paced, a
    // range that only grew is given at
    // most once every `millis` (0: at once, the default), the last by a
    // timer; giveScrollBars gives a waiting one now (the rows are all in).
    // Paced before it is shown, a table with rows already in shows their
    // range a pause late (the first layout looks like rows that grew).
    void paceScrollRange(uint32_t millis);
    void giveScrollBars();
    // Null: the table's own part, whose drags carry only the mark of the
    // window they come from.
    void setDragSource(IDragSource* source) { dragSource = source; }
    // Asked first about every drag over the rows.
    void setDropHandler(IDropHandler* handler) { dropHandler = handler; }
    // A line said in the rows' place while there are none (why a list is
    // empty); the empty text says nothing.
    void setEmptyText(const string& text);
    const string& getEmptyText() const { return emptyText; }

    // The owner of the window.
    void onDestroy() override;
    bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void layout() override;
    // Asked for its own size (-1), at least every visible column and the
    // vertical bar beside them: a window that opens at its content's size
    // shows them all without a horizontal bar, however many rows come. Its
    // least size does not hold them: a narrower window scrolls them.
    Point getPreferredSize(int maxWidth, int maxHeight) override;
    RefPtr<IWindow> createTooltip(Point point) override;
    // The drag image: the selected rows the view shows, as painted, on the
    // key colour (dragImageKey), the pointer where the drag began.
    bool onDrag(IBase* dragImage, const Point& point) override;
    void onSysColorChange() override;

    // The drop handler: the automatic scroll, the owner's handler, the
    // table's own moves in strict ordering mode.
    uint32_t dragOver(IBase* target, IDataObject* data, const Point& clientPoint) override;
    bool drop(IBase* target, IDataObject* data, const Point& clientPoint) override;
    void dragLeave(IBase* target, IDataObject* data) override;

    // The drag source of a table without an owner's.
    bool fillData(IBase* window, DataObject* data) override { return true; }
    bool confirmDrop(DataObject* data) override { return true; }
    void dataReleased() override {}

protected:
    void invalidateAll() override;
    void invalidateRect(const Rect& rect) override;
    void applyScrollBars() override;
    // Whether a vertical range that only grew waits for its pause.
    bool rangeWaits(const ScrollFigures& vertical);
    void movePixels(int dx) override;
    void updateWindow() override;
    void takeFocus() override;
    bool windowHasFocus() override;
    void captureMouse() override;
    void releaseMouse() override;
    void showSizingCursor(bool sizing) override;
    void startRowDrag(const Point& point) override;
    bool hasDragSource() override { return dragSource != nullptr; }
    Point dragThreshold() override;
    int titleWidth(const char* title) override;

private:
    friend RefPtr<Table> createTable(IBase* parent);
    explicit Table(int orderColumnWidth);
    ~Table() override;
    bool create(IBase* parent);
    void paint();
    // The part of the client area in one canvas.
    void paintArea(CairoCanvas& canvas, const Rect& area);
    void paintRow(DC* dc, TableRow* row, const Rect& rect, uint32_t index);
    // The row's grid lines: across its last pixel row, and down between
    // its columns.
    void paintGrid(DC* dc, const Rect& rect);
    // The frame: its outline and the scroll bars.
    void paintFrame();
    // The bars and the corner between them into the window's DC.
    void paintBars(DC* windowDC);
    // A bar given new figures; true when they changed. A bar that comes or
    // goes has the frame measured again.
    bool giveBar(ScrollBar bar, const ScrollFigures& figures);
    // The client area's origin in the window's coordinates, and a bar's
    // rectangle there (empty while it is not shown).
    Point clientOrigin() const;
    Rect barRect(ScrollBar bar) const;
    ScrollBarShape barShape(ScrollBar bar) const;
    // A press on a bar (window coordinates): an arrow steps, the track
    // pages (both again while held), the thumb is dragged.
    bool startBarTrack(ScrollBar bar, const Point& point);
    void moveBarTrack(const Point& point);
    void repeatBarTrack();
    void endBarTrack();
    void stepBar(ScrollBar bar, ScrollPart part);
    RefPtr<IWindow> createHeaderTooltip(const Point& point);
    // A released right button: the model's selection step, then the
    // context menu.
    void openContextMenu(const Point& point);
    void onMenuChoice(IEvent* event);
    // Ctrl (and Shift) with a letter or digit: the item of the focus row's
    // menu that names that key, chosen without the menu; false when the
    // menu has none.
    bool runMenuShortcut(uint32_t key, bool shift);

    RefPtr<IWindow> window;
    RefPtr<IDragSource> dragSource;
    RefPtr<IDropHandler> dropHandler;
    // The handle of the context menu still to be shown (it holds the
    // listener; letting go of it before the menu opens cancels it).
    RefPtr<IBase> popupHandle;
    bool dropTargetRegistered;
    bool applyingScrollBars;
    bool scrollBarsChanged;
    bool verticalBarKept = false;
    ScrollFigures verticalFigures;
    ScrollFigures horizontalFigures;
    bool verticalGiven = false;
    // The press on a bar being followed: its part, whether the pointer is
    // over it, where it is (window coordinates), and for the thumb where it
    // was taken, from the thumb's start.
    struct BarTrack {
        bool active = false;
        ScrollBar bar = ScrollBar::vertical;
        ScrollPart part = ScrollPart::none;
        bool over = false;
        Point point;
        int grab = 0;
    };
    BarTrack barTrack;
    TimerSlot barRepeat;
    // Pacing of the vertical range: the pause, when a range was last given
    // (the tick), and the timer that gives a range kept waiting.
    uint32_t rangePause = 0;
    uint32_t rangeGivenAt = 0;
    TimerSlot rangeTimer;
    string emptyText;
    // The whole client area, or the frame with the scroll bars, is waiting
    // for the next paint.
    bool wholeInvalid;
    bool frameInvalid;
};

// The transparent colour of a table's drag image.
const uint32_t dragImageKey = 0xFF00FF;

// A new table in the parent window, owned by the caller, or null (logged) when its window could not be made.
RefPtr<Table> createTable(IBase* parent);
// The table of an object that answers tableInterface (a table's window, a
// part of it), or null. Not retained.
Table* getTable(IBase* object);

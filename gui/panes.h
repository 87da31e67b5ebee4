#pragma once
// Panes: the containers every window is built from. A pane owns one child
// window of the class "zorvanix_pane" (a popup: a canvas window) and places
// its children whenever that window is moved or sized: the children answer
// getPreferredSize for given limits, the arithmetic of gui/panelayout.h
// turns the answers into rectangles, and one WindowPosBatch moves them all
// at once. Children whose window was destroyed take no further part.
//
//     RefPtr<BorderPane> body = createBorderPane(frame, BorderPaneArgs().gaps(4, 4));
//     RefPtr<FlowPane> buttons = createFlowPane(body, FlowPaneArgs().spacing(4));
//     ...controls created with `buttons` as their parent join it...
//     body->setBottom(buttons);
//     body->setCenter(table);
//
// Every pane is counted (a new one starts at 0; its creator keeps a RefPtr)
// and holds its window; the window holds the pane as owner until
// WM_DESTROY. getIface answers windowInterface with the window, and
// layoutItemInterface where said. Panes other than CardPane and
// PopupWindow pass the focus they receive on to their first tab stop
// (focusFirst, gui/dialogkeys.h).

#include "base/function.h"
#include "base/geometry.h"
#include "gui/layoutitem.h"
#include "gui/win32.h"
#include "gui/window.h"
#include "gui/windowowner.h"
#include "core/refptr.h"
#include "core/vector.h"

struct BorderPaneArgs;
struct FlowPaneArgs;
struct GridPaneArgs;

// Five regions: top and bottom at their minimum height across the width,
// left and right at their minimum width between them, the centre in the
// rest (not beyond its natural size). Answers layoutItemInterface through
// its centre child.
class BorderPane : public WindowOwner {
public:
    IBase* getIface(uint32_t number) override;

    // Rect of the left, top, right and bottom margins.
    void setMargins(const Rect& margins);
    // Each takes the child object (anything that answers windowInterface)
    // or null, and keeps its window.
    void setCenter(IBase* child);
    void setTop(IBase* child);
    void setBottom(IBase* child);
    void setLeft(IBase* child);
    void setRight(IBase* child);

    void layout() override;
    Point getPreferredSize(int maxWidth, int maxHeight) override;
    bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // The centre child's label width plus the left margin (0 without one).
    virtual int getLabelWidth();
    // The width less the left margin goes to the centre child.
    virtual void setLabelWidth(int width);

    IWindow* getTop() const { return top; }
    IWindow* getBottom() const { return bottom; }
    IWindow* getRight() const { return right; }

protected:
    BorderPane(int hgap, int vgap);

    RefPtr<IWindow> top;
    RefPtr<IWindow> bottom;
    RefPtr<IWindow> left;
    RefPtr<IWindow> right;
    RefPtr<IWindow> center;
    Rect margins;
    int hgap;
    int vgap;
    LayoutItemPart<BorderPane> layoutItem{this};

private:
    friend RefPtr<BorderPane> createBorderPane(IBase* parent, const BorderPaneArgs& args);
};

// One row: every child window created under the pane joins it, in order.
class FlowPane : public WindowOwner {
public:
    void setMargins(const Rect& margins);

    void addChild(IWindow* child) override;
    void layout() override;
    Point getPreferredSize(int maxWidth, int maxHeight) override;
    bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    size_t childCount() const { return children.size(); }

private:
    friend RefPtr<FlowPane> createFlowPane(IBase* parent, const FlowPaneArgs& args);
    FlowPane(int spacing, bool noStretch);

    int spacing;
    bool noStretch;
    Rect margins;
    vector<RefPtr<IWindow>> children;
};

// Equal cells, filled row by row: every child window created under the pane
// joins it; a child whose window is destroyed leaves it.
class GridPane : public WindowOwner {
public:
    // 1 at first.
    void setColumns(int columns);
    // The child's window is taken out of the order and put back at the
    // index (at the end when the index is beyond it).
    void insertChild(IBase* child, unsigned index);

    void addChild(IWindow* child) override;
    void removeChild(IWindow* child) override;
    void layout() override;
    Point getPreferredSize(int maxWidth, int maxHeight) override;
    bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    size_t childCount() const { return children.size(); }
    IWindow* getChild(size_t index) const { return children[index]; }

private:
    friend RefPtr<GridPane> createGridPane(IBase* parent, const GridPaneArgs& args);
    GridPane(int hgap, int vgap);

    int hgap;
    int vgap;
    int columns;
    vector<RefPtr<IWindow>> children;
};

// Stacked pages, one shown: every child window created under the pane is a
// page. Answers layoutItemInterface through its pages.
class CardPane : public WindowOwner {
public:
    IBase* getIface(uint32_t number) override;

    // Shows the page at the index and hides the one shown; an index beyond
    // the pages hides the shown page and leaves none active.
    void setActive(int index);
    int getActive() const { return active; }
    size_t pageCount() const { return pages.size(); }

    // The largest label width among the pages with the visible style.
    int getLabelWidth();
    // To every page that answers layoutItemInterface.
    void setLabelWidth(int width);

    // A new page gets the whole client area.
    void addChild(IWindow* child) override;
    void layout() override;
    Point getPreferredSize(int maxWidth, int maxHeight) override;

private:
    friend RefPtr<CardPane> createCardPane(IBase* parent);
    CardPane();

    vector<RefPtr<IWindow>> pages;
    int active;
    LayoutItemPart<CardPane> layoutItem{this};
};

// Two halves around a middle: the first three child windows created under
// the pane are the first, the middle and the third child; later ones are
// ignored.
class PairPane : public WindowOwner {
public:
    void addChild(IWindow* child) override;
    void layout() override;
    Point getPreferredSize(int maxWidth, int maxHeight) override;
    bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    friend RefPtr<PairPane> createPairPane(IBase* parent, int gap);
    explicit PairPane(int gap);

    RefPtr<IWindow> first;
    RefPtr<IWindow> third;
    RefPtr<IWindow> middle;
    int gap;
    int added;
};

// A BorderPane in a popup of its own (bordered or plain), in the tooltip
// colour: a top-level window, not activated by the panes, which keeps the
// focus where it is.
class PopupWindow : public BorderPane {
public:
    bool isTopLevel() override { return true; }
    Color getBackgroundColor() override { return Color(COLOR_INFOBK); }
    Color getTextColor() override { return Color(COLOR_INFOTEXT); }
    bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    friend RefPtr<PopupWindow> createPopupWindow(IBase* parent, bool bordered);
    PopupWindow();
};

// The factories: a new pane with its window made and shown (the
// popup's window made hidden), or with no window when the platform refused
// (logged; the pane then does nothing). `parent` is any object that answers
// windowInterface.
//   createBorderPane(parent, BorderPaneArgs().gaps(4, 4))
struct BorderPaneArgs {
    // Between the centre and the sides, across and down.
    BorderPaneArgs& gaps(int across, int down) {
        hgap = across;
        vgap = down;
        return *this;
    }

    int hgap = 0;
    int vgap = 0;
};
RefPtr<BorderPane> createBorderPane(IBase* parent, const BorderPaneArgs& args = BorderPaneArgs());
//   createFlowPane(parent, FlowPaneArgs().spacing(6).noStretch())
struct FlowPaneArgs {
    FlowPaneArgs& spacing(int between) {
        gap = between;
        return *this;
    }
    // The children keep their preferred widths.
    FlowPaneArgs& noStretch(bool keep = true) {
        keepWidths = keep;
        return *this;
    }

    int gap = 0;
    bool keepWidths = false;
};
RefPtr<FlowPane> createFlowPane(IBase* parent, const FlowPaneArgs& args = FlowPaneArgs());
//   createGridPane(parent, GridPaneArgs().gaps(6, 6).staticEdge())
struct GridPaneArgs {
    // Between the cells, across and down.
    GridPaneArgs& gaps(int across, int down) {
        hgap = across;
        vgap = down;
        return *this;
    }
    GridPaneArgs& staticEdge(bool edged = true) {
        hasStaticEdge = edged;
        return *this;
    }

    int hgap = 0;
    int vgap = 0;
    bool hasStaticEdge = false;
};
RefPtr<GridPane> createGridPane(IBase* parent, const GridPaneArgs& args = GridPaneArgs());
RefPtr<CardPane> createCardPane(IBase* parent);
RefPtr<PairPane> createPairPane(IBase* parent, int gap);
RefPtr<PopupWindow> createPopupWindow(IBase* parent, bool bordered);

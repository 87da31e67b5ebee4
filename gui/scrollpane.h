#pragma once
// A pane that scrolls one child vertically: the child never gets less than
// its minimum height for the width it has, and when the pane is lower than
// that a scroll bar shows and moves it (the bar, the wheel, and a control
// that takes the focus by the keyboard coming into view). A form that is
// taller than the screen lives in one, so that its window fits the screen
// and every row can still be reached.
//
// getIface answers windowInterface with the pane's window, scrollPaneInterface
// with the pane and passes layoutItemInterface on to the child, so that the
// labels of forms in scroll panes still line up; the child's saved state is
// the pane's (IPersistent).
//
//     RefPtr<ScrollPane> scroller = createScrollPane(tabs);
//     RefPtr<FormPane> form = createFormPane(scroller);
//     scroller->setChild(form);

#include "gui/interfacenumbers.h"
#include "gui/persistent.h"
#include "gui/inputwindowowner.h"
#include "core/refptr.h"

INTERFACE_NUMBER(ScrollPane, scrollPaneInterface);

class ScrollPane : public InputWindowOwner, public IPersistent {
public:
    IBase* getIface(uint32_t number) override;

    // The child object (anything that answers windowInterface), made with
    // the pane as its parent; keeps its window.
    void setChild(IBase* child);
    IWindow* getChild() const { return child; }
    // Pixels the child is scrolled up by; 0 without a scroll bar.
    int getPosition() const { return position; }
    // Scrolls so that the rectangle (the pane's client coordinates) shows,
    // as much of it as fits from its top.
    void reveal(const Rect& rect);

    void loadState(const Message& state) override;
    void saveState(Message& state) override;

    void layout() override;
    Point getPreferredSize(int maxWidth, int maxHeight) override;
    bool onScroll(bool vertical, ScrollRequest request) override;
    bool onMouseWheel(const MouseInput& mouse) override;
    bool onFocusChanged(bool focused) override;

private:
    friend RefPtr<ScrollPane> createScrollPane(IBase* parent);
    ScrollPane() : InputWindowOwner(false) {}
    void scrollTo(int wanted);

    RefPtr<IWindow> child;
    RefPtr<RefCounted> persistence;
    int position = 0;
    int range = 0;
    int page = 0;
};

// A new pane with its window made and shown.
RefPtr<ScrollPane> createScrollPane(IBase* parent);
// Brings the window into view in every scroll pane that holds it (the
// dialog keys call it for the control the keyboard focused).
void revealInScrollPanes(IWindow* window);

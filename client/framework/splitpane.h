#pragma once
// Two child windows side by side or one above the other, with a 3-pixel bar
// between them that the user drags to change their shares (5 % to 95 %).
// The first two windows created as the pane's children are its children.
// The share and both children's own states are kept in the window
// settings: "split" (the share x 100000), "child1-settings" and
// "child2-settings"; a saved share outside 5 % to 95 % is clamped.

#include "base/geometry.h"
#include "gui/persistent.h"
#include "gui/inputwindowowner.h"
#include "core/refptr.h"

class SplitPane : public InputWindowOwner, public IPersistent {
public:
    ~SplitPane() override;

    // A locked pane shows no size cursor and ignores drags.
    void setLocked(bool value) { locked = value; }
    void setSplit(bool sideBySide, double share);
    double getShare() const { return share; }
    IWindow* getFirst() const { return first; }
    IWindow* getSecond() const { return second; }

    void addChild(IWindow* child) override;
    void removeChild(IWindow* child) override;
    // Only with both children.
    void layout() override;
    Point getPreferredSize(int width, int height) override;
    bool onFocusChanged(bool focused) override;
    bool onMouseDown(const MouseInput& mouse) override;
    bool onMouseMove(const MouseInput& mouse) override;
    bool onMouseUp(const MouseInput& mouse) override;
    void onDestroy() override;

    void loadState(const Message& state) override;
    void saveState(Message& state) override;

private:
    friend RefPtr<SplitPane> createSplitPane(IBase* parent);
    SplitPane();
    void setSizeCursor();

    bool locked;
    bool sideBySide;
    double share;
    bool dragging;
    Point last;
    RefPtr<IWindow> first;
    RefPtr<IWindow> second;
    RefPtr<PersistentDependence> persistence;
};

// A new pane (count 0) in a pane window of the parent, shown.
RefPtr<SplitPane> createSplitPane(IBase* parent);

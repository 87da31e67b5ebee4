#pragma once
// The base of the field controls that draw their own window: a canvas child
// window (WS_CHILD, WS_VISIBLE, WS_TABSTOP, no double clicks) whose
// messages and size questions reach the control. The window's owner is a
// small object of its own that points back at the control, so that the
// control keeps a single count; the control destroys its window when it
// goes.

#include "base/geometry.h"
#include "client/framework/fieldcontrol.h"
#include "gui/win32.h"
#include "gui/windowinput.h"

class IWindow;

class FieldCanvasControl : public FieldControlBase, public WindowInput {
public:
    // Answers windowInterface with the window.
    IBase* getIface(uint32_t number) override;

    IWindow* getWindow() const { return window; }

protected:
    // A control that paints its whole window itself (onPaint), or a system
    // control that paints its own.
    explicit FieldCanvasControl(bool paintsItself = true);
    ~FieldCanvasControl() override;

    // Makes the window in the parent; false (logged by the toolkit) when it
    // could not be made.
    bool createCanvas(IBase* parent, bool arrowCursor);

    virtual Point getPreferredSize(int maxWidth, int maxHeight) = 0;
    // The window is gone (WM_DESTROY).
    virtual void onWindowDestroyed() {}

    RefPtr<IWindow> window;

private:
    class Owner;
    friend class Owner;
    RefPtr<Owner> owner;
};

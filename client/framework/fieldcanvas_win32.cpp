#include "gui/win32.h"

#include "client/framework/fieldcanvas.h"

#include "gui/window.h"
#include "gui/windowowner.h"

class FieldCanvasControl::Owner : public Counted<IWindowOwner> {
public:
    explicit Owner(FieldCanvasControl* control) : control(control) {}

    void detach() { control = nullptr; }

    bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        if (!control)
            return false;
        // The control may let go of itself in a handler (a form closing);
        // while its constructor still runs (count 0) nobody can.
        RefPtr<FieldCanvasControl> keep = control->referenceCount() > 0 ? control : nullptr;
        return control->dispatchInput(message, wParam, lParam, result);
    }
    Point getPreferredSize(int maxWidth, int maxHeight) override {
        return control ? control->getPreferredSize(maxWidth, maxHeight) : Point();
    }
    void onDestroy() override {
        if (!control)
            return;
        RefPtr<FieldCanvasControl> keep = control->referenceCount() > 0 ? control : nullptr;
        control->onWindowDestroyed();
        control->window = nullptr;
    }

private:
    FieldCanvasControl* control;
};

FieldCanvasControl::FieldCanvasControl(bool paintsItself) : WindowInput(paintsItself) {}

FieldCanvasControl::~FieldCanvasControl() {
    if (owner)
        owner->detach();
    if (window)
        window->destroy();
}

IBase* FieldCanvasControl::getIface(uint32_t number) {
    if (number == windowInterface)
        return window.get();
    return nullptr;
}

bool FieldCanvasControl::createCanvas(IBase* parent, bool arrowCursor) {
    owner = new Owner(this);
    window = createCanvasWindow(parent, owner,
                                CanvasWindowArgs(WS_CHILD | WS_VISIBLE | WS_TABSTOP).arrowCursor(arrowCursor));
    return window != nullptr;
}

bool FieldCanvasControl::createSystemWindow(IBase* parent, const char* className, uint32_t style) {
    owner = new Owner(this);
    window = createWindow(parent, owner, className, string(), style, 0);
    return window != nullptr;
}

#include "gui/win32.h"

#include "client/framework/fieldcanvas.h"

#include "gui/window.h"
#include "gui/windowpart.h"

class FieldCanvasControl::Owner : public DetachedWindowPart<FieldCanvasControl> {
public:
    explicit Owner(FieldCanvasControl* control) : DetachedWindowPart(control) {}

    Point getPreferredSize(int maxWidth, int maxHeight) override {
        return owner ? owner->getPreferredSize(maxWidth, maxHeight) : Point();
    }
    void onDestroy() override {
        if (!owner)
            return;
        RefPtr<FieldCanvasControl> keep = owner->referenceCount() > 0 ? owner : nullptr;
        owner->onWindowDestroyed();
        owner->window = nullptr;
    }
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

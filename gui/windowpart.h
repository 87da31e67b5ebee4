#pragma once
// The owner of a window that is a part of a bigger object (a view's canvas,
// a drawer's window): the window's count and interfaces are that object's,
// so the window keeps it alive and asking the window reaches it, and the
// window's messages go to typed handlers (WindowInput), the object's own or
// the part's. A part states only what it adds: layout, sizes, tooltips.
//
//     class CanvasPart : public WindowPart<PanelView> {
//     public:
//         explicit CanvasPart(PanelView* view) : WindowPart(view) {}
//         void layout() override { owner->layoutRoot(); }
//     };
//     CanvasPart canvasPart{this};   // a member of the view
//
// An object that keeps its window and destroys it when it goes, so that the
// window must not keep the object, takes a part with a count of its own
// (DetachedWindowPart) and detaches it as it goes.

#include "gui/interfacepart.h"
#include "gui/windowinput.h"
#include "gui/windowowner.h"
#include "core/refcounted.h"
#include "core/refptr.h"

template <class Owner>
class WindowPart : public InterfacePart<IWindowOwner, Owner> {
public:
    // The messages go to the owner's typed handlers.
    explicit WindowPart(Owner* owner) : InterfacePart<IWindowOwner, Owner>(owner), input(owner) {}
    // Or to those of `input` (the part itself, when it takes them).
    WindowPart(Owner* owner, WindowInput* input) : InterfacePart<IWindowOwner, Owner>(owner), input(input) {}

    WindowInput* typedInput(RefPtr<IBase>*) override { return input; }

protected:
    using InterfacePart<IWindowOwner, Owner>::owner;

private:
    WindowInput* const input;
};

// A part counted by itself: the owner holds the window, the window holds
// only this part, and the owner detaches it before it goes. Detached, the
// part answers nothing.
template <class Owner>
class DetachedWindowPart : public Counted<IWindowOwner> {
public:
    explicit DetachedWindowPart(Owner* owner) : owner(owner) {}

    void detach() { owner = nullptr; }

    IBase* getIface(uint32_t number) override { return owner ? owner->getIface(number) : nullptr; }
    WindowInput* typedInput(RefPtr<IBase>* keep) override {
        if (!owner)
            return nullptr;
        // The owner may let go of itself in a handler (a form closing);
        // while its constructor still runs (count 0) nobody can.
        if (owner->referenceCount() > 0)
            *keep = owner;
        return owner;
    }

protected:
    Owner* owner;
};

#pragma once
// Label-column alignment across nested containers: a pane whose children
// have labels on their left (a form, a card pane of forms) tells the width
// of its widest label and takes a common width from its container, so that
// labels line up across nesting levels. Asked for with getIface
// (layoutItemInterface).

#include "gui/interfacenumbers.h"
#include "gui/interfacepart.h"
#include "core/ibase.h"

class ILayoutItem : public IBase {
public:
    static const uint32_t interfaceNumber = layoutItemInterface;

    // The width of the widest label of the item's label column, plus the
    // item's own left indentation.
    virtual int getLabelWidth() = 0;
    // Makes the item's label column that wide.
    virtual void setLabelWidth(int width) = 0;
};

// The ILayoutItem part of a counted object: it counts with the object and
// passes the label widths and getIface to it. A part, not a second base, so
// that the object still converts to IBase* without ambiguity (a pane is the
// parent of the controls made in it).
//
//     class FormPane : public WindowOwner {
//         int getLabelWidth();
//         void setLabelWidth(int width);
//         LayoutItemPart<FormPane> layoutItem{this};
//     };
//     // getIface(layoutItemInterface) answers &layoutItem.
template <class Owner>
class LayoutItemPart : public InterfacePart<ILayoutItem, Owner> {
public:
    using InterfacePart<ILayoutItem, Owner>::InterfacePart;

    int getLabelWidth() override { return this->owner->getLabelWidth(); }
    void setLabelWidth(int width) override { this->owner->setLabelWidth(width); }
};

// The object's ILayoutItem, or null (not retained for the caller).
inline ILayoutItem* getLayoutItem(IBase* object) {
    return queryInterface<ILayoutItem>(object);
}

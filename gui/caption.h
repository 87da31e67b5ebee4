#pragma once
// The caption of a control (a label, a check box, a group box): its text
// and colours, asked for with getIface (captionInterface).

#include "base/color.h"
#include "gui/interfacenumbers.h"
#include "gui/interfacepart.h"
#include "core/ibase.h"
#include "core/text.h"

class ICaption : public IBase {
public:
    static const uint32_t interfaceNumber = captionInterface;

    virtual void setText(const string& text) = 0;
    virtual void setTextColor(Color color) = 0;
    // Check boxes and group boxes ignore it.
    virtual void setBackgroundColor(Color color) = 0;
};

// The object's ICaption, or null (not retained for the caller).
inline ICaption* getCaption(IBase* object) {
    return queryInterface<ICaption>(object);
}

// The ICaption part of a counted control: it counts with the control and
// passes the calls and getIface to it.
template <class Owner>
class CaptionPart : public InterfacePart<ICaption, Owner> {
public:
    using InterfacePart<ICaption, Owner>::InterfacePart;

    void setText(const string& text) override { this->owner->setText(text); }
    void setTextColor(Color color) override { this->owner->setTextColor(color); }
    void setBackgroundColor(Color color) override { this->owner->setBackgroundColor(color); }
};

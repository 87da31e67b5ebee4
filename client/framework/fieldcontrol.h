#pragma once
// The control behind a form field (client/framework/formfield.h): a custom
// control of the client (a colour button, an hour grid, a checked list, a
// slider, a scale) that shows, edits, loads and stores one value of the
// type its field binds, and fires its change event when the user changes
// it. getIface answers windowInterface with the control's window (the outer
// pane's for composite controls), so that the form can place it.

#include "base/event.h"
#include "gui/interfacenumbers.h"
#include "core/ibase.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"

class FieldControl : public IBase {
public:
    // Enables or disables the control for user input.
    virtual void setEnabled(bool enabled) = 0;
    // Shows the member's current content; fires nothing (except where a
    // control says so: the sliders fire when they had to correct the value).
    virtual void load(const void* value) = 0;
    // Writes the control's value into the member.
    virtual void store(void* value) = 0;
    virtual bool isValid() { return true; }
    // What is wrong or expected, while not valid ("1 to 3 colours"); the
    // field names itself before it.
    virtual string getErrorText() { return string(); }
    // Fired when the user changes the value.
    virtual Dependee* getChangeEvent() = 0;
};

// The change event made at construction; the controls with their own
// window derive from it.
class FieldControlBase : public Counted<FieldControl> {
public:
    FieldControlBase() : changed(new Dependee()) {}

    Dependee* getChangeEvent() override { return changed; }

protected:
    void fireChange() { changed->fire(); }

    RefPtr<Dependee> changed;
};

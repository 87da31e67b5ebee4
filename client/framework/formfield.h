#pragma once
// The view of every form row whose widget is a custom control of the
// client (client/framework/fieldcontrol.h): it does the view's bookkeeping
// (caption, changed and error marks, enabling) around a control that only
// shows, edits, loads and stores one value. A field type says which control
// to create (createControl) and, where it needs more, which widget to hand
// to the form (createWidget).
//
// Row states: load gives labelUnchanged, or labelInvalid when the control
// is not valid; a change by the user gives labelChanged, or
// labelChangedInvalid; store gives labelUnchanged. A disabled field ignores
// the control's changes. Enabling nests.

#include "base/event.h"
#include "client/framework/fieldcontrol.h"
#include "gui/enablecount.h"
#include "gui/view.h"
#include "gui/viewlabel.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"

class FormField : public Counted<View> {
public:
    // The member's type is the one the control expects.
    FormField(const string& caption, void* value);
    // Lets go of the subscription first (the control's changes no longer
    // reach the field), then the control and the label.
    ~FormField() override;

    bool isValid() override;
    // "Error in <caption>", and while not valid the text "Error in
    // <caption> - <the control's error text>" (without one, the title);
    // the focus flag is not used.
    void getError(string& title, string& text, bool focus) override;
    // A label with the caption and a colon.
    RefPtr<IBase> createLabel(IBase* parent) override;
    // Takes the label's ViewLabel and a state of it, creates the control and
    // listens to it; answers the control.
    RefPtr<IBase> createWidget(IBase* parent, IBase* label) override;
    void load() override;
    void store() override;
    bool isChanged() override;
    void enable() override;
    void disable() override;
    bool isEnabled() override;

    virtual RefPtr<FieldControl> createControl(IBase* parent) = 0;

    FieldControl* getControl() const { return control; }
    ViewLabel* getLabel() const { return label; }
    unsigned getStateId() const { return stateId; }
    const string& getCaption() const { return caption; }

protected:
    // Takes the label and a state, creates the control and listens to it
    // (what createWidget does before it answers).
    RefPtr<FieldControl> makeControl(IBase* parent, IBase* labelObject);
    void setState(LabelState state);

    string caption;
    void* value;

private:
    void onControlChanged(IEvent* event);

    RefPtr<ViewLabel> label;
    unsigned stateId;
    RefPtr<FieldControl> control;
    RefPtr<Subscription> subscription;
    EnableCount enabling;
};

#pragma once
// Property views: the descriptor of one row of an editor form. A view is
// bound to one member of the object being edited (usually a working copy)
// and, for most kinds, to a Convertor that turns the member into text and
// back. It creates the row's caption and editing widget, copies the member
// into the widget (load) and back (store), tells whether the user changed
// the row, checks it and describes its error. The caption shows the row's
// state in its colour (ViewLabel); a ViewGroup drives the views of a form.
//
// Conventions of the editable views: load sets the row state to
// labelUnchanged, or labelInvalid when the loaded value's text is not
// acceptable; a change by the user sets labelChanged, or labelChangedInvalid
// when the widget's content is not acceptable; store sets labelUnchanged.
// isChanged is the label's isChanged for the view's state (false without a
// label) and isValid holds while the state is neither error state.
//
// Enabling nests: every disable needs its own enable; a view is enabled
// while its counter is 0 or more (EnableCount, gui/enablecount.h). Disabled
// views are skipped by validation.

#include "gui/interfacenumbers.h"
#include "core/ibase.h"
#include "core/refptr.h"
#include "core/text.h"

// The part of a view that validation needs: ViewGroup's extra checks are
// only this.
class ViewCheck : public IBase {
public:
    // The widget holds an acceptable value.
    virtual bool isValid() = 0;
    // Why the view is not valid; with `focus` the keyboard focus moves to
    // the widget. Nothing by default.
    virtual void getError(string& title, string& text, bool focus) {}
};

class View : public ViewCheck {
public:
    // The row caption (a new object that the caller keeps), or
    // null for views whose widget carries its own caption.
    virtual RefPtr<IBase> createLabel(IBase* parent) = 0;
    // Creates the editing widget in the parent; `label` is what createLabel
    // gave (or any caption object), from which the view takes its
    // ViewLabel. The widget answered is kept by the view (borrowed).
    virtual RefPtr<IBase> createWidget(IBase* parent, IBase* label) = 0;
    // Member -> widget.
    virtual void load() = 0;
    // Widget -> member.
    virtual void store() = 0;
    // load unless the user changed the row.
    virtual void refresh() {
        if (!isChanged())
            load();
    }
    // The user changed the row since the last load or store.
    virtual bool isChanged() = 0;
    virtual void enable() = 0;
    virtual void disable() = 0;
    virtual bool isEnabled() = 0;
};

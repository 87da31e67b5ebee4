#pragma once
// The caption of a property view's row, which several views may share (a
// composite view and its inner view register on the same one): it keeps
// one state per registered view and colours the caption by them: red while
// any state is an error, else blue while any is changed, else the system
// text colour; grey while the label is disabled (states are then only
// recorded). A row marked mixed (several objects whose values differ)
// shows the system text colour while unchanged.
//
// getIface answers viewLabelInterface with the label and passes every other
// number on to the caption object.

#include "base/color.h"
#include "base/event.h"
#include "gui/enablecount.h"
#include "gui/interfacenumbers.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

enum LabelState : uint8_t {
    // Unchanged and valid.
    labelUnchanged = 0,
    // Changed by the user and valid.
    labelChanged = 1,
    // Changed and not valid.
    labelChangedInvalid = 2,
    // Not valid although unchanged: the stored value itself is not acceptable.
    labelInvalid = 3,
};

class ViewLabel : public RefCounted {
public:
    static const uint32_t interfaceNumber = viewLabelInterface;

    // The caption object answers captionInterface (normally a plain label).
    explicit ViewLabel(IBase* caption);

    IBase* getIface(uint32_t number) override;

    // Nested: enabled while the counter is 0 or more.
    void enable();
    void disable();
    bool isEnabled() const { return enabling.isEnabled(); }
    // Appends a state labelUnchanged; answers its id.
    unsigned addState();
    void setState(unsigned id, LabelState state);
    LabelState getState(unsigned id) const;
    // The state is labelChanged or labelChangedInvalid.
    bool isChanged(unsigned id) const;
    // The state is labelChangedInvalid or labelInvalid.
    bool isError(unsigned id) const;
    // The row stands for values that differ between several edited
    // objects: an unchanged row shows no value, which is no error
    // (labelInvalid is not shown red; a change by the user is judged as
    // always).
    void setMixed(bool mixed);

    // The colour the caption shows now: grey while disabled, else red, blue
    // or the system text colour by the states.
    Color captionColor() const;
    IBase* getCaptionObject() const { return caption; }
    size_t stateCount() const { return states.size(); }

private:
    void recolor();
    void announce();

    RefPtr<IBase> caption;
    vector<LabelState> states;
    EnableCount enabling;
    bool mixed = false;
};

// Fired after the state or the enabling of any label changed, so that a
// window over a form follows its errors as the user types rather than at a
// later poll.
class LabelChangeEvent : public IEvent {
public:
    explicit LabelChangeEvent(ViewLabel* label) : label(label) {}
    ViewLabel* label;
};
// The one source of LabelChangeEvent, made on first use.
Dependee* getLabelChangeEvent();

// A plain label with the text, wrapped in a new ViewLabel.
RefPtr<ViewLabel> createViewLabel(IBase* parent, const string& text);
// The label's ViewLabel (not retained for the caller) or a new one over
// it (count 0; the caller keeps it): null for null; the object's
// viewLabelInterface when it has one; a new ViewLabel over an object that
// answers captionInterface; else null. Callers keep the answer in a RefPtr.
ViewLabel* getViewLabel(IBase* label);

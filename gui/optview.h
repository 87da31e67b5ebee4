#pragma once
// Composite views. OptView makes a setting optional: a flag member says
// whether the value is specified; while it is not, the row shows an empty
// placeholder and a button that specifies it; while it is, the wrapped
// view's widget and a button that makes it unspecified again. PairView puts
// two views into one row with a text between them (the two ends of a
// range).
//
// OptView must be put in a FormPane: its two rows are rows of the form and
// the caption moves to the one shown.

#include "base/event.h"
#include "gui/enablecount.h"
#include "gui/formpane.h"
#include "gui/labels.h"
#include "gui/panes.h"
#include "gui/spinbutton.h"
#include "gui/view.h"
#include "gui/viewlabel.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"

class OptView : public Counted<View> {
public:
    OptView(bool* specified, const string& name, View* inner, const string& note);
    ~OptView() override;

    bool isValid() override;
    void getError(string& title, string& text, bool focus) override { inner->getError(title, text, focus); }
    RefPtr<IBase> createLabel(IBase* parent) override;
    RefPtr<IBase> createWidget(IBase* parent, IBase* label) override;
    void load() override;
    void store() override;
    bool isChanged() override;
    void enable() override;
    void disable() override;
    bool isEnabled() override { return enabling.isEnabled(); }

    // The specified row is shown.
    bool isSpecified() const;
    // The user's two actions, as the buttons and the placeholder do them.
    void specify();
    void unspecify();

    IWindow* getSpecifiedWindow() const;
    IWindow* getUnspecifiedWindow() const;
    SpinButton* getSpecifyButton() const { return specifyButton; }
    SpinButton* getUnspecifyButton() const { return unspecifyButton; }
    PlaceholderBox* getPlaceholder() const { return placeholder; }
    View* getInner() const { return inner.get(); }

private:
    void switchTo(bool specified);
    void setState(LabelState state);
    void onSpecify(IEvent* event);
    void onUnspecify(IEvent* event);

    bool* specified;
    string name;
    RefPtr<View> inner;
    string note;
    RefPtr<FormPane> form;
    RefPtr<ViewLabel> label;
    unsigned stateId;
    RefPtr<FlowPane> unspecifiedPane;
    RefPtr<FlowPane> specifiedPane;
    RefPtr<IWindow> innerWindow;
    RefPtr<PlaceholderBox> placeholder;
    RefPtr<SpinButton> specifyButton;
    RefPtr<SpinButton> unspecifyButton;
    RefPtr<Subscription> specifySubscription;
    RefPtr<Subscription> unspecifySubscription;
    RefPtr<TextLabel> noteLabel;
    EnableCount enabling;
};

class PairView : public Counted<View> {
public:
    PairView(View* first, View* second, const string& text, bool flow);

    bool isValid() override { return first->isValid() && second->isValid(); }
    void getError(string& title, string& text, bool focus) override;
    RefPtr<IBase> createLabel(IBase* parent) override { return first->createLabel(parent); }
    RefPtr<IBase> createWidget(IBase* parent, IBase* label) override;
    void load() override;
    void store() override;
    bool isChanged() override { return first->isChanged() || second->isChanged(); }
    void enable() override;
    void disable() override;
    bool isEnabled() override { return first->isEnabled() && second->isEnabled(); }
    View* getFirst() const { return first.get(); }
    View* getSecond() const { return second.get(); }

private:
    RefPtr<View> first;
    RefPtr<View> second;
    string text;
    bool flow;
    RefPtr<IBase> pane;
    RefPtr<TextLabel> middle;
};

// Each answers a new view; the wrapped views are held.
RefPtr<OptView> createOptView(bool* specified, const string& name, const RefPtr<View>& inner, const string& note);
RefPtr<PairView> createPairView(const RefPtr<View>& first, const RefPtr<View>& second, const string& text);
// The same in a flow row.
RefPtr<PairView> createFlowPairView(const RefPtr<View>& first, const RefPtr<View>& second, const string& text);

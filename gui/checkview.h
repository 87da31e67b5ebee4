#pragma once
// Boolean members: CheckView (a check box that carries the row's caption),
// NegationView (a small "Not" box in front of another view, for negated
// conditions) and FlagView (a read-only indicator lamp). The first two
// answer checkViewInterface, through which a form enables other rows while
// a box is checked.

#include "base/event.h"
#include "gui/checkbox.h"
#include "gui/enablecount.h"
#include "gui/interfacenumbers.h"
#include "gui/labels.h"
#include "gui/panes.h"
#include "gui/view.h"
#include "gui/viewlabel.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"

class ICheckView : public View {
public:
    static const uint32_t interfaceNumber = checkViewInterface;

    // The box's state now, not the stored one.
    virtual bool getValue() = 0;
    // Fired when the user toggles the box, on load, and when the view is
    // enabled or disabled.
    virtual Dependee* getChangeEvent() = 0;
};

class CheckView : public Counted<ICheckView> {
public:
    CheckView(const string& name, bool* value);
    ~CheckView() override;

    bool isValid() override { return true; }
    RefPtr<IBase> createLabel(IBase*) override { return nullptr; }
    RefPtr<IBase> createWidget(IBase* parent, IBase* label) override;
    void load() override;
    void store() override;
    bool isChanged() override { return changed; }
    void enable() override;
    void disable() override;
    bool isEnabled() override { return enabling.isEnabled(); }
    IBase* getIface(uint32_t number) override { return number == checkViewInterface ? this : nullptr; }
    bool getValue() override { return box && box->isChecked(); }
    Dependee* getChangeEvent() override { return changeEvent; }

    CheckBox* getCheckBox() const { return box; }

private:
    void onToggle(IEvent* event);

    string name;
    bool* value;
    RefPtr<CheckBox> box;
    RefPtr<Subscription> boxSubscription;
    RefPtr<Dependee> changeEvent;
    EnableCount enabling;
    bool changed;
    bool loading;
};

class NegationView : public Counted<ICheckView> {
public:
    // `inner` may be null: a plain "Not" box.
    NegationView(bool* negated, View* inner, const string& caption);
    ~NegationView() override;

    bool isValid() override { return !inner || inner->isValid(); }
    void getError(string& title, string& text, bool focus) override;
    RefPtr<IBase> createLabel(IBase* parent) override;
    RefPtr<IBase> createWidget(IBase* parent, IBase* label) override;
    void load() override;
    void store() override;
    bool isChanged() override;
    void enable() override;
    void disable() override;
    bool isEnabled() override { return enabling.isEnabled(); }
    IBase* getIface(uint32_t number) override { return number == checkViewInterface ? this : nullptr; }
    bool getValue() override { return box && box->isChecked(); }
    Dependee* getChangeEvent() override { return changeEvent; }

    CheckBox* getCheckBox() const { return box; }
    ViewLabel* getLabel() const { return label; }

private:
    void setState(LabelState state);
    void onToggle(IEvent* event);

    bool* value;
    RefPtr<CheckBox> box;
    RefPtr<ViewLabel> label;
    unsigned stateId;
    RefPtr<View> inner;
    string caption;
    RefPtr<Dependee> changeEvent;
    EnableCount enabling;
    bool loading;
    RefPtr<FlowPane> pane;
    RefPtr<Subscription> boxSubscription;
};

class FlagView : public Counted<View> {
public:
    FlagView(const string& name, const bool* value) : name(name), value(value) {}

    bool isValid() override { return true; }
    RefPtr<IBase> createLabel(IBase*) override { return nullptr; }
    RefPtr<IBase> createWidget(IBase* parent, IBase* label) override;
    void load() override;
    void store() override {}
    bool isChanged() override { return false; }
    void enable() override {}
    void disable() override {}
    bool isEnabled() override { return false; }

    Indicator* getIndicator() const { return indicator; }

private:
    string name;
    const bool* value;
    RefPtr<Indicator> indicator;
};

// Each answers a new view bound to the member.
RefPtr<CheckView> createCheckView(const string& name, bool* value);
RefPtr<NegationView> createNegationView(bool* negated, const RefPtr<View>& inner);
RefPtr<FlagView> createFlagView(const string& name, const bool* value);

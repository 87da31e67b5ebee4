#pragma once
// A collapsible section of a form: a titled line that opens and closes a
// pane of rows, mostly optional settings. A click on the title (or Space
// while the title has the keyboard focus) toggles it; its rows are enabled
// only while it is open, so a closed section's rows are not validated. The
// section is a view of the form's group (entered before its rows): loading
// opens it when one of its optional values is set or its own flag is;
// storing writes whether it is open into its flag, and a closed section
// stores its optional values as unset.

#include "base/event.h"
#include "gui/view.h"
#include "gui/viewgroup.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

class FormPane;
class OptView;
class TitledPane;
class ViewEnabler;

class FormSection : public Counted<View> {
public:
    FormSection(FormPane* parent, ViewGroup* group, const string& title, bool* expanded);
    ~FormSection() override;

    void addView(const RefPtr<View>& view, const char* note);
    OptView* addOptionalView(bool* specified, View* view, const char* note);
    void addDependentView(const RefPtr<View>& view, ViewEnabler* enabler, const char* note);
    void addSeparator();

    // View: no caption or widget of its own; always enabled and valid.
    bool isValid() override { return true; }
    RefPtr<IBase> createLabel(IBase*) override { return nullptr; }
    RefPtr<IBase> createWidget(IBase*, IBase*) override { return nullptr; }
    void load() override;
    void store() override;
    // The user opened or closed the section since the last load or store:
    // a refresh (a push of the edited object) then leaves it as it is.
    bool isChanged() override { return toggled; }
    void enable() override {}
    void disable() override {}
    bool isEnabled() override { return true; }

    // The user's toggle, as the title's click does it.
    void toggle();
    bool isExpanded() const;
    TitledPane* getTitledPane() const { return titled.get(); }
    FormPane* getFormPane() const { return inner.get(); }

private:
    void flip();
    void onTitleClick(IEvent* event);

    RefPtr<FormPane> parent;
    // The group holds the section: not held back.
    ViewGroup* group;
    RefPtr<TitledPane> titled;
    RefPtr<FormPane> inner;
    RefPtr<Subscription> clickSubscription;
    bool* expanded;
    vector<bool*> optionalFlags;
    vector<RefPtr<OptView>> optionalViews;
    vector<RefPtr<View>> views;
    bool toggled = false;
};

// A new section (count 0) as a full-width row of the parent, collapsed.
RefPtr<FormSection> createFormSection(FormPane* parent, ViewGroup* group, const string& title, bool* expanded);

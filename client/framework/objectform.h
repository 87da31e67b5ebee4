#pragma once
// The body of editor windows and settings dialogs: a column of labelled rows
// made by views bound to the members of one object (the form's bound
// object, an editor's working copy). The form lays the rows out in one form
// pane (a flow form) or in the pages of a tabbed pane, keeps its views in
// view groups so that they are loaded, validated, stored and asked for
// changes together, enables views only while conditions on other views
// hold (ViewEnabler), and builds optional values, collapsible sections of
// optional settings (FormSection) and groups of rows switched by a value
// (SwitchView).
//
// getIface answers objectFormInterface with the form and passes the rest to
// the tabbed pane, or on a flow form to the form pane (so windowInterface
// gives the form's window).

#include "base/event.h"
#include "base/function.h"
#include "gui/view.h"
#include "gui/viewgroup.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

class FormPane;
class FormSection;
class GridPane;
class OptView;
class ScrollPane;
class SwitchView;
class TabbedPane;
class ViewEnabler;

// One row of a form, a section or a switch page: the view joins the group,
// then its caption and widget (with the note right of the widget, shown
// only beside a caption) become a row of the pane.
// Answers the row's caption (null for a view without one).
RefPtr<IBase> addFormRow(FormPane* pane, ViewGroup* group, View* view, const char* note);
// The row of addOptionalView: the view wrapped in an OptView over the flag.
OptView* addOptionalFormRow(FormPane* pane, ViewGroup* group, bool* specified, View* view, const char* note);

// Enables its views while every condition holds (always, without
// conditions); a view added while they do not hold starts disabled.
class ViewEnabler : public RefCounted {
public:
    typedef function<bool()> Condition;

    // The condition is evaluated now and whenever the source fires (the
    // change event of the view it watches; may be null).
    void addCondition(const Condition& condition, Dependee* source);
    // Holds while the row's choice view is enabled and the predicate takes
    // its value; the row must answer choiceViewInterface.
    void addChoiceCondition(IBase* row, bool (*predicate)(unsigned));
    // Holds while the row's check view is enabled and shows `expected`; the
    // row must answer checkViewInterface.
    void addCheckCondition(IBase* row, bool expected);
    void addView(const RefPtr<View>& view);
    // Evaluates the conditions; views follow a change of the outcome.
    void evaluate();
    bool isOn() const { return state; }

private:
    void onChange(IEvent* event);

    vector<Condition> conditions;
    vector<RefPtr<View>> views;
    vector<RefPtr<Subscription>> subscriptions;
    RefPtr<EventListener> listener;
    bool state = true;
};

class ObjectForm : public RefCounted {
public:
    ~ObjectForm() override;
    IBase* getIface(uint32_t number) override;

    void setMargins(const int margins[4]);
    void addView(const RefPtr<View>& view);
    // A row of the view's caption and widget, with the note right of the
    // widget (not shown for a view without a caption).
    void addView(const RefPtr<View>& view, const char* note);
    // The view's caption beside a ready-made widget.
    void addViewWithWidget(View* view, IBase* widget);
    void addDependentView(const RefPtr<View>& view, ViewEnabler* enabler, const char* note);
    // The view wrapped in an OptView over the flag (set while the value is
    // specified); answers the OptView.
    OptView* addOptionalView(bool* specified, View* view, const char* note);
    void addSeparator();
    void addWidget(const RefPtr<IBase>& widget);
    ViewEnabler* createEnabler();
    // A group of pages below, one shown: the page of the choice row's value,
    // following the user's picks (the row must answer choiceViewInterface).
    SwitchView* addChoiceSwitch(IBase* choiceRow);
    // The same chosen by a member's value when the form loads.
    SwitchView* addValueSwitch(unsigned* value);
    // A collapsible section of rows; `expanded` (may be null) is the member
    // that keeps whether it is open.
    FormSection* addSection(const char* title, bool* expanded);

    // The caption of a row that addView made (null for none).
    IBase* captionOf(View* view) const;
    // Marks the row as standing for values that differ between several
    // objects (ViewLabel::setMixed).
    void setMixed(View* view, bool mixed);

    // Any view reports a change by the user.
    bool isChanged();
    void load();
    // Views the user has not changed load again.
    void refresh();
    // The views that report a change by the user, in form order; for a
    // switch view the changed views of its page shown.
    void getChangedViews(vector<View*>& views);
    // Validates every group (the first invalid view shows its tab and takes
    // the focus and, unless quiet, its error is shown in a message box);
    // stores every group only when all are valid.
    bool apply(bool quiet);
    // The tab that holds the view's row becomes the active one.
    void showPageOf(View* view);
    // Stores without validating (several objects edited at once).
    void store();
    // The error texts of the groups that are not valid, joined by ", ".
    string getErrorText();

    FormPane* getFormPane() const { return formPane.get(); }
    TabbedPane* getTabbedPane() const { return tabbedPane.get(); }
    // Tabbed forms: a page of one column (a form pane) or several (a grid of
    // form panes, filled with nextColumn).
    void addPage(const char* title, unsigned columns);
    // The same, its rows added by `build` when the page is first shown (at
    // once for the first page): a window of many pages makes the windows of
    // one. The rows join a view group of their own, loaded as they are
    // made once the form has loaded; until then the object's members stay
    // as they are, and nothing of the page is validated or stored.
    void addPage(const char* title, unsigned columns, const function<void()>& build);
    // Told after a page's rows were made (the owner marks them as it marks
    // the others).
    function<void()> onPageBuilt;
    void nextColumn();
    void selectTab(int index);

private:
    friend RefPtr<ObjectForm> createObjectForm(IBase* parent, IBase* object, bool tabbed);
    ObjectForm(IBase* parent, IBase* object, bool tabbed);
    void onWindowDestroyed(IEvent* event);
    RefPtr<FormPane> newFormPane(IBase* parent, int margin);
    // The page's pane, or grid of panes, in its scroll pane.
    void fillPage(ScrollPane* scroller, unsigned columns);
    void buildPage(int index);
    SwitchView* addSwitch(SwitchView* view);

    RefPtr<TabbedPane> tabbedPane;
    RefPtr<GridPane> gridPane;
    RefPtr<FormPane> formPane;
    RefPtr<Subscription> destroySubscription;
    RefPtr<IBase> object;
    RefPtr<ViewGroup> group;
    vector<RefPtr<ViewGroup>> groups;
    struct Caption {
        RefPtr<View> view;
        RefPtr<IBase> label;
    };
    vector<Caption> captions;
    vector<RefPtr<ViewEnabler>> enablers;
    // The switch views added to the form's own groups.
    vector<RefPtr<SwitchView>> switches;
    // The panes of every page, kept while the form lives.
    vector<RefPtr<IBase>> pages;
    // Pages whose rows are made when first shown, by tab index.
    struct LaterPage {
        int index;
        unsigned columns;
        RefPtr<ScrollPane> scroller;
        function<void()> build;
    };
    vector<LaterPage> laterPages;
    bool loaded = false;
};

// A new form (count 0) in the parent window over the object.
RefPtr<ObjectForm> createObjectForm(IBase* parent, IBase* object, bool tabbed);

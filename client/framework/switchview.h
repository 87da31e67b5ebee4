#pragma once
// Groups of form rows switched by a value: pages, each for one value, of
// which the page of the source's value is shown (none when no page has it).
// The source is another row's choice view, followed as the user picks, or
// a member of the bound object, read when the form loads. The switch view
// is a full-width row of the form (its card pane); only the page shown is
// stored, validated and asked for changes, while every page loads.

#include "base/event.h"
#include "gui/choiceview.h"
#include "gui/view.h"
#include "gui/viewgroup.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/vector.h"

#include <stdint.h>

class CardPane;
class FormPane;
class ViewEnabler;

class SwitchView : public Counted<View> {
public:
    // Follows the choice view's value.
    SwitchView(IChoiceView* source, IBase* object);
    // Chosen by the member's value at load.
    SwitchView(uint32_t* value, IBase* object);
    ~SwitchView() override;

    // View: the current page's validity, error, changes and store.
    bool isValid() override;
    void getError(string& title, string& text, bool focus) override;
    // The card pane of the pages, made in the parent.
    RefPtr<IBase> createLabel(IBase* parent) override;
    RefPtr<IBase> createWidget(IBase*, IBase*) override { return nullptr; }
    void load() override;
    void store() override;
    void refresh() override { load(); }
    bool isChanged() override;
    void enable() override {}
    void disable() override {}
    bool isEnabled() override { return true; }

    // The adds act on the last page added.
    void addPage(uint32_t value);
    void addView(const RefPtr<View>& view);
    void addView(const RefPtr<View>& view, const char* note);
    void addViewWithWidget(View* view, IBase* widget);
    void addDependentView(const RefPtr<View>& view, ViewEnabler* enabler, const char* note);
    void addSeparator();
    FormPane* getFormPane() const;
    SwitchView* addChoiceSwitch(IBase* choiceRow);
    SwitchView* addValueSwitch(uint32_t* value);
    // Shows the first page of the value, or none.
    void selectPage(uint32_t value);

    // -1 without a current page.
    int getCurrentIndex() const;
    CardPane* getCardPane() const { return card.get(); }
    // The changed views of the current page, those of nested switch views'
    // current pages in their place.
    void getChangedViews(vector<View*>& views);

private:
    struct Page : RefCounted {
        uint32_t value = 0;
        RefPtr<ViewGroup> group;
        RefPtr<FormPane> pane;
        vector<RefPtr<SwitchView>> switches;
    };
    uint32_t sourceValue();
    void onSourceChange(IEvent* event);
    SwitchView* addSwitch(SwitchView* view);

    RefPtr<IChoiceView> source;
    uint32_t* member = nullptr;
    RefPtr<IBase> object;
    vector<RefPtr<Page>> pages;
    RefPtr<Page> current;
    RefPtr<CardPane> card;
    RefPtr<Subscription> sourceSubscription;
};

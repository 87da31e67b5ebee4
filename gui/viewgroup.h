#pragma once
// The views of one form, driven together: load, store and refresh go to
// every view in the order they were added; validation asks the views that
// are enabled, then the extra checks (which only validate). The group holds
// the bound object, so that the members the views point into outlive them.

#include "gui/view.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

class ViewGroup : public RefCounted {
public:
    explicit ViewGroup(IBase* object) : object(object) {}

    void add(const RefPtr<View>& view);
    void addCheck(ViewCheck* check);
    // False with the error of the first enabled view that is not valid, else
    // of the first extra check that is not valid; true with the texts left
    // alone when there is none.
    bool validate(string& title, string& text, bool focus);
    // The first enabled view that is not valid (null for none).
    View* firstInvalid();
    // Any view (not the checks) reports a change.
    bool isChanged();
    void load();
    void store();
    void refresh();

    IBase* getObject() const { return object; }
    size_t viewCount() const { return views.size(); }
    View* getView(size_t index) const { return views[index]; }

private:
    RefPtr<IBase> object;
    vector<RefPtr<View>> views;
    vector<RefPtr<ViewCheck>> checks;
};

// A new group over the bound object, which it retains.
RefPtr<ViewGroup> createViewGroup(IBase* object);

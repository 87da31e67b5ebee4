#include "gui/viewgroup.h"

void ViewGroup::add(const RefPtr<View>& view) {
    views.push_back(RefPtr<View>(view));
}

void ViewGroup::addCheck(ViewCheck* check) {
    checks.push_back(RefPtr<ViewCheck>(check));
}

View* ViewGroup::firstInvalid() {
    for (View* view : views)
        if (view->isEnabled() && !view->isValid())
            return view;
    return nullptr;
}

bool ViewGroup::validate(string& title, string& text, bool focus) {
    // Held: a view's error may move the focus, which may change the group.
    if (RefPtr<View> invalid = firstInvalid()) {
        invalid->getError(title, text, focus);
        return false;
    }
    vector<RefPtr<ViewCheck>> checksNow = checks;
    for (ViewCheck* check : checksNow)
        if (!check->isValid()) {
            check->getError(title, text, focus);
            return false;
        }
    return true;
}

bool ViewGroup::isChanged() {
    for (View* view : views)
        if (view->isChanged())
            return true;
    return false;
}

void ViewGroup::load() {
    vector<RefPtr<View>> viewsNow = views;
    for (View* view : viewsNow)
        view->load();
}

void ViewGroup::store() {
    vector<RefPtr<View>> viewsNow = views;
    for (View* view : viewsNow)
        view->store();
}

void ViewGroup::refresh() {
    vector<RefPtr<View>> viewsNow = views;
    for (View* view : viewsNow)
        view->refresh();
}

RefPtr<ViewGroup> createViewGroup(IBase* object) {
    return new ViewGroup(object);
}

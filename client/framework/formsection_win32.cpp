#include "gui/win32.h"

#include "client/framework/formsection.h"

#include "base/membercallback.h"
#include "client/framework/objectform.h"
#include "gui/formpane.h"
#include "gui/groupbox.h"
#include "gui/labels.h"
#include "gui/optview.h"
#include "gui/resourcecache.h"
#include "gui/window.h"

namespace {

const int collapsedIcon = 318;
const int expandedIcon = 319;

} // namespace

FormSection::FormSection(FormPane* parent, ViewGroup* group, const string& title, bool* expanded)
    : parent(parent), group(group), expanded(expanded) {
    titled = createTitledPane(parent, title);
    titled->setIcon(getResourceCache()->getIcon(collapsedIcon));
    titled->setFocusable(true);
    parent->addItemAfter(titled.get(), nullptr);
    // Made under the titled pane, the inner pane becomes its content.
    inner = createFormPane(titled.get());
    inner->setMargins(Rect(3, 2, 0, 0));
    if (IWindow* window = inner->getWindow())
        window->show(false);
    clickSubscription =
        subscribe(titled->getClickEvent(), this, &FormSection::onTitleClick);
}

FormSection::~FormSection() {}

void FormSection::addView(const RefPtr<View>& view, const char* note) {
    addFormRow(inner.get(), group, view, note);
    views.push_back(RefPtr<View>(view));
    if (!isExpanded())
        view->disable();
}

OptView* FormSection::addOptionalView(bool* specified, View* view, const char* note) {
    RefPtr<OptView> optional = createOptView(specified, string(), view, string());
    addView(optional.get(), note);
    optionalFlags.push_back(specified);
    optionalViews.push_back(optional);
    return optional.get();
}

void FormSection::addDependentView(const RefPtr<View>& view, ViewEnabler* enabler, const char* note) {
    addView(view, note);
    enabler->addView(view);
}

void FormSection::addSeparator() {
    RefPtr<Separator> line = createSeparator(inner.get(), false);
    inner->addItemAfter(line.get(), nullptr);
}

bool FormSection::isExpanded() const {
    IWindow* window = inner ? inner->getWindow() : nullptr;
    return window && window->hasVisibleStyle();
}

void FormSection::flip() {
    IWindow* window = inner->getWindow();
    if (!window)
        return;
    RefPtr<FormSection> self(this);
    if (!window->hasVisibleStyle()) {
        for (RefPtr<View>& view : views)
            view->enable();
        titled->setIcon(getResourceCache()->getIcon(expandedIcon));
        window->show(true);
    } else {
        titled->setIcon(getResourceCache()->getIcon(collapsedIcon));
        window->show(false);
        for (RefPtr<View>& view : views)
            view->disable();
    }
    // The window takes the new height; the rows move even when its size
    // stays (held at its largest).
    if (IWindow* outer = parent->getWindow()) {
        outer->fitToWorkArea();
        outer->layout();
    }
    if (IWindow* title = titled->getWindow())
        title->layout();
}

void FormSection::toggle() {
    toggled = true;
    flip();
}

void FormSection::onTitleClick(IEvent*) {
    toggle();
}

void FormSection::load() {
    bool open = expanded && *expanded;
    for (bool* flag : optionalFlags)
        open = open || *flag;
    if (open != isExpanded())
        flip();
    toggled = false;
}

void FormSection::store() {
    toggled = false;
    bool open = isExpanded();
    if (expanded)
        *expanded = open;
    if (open)
        return;
    for (bool* flag : optionalFlags)
        *flag = false;
    // The optional rows store after the section and write their flags from
    // what they show: a closed section's values go as unset.
    for (RefPtr<OptView>& optional : optionalViews) {
        if (optional->isSpecified())
            optional->unspecify();
    }
}

RefPtr<FormSection> createFormSection(FormPane* parent, ViewGroup* group, const string& title, bool* expanded) {
    return new FormSection(parent, group, title, expanded);
}

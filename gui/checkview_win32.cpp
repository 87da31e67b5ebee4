#include "gui/win32.h"

#include "gui/checkview.h"

#include "base/color.h"
#include "base/membercallback.h"
#include "gui/resourcecache.h"
#include "gui/windoweventregistry.h"

namespace {

const Color changedColor = Color::fromRgb(0, 0, 255);

} // namespace

CheckView::CheckView(const string& name, bool* value)
    : name(name), value(value), changeEvent(new Dependee), changed(false), loading(false) {}

CheckView::~CheckView() {}

RefPtr<IBase> CheckView::createWidget(IBase* parent, IBase*) {
    box = createCheckBox(parent, name);
    boxSubscription = subscribe(box->getChangeEvent(), this, &CheckView::onToggle);
    if (!enabling.isEnabled())
        box->setEnabled(false);
    return box;
}

void CheckView::load() {
    if (!box)
        return;
    loading = true;
    box->setChecked(*value);
    // As if the box had been clicked: subscribers to its reflected messages
    // see the change.
    if (IWindow* window = box->getWindow()) {
        WindowMessageEvent event(window, WM_COMMAND, BN_CLICKED);
        getWindowEventRegistry()->fire(window, WM_COMMAND, BN_CLICKED, &event);
    }
    loading = false;
    changed = false;
    box->setTextColor(Color(COLOR_WINDOWTEXT));
    RefPtr<Dependee> event = changeEvent;
    event->fire();
}

void CheckView::store() {
    if (!box)
        return;
    *value = box->isChecked();
    changed = false;
    box->setTextColor(Color(COLOR_WINDOWTEXT));
}

void CheckView::enable() {
    if (!enabling.enable())
        return;
    if (box) {
        box->setEnabled(true);
        box->setTextColor(changed ? changedColor : Color(COLOR_WINDOWTEXT));
    }
    RefPtr<Dependee> event = changeEvent;
    event->fire();
}

void CheckView::disable() {
    if (!enabling.disable())
        return;
    if (box) {
        box->setEnabled(false);
        box->setTextColor(Color(COLOR_GRAYTEXT));
    }
    RefPtr<Dependee> event = changeEvent;
    event->fire();
}

void CheckView::onToggle(IEvent*) {
    if (loading)
        return;
    changed = true;
    if (isEnabled())
        box->setTextColor(changedColor);
    RefPtr<Dependee> event = changeEvent;
    event->fire();
}

NegationView::NegationView(bool* negated, View* inner, const string& caption)
    : value(negated), stateId(0), inner(inner), caption(caption), changeEvent(new Dependee),
      loading(false) {}

NegationView::~NegationView() {}

void NegationView::getError(string& title, string& text, bool focus) {
    if (inner)
        inner->getError(title, text, focus);
}

RefPtr<IBase> NegationView::createLabel(IBase* parent) {
    return inner ? inner->createLabel(parent) : nullptr;
}

RefPtr<IBase> NegationView::createWidget(IBase* parent, IBase* caption) {
    pane = createFlowPane(parent, FlowPaneArgs().spacing(2).noStretch());
    box = createCheckBox(pane, this->caption);
    if (inner)
        inner->createWidget(pane, caption);
    ResourceCache* icons = getResourceCache();
    box->setCheckIcons(icons->getIcon(313), icons->getIcon(314));
    box->setTooltip("Not");
    boxSubscription =
        subscribe(box->getChangeEvent(), this, &NegationView::onToggle);
    label = getViewLabel(caption ? caption : static_cast<IBase*>(box.get()));
    if (label)
        stateId = label->addState();
    if (!enabling.isEnabled())
        box->setEnabled(false);
    return pane;
}

void NegationView::setState(LabelState state) {
    if (label)
        label->setState(stateId, state);
}

void NegationView::load() {
    if (box) {
        loading = true;
        box->setChecked(*value);
        loading = false;
    }
    if (inner)
        inner->load();
    setState(labelUnchanged);
}

void NegationView::store() {
    if (box)
        *value = box->isChecked();
    if (inner)
        inner->store();
    setState(labelUnchanged);
}

bool NegationView::isChanged() {
    return (label && label->isChanged(stateId)) || (inner && inner->isChanged());
}

void NegationView::enable() {
    if (label)
        label->enable();
    if (inner)
        inner->enable();
    if (!enabling.enable())
        return;
    if (box)
        box->setEnabled(true);
    RefPtr<Dependee> event = changeEvent;
    event->fire();
}

void NegationView::disable() {
    if (label)
        label->disable();
    if (inner)
        inner->disable();
    if (!enabling.disable())
        return;
    if (box)
        box->setEnabled(false);
    RefPtr<Dependee> event = changeEvent;
    event->fire();
}

void NegationView::onToggle(IEvent*) {
    if (loading)
        return;
    setState(labelChanged);
    RefPtr<Dependee> event = changeEvent;
    event->fire();
}

RefPtr<IBase> FlagView::createWidget(IBase* parent, IBase*) {
    indicator = createIndicator(parent, name);
    return indicator;
}

void FlagView::load() {
    if (indicator)
        indicator->setOn(*value);
}

RefPtr<CheckView> createCheckView(const string& name, bool* value) {
    return new CheckView(name, value);
}

RefPtr<NegationView> createNegationView(bool* negated, const RefPtr<View>& inner) {
    return new NegationView(negated, inner, "");
}

RefPtr<FlagView> createFlagView(const string& name, const bool* value) {
    return new FlagView(name, value);
}

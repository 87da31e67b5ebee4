#include "gui/win32.h"

#include "gui/optview.h"

#include "base/assert.h"
#include "base/membercallback.h"
#include "gui/dialogkeys.h"
#include "gui/interfacenumbers.h"
#include "gui/resourcecache.h"
#include "gui/window.h"

OptView::OptView(bool* specified, const string& name, View* inner, const string& note)
    : specified(specified), name(name), inner(inner), note(note), stateId(0) {}

OptView::~OptView() {}

bool OptView::isValid() {
    return !isSpecified() || inner->isValid();
}

RefPtr<IBase> OptView::createLabel(IBase* parent) {
    if (name.empty())
        return inner->createLabel(parent);
    return createViewLabel(parent, name + ":");
}

RefPtr<IBase> OptView::createWidget(IBase* parent, IBase* caption) {
    label = getViewLabel(caption);
    if (label)
        stateId = label->addState();
    FormPane* pane = queryInterface<FormPane>(parent);
    ASSERT(pane);
    if (!pane)
        return nullptr;
    form = pane;
    unspecifiedPane = createFlowPane(form, FlowPaneArgs().spacing(1).noStretch());
    form->addRowAfter(nullptr, unspecifiedPane, nullptr, nullptr);
    specifiedPane = createFlowPane(form, FlowPaneArgs().spacing(1).noStretch());
    RefPtr<IBase> innerWidget = inner->createWidget(specifiedPane, caption);
    innerWindow = queryInterface<IWindow>(innerWidget);
    if (!note.empty())
        noteLabel = ::createLabel(specifiedPane, " " + note);
    if (innerWindow)
        placeholder = createPlaceholderBox(unspecifiedPane, innerWindow->getPreferredSize(0, 0),
                                           listenerOf(this, &OptView::onSpecify));
    ResourceCache* icons = getResourceCache();
    specifyButton = createSpinButton(unspecifiedPane, icons->getIcon(320), icons->getIcon(322), 1, 15, 20);
    specifySubscription = subscribe(specifyButton->getCellClickEvent(0), this, &OptView::onSpecify);
    if (IWindow* window = unspecifiedPane->getWindow())
        window->show(false);
    unspecifyButton = createSpinButton(specifiedPane, icons->getIcon(321), icons->getIcon(323), 1, 15, 20);
    unspecifySubscription = subscribe(unspecifyButton->getCellClickEvent(0), this, &OptView::onUnspecify);
    if (!enabling.isEnabled()) {
        specifyButton->setEnabled(false);
        unspecifyButton->setEnabled(false);
    }
    return specifiedPane;
}

bool OptView::isSpecified() const {
    IWindow* window = getSpecifiedWindow();
    return window && window->hasVisibleStyle();
}

IWindow* OptView::getSpecifiedWindow() const {
    return specifiedPane ? specifiedPane->getWindow() : nullptr;
}

IWindow* OptView::getUnspecifiedWindow() const {
    return unspecifiedPane ? unspecifiedPane->getWindow() : nullptr;
}

void OptView::setState(LabelState state) {
    if (label)
        label->setState(stateId, state);
}

void OptView::switchTo(bool toSpecified) {
    IWindow* shown = toSpecified ? getSpecifiedWindow() : getUnspecifiedWindow();
    IWindow* hidden = toSpecified ? getUnspecifiedWindow() : getSpecifiedWindow();
    if (!shown || !hidden)
        return;
    // The "+" or "x" pressed by key: the keys go on to the row shown, not
    // to a button that hides.
    HWND focus = GetFocus();
    bool focused = focus && (focus == hidden->getHandle() || IsChild(hidden->getHandle(), focus));
    shown->show(true);
    hidden->show(false);
    // The caption goes with the row that is shown.
    RefPtr<IBase> caption = label ? static_cast<IBase*>(label.get()) : nullptr;
    form->setRowLabel(toSpecified ? static_cast<IBase*>(unspecifiedPane.get()) : specifiedPane.get(), nullptr);
    form->setRowLabel(toSpecified ? static_cast<IBase*>(specifiedPane.get()) : unspecifiedPane.get(), caption);
    if (toSpecified && !inner->isChanged())
        inner->load();
    if (IWindow* top = getParentWindow(form))
        top->fitToWorkArea();
    if (focused)
        focusFirst(shown);
}

void OptView::load() {
    if (!specifiedPane)
        return;
    if (isSpecified() == *specified) {
        if (*specified)
            inner->load();
    } else {
        switchTo(*specified);
    }
    setState(labelUnchanged);
}

void OptView::store() {
    *specified = isSpecified();
    if (*specified)
        inner->store();
    setState(labelUnchanged);
}

bool OptView::isChanged() {
    return (label && label->isChanged(stateId)) || inner->isChanged();
}

void OptView::enable() {
    if (label)
        label->enable();
    inner->enable();
    if (!enabling.enable())
        return;
    if (specifyButton)
        specifyButton->setEnabled(true);
    if (unspecifyButton)
        unspecifyButton->setEnabled(true);
}

void OptView::disable() {
    if (label)
        label->disable();
    inner->disable();
    if (!enabling.disable())
        return;
    if (specifyButton)
        specifyButton->setEnabled(false);
    if (unspecifyButton)
        unspecifyButton->setEnabled(false);
}

void OptView::specify() {
    if (!isEnabled() || !specifiedPane)
        return;
    switchTo(true);
    setState(labelChanged);
    if (innerWindow)
        innerWindow->setFocus();
}

void OptView::unspecify() {
    if (!specifiedPane)
        return;
    switchTo(false);
    setState(labelChanged);
}

void OptView::onSpecify(IEvent*) {
    specify();
}

void OptView::onUnspecify(IEvent*) {
    unspecify();
}

PairView::PairView(View* first, View* second, const string& text, bool flow)
    : first(first), second(second), text(text), flow(flow) {}

void PairView::getError(string& title, string& text, bool focus) {
    if (!first->isValid())
        first->getError(title, text, focus);
    else
        second->getError(title, text, focus);
}

RefPtr<IBase> PairView::createWidget(IBase* parent, IBase* label) {
    if (flow)
        pane = createFlowPane(parent, FlowPaneArgs().spacing(2).noStretch());
    else
        pane = createPairPane(parent, 2);
    first->createWidget(pane, label);
    middle = ::createLabel(pane, text);
    second->createWidget(pane, label);
    return pane;
}

void PairView::load() {
    first->load();
    second->load();
}

void PairView::store() {
    first->store();
    second->store();
}

void PairView::enable() {
    first->enable();
    second->enable();
}

void PairView::disable() {
    first->disable();
    second->disable();
}

RefPtr<OptView> createOptView(bool* specified, const string& name, const RefPtr<View>& inner, const string& note) {
    return new OptView(specified, name, inner, note);
}

RefPtr<PairView> createPairView(const RefPtr<View>& first, const RefPtr<View>& second, const string& text) {
    return new PairView(first, second, text, false);
}

RefPtr<PairView> createFlowPairView(const RefPtr<View>& first, const RefPtr<View>& second, const string& text) {
    return new PairView(first, second, text, true);
}

#include "client/framework/formfield.h"

#include "base/membercallback.h"
#include "gui/mnemonic.h"

FormField::FormField(const string& caption, void* value)
    : caption(caption), value(value), stateId(0) {}

FormField::~FormField() {
    subscription = nullptr;
    control = nullptr;
    label = nullptr;
}

bool FormField::isValid() {
    return !control || control->isValid();
}

void FormField::getError(string& title, string& text, bool) {
    // Named as the plain fields name theirs, so that the form says which.
    title = "Error in " + withoutMnemonic(caption);
    if (isValid()) {
        text.clear();
        return;
    }
    string detail = control ? control->getErrorText() : string();
    text = detail.empty() ? title : title + " - " + detail;
}

RefPtr<IBase> FormField::createLabel(IBase* parent) {
    return createViewLabel(parent, caption + ":");
}

RefPtr<IBase> FormField::createWidget(IBase* parent, IBase* labelObject) {
    return makeControl(parent, labelObject);
}

RefPtr<FieldControl> FormField::makeControl(IBase* parent, IBase* labelObject) {
    label = getViewLabel(labelObject);
    stateId = label ? label->addState() : 0;
    control = createControl(parent);
    subscription = nullptr;
    if (control)
        subscription =
            subscribe(control->getChangeEvent(), this, &FormField::onControlChanged);
    return control;
}

void FormField::setState(LabelState state) {
    if (label)
        label->setState(stateId, state);
}

void FormField::load() {
    if (!control)
        return;
    control->load(value);
    setState(control->isValid() ? labelUnchanged : labelInvalid);
}

void FormField::store() {
    if (!control)
        return;
    control->store(value);
    setState(labelUnchanged);
}

bool FormField::isChanged() {
    return label && label->isChanged(stateId);
}

void FormField::enable() {
    if (label)
        label->enable();
    if (enabling.enable() && control)
        control->setEnabled(true);
}

void FormField::disable() {
    if (label)
        label->disable();
    if (enabling.disable() && control)
        control->setEnabled(false);
}

bool FormField::isEnabled() {
    return enabling.isEnabled();
}

void FormField::onControlChanged(IEvent*) {
    if (!isEnabled() || !control)
        return;
    setState(control->isValid() ? labelChanged : labelChangedInvalid);
}

#include "gui/win32.h"

#include "gui/optionalfieldview.h"

#include "base/addressconvertors.h"
#include "base/membercallback.h"
#include "base/numberconvertors.h"
#include "gui/interfacenumbers.h"
#include "gui/window.h"

OptionalFieldView::OptionalFieldView(const string& name, void* value, const RefPtr<Convertor>& convertor,
                                     uint32_t width)
    : name(name),
      value(value),
      convertor(convertor),
      stateId(0),
      inner(createFieldView(name, value, convertor, 0, 1, false, nullptr)),
      width(width),
      syncing(false) {}

bool OptionalFieldView::isValid() {
    return !box || !box->isChecked() || inner->isValid();
}

RefPtr<IBase> OptionalFieldView::createLabel(IBase* parent) {
    return createViewLabel(parent, name + ":");
}

RefPtr<IBase> OptionalFieldView::createWidget(IBase* parent, IBase* caption) {
    label = getViewLabel(caption);
    if (label)
        stateId = label->addState();
    pane = createFlowPane(parent, FlowPaneArgs().noStretch());
    box = createCheckBox(pane, "");
    if (IWindow* boxWindow = box->getWindow())
        boxWindow->setTabStop(false);
    RefPtr<IBase> widget = inner->createWidget(pane, label);
    ITextControl* edit = static_cast<ITextControl*>(widget.get());
    if (edit)
        edit->setWidthChars(width ? width : 8);
    boxSubscription =
        subscribe(box->getChangeEvent(), this, &OptionalFieldView::onBoxChange);
    if (edit) {
        textSubscription = subscribe(edit->getChangeEvent(), this, &OptionalFieldView::onTextChange);
        charSubscription =
            subscribe(edit->getCharEvent(), this, &OptionalFieldView::onChar);
    }
    return pane;
}

void OptionalFieldView::setState(LabelState state) {
    if (label)
        label->setState(stateId, state);
}

void OptionalFieldView::load() {
    ITextControl* edit = inner->getEdit();
    if (!edit || !box)
        return;
    syncing = true;
    if (convertor->isSet(value)) {
        edit->setEditable(true);
        inner->load();
        box->setChecked(true);
    } else {
        inner->showEmpty();
        edit->setEditable(false);
        box->setChecked(false);
    }
    syncing = false;
    setState(labelUnchanged);
}

void OptionalFieldView::store() {
    if (box && box->isChecked())
        inner->store();
    else
        convertor->reset(value);
    setState(labelUnchanged);
}

bool OptionalFieldView::isChanged() {
    return (label && label->isChanged(stateId)) || inner->isChanged();
}

void OptionalFieldView::syncBox() {
    if (!box)
        return;
    ITextControl* edit = inner->getEdit();
    bool enabled = inner->isEnabled();
    box->setEnabled(enabled);
    box->setChecked(enabled && edit && !edit->getText().empty());
}

void OptionalFieldView::enable() {
    inner->enable();
    syncBox();
}

void OptionalFieldView::disable() {
    inner->disable();
    syncBox();
}

void OptionalFieldView::onBoxChange(IEvent*) {
    ITextControl* edit = inner->getEdit();
    if (syncing || !edit)
        return;
    syncing = true;
    if (box->isChecked()) {
        edit->setEditable(true);
        inner->load();
        if (IWindow* window = queryInterface<IWindow>(edit))
            window->setFocus();
    } else {
        inner->showEmpty();
        edit->setEditable(false);
    }
    syncing = false;
    setState(labelChanged);
}

void OptionalFieldView::onTextChange(IEvent*) {
    ITextControl* edit = inner->getEdit();
    if (syncing || !edit)
        return;
    if (edit->getText().empty()) {
        syncing = true;
        // An emptied field means unset, which is no error of the number.
        inner->showEmpty();
        box->setChecked(false);
        edit->setEditable(false);
        syncing = false;
    }
    setState(labelChanged);
}

void OptionalFieldView::onChar(IEvent*) {
    ITextControl* edit = inner->getEdit();
    if (syncing || !edit || edit->isEditable() || !inner->isEnabled())
        return;
    // The character event carries no character for outside listeners: a
    // backspace is told by its key being down.
    if (GetKeyState(VK_BACK) < 0)
        return;
    syncing = true;
    edit->setEditable(true);
    box->setChecked(true);
    syncing = false;
    setState(labelChanged);
}

RefPtr<OptionalFieldView> createOptionalNumberFieldView(const string& name, uint32_t* value, uint32_t base,
                                                 uint32_t minimum, uint32_t maximum) {
    return new OptionalFieldView(name, value, createNumberConvertor(base, minimum, maximum, 0xFFFFFFFFu), 0);
}

RefPtr<OptionalFieldView> createOptionalU64FieldView(const string& name, uint64_t* value) {
    return new OptionalFieldView(name, value, createU64Convertor(), 0);
}

RefPtr<OptionalFieldView> createOptionalIpFieldView(const string& name, uint32_t* value, bool allowZero) {
    return new OptionalFieldView(name, value, createIpAddressConvertor(allowZero), 0);
}

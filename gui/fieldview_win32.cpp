#include "gui/mnemonic.h"
#include "gui/win32.h"

#include "gui/fieldview.h"

#include "base/addressconvertors.h"
#include "base/membercallback.h"
#include "base/numberconvertors.h"
#include "base/textconvertors.h"
#include "base/timeconvertors.h"
#include "gui/drawingobjects.h"
#include "gui/interfacenumbers.h"
#include "gui/window.h"

FieldView::FieldView(const string& name, void* value, const RefPtr<Convertor>& convertor, uint32_t width,
                     uint32_t lines, bool enterToDialog, Font* font)
    : name(name),
      value(value),
      error(false),
      convertor(convertor),
      stateId(0),
      loading(false),
      width(width),
      lines(lines),
      passwordChar(0),
      enterToDialog(enterToDialog),
      font(font) {}

FieldView::~FieldView() {}

void FieldView::getError(string& title, string& text, bool focus) {
    if (focus)
        if (IWindow* window = queryInterface<IWindow>(edit))
            window->setFocus();
    title = "Error in " + withoutMnemonic(name);
    text = "Error in " + withoutMnemonic(name) + " - " + convertor->describe() + " expected";
}

RefPtr<IBase> FieldView::createLabel(IBase* parent) {
    return createViewLabel(parent, name + ":");
}

RefPtr<IBase> FieldView::createWidget(IBase* parent, IBase* caption) {
    label = getViewLabel(caption);
    if (label)
        stateId = label->addState();
    edit = createEdit(parent, lines > 1);
    if (!edit)
        return nullptr;
    if (width != 0)
        edit->setWidthChars(width);
    edit->setHeightLines(lines);
    if (passwordChar != 0)
        edit->setPasswordChar(passwordChar);
    changeSubscription = subscribe(edit->getChangeEvent(), this, &FieldView::onChange);
    if (IWindow* window = queryInterface<IWindow>(edit))
        focusSubscription =
            subscribe(window->getKillFocusEvent(), this, &FieldView::onKillFocus);
    if (!enabling.isEnabled()) {
        if (label)
            label->disable();
        edit->setEnabled(false);
    }
    return edit;
}

RefPtr<ITextControl> FieldView::createEdit(IBase* parent, bool multiLine) {
    RefPtr<EditControl> control =
        ::createEdit(parent, EditArgs().multiLine(multiLine).enterToDialog(enterToDialog).clientEdge().font(font));
    return queryInterface<ITextControl>(control);
}

LabelState FieldView::getState() const {
    return label ? label->getState(stateId) : labelUnchanged;
}

void FieldView::setState(LabelState state) {
    error = state == labelChangedInvalid || state == labelInvalid;
    if (label)
        label->setState(stateId, state);
}

void FieldView::load() {
    if (!edit)
        return;
    bool wasDisabled = !edit->isEnabled();
    if (wasDisabled)
        edit->setEnabled(true);
    loading = true;
    edit->setText(convertor->toString(value));
    loading = false;
    setState(convertor->isValid(edit->getTrimmedText()) ? labelUnchanged : labelInvalid);
    if (wasDisabled)
        edit->setEnabled(false);
}

void FieldView::normalizeText() {
    if (!edit)
        return;
    string text = edit->getTrimmedText();
    if (convertor->isValid(text) || !convertor->normalize(text) || !convertor->isValid(text))
        return;
    loading = true;
    edit->setText(text);
    loading = false;
    setState(labelChanged);
}

void FieldView::showEmpty() {
    if (!edit)
        return;
    loading = true;
    edit->setText("");
    loading = false;
    setState(labelUnchanged);
}

void FieldView::store() {
    if (!edit)
        return;
    normalizeText();
    convertor->fromString(value, edit->getTrimmedText());
    setState(labelUnchanged);
}

bool FieldView::isChanged() {
    return label && label->isChanged(stateId);
}

void FieldView::enable() {
    if (!enabling.enable())
        return;
    if (label)
        label->enable();
    if (edit)
        edit->setEnabled(true);
}

void FieldView::disable() {
    if (!enabling.disable())
        return;
    if (label)
        label->disable();
    if (edit)
        edit->setEnabled(false);
}

IBase* FieldView::getIface(uint32_t number) {
    if (number == textControlInterface)
        return edit;
    return nullptr;
}

void FieldView::onChange(IEvent*) {
    if (loading || !isEnabled() || !edit)
        return;
    setState(convertor->isValid(edit->getTrimmedText()) ? labelChanged : labelChangedInvalid);
}

void FieldView::onKillFocus(IEvent*) {
    if (isEnabled())
        normalizeText();
}

IpFieldView::IpFieldView(const string& name, uint32_t* value, bool allowZero)
    : FieldView(name, value, createIpAddressConvertor(allowZero), 0, 1, false, nullptr) {}

RefPtr<ITextControl> IpFieldView::createEdit(IBase* parent, bool) {
    RefPtr<AddressEdit> control = createAddressEdit(parent);
    return queryInterface<ITextControl>(control);
}

RefPtr<FieldView> createFieldView(const string& name, void* value, const RefPtr<Convertor>& convertor, uint32_t width,
                                  uint32_t lines, bool enterToDialog, Font* font) {
    return new FieldView(name, value, convertor, width, lines, enterToDialog, font);
}

RefPtr<FieldView> createTextFieldView(const string& name, string* value, uint32_t minimumLength,
                                      uint32_t maximumLength) {
    return new FieldView(name, value, createTextConvertor(minimumLength, maximumLength), 0, 1, false, nullptr);
}

RefPtr<FieldView> createPasswordFieldView(const string& name, string* value) {
    FieldView* view = new FieldView(name, value, createTextConvertor(), 0, 1, false, nullptr);
    view->setPasswordChar('*');
    return view;
}

RefPtr<FieldView> createNumberFieldView(const string& name, uint32_t* value, uint32_t base, uint32_t minimum,
                                 uint32_t maximum) {
    return new FieldView(name, value, createNumberConvertor(base, minimum, maximum, 0xFFFFFFFFu), 0, 1, false,
                         nullptr);
}

RefPtr<FieldView> createU64FieldView(const string& name, uint64_t* value) {
    return new FieldView(name, value, createU64Convertor(), 0, 1, false, nullptr);
}

RefPtr<FieldView> createIntegerFieldView(const string& name, int32_t* value, int32_t minimum, int32_t maximum) {
    return new FieldView(name, value, createIntegerConvertor(minimum, maximum, 0x7FFFFFFF), 0, 1, false, nullptr);
}

RefPtr<FieldView> createNetworkFieldView(const string& name, void* value, const AddressArgs& args) {
    return new FieldView(name, value, createNetworkAddressConvertor(args), 0, 1, false,
                         nullptr);
}

RefPtr<FieldView> createIpRangeFieldView(const string& name, void* value, const AddressArgs& args) {
    return new FieldView(name, value, createIpRangeConvertor(args), 10, 1, false, nullptr);
}

RefPtr<FieldView> createMacFieldView(const string& name, void* value) {
    return new FieldView(name, value, createMacAddressConvertor(), 8, 1, false, nullptr);
}

RefPtr<FieldView> createTimeFieldView(const string& name, uint32_t* value, uint32_t unitsPerSecond, uint32_t minimum,
                               uint32_t maximum) {
    return new FieldView(name, value, createTimeIntervalConvertor(minimum, maximum, unitsPerSecond), 0, 1, false,
                         nullptr);
}

RefPtr<IpFieldView> createIpFieldView(const string& name, uint32_t* value, bool allowZero) {
    return new IpFieldView(name, value, allowZero);
}

#include "gui/win32.h"

#include "gui/infoview.h"

#include "base/addressconvertors.h"
#include "base/membercallback.h"
#include "base/numberconvertors.h"
#include "base/textconvertors.h"
#include "base/timeconvertors.h"
#include "gui/editcontrol.h"
#include "gui/interfacenumbers.h"
#include "gui/labels.h"
#include "gui/linefeeds.h"
#include "gui/window.h"

InfoView::InfoView(const string& name, const void* value, const RefPtr<Convertor>& convertor, uint32_t width,
                   uint32_t lines, bool optional)
    : name(name), value(value), convertor(convertor), width(width), lines(lines), optional(optional) {
    if (Dependee* source = this->convertor->getDependee())
        convertorSubscription =
            subscribe(source, this, &InfoView::onConvertorChange);
}

InfoView::~InfoView() {}

RefPtr<IBase> InfoView::createLabel(IBase* parent) {
    return createViewLabel(parent, name + ":");
}

RefPtr<IBase> InfoView::createWidget(IBase* parent, IBase* caption) {
    label = getViewLabel(caption);
    if (lines < 2) {
        widget = createValueLabel(parent, "", width);
    } else {
        RefPtr<EditControl> edit = createEdit(parent, EditArgs().multiLine().clientEdge());
        if (edit) {
            edit->setEditable(false);
            if (width)
                edit->setWidthChars(width);
            edit->setHeightLines(lines);
        }
        widget = edit.get();
    }
    return widget;
}

void InfoView::load() {
    if (!widget)
        return;
    string text;
    if (optional)
        text = convertor->isSet(value) ? convertor->toString(value) : string();
    else
        text = withCarriageReturns(convertor->toString(value));
    if (ITextControl* edit = queryInterface<ITextControl>(widget))
        edit->setText(text);
    else if (ICaption* caption = getCaption(widget))
        caption->setText(text);
}

string InfoView::getShownText() {
    if (!widget)
        return string();
    if (ITextControl* edit = queryInterface<ITextControl>(widget))
        return edit->getText();
    // Without a text control the widget is the value label made above.
    return static_cast<TextLabel*>(widget.get())->getText();
}

IBase* InfoView::getIface(uint32_t number) {
    if (!widget)
        return nullptr;
    if (number == textControlInterface)
        return widget;
    if (number == windowInterface)
        return widget->getIface(windowInterface);
    return nullptr;
}

void InfoView::onConvertorChange(IEvent*) {
    load();
}

RefPtr<InfoView> createInfoView(const string& name, const void* value, const RefPtr<Convertor>& convertor,
                                uint32_t width, uint32_t lines) {
    return new InfoView(name, value, convertor, width, lines, false);
}

RefPtr<InfoView> createTextInfoView(const string& name, const string* value) {
    return new InfoView(name, value, createTextConvertor(0, 0xFFFFFFFFu), 0, 1, false);
}

RefPtr<InfoView> createNumberInfoView(const string& name, const uint32_t* value, uint32_t base) {
    return new InfoView(name, value, createNumberConvertor(base, 0, 0xFFFFFFFFu, 0xFFFFFFFFu), 0, 1, false);
}

RefPtr<InfoView> createU64InfoView(const string& name, const uint64_t* value) {
    return new InfoView(name, value, createU64Convertor(), 0, 1, false);
}

RefPtr<InfoView> createIntegerInfoView(const string& name, const int32_t* value) {
    return new InfoView(name, value, createIntegerConvertor(-2147483647 - 1, 2147483647, 2147483647), 0, 1, false);
}

RefPtr<InfoView> createFixedPointInfoView(const string& name, const int32_t* value, uint32_t divisor) {
    return new InfoView(name, value, createFixedPointConvertor(divisor), 0, 1, false);
}

RefPtr<InfoView> createMacInfoView(const string& name, const void* value) {
    return new InfoView(name, value, createMacAddressConvertor(), 0, 1, false);
}

RefPtr<InfoView> createIpInfoView(const string& name, const uint32_t* value) {
    return new InfoView(name, value, createIpAddressConvertor(true), 8, 1, false);
}

RefPtr<InfoView> createNetworkInfoView(const string& name, const void* value) {
    return new InfoView(name, value, createNetworkAddressConvertor(AddressArgs().zeroAllowed().exact()), 0, 1, false);
}

RefPtr<InfoView> createTimeInfoView(const string& name, const uint32_t* value, uint32_t unitsPerSecond) {
    return new InfoView(name, value, createTimeIntervalConvertor(0, 0xFFFFFFFFu, unitsPerSecond), 11, 1, false);
}

RefPtr<InfoView> createOptionalNumberInfoView(const string& name, const uint32_t* value, uint32_t base) {
    return new InfoView(name, value, createNumberConvertor(base, 0, 0xFFFFFFFFu, 0xFFFFFFFFu), 0, 1, true);
}

RefPtr<InfoView> createOptionalIpInfoView(const string& name, const uint32_t* value) {
    return new InfoView(name, value, createIpAddressConvertor(true), 0, 1, true);
}

RefPtr<InfoView> createOptionalMacInfoView(const string& name, const void* value) {
    return new InfoView(name, value, createMacAddressConvertor(), 0, 1, true);
}

RefPtr<InfoView> createOptionalInfoView(const string& name, const void* value, const RefPtr<Convertor>& convertor) {
    return new InfoView(name, value, convertor, 0, 1, true);
}

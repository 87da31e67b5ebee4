#include "gui/win32.h"

#include "client/framework/numberslider.h"

#include "base/membercallback.h"
#include "client/framework/numberaxislabellayout.h"
#include "client/framework/trackselect.h"
#include "common/session.h"
#include "gui/editcontrol.h"
#include "gui/fieldview.h"
#include "gui/panes.h"
#include "gui/window.h"

NumberSlider::NumberSlider(IBase* parent, Session* session, uint32_t minimum, uint32_t maximum)
    : session(session),
      enabled(true),
      minimum(minimum),
      maximum(maximum),
      number(minimum),
      sliderValue(minimum),
      updating(false) {
    pane = createBorderPane(parent);
    row = createFlowPane(pane, FlowPaneArgs().spacing(6).noStretch());
    row->setMargins(Rect(0, 24, 0, 0));
    pane->setLeft(row);
    field = createNumberFieldView(string(), &number, 10, minimum, maximum);
    field->createWidget(row, nullptr);
    layout = new NumberAxisLabelLayout(string());
    slider = new TrackSelect(pane, layout, session, nullptr, true);
    pane->setCenter(slider);
    showOnSlider();
    if (ITextControl* edit = field->getEdit())
        textSubscription =
            subscribe(edit->getChangeEvent(), this, &NumberSlider::onTextChanged);
    sliderSubscription =
        subscribe(slider->getChangeEvent(), this, &NumberSlider::onSliderChanged);
}

NumberSlider::~NumberSlider() {
    textSubscription = nullptr;
    sliderSubscription = nullptr;
}

IBase* NumberSlider::getIface(uint32_t interfaceNumber) {
    if (interfaceNumber == windowInterface)
        return pane ? pane->getWindow() : nullptr;
    return nullptr;
}

void NumberSlider::setEnabled(bool enable) {
    enabled = enable;
    if (enable)
        field->enable();
    else
        field->disable();
    slider->setEnabled(enable);
}

void NumberSlider::showOnSlider() {
    sliderValue = number;
    vector<double> value = {double(minimum), double(maximum), sliderValue, 1.0};
    // The value is in range, so the slider corrects nothing and fires nothing.
    slider->load(&value);
}

void NumberSlider::load(const void* value) {
    number = *static_cast<const uint32_t*>(value);
    showOnSlider();
    reloadField();
}

void NumberSlider::reloadField() {
    // The field's own text change is no change by the user.
    updating = true;
    field->load();
    updating = false;
}

void NumberSlider::store(void* value) {
    field->store();
    *static_cast<uint32_t*>(value) = number;
}

bool NumberSlider::isValid() {
    return field->isValid();
}

void NumberSlider::onTextChanged(IEvent*) {
    if (!enabled || updating)
        return;
    if (field->isValid()) {
        field->store();
        showOnSlider();
    }
    fireChange();
}

void NumberSlider::onSliderChanged(IEvent*) {
    if (!enabled)
        return;
    double value = slider->getValue().value;
    if (value == sliderValue)
        return;
    sliderValue = value;
    number = uint32_t(value);
    reloadField();
    fireChange();
}

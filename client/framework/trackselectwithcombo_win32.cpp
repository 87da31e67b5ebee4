#include "gui/win32.h"

#include "client/framework/trackselectwithcombo.h"

#include "base/convertor.h"
#include "base/enum.h"
#include "common/amap.h"
#include "base/membercallback.h"
#include "client/framework/axislabellayout.h"
#include "client/framework/sliderpresets.h"
#include "client/framework/trackselect.h"
#include "common/session.h"
#include "gui/choiceview.h"
#include "gui/combobox.h"
#include "gui/panes.h"
#include "gui/window.h"

#include <math.h>

TrackSelectWithCombo::TrackSelectWithCombo(IBase* parent, Session* session, AxisLabelLayout* layout,
                                           const vector<uint32_t>& presets, Convertor* convertor, AMap* items)
    : session(session), enabled(true), presets(presets), layout(layout), convertor(convertor), items(items),
      sliderValue(0),
      comboValue(0),
      updating(false) {
    pane = createBorderPane(parent);
    row = createFlowPane(pane, FlowPaneArgs().spacing(6).noStretch());
    row->setMargins(Rect(0, 24, 0, 0));
    pane->setLeft(row);
    combo = createEditComboView(string(), &comboValue, convertor, items->enumeration());
    combo->createWidget(row, nullptr);
    // The box takes no more text than it shows: room for a typed time or
    // number, not only for the presets' short names.
    if (ComboBox* box = combo->getComboBox())
        box->setWidthChars(10);
    slider = new TrackSelect(pane, layout, session, nullptr, true);
    pane->setCenter(slider);
    showPosition(positionOf(comboValue));
    comboSubscription = subscribe(combo->getChangeEvent(), this, &TrackSelectWithCombo::onComboChanged);
    sliderSubscription = subscribe(slider->getChangeEvent(), this, &TrackSelectWithCombo::onSliderChanged);
}

TrackSelectWithCombo::~TrackSelectWithCombo() {
    comboSubscription = nullptr;
    sliderSubscription = nullptr;
}

IBase* TrackSelectWithCombo::getIface(uint32_t interfaceNumber) {
    if (interfaceNumber == windowInterface)
        return pane ? pane->getWindow() : nullptr;
    return nullptr;
}

double TrackSelectWithCombo::positionOf(uint32_t value) const {
    return presetPosition(presets, value);
}

void TrackSelectWithCombo::setEnabled(bool enable) {
    enabled = enable;
    // The combo view reports its enabling as a change: none by the user.
    updating = true;
    if (enable)
        combo->enable();
    else
        combo->disable();
    updating = false;
    slider->setEnabled(enable);
}

void TrackSelectWithCombo::showPosition(double position) {
    sliderValue = position;
    double last = presets.empty() ? 0 : double(presets.size() - 1);
    vector<double> value = {0, last, sliderValue, 1.0};
    // Within the positions, so the slider corrects nothing and fires nothing.
    slider->load(&value);
}

string TrackSelectWithCombo::comboText() const {
    ComboBox* box = combo->getComboBox();
    return box ? box->getTrimmedText() : string();
}

void TrackSelectWithCombo::reloadCombo() {
    // The combo view reports its load as a change: none by the user.
    updating = true;
    combo->load();
    updating = false;
    seenText = comboText();
}

void TrackSelectWithCombo::load(const void* value) {
    comboValue = *static_cast<const uint32_t*>(value);
    reloadCombo();
    showPosition(positionOf(comboValue));
}

void TrackSelectWithCombo::store(void* value) {
    combo->store();
    *static_cast<uint32_t*>(value) = comboValue;
}

bool TrackSelectWithCombo::isValid() {
    return combo->isValid();
}

string TrackSelectWithCombo::getErrorText() {
    return isValid() ? string() : convertor->describe() + " expected";
}

void TrackSelectWithCombo::onComboChanged(IEvent*) {
    if (!enabled || updating)
        return;
    if (comboText() != seenText) {
        takeComboText();
        return;
    }
    // A pick from the list is reported before the box shows it; the combo
    // view looks again only when the box still held its loaded text.
    if (!recheckTimer.pending())
        recheckTimer.start(0, [this] { onRecheck(); });
}

void TrackSelectWithCombo::onRecheck() {
    if (enabled && !updating && comboText() != seenText)
        takeComboText();
}

void TrackSelectWithCombo::takeComboText() {
    seenText = comboText();
    // A text that is no value leaves the handle where it was.
    if (convertor->isValid(seenText)) {
        combo->store();
        showPosition(positionOf(comboValue));
    }
    fireChange();
}

void TrackSelectWithCombo::onSliderChanged(IEvent*) {
    if (!enabled)
        return;
    double value = slider->getValue().value;
    if (value == sliderValue || presets.empty())
        return;
    // Presets are at whole positions from 0; a step from between two of them
    // (a value that is no preset) goes to the neighbour on its side.
    double stop = value > sliderValue ? floor(value) : ceil(value);
    if (stop < 0)
        stop = 0;
    if (stop > double(presets.size() - 1))
        stop = double(presets.size() - 1);
    if (stop != value)
        showPosition(stop);
    sliderValue = stop;
    comboValue = presets[size_t(stop)];
    reloadCombo();
    fireChange();
}

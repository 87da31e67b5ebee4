#pragma once
// A u32 chosen among presets: an editable combo box at the left (the presets
// in its list, any other value typed through the convertor) and a slider
// over the preset positions, one position per preset. Each follows the
// other: a valid typed value moves the handle to its preset (a value that is
// no preset between its neighbouring presets; an invalid text leaves it), a
// moved handle writes its preset into the combo box (from between two
// presets, a step goes to the neighbour on its side).

#include "base/event.h"
#include "base/timerslot.h"
#include "client/framework/fieldcontrol.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stddef.h>
#include <stdint.h>

class AMap;
class AxisLabelLayout;
class BorderPane;
class Convertor;
class EditComboView;
class FlowPane;
class Session;
class TrackSelect;

class TrackSelectWithCombo : public FieldControlBase {
public:
    // `layout` labels the positions 0 .. presets.size() - 1; the objects of
    // `items` (kept while the control lives) are the combo box's list.
    TrackSelectWithCombo(IBase* parent, Session* session, AxisLabelLayout* layout, const vector<uint32_t>& presets,
                         Convertor* convertor, AMap* items);
    ~TrackSelectWithCombo() override;

    // Answers windowInterface with the outer pane's window.
    IBase* getIface(uint32_t number) override;
    void setEnabled(bool enabled) override;
    void load(const void* value) override;
    void store(void* value) override;
    bool isValid() override;
    // What the combo box's convertor expects.
    string getErrorText() override;

    EditComboView* getCombo() const { return combo; }
    TrackSelect* getSlider() const { return slider; }
    // The slider's position of the value (presetPosition).
    double positionOf(uint32_t value) const;

private:
    void onComboChanged(IEvent* event);
    void onRecheck();
    // Follows the combo box's text: a valid one is stored and moves the
    // handle to its preset, any other to the last position.
    void takeComboText();
    void onSliderChanged(IEvent* event);
    // The slider at the position, without a change of its own.
    void showPosition(double position);
    void reloadCombo();
    string comboText() const;

    RefPtr<Session> session;
    bool enabled;
    vector<uint32_t> presets;
    RefPtr<AxisLabelLayout> layout;
    RefPtr<Convertor> convertor;
    // Before the combo view, which holds the map's enumeration.
    RefPtr<AMap> items;
    RefPtr<BorderPane> pane;
    RefPtr<FlowPane> row;
    RefPtr<EditComboView> combo;
    RefPtr<TrackSelect> slider;
    RefPtr<Subscription> comboSubscription;
    RefPtr<Subscription> sliderSubscription;
    double sliderValue;
    uint32_t comboValue;
    bool updating;
    TimerSlot recheckTimer;
    // The combo box's text when it last counted: a pick from the list is
    // reported before the box shows it and again once it does.
    string seenText;
};

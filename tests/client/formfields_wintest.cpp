// Form fields with custom controls: the row bookkeeping of FormField over a
// control (states, nested enabling, refresh, errors), and the controls
// driven by real input: the active-hours grid (cells, labels, headings,
// drags, Reset), the range slider (handles, pages, wheel), the slider
// between two named ends, the number slider and the preset sliders (typed
// values, the list, the handle, one change per action).

#include "gui/win32.h"

#include "client/framework/activehours.h"
#include "client/framework/captionview.h"
#include "client/framework/checkedlist.h"
#include "gui/table.h"
#include "base/enum.h"
#include "client/framework/colorbutton.h"
#include "client/framework/colorlist.h"
#include "client/framework/commondialogs.h"
#include "client/framework/formfield.h"
#include "client/framework/formfields.h"
#include "client/framework/numberaxislabellayout.h"
#include "client/framework/numberslider.h"
#include "gui/fieldview.h"
#include "client/framework/rangetrack.h"
#include "client/framework/trackselect.h"
#include "client/framework/trackselectwithcombo.h"
#include "client/framework/sliderpresets.h"
#include "base/timeconvertors.h"
#include "gui/choiceview.h"
#include "gui/combobox.h"
#include "base/functionlistener.h"
#include "gui/buttonbar.h"
#include "gui/dc.h"
#include "gui/labels.h"
#include "gui/drawingobjects.h"
#include "gui/controlboard.h"
#include "gui/screenshot.h"
#include "gui/viewlabel.h"
#include "gui/window.h"

#include <commctrl.h>
#include <doctest/doctest.h>

#include <vector>

namespace {

// A control without a window: a number that is valid up to 100, with the
// calls the field made.
class NumberControl : public FieldControlBase {
public:
    IBase* getIface(uint32_t) override { return nullptr; }
    void setEnabled(bool enabled) override { enables.push_back(enabled); }
    void load(const void* value) override { number = *static_cast<const int*>(value); }
    void store(void* value) override { *static_cast<int*>(value) = number; }
    bool isValid() override { return number <= 100; }
    string getErrorText() override { return number <= 100 ? string() : string("Too large"); }
    void userTypes(int value) {
        number = value;
        fireChange();
    }

    int number = 0;
    std::vector<bool> enables;
};

class NumberField : public FormField {
public:
    NumberField(const string& caption, int* member) : FormField(caption, member) {}
    RefPtr<FieldControl> createControl(IBase*) override { return made = new NumberControl(); }
    NumberControl* made = nullptr;
};

// The text of a row caption made by createLabel.
string captionText(IBase* label) {
    ViewLabel* viewLabel = getViewLabel(label);
    return viewLabel ? static_cast<TextLabel*>(viewLabel->getCaptionObject())->getText() : string("?");
}

// A colour as captured pictures hold it (0x00RRGGBB).
uint32_t screenPixel(Color color) {
    return color.red() << 16 | color.green() << 8 | color.blue();
}

LabelState rowState(FormField* field) {
    return field->getLabel()->getState(field->getStateId());
}

struct FieldRow {
    RefPtr<View> view;
    RefPtr<IBase> label;
    FormField* field() const { return static_cast<FormField*>(view.get()); }
};

// The field's label and widget on the board, the widget at the rectangle.
FieldRow addRow(ControlBoard& board, const RefPtr<View>& view, const Rect& widget) {
    FieldRow row;
    row.view = view;
    row.label = view->createLabel(board.board);
    ControlBoard::windowOf(row.label)->setRect(nullptr, Rect(4, widget.top, widget.left - 4, widget.top + 20), 0);
    RefPtr<IBase> made = view->createWidget(board.board, row.label);
    REQUIRE(made);
    board.place(made, widget);
    return row;
}

// Counts the control's change events while it lives.
struct ChangeCounter {
    int fired = 0;
    RefPtr<Subscription> subscription;
    explicit ChangeCounter(FieldControl* control) {
        subscription = subscribe(control->getChangeEvent(), new FunctionListener([this](IEvent*) { ++fired; }));
    }
    int take() {
        int count = fired;
        fired = 0;
        return count;
    }
};

// The colour dialog as a test answers it: requests are kept until the test
// answers or cancels them.
class ScriptedDialogs : public CommonDialogs {
public:
    uint32_t save(const string&, const string&, const string&, EventListener*) override { return noRequest; }
    uint32_t open(const string&, const string&, EventListener*) override { return noRequest; }
    uint32_t openFiles(const string&, const string&, bool, EventListener*) override { return noRequest; }
    uint32_t chooseColor(uint32_t color, const vector<uint32_t>& customColors, EventListener* listener) override {
        ++opened;
        startColor = color;
        startCustom = customColors;
        pending = listener;
        return id = opened + 100;
    }
    uint32_t chooseFont(const vector<unsigned char>&, EventListener*) override { return noRequest; }
    void cancel(uint32_t requestId) override {
        if (requestId == id)
            pending = nullptr;
        ++cancelled;
    }
    void cancelFor(EventListener*) override {}
    void raise(uint32_t requestId) override { raised.push_back(requestId); }
    void showAll(const DialogShow&) override {}

    void answer(bool ok, uint32_t color) {
        DialogResult result;
        result.ok = ok;
        result.color = color;
        result.customColors = {1, 2, 3};
        RefPtr<EventListener> listener = pending;
        pending = nullptr;
        listener->onEvent(&result);
    }

    int opened = 0;
    int cancelled = 0;
    uint32_t id = noRequest;
    uint32_t startColor = 0;
    vector<uint32_t> startCustom;
    std::vector<uint32_t> raised;
    RefPtr<EventListener> pending;
};

} // namespace

TEST_CASE("Form field: row states from load, user changes and store; nested enabling; refresh; errors") {
    GuiTestSession session;
    ControlBoard board("Form field");
    int member = 150;
    RefPtr<NumberField> field(new NumberField("Name", &member));
    RefPtr<IBase> label = field->createLabel(board.board);
    REQUIRE(label);
    CHECK(captionText(label) == "Name:");
    RefPtr<IBase> widget = field->createWidget(board.board, label);
    REQUIRE(widget == static_cast<IBase*>(field->made));
    NumberControl* control = field->made;

    // An invalid stored value: in error, not changed; a valid change by the
    // user then marks the row changed.
    field->load();
    CHECK(rowState(field) == labelInvalid);
    CHECK_FALSE(field->isChanged());
    CHECK_FALSE(field->isValid());
    string title = "old", text = "old";
    field->getError(title, text, true);
    // Named as a plain field names itself: the form's status says which row.
    CHECK(title == "Error in Name");
    CHECK(text == "Error in Name - Too large");
    control->userTypes(50);
    CHECK(rowState(field) == labelChanged);
    CHECK(field->isChanged());
    control->userTypes(500);
    CHECK(rowState(field) == labelChangedInvalid);
    control->userTypes(70);

    // Refresh leaves a changed row alone; after store it loads again.
    member = 20;
    field->refresh();
    CHECK(control->number == 70);
    field->store();
    CHECK(member == 70);
    CHECK(rowState(field) == labelUnchanged);
    member = 30;
    field->refresh();
    CHECK(control->number == 30);
    field->getError(title, text, false);
    CHECK(title == "Error in Name");
    CHECK(text == "");

    // Two disables need two enables; the control sees only the two
    // transitions, and a change while disabled leaves the row as it was.
    field->disable();
    field->disable();
    CHECK_FALSE(field->isEnabled());
    control->userTypes(40);
    CHECK(rowState(field) == labelUnchanged);
    field->enable();
    CHECK_FALSE(field->isEnabled());
    field->enable();
    CHECK(field->isEnabled());
    CHECK(control->enables == std::vector<bool>({false, true}));
    control->userTypes(41);
    CHECK(rowState(field) == labelChanged);

    // The field goes before its control: the control's changes no longer
    // reach it.
    RefPtr<NumberControl> keep = control;
    field = nullptr;
    keep->userTypes(1);
}

TEST_CASE("Active hours field: clicks and drags on the grid, labels and headings, the corner, Reset") {
    GuiTestSession session;
    ControlBoard board("Active hours", Rect(40, 40, 600, 700));
    vector<uint32_t> member;
    FieldRow row = addRow(board, createActiveHoursField("Active", &member), Rect(80, 8, 520, 640));
    board.show();
    row.view->load();
    ActiveHoursEditor* editor = static_cast<ActiveHoursEditor*>(row.field()->getControl());
    ActiveHoursControl* grid = editor->getControl();
    REQUIRE(grid->getGrid().hasGeometry());
    IWindow* window = grid->getWindow();
    Rect inside = grid->getGrid().gridRect();
    int cellWidth = grid->getGrid().cellSize().x;
    int cellHeight = grid->getGrid().cellSize().y;
    REQUIRE(cellWidth > 0);
    auto cell = [&](int day, int hour) {
        return window->clientToScreen(Point(inside.left + (day + 1) * cellWidth + cellWidth / 2,
                                            inside.top + (hour + 1) * cellHeight + cellHeight / 2));
    };
    ChangeCounter changes(grid);

    clickAt(cell(1, 8));
    CHECK(changes.take() == 1);
    CHECK(rowState(row.field()) == labelChanged);
    row.view->store();
    CHECK(member == vector<uint32_t>({0, 1u << 8, 0, 0, 0, 0, 0}));

    // The label 05:00 toggles hour 5 of every day, the heading "mon" every
    // hour of Monday.
    clickAt(cell(-1, 5));
    clickAt(cell(1, -1));
    row.view->store();
    uint32_t five = 1u << 5;
    CHECK(member == vector<uint32_t>({five, 0xFFFFFFu & ~(1u << 8) & ~five, five, five, five, five, five}));

    // The corner changes nothing and fires nothing.
    changes.take();
    clickAt(cell(-1, -1));
    CHECK(changes.take() == 0);

    // A drag from Monday 08:00 to Friday 17:00 turns the rectangle over.
    member = {0, 0, 1u << 12, 0, 0, 0, 0};
    row.view->load();
    dragMouse(cell(1, 8), cell(5, 17), 6);
    row.view->store();
    uint32_t office = 0;
    for (int hour = 8; hour <= 17; ++hour)
        office |= 1u << hour;
    CHECK(member == vector<uint32_t>({0, office, office & ~(1u << 12), office, office, office, 0}));

    // Reset shows every hour active without reporting a change.
    changes.take();
    IWindow* buttons = editor->getButtons()->getWindow();
    clickWindow(buttons, Point(buttons->getClientRect().width() > 30 ? 20 : 5, buttons->getClientRect().height() / 2));
    CHECK(changes.take() == 0);
    CHECK(grid->getWeek() == vector<uint32_t>(7, 0xFFFFFFFFu));

    // A disabled grid takes no clicks.
    row.view->disable();
    row.view->load();
    clickAt(cell(3, 3));
    CHECK(changes.take() == 0);
    CHECK(grid->getWeek() == vector<uint32_t>({0, office, office & ~(1u << 12), office, office, office, 0}));
}

TEST_CASE("Range slider field: handles, the bar, pages and the wheel by real input") {
    GuiTestSession session;
    ControlBoard board("Range", Rect(40, 40, 640, 300));
    vector<double> member = {0, 100, 20, 30, 0};
    RefPtr<NumberAxisLabelLayout> layout(new NumberAxisLabelLayout(""));
    FieldRow row = addRow(board, createRangeTrackField("Range", &member, layout, nullptr), Rect(80, 8, 560, 120));
    RangeTrack* track = static_cast<RangeTrack*>(row.field()->getControl());
    ChangeCounter changes(track);
    row.view->load();
    // The zero step was corrected: one change; a normal value fires nothing.
    CHECK(changes.take() == 1);
    row.view->store();
    CHECK(member == vector<double>({0, 100, 20, 30, 1}));
    row.view->load();
    CHECK(changes.take() == 0);
    board.show();
    const TrackScale& scale = track->getScale();
    REQUIRE(scale.ready());
    IWindow* window = track->getWindow();
    int u = scale.unit;
    auto at = [&](double value, int y) { return window->clientToScreen(Point(scale.position(value), y)); };
    int handleY = u + u;
    int barY = 3 * u;

    // Right of the bar: the range moves by its width.
    clickAt(at(70, barY));
    CHECK(track->getValue().low == 30);
    CHECK(track->getValue().high == 40);
    CHECK(changes.take() == 1);
    CHECK(rowState(row.field()) == labelChanged);

    // The low handle dragged past the high one pushes it along; past the
    // maximum it stops there.
    dragMouse(at(30, handleY), at(60, handleY), 5);
    CHECK(track->getValue().low == doctest::Approx(60).epsilon(0.02));
    CHECK(track->getValue().high == track->getValue().low);
    CHECK(track->getValue().low == (int)track->getValue().low);

    // The wheel, one notch towards the user: up one step.
    member = {0, 100, 20, 30, 1};
    row.view->load();
    turnWheel(window->clientToScreen(Point(50, barY)), -120);
    CHECK(track->getValue().low == 21);
    CHECK(track->getValue().high == 31);
    row.view->store();
    CHECK(member == vector<double>({0, 100, 21, 31, 1}));
}

TEST_CASE("Slider between two named ends: pages, wheel and whole numbers stored") {
    GuiTestSession session;
    ControlBoard board("Slider", Rect(40, 40, 640, 300));
    uint32_t member = 50;
    FieldRow row = addRow(board, createTrackSelectField("Density", &member, nullptr, 0, 100, "dense", "sparse"),
                          Rect(80, 8, 560, 100));
    IntTrackSelect* slider = static_cast<IntTrackSelect*>(row.field()->getControl());
    ChangeCounter changes(slider);
    row.view->load();
    CHECK(changes.take() == 0);
    board.show();
    const TrackScale& scale = slider->getScale();
    REQUIRE(scale.ready());
    IWindow* window = slider->getWindow();
    int band = slider->getTop() + slider->getUnit() / 2;
    clickAt(window->clientToScreen(Point(scale.position(90), band)));
    CHECK(slider->getValue().value == 70);
    CHECK(changes.take() == 1);
    turnWheel(window->clientToScreen(Point(scale.position(10), band)), 240);
    CHECK(slider->getValue().value == 68);
    row.view->store();
    CHECK(member == 68u);
    // Dragging the handle lands on whole numbers.
    dragMouse(window->clientToScreen(Point(scale.position(68), slider->getTop() - 2)),
              window->clientToScreen(Point(scale.position(33.3), slider->getTop() - 2)), 4);
    row.view->store();
    CHECK(member == doctest::Approx(33).epsilon(0.05));
}

TEST_CASE("Number beside a slider: typing moves the handle, the handle rewrites the number, one event each") {
    GuiTestSession session;
    ControlBoard board("Number slider", Rect(40, 40, 680, 300));
    uint32_t member = 40;
    FieldRow row = addRow(board, createNumberSliderField("Hops", &member, nullptr, 0, 100), Rect(80, 8, 620, 120));
    NumberSlider* control = static_cast<NumberSlider*>(row.field()->getControl());
    TrackSelect* slider = control->getSlider();
    ChangeCounter changes(control);
    row.view->load();
    CHECK(changes.take() == 0);
    board.show();
    IWindow* edit = ControlBoard::windowOf(control->getField()->getEdit());
    REQUIRE(edit);
    CHECK(std::string(edit->getText().c_str()) == "40");
    CHECK(slider->getValue().value == 40);

    // Each key is one change; the handle follows the valid number.
    edit->setFocus();
    edit->send(EM_SETSEL, 0, -1);
    typeText(u"75");
    GuiTestSession::settleWindows();
    CHECK(slider->getValue().value == 75);
    CHECK(changes.take() == 2);
    CHECK(rowState(row.field()) == labelChanged);

    // A press left of the handle pages by a fifth of 0..100 and rewrites the
    // field, without a second event from the field's own text change.
    const TrackScale& scale = slider->getScale();
    REQUIRE(scale.ready());
    IWindow* window = slider->getWindow();
    int band = slider->getTop() + slider->getUnit() / 2;
    clickAt(window->clientToScreen(Point(scale.position(10), band)));
    CHECK(slider->getValue().value == 55);
    CHECK(std::string(edit->getText().c_str()) == "55");
    CHECK(changes.take() == 1);
    row.view->store();
    CHECK(member == 55u);

    // A number out of range leaves the handle at the last valid one.
    edit->setFocus();
    edit->send(EM_SETSEL, 0, -1);
    typeText(u"300");
    GuiTestSession::settleWindows();
    CHECK(slider->getValue().value == 30);
    CHECK_FALSE(row.view->isValid());
    CHECK(rowState(row.field()) == labelChangedInvalid);

    // Disabled, neither part takes input.
    row.view->disable();
    CHECK_FALSE(edit->isEnabled());
    clickAt(window->clientToScreen(Point(scale.position(90), band)));
    CHECK(slider->getValue().value == 30);
    CHECK(changes.take() == 3);
}

namespace {

// The combo box of a preset slider: its window and text.
struct PresetRow {
    FieldRow row;
    TrackSelectWithCombo* control;
    TrackSelect* slider;
    IWindow* box;
    std::string text() const { return std::string(box->getText().c_str()); }
    double position() const { return slider->getValue().value; }
    // Selects the box's whole text and types over it.
    void type(const std::u16string& text) const {
        box->setFocus();
        box->send(CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
        typeText(text);
        GuiTestSession::settleWindows();
    }
    // The screen point of a slider position in the band beside the handle.
    Point at(double position) const {
        return slider->getWindow()->clientToScreen(
            Point(slider->getScale().position(position), slider->getTop() + slider->getUnit() / 2));
    }
    // The screen point on the handle.
    Point handle() const {
        int x = slider->getScale().position(position());
        return slider->getWindow()->clientToScreen(Point(x, slider->getTop() - 2));
    }
};

PresetRow addPresetRow(ControlBoard& board, const RefPtr<View>& view) {
    PresetRow preset;
    preset.row = addRow(board, view, Rect(80, 8, 680, 120));
    preset.control = static_cast<TrackSelectWithCombo*>(preset.row.field()->getControl());
    preset.slider = preset.control->getSlider();
    preset.box = ControlBoard::windowOf(preset.control->getCombo()->getComboBox());
    return preset;
}

} // namespace

TEST_CASE("Interval slider: presets from 1m to 1d, typed values, the handle, the list, one event per action") {
    GuiTestSession session;
    ControlBoard board("Interval", Rect(40, 40, 740, 300));
    uint32_t member = 7200;
    PresetRow preset = addPresetRow(board, createIntervalSelectField("Poll", &member, nullptr, 60, 86400, false));
    ChangeCounter changes(preset.control);
    preset.row.view->load();
    board.show();
    REQUIRE(preset.slider->getScale().ready());
    // "1m" .. "1d": twelve presets, a position each.
    CHECK(preset.slider->getValue().maximum == 11);
    CHECK(preset.control->getCombo()->getComboBox()->getIds().size() == 12);
    CHECK(preset.position() == 7);
    CHECK(preset.text() == "02:00:00");
    CHECK(changes.take() == 0);
    // A time that is no preset stands between its neighbours (1h and 2h), as
    // far from each as its value, not past the last preset.
    member = 5000;
    preset.row.view->load();
    CHECK(preset.position() == doctest::Approx(6 + 1400.0 / 3600));
    CHECK(preset.text() == "01:23:20");
    CHECK(changes.take() == 0);
    CHECK(rowState(preset.row.field()) == labelUnchanged);

    // A preset's name or its time moves the handle to it, any other time
    // between its neighbours, a text that is no time nowhere; each key is
    // one change.
    struct Typed {
        const char16_t* text;
        double position;
        int changes;
        bool valid;
    };
    const Typed typed[] = {
        {u"2h", 7, 2, true},
        {u"600", 3, 3, true},
        {u"601", 3 + 1.0 / 300, 3, true},
        {u"00:15:00", 4, 8, true},
        {u"59", 4, 2, false},
        {u"23:00:00", 10 + 39600.0 / 43200, 8, true},
        {u"abc", 10 + 39600.0 / 43200, 3, false},
    };
    for (const Typed& t : typed) {
        CAPTURE(std::string(t.text, t.text + std::char_traits<char16_t>::length(t.text)));
        preset.type(t.text);
        CHECK(preset.position() == doctest::Approx(t.position));
        CHECK(changes.take() == t.changes);
        CHECK(preset.row.view->isValid() == t.valid);
    }
    CHECK(rowState(preset.row.field()) == labelChangedInvalid);
    // Said as a plain field says it.
    string title, text;
    preset.row.view->getError(title, text, false);
    CHECK(text == "Error in Poll - time interval in range [00:01:00;24:00:00] expected");
    preset.type(u"601");
    CHECK(changes.take() == 3);
    preset.row.view->store();
    CHECK(member == 601u);

    // From between two presets the wheel goes to the neighbour on its side:
    // one notch towards the user, 15m.
    turnWheel(preset.at(2), -120);
    CHECK(preset.position() == 4);
    CHECK(preset.text() == "00:15:00");
    CHECK(changes.take() == 1);
    // A press left of the handle pages by a fifth of the positions (two) and
    // writes the preset into the box: one change.
    clickAt(preset.at(0));
    CHECK(preset.position() == 2);
    CHECK(preset.text() == "00:05:00");
    CHECK(changes.take() == 1);
    preset.row.view->store();
    CHECK(member == 300u);
    // A drag lands on a preset.
    dragMouse(preset.handle(), preset.at(9), 5);
    CHECK(preset.position() == 9);
    CHECK(preset.text() == "06:00:00");
    CHECK(changes.take() >= 1);
    preset.row.view->store();
    CHECK(member == 21600u);

    // A pick from the list: its name, the handle at it, one change.
    const char* const names[] = {"1m", "2m", "5m", "10m", "15m", "30m", "1h", "2h", "3h", "6h", "12h", "1d"};
    ComboBox* box = preset.control->getCombo()->getComboBox();
    preset.box->setFocus();
    pressKey(VK_DOWN, {VK_MENU});
    REQUIRE(pumpUntil([&] { return box->isDroppedDown(); }));
    pressKey(VK_DOWN);
    pressKey(VK_RETURN);
    REQUIRE(pumpUntil([&] { return !box->isDroppedDown() && preset.text() != "06:00:00"; }));
    GuiTestSession::settleWindows();
    std::string picked = preset.text();
    CAPTURE(picked);
    size_t position = 0;
    while (position < 12 && picked != names[position])
        ++position;
    REQUIRE(position < 12);
    CHECK(preset.position() == position);
    CHECK(changes.take() == 1);
    CHECK(preset.row.view->isValid());
    preset.row.view->store();
    CHECK(member == intervalPresets()[7 + position]);

    // Disabled, neither part takes input.
    preset.row.view->disable();
    CHECK_FALSE(preset.box->isEnabled());
    clickAt(preset.at(11));
    turnWheel(preset.at(11), -120);
    CHECK(preset.position() == position);
    CHECK(changes.take() == 0);
}

TEST_CASE("Preset sliders: default in front, the default numbers within the range, a caller's convertor") {
    GuiTestSession session;
    ControlBoard board("Presets", Rect(40, 40, 740, 460));
    // "default" is the first position and stores 0; typed, it stores 0 too.
    uint32_t interval = 3600;
    PresetRow withDefault =
        addPresetRow(board, createIntervalSelectField("Interval", &interval, nullptr, 60, 86400, true));
    ChangeCounter changes(withDefault.control);
    withDefault.row.view->load();
    board.show();
    CHECK(withDefault.slider->getValue().maximum == 12);
    CHECK(withDefault.position() == 7);
    CHECK(changes.take() == 0);
    dragMouse(withDefault.handle(), withDefault.at(0), 5);
    CHECK(withDefault.position() == 0);
    CHECK(withDefault.text() == "default");
    withDefault.row.view->store();
    CHECK(interval == 0u);
    withDefault.type(u"1h");
    CHECK(withDefault.position() == 7);
    changes.take();
    withDefault.type(u"default");
    CHECK(withDefault.position() == 0);
    CHECK(changes.take() == 7);
    CHECK(withDefault.row.view->isValid());
    withDefault.row.view->store();
    CHECK(interval == 0u);
    interval = 0;
    withDefault.row.view->load();
    CHECK(withDefault.position() == 0);
    CHECK(withDefault.text() == "default");

    // No presets given: the default numbers within 5..100, fourteen of them;
    // with default, fifteen.
    struct Range {
        bool withDefault;
        size_t presets;
    };
    const Range ranges[] = {{false, 14}, {true, 15}};
    int top = 130;
    for (const Range& range : ranges) {
        CAPTURE(range.withDefault);
        uint32_t number = 12;
        FieldRow row = addRow(board, createNumberSelectField("Count", &number, nullptr, 5, 100, range.withDefault, {}),
                              Rect(80, top, 680, top + 110));
        top += 115;
        TrackSelectWithCombo* control = static_cast<TrackSelectWithCombo*>(row.field()->getControl());
        row.view->load();
        CHECK(control->getSlider()->getValue().maximum == double(range.presets - 1));
        CHECK(control->getCombo()->getComboBox()->getIds().size() == range.presets);
        CHECK(control->getSlider()->getValue().value == (range.withDefault ? 7 : 6));
        // Below the least number: its position, or between default (0) and 5.
        CHECK(control->positionOf(4) == doctest::Approx(range.withDefault ? 0.8 : 0));
        CHECK(control->positionOf(100) == double(range.presets - 1));
        CHECK(control->positionOf(200) == double(range.presets - 1));
    }
}

TEST_CASE("Preset slider without presets in range, and before its first paint: input changes nothing") {
    GuiTestSession session;
    ControlBoard board("No presets", Rect(40, 40, 740, 300));
    uint32_t member = 25000;
    PresetRow preset =
        addPresetRow(board, createNumberSelectField("Count", &member, nullptr, 20000, 30000, false, {}));
    ChangeCounter changes(preset.control);
    preset.row.view->load();
    // Not painted yet: no scale, so a press or a wheel turn does nothing.
    IWindow* window = preset.slider->getWindow();
    CHECK_FALSE(preset.slider->getScale().ready());
    window->send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, preset.slider->getTop()));
    window->send(WM_LBUTTONUP, 0, MAKELPARAM(5, preset.slider->getTop()));
    window->send(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-120)), 0);
    CHECK(changes.take() == 0);
    board.show();
    // One position only, for any value: the handle cannot move.
    CHECK(preset.slider->getValue().maximum == 0);
    CHECK(preset.position() == 0);
    clickAt(window->clientToScreen(Point(window->getClientRect().size().x - 5, preset.slider->getTop())));
    turnWheel(window->clientToScreen(Point(20, preset.slider->getTop())), -120);
    CHECK(preset.position() == 0);
    CHECK(changes.take() == 0);
    CHECK(preset.text() == "25000");
    preset.type(u"21000");
    CHECK(changes.take() == 5);
    preset.row.view->store();
    CHECK(member == 21000u);
}

TEST_CASE("Preset slider over a caller's convertor: its texts label the presets and are read back") {
    GuiTestSession session;
    ControlBoard board("Convertor presets", Rect(40, 40, 740, 300));
    uint32_t member = 2000;
    RefPtr<Convertor> milliseconds(createTimeIntervalConvertor(0, 0xFFFFFFFFu, 1000));
    PresetRow preset = addPresetRow(
        board, createConvertorSelectField("Timeout", &member, nullptr, milliseconds, false, {1000, 2000, 5000}));
    ChangeCounter changes(preset.control);
    preset.row.view->load();
    board.show();
    CHECK(preset.slider->getValue().maximum == 2);
    CHECK(preset.position() == 1);
    CHECK(preset.text() == "00:00:02");
    // A time beyond every preset: the handle at the greatest.
    preset.type(u"7");
    CHECK(preset.position() == 2);
    CHECK(changes.take() == 1);
    // The wheel away from the user: the preset below.
    turnWheel(preset.at(1), 120);
    CHECK(preset.position() == 1);
    CHECK(preset.text() == "00:00:02");
    CHECK(changes.take() == 1);
    preset.row.view->store();
    CHECK(member == 2000u);
}

TEST_CASE("Colour field: one dialog at a time, cancel changes nothing, a choice marks the row") {
    GuiTestSession session;
    RefPtr<ScriptedDialogs> dialogs(new ScriptedDialogs());
    setCommonDialogs(dialogs);
    {
        ControlBoard board("Colour");
        uint32_t member = 0x0000FF;
        FieldRow row = addRow(board, createColorField("Colour", &member, nullptr), Rect(80, 8, 300, 28));
        ColorButton* button = static_cast<ColorButton*>(row.field()->getControl());
        ChangeCounter changes(button);
        row.view->load();
        board.show();
        IWindow* window = button->getWindow();

        // A second click while the dialog is open brings it to the front.
        clickWindow(window, Point(10, 10));
        REQUIRE(dialogs->opened == 1);
        CHECK(dialogs->startColor == 0x0000FFu);
        CHECK(dialogs->startCustom.empty());
        clickWindow(window, Point(20, 10));
        CHECK(dialogs->opened == 1);
        CHECK(dialogs->raised == std::vector<uint32_t>({dialogs->id}));

        // Cancelled: nothing changes, nothing fires.
        dialogs->answer(false, 0x00FF00);
        CHECK(button->getColor() == 0x0000FFu);
        CHECK(changes.take() == 0);
        CHECK(rowState(row.field()) == labelUnchanged);
        CHECK(button->getDialog() == CommonDialogs::noRequest);

        // Chosen: the colour shows, the row is changed, one change.
        clickWindow(window, Point(10, 10));
        REQUIRE(dialogs->opened == 2);
        dialogs->answer(true, 0x00FF00);
        CHECK(changes.take() == 1);
        CHECK(rowState(row.field()) == labelChanged);
        GuiTestSession::settleWindows();
        TestImage shown = captureClientArea(window);
        CHECK(shown.at(50, 10) == screenPixel(Color::fromValue(0x00FF00)));
        row.view->store();
        CHECK(member == 0x00FF00u);

        // Disabled: clicks open nothing. Going away with an open dialog
        // cancels it.
        row.view->disable();
        clickWindow(window, Point(10, 10));
        CHECK(dialogs->opened == 2);
        row.view->enable();
        clickWindow(window, Point(10, 10));
        CHECK(dialogs->opened == 3);
        int cancelledBefore = dialogs->cancelled;
        row = FieldRow();
        board.frame->getWindow()->destroy();
        GuiTestSession::settleWindows();
        CHECK(dialogs->cancelled == cancelledBefore + 1);
    }
    setCommonDialogs(nullptr);
}

TEST_CASE("Colour list field: clicks and keys edit, add, move and remove colours within the bounds") {
    GuiTestSession session;
    RefPtr<ScriptedDialogs> dialogs(new ScriptedDialogs());
    setCommonDialogs(dialogs);
    {
        ControlBoard board("Colour list");
        vector<uint32_t> member;
        member.push_back(0x0000FF);
        member.push_back(0x00FF00);
        FieldRow row = addRow(board, createColorListField("Lines", &member, nullptr, 1, 3), Rect(80, 8, 300, 40));
        auto* list = static_cast<ColorListControl*>(row.field()->getControl());
        ChangeCounter changes(list);
        row.view->load();
        board.show();
        IWindow* window = list->getWindow();
        auto middle = [](const Rect& cell) {
            return Point((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
        };
        auto colors = [&] { return std::vector<uint32_t>(list->getColors().begin(), list->getColors().end()); };

        // A click on a swatch edits it; a cancelled dialog changes nothing.
        clickWindow(window, middle(list->cellRect(1)));
        REQUIRE(dialogs->opened == 1);
        CHECK(dialogs->startColor == 0x00FF00u);
        dialogs->answer(false, 0x123456);
        CHECK(changes.take() == 0);
        CHECK(rowState(row.field()) == labelUnchanged);
        clickWindow(window, middle(list->cellRect(1)));
        dialogs->answer(true, 0xFF0000);
        CHECK(colors() == std::vector<uint32_t>({0x0000FF, 0xFF0000}));
        CHECK(changes.take() == 1);
        CHECK(rowState(row.field()) == labelChanged);

        // The add cell appends, starting from the last colour; at the
        // maximum neither the cell nor Insert adds.
        clickWindow(window, middle(list->cellRect(2)));
        REQUIRE(dialogs->opened == 3);
        CHECK(dialogs->startColor == 0xFF0000u);
        dialogs->answer(true, 0x123456);
        CHECK(colors() == std::vector<uint32_t>({0x0000FF, 0xFF0000, 0x123456}));
        CHECK(list->getSelected() == 2);
        clickWindow(window, middle(list->cellRect(3)));
        pressKey(VK_INSERT);
        CHECK(dialogs->opened == 3);
        GuiTestSession::settleWindows();
        TestImage shown = captureClientArea(window);
        Point first = middle(list->cellRect(0));
        CHECK(shown.at(first.x, first.y) == screenPixel(Color::fromValue(0x0000FF)));
        Point third = middle(list->cellRect(2));
        CHECK(shown.at(third.x, third.y) == screenPixel(Color::fromValue(0x123456)));

        // Ctrl+Left moves the selected colour; Delete removes down to the
        // minimum and no further.
        changes.take();
        pressKey(VK_LEFT, {VK_CONTROL});
        CHECK(colors() == std::vector<uint32_t>({0x0000FF, 0x123456, 0xFF0000}));
        CHECK(list->getSelected() == 1);
        pressKey(VK_HOME);
        pressKey(VK_DELETE);
        CHECK(colors() == std::vector<uint32_t>({0x123456, 0xFF0000}));
        pressKey(VK_END);
        pressKey(VK_DELETE);
        pressKey(VK_DELETE);
        CHECK(colors() == std::vector<uint32_t>({0x123456}));
        CHECK(changes.take() == 3);

        // Space edits the selected colour, Insert adds one.
        pressKey(VK_SPACE);
        REQUIRE(dialogs->opened == 4);
        dialogs->answer(true, 0x00FFFF);
        pressKey(VK_INSERT);
        REQUIRE(dialogs->opened == 5);
        dialogs->answer(true, 0x808080);
        row.view->store();
        CHECK(member == vector<uint32_t>({0x00FFFF, 0x808080}));
        CHECK(rowState(row.field()) == labelUnchanged);

        // A stored list out of bounds loads as an error, named.
        member.clear();
        row.view->load();
        CHECK_FALSE(row.view->isValid());
        string title, text;
        row.view->getError(title, text, false);
        CHECK(text == "Error in Lines - From 1 to 3 colours");
        row = FieldRow();
    }
    setCommonDialogs(nullptr);
}

TEST_CASE("Progress field: the bar is highlighted up to the value") {
    GuiTestSession session;
    ControlBoard board("Progress");
    uint32_t member = 25;
    FieldRow row = addRow(board, createProgressField("Done", &member, 100), Rect(80, 8, 280, 28));
    row.view->load();
    board.show();
    IWindow* window = ControlBoard::windowOf(row.field()->getControl());
    TestImage shown = captureClientArea(window);
    uint32_t highlight = screenPixel(Color(COLOR_HIGHLIGHT));
    uint32_t face = screenPixel(Color(COLOR_BTNFACE));
    CHECK(shown.at(20, 10) == highlight);
    CHECK(shown.at(60, 10) == face);
    member = 200;
    row.view->load();
    GuiTestSession::settleWindows();
    shown = captureClientArea(window);
    CHECK(shown.at(190, 10) == highlight);
}

TEST_CASE("Caption and note rows: captions, the note's box around its wrapped text, enabling from 1") {
    GuiTestSession session;
    ControlBoard board("Notes");
    RefPtr<View> caption(createCaptionView("Preview", nullptr));
    RefPtr<IBase> captionLabel = caption->createLabel(board.board);
    CHECK(captionText(captionLabel) == "Preview:");
    CHECK(caption->createWidget(board.board, captionLabel) == nullptr);
    caption->disable();
    CHECK(caption->isEnabled());
    caption->disable();
    CHECK_FALSE(caption->isEnabled());
    caption->enable();
    CHECK(caption->isEnabled());
    CHECK_FALSE(caption->isChanged());

    const string text = "The hours in which notifications are sent; outside them they wait until the next active hour.";
    RefPtr<View> note(createNoteView(text));
    RefPtr<IBase> noteLabel = note->createLabel(board.board);
    CHECK(captionText(noteLabel) == "");
    RefPtr<IBase> box = note->createWidget(board.board, noteLabel);
    REQUIRE(box);
    IWindow* window = ControlBoard::windowOf(box);
    RefPtr<DC> dc = createWindowDC(window);
    dc->selectFont(getDefaultGuiFont());
    Point wrapped = dc->getWrappedTextSize(text, 250);
    Point preferred = window->getPreferredSize(0, 0);
    CHECK(wrapped.x <= 250);
    CHECK(preferred.x == wrapped.x + 10);
    CHECK(preferred.y == wrapped.y + 6);
    CHECK(window->getPreferredSize(400, 0).x == 400);
}

namespace {

const MapEntry candidateTable[] = {{5, "five"}, {7, "seven"}, {9, "nine"}, {0, nullptr}};

// A click on the candidate's row.
void clickRow(CheckedList* list, uint32_t id) {
    Table* table = list->getTable();
    TableRow* row = table->findRow(id);
    REQUIRE(row);
    Rect rect = table->rowRect(row);
    clickWindow(table->getWindow(), Point(rect.left + 60, (rect.top + rect.bottom) / 2));
}

} // namespace

TEST_CASE("Object list field: check marks by click, the inverted meaning, ids that are no candidate") {
    GuiTestSession session;
    ControlBoard board("Object list", Rect(40, 40, 500, 400));
    IEnum* candidates = getEnum(candidateTable);

    struct Case {
        const char* name;
        bool inverted;
        vector<uint32_t> loaded;
        std::vector<uint32_t> checked;
        uint32_t click;
        vector<uint32_t> stored;
    };
    const Case cases[] = {
        {"checked objects", false, {5, 9}, {5, 9}, 9, {5}},
        {"unchecked objects", true, {5, 9}, {7}, 7, {5, 9, 7}},
        {"an id that is no candidate stays", false, {42, 5}, {5}, 7, {42, 5, 7}},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        vector<uint32_t> member = c.loaded;
        FieldRow row =
            addRow(board,
                   c.inverted ? createObjectSetField("Ignored", &member, candidates, 5, nullptr, 0xFFFFFFFFu)
                              : createObjectListField("Required", &member, candidates, 5, nullptr, 0xFFFFFFFFu),
                   Rect(80, 8, 440, 300));
        CheckedList* list = static_cast<CheckedList*>(row.field()->getControl());
        // Without a list button the list itself is the row's widget.
        CHECK(ControlBoard::windowOf(list) == list->getTable()->getWindow());
        row.view->load();
        board.show();
        std::vector<uint32_t> shown;
        for (uint32_t id : {5u, 7u, 9u})
            if (list->isChecked(id))
                shown.push_back(id);
        CHECK(shown == c.checked);
        ChangeCounter changes(list);
        clickRow(list, c.click);
        CHECK(changes.take() == 1);
        CHECK(rowState(row.field()) == labelChanged);
        row.view->store();
        CHECK(member == c.stored);

        // Disabled: no clicks.
        row.view->disable();
        clickRow(list, 5);
        CHECK(changes.take() == 0);
        row.view->store();
        CHECK(member == c.stored);
        ControlBoard::windowOf(list)->destroy();
    }

    // With a list panel the row's widget is a pane with the button above the
    // list.
    vector<uint32_t> member;
    RefPtr<View> withButton(createObjectListField("Devices", &member, candidates, 5, nullptr, 12));
    RefPtr<IBase> label = withButton->createLabel(board.board);
    RefPtr<IBase> widget = withButton->createWidget(board.board, label);
    REQUIRE(widget);
    CHECK(ControlBoard::windowOf(widget) !=
          ControlBoard::windowOf(static_cast<FormField*>(withButton.get())->getControl()));
}

TEST_CASE("A form with each kind of field, as it shows") {
    GuiTestSession session;
    ControlBoard board("Fields", Rect(20, 20, 660, 900));
    uint32_t progress = 40;
    uint32_t color = 0x3366CC;
    uint32_t density = 30;
    vector<double> range = {0, 100, 20, 45, 5};
    vector<uint32_t> required = {5, 9};
    vector<uint32_t> week = {0, 0xFF00, 0xFF00, 0xFF00, 0xFF00, 0x0F00, 0};
    RefPtr<NumberAxisLabelLayout> layout(new NumberAxisLabelLayout("%"));
    std::vector<FieldRow> rows;
    rows.push_back(addRow(board, createNoteView("Each field of a form with its own control."), Rect(120, 8, 620, 40)));
    rows.push_back(addRow(board, createProgressField("Progress", &progress, 100), Rect(120, 48, 620, 68)));
    rows.push_back(addRow(board, createColorField("Colour", &color, nullptr), Rect(120, 76, 320, 96)));
    rows.push_back(addRow(board, createTrackSelectField("Density", &density, nullptr, 0, 100, "dense", "sparse"),
                          Rect(120, 104, 620, 150)));
    rows.push_back(addRow(board, createRangeTrackField("Range", &range, layout, nullptr), Rect(120, 158, 620, 236)));
    rows.push_back(
        addRow(board, createObjectListField("Required", &required, getEnum(candidateTable), 3, nullptr, 0xFFFFFFFFu),
               Rect(120, 244, 620, 330)));
    rows.push_back(addRow(board, createActiveHoursField("Active", &week), Rect(120, 338, 620, 840)));
    for (FieldRow& row : rows)
        row.view->load();
    board.show();
    CHECK_SCREENSHOT(board.surface(), "formfields");
}

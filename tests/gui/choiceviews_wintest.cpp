// Check, flag, choice and info views on the display: toggles by click and
// key with their caption colours, the combo view waiting for an item that
// arrives late, the radio view, the edit combo, and read-only values that
// follow their enumeration.

#include "gui/win32.h"

#include "base/callbacklist.h"
#include "base/enum.h"
#include "base/functionlistener.h"
#include "base/numberconvertors.h"
#include "base/textconvertors.h"
#include "gui/checkview.h"
#include "gui/choiceview.h"
#include "gui/fieldview.h"
#include "gui/infoview.h"
#include "gui/window.h"

#include "viewform.h"

#include <doctest/doctest.h>

#include <initializer_list>
#include <utility>

namespace {

const Color choiceViewsBlue = Color::fromRgb(0, 0, 255);
const Color choiceViewsRed = Color::fromRgb(255, 0, 0);

// Items in the order added; changes are announced as the mirrors do.
class ChangingEnum : public IEnum {
public:
    ChangingEnum() { CallbackList::create(callbacks); }
    BaseObject* get(uint32_t id) override {
        for (const RefPtr<BaseObject>& item : items)
            if (item->id == id)
                return item;
        return nullptr;
    }
    BaseObject* next(BaseObject* item) override {
        if (!item)
            return items.empty() ? nullptr : items[0].get();
        for (size_t i = 0; i + 1 < items.size(); ++i)
            if (items[i] == item)
                return items[i + 1];
        return nullptr;
    }
    RefPtr<Subscription> subscribe(const EnumCallback& callback) override { return callbacks->connect(callback); }

    void add(uint32_t id, const char* name) {
        items.push_back(new BaseObject(id, name));
        callbacks->emit(ListChange::added, items.back());
    }
    void rename(uint32_t id, const char* name) {
        BaseObject* item = get(id);
        item->name = name;
        callbacks->emit(ListChange::changed, item);
    }

    vector<RefPtr<BaseObject>> items;
    RefPtr<CallbackList> callbacks;
};

class Members : public RefCounted {
public:
    bool poll = false;
    bool negated = true;
    bool up = true;
    uint32_t device = 7;
    uint32_t schedule = 2;
    uint32_t port = 80;
    uint32_t kind = 1;
    string note = "first\nsecond\r\nthird";
};

} // namespace

TEST_CASE("Check view: a toggle by click turns the box blue until load or store; grey while disabled") {
    GuiTestSession session;
    RefPtr<Members> members = new Members;
    ViewForm form("Check view", members);
    RefPtr<CheckView> view = createCheckView("Poll this device", &members->poll);
    CHECK(view->createLabel(form.form) == nullptr);
    form.add(view);
    int events = 0;
    RefPtr<Subscription> counting =
        subscribe(view->getChangeEvent(), new FunctionListener([&](IEvent*) { ++events; }));
    form.show();
    CHECK(events == 1);
    CHECK(view->getIface(checkViewInterface) == static_cast<ICheckView*>(view.get()));
    CheckBox* box = view->getCheckBox();
    clickWindow(box->getWindow(), Point(6, 8));
    REQUIRE(pumpUntil([&] { return box->isChecked(); }));
    CHECK(view->getValue());
    CHECK(view->isChanged());
    clickWindow(box->getWindow(), Point(6, 8));
    REQUIRE(pumpUntil([&] { return !box->isChecked(); }));
    // Toggled twice: still counted as changed.
    CHECK(view->isChanged());
    CHECK(events == 3);

    view->disable();
    CHECK_FALSE(box->isEnabled());
    CHECK(events == 4);
    view->enable();
    CHECK(box->isEnabled());
    CHECK(events == 5);

    box->getWindow()->setFocus();
    pressKey(VK_SPACE);
    REQUIRE(pumpUntil([&] { return box->isChecked(); }));
    form.group->store();
    CHECK(members->poll);
    CHECK_FALSE(view->isChanged());
}

TEST_CASE("Negation view: a \"Not\" box in front of a field shares its caption; alone it is always valid") {
    GuiTestSession session;
    RefPtr<Members> members = new Members;
    ViewForm form("Negation view", members);
    RefPtr<NegationView> negation =
        createNegationView(&members->negated, createNumberFieldView("Port", &members->port, 10, 1, 65535));
    form.add(negation);
    IBase* label = form.labels.back();
    RefPtr<NegationView> alone = createNegationView(&members->up, nullptr);
    CHECK(alone->createLabel(form.form) == nullptr);
    form.add(alone);
    form.show();
    CHECK(negation->getValue());
    clickWindow(negation->getCheckBox()->getWindow(), Point(6, 8));
    REQUIRE(pumpUntil([&] { return !negation->getCheckBox()->isChecked(); }));
    CHECK(ViewForm::captionColor(label) == choiceViewsBlue);
    CHECK(negation->isChanged());
    CHECK(alone->isValid());
    form.group->store();
    CHECK_FALSE(members->negated);
    CHECK(ViewForm::captionColor(label) == Color(COLOR_WINDOWTEXT));
}

TEST_CASE("Combo view: a stored id missing from the list shows the first item in blue until the item arrives") {
    GuiTestSession session;
    RefPtr<ChangingEnum> devices = new ChangingEnum;
    devices->add(3, "core");
    devices->add(5, "edge");
    RefPtr<Members> members = new Members;
    ViewForm form("Combo view", members);
    RefPtr<ComboView> view = createComboView("Device", &members->device, devices);
    form.add(view);
    IBase* label = form.labels.back();
    form.show();
    CHECK(view->getValue() == 3);
    CHECK(view->isPending());
    CHECK(ViewForm::captionColor(label) == choiceViewsBlue);

    devices->add(7, "late");
    REQUIRE(pumpUntil([&] { return !view->isPending(); }));
    CHECK(view->getValue() == 7);
    CHECK(ViewForm::captionColor(label) == Color(COLOR_WINDOWTEXT));

    // Picked by the user, with the list closed: changed; storing keeps the id.
    view->getComboBox()->getWindow()->setFocus();
    pressKey(VK_HOME);
    REQUIRE(pumpUntil([&] { return view->getValue() == 3; }));
    CHECK(ViewForm::captionColor(label) == choiceViewsBlue);
    CHECK(view->isChanged());
    form.group->store();
    CHECK(members->device == 3);
}

TEST_CASE("Combo view: a pick made while waiting for a late item is kept when the item arrives") {
    GuiTestSession session;
    RefPtr<ChangingEnum> devices = new ChangingEnum;
    devices->add(3, "core");
    devices->add(5, "edge");
    RefPtr<Members> members = new Members;
    ViewForm form("Combo pick", members);
    RefPtr<ComboView> view = createComboView("Device", &members->device, devices);
    form.add(view);
    form.show();
    REQUIRE(view->isPending());
    view->getComboBox()->getWindow()->setFocus();
    pressKey(VK_END);
    REQUIRE(pumpUntil([&] { return view->getValue() == 5; }));
    CHECK_FALSE(view->isPending());
    devices->add(7, "late");
    GuiTestSession::settleWindows();
    pumpUntil([] { return false; }, 100);
    CHECK(view->getValue() == 5);
    form.group->store();
    CHECK(members->device == 5);
}

TEST_CASE("Combo view: over a list that is empty at load, the box's own choice of a first item is no pick") {
    GuiTestSession session;
    RefPtr<ChangingEnum> devices = new ChangingEnum;
    RefPtr<Members> members = new Members;
    ViewForm form("Combo empty", members);
    RefPtr<ComboView> view = createComboView("Device", &members->device, devices);
    form.add(view);
    IBase* label = form.labels.back();
    form.show();
    SetFocus(nullptr);
    CHECK(view->isPending());
    devices->add(3, "core");
    GuiTestSession::settleWindows();
    CHECK(view->isPending());
    CHECK(ViewForm::captionColor(label) == choiceViewsBlue);
    devices->add(7, "late");
    REQUIRE(pumpUntil([&] { return !view->isPending(); }));
    CHECK(view->getValue() == 7);
    CHECK(ViewForm::captionColor(label) == Color(COLOR_WINDOWTEXT));
}

TEST_CASE("Radio view: one button per item, the click marks the row changed, none checked stores -1") {
    static const char* const schedules[] = {"Hourly", "", "Daily", nullptr};
    GuiTestSession session;
    RefPtr<Members> members = new Members;
    ViewForm form("Radio view", members);
    RefPtr<RadioView> view = createRadioView("Schedule", &members->schedule, getEnum(schedules), true);
    form.add(view);
    form.show();
    REQUIRE(view->buttonCount() == 2);
    CHECK(view->getButton(1)->isChecked());
    CHECK(view->getValue() == 2);
    clickWindow(view->getButton(0)->getWindow(), Point(6, 8));
    REQUIRE(pumpUntil([&] { return view->getButton(0)->isChecked(); }));
    // The plain caption was adopted by a ViewLabel of the view's own.
    REQUIRE(view->getLabel());
    CHECK(view->getLabel()->captionColor() == choiceViewsBlue);
    CHECK(view->isChanged());
    form.group->store();
    CHECK(members->schedule == 0);
    view->getButton(0)->setChecked(false);
    form.group->store();
    CHECK(members->schedule == 0xFFFFFFFFu);
}

TEST_CASE("Edit combo view: free text checked by the convertor, a pick from the presets, the error text") {
    static const char* const presets[] = {"80", "443", nullptr};
    GuiTestSession session;
    RefPtr<Members> members = new Members;
    members->port = 8080;
    ViewForm form("Edit combo", members);
    RefPtr<EditComboView> view = new EditComboView("Port", &members->port, createNumberConvertor(10, 1, 65535, 0),
                                                   getEnum(presets), EditComboArgs().numberMember());
    form.add(view);
    IBase* label = form.labels.back();
    form.show();
    IWindow* box = view->getComboBox()->getWindow();
    CHECK(box->getText() == "8080");
    CHECK(view->getValue() == 8080);
    box->setFocus();
    box->send(CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    typeText(u"http");
    GuiTestSession::settleWindows();
    CHECK(ViewForm::captionColor(label) == choiceViewsRed);
    CHECK(view->getValue() == 0);
    string title;
    string text;
    CHECK_FALSE(form.group->validate(title, text, false));
    CHECK(text == "Error in Port - decimal number in range [1;65535] expected");
    // A pick from the list.
    pressKey(VK_DOWN, {VK_MENU});
    REQUIRE(pumpUntil([&] { return view->getComboBox()->isDroppedDown(); }));
    pressKey(VK_DOWN);
    pressKey(VK_RETURN);
    REQUIRE(pumpUntil(
        [&] { return !view->getComboBox()->isDroppedDown() && ViewForm::captionColor(label) == choiceViewsBlue; }));
    CHECK(view->getValue() == 80);
    form.group->store();
    CHECK(members->port == 80);
}

TEST_CASE("Info views: a bare line feed breaks the line in a multi-line view; values follow their convertor") {
    GuiTestSession session;
    RefPtr<Members> members = new Members;
    // The unset value of an optional number is the minimum, 0 here.
    uint32_t unset = 0;
    uint32_t count = 12;
    ViewForm form("Info views", members);
    RefPtr<InfoView> note = createInfoView("Note", &members->note, createTextConvertor(), 20, 3);
    form.add(note);
    RefPtr<InfoView> optional = createOptionalNumberInfoView("Limit", &unset, 10);
    form.add(optional);
    RefPtr<InfoView> plain = createNumberInfoView("Count", &count, 10);
    form.add(plain);
    RefPtr<FlagView> flag = createFlagView("Up", &members->up);
    CHECK(flag->createLabel(form.form) == nullptr);
    form.add(flag);
    form.show();
    CHECK(note->getShownText() == "first\r\nsecond\r\nthird");
    CHECK(optional->getShownText() == "");
    CHECK(plain->getShownText() == "12");
    CHECK(flag->getIndicator()->isOn());
    CHECK_FALSE(note->isEnabled());
    CHECK_FALSE(note->isChanged());
    count = 13;
    form.group->refresh();
    CHECK(plain->getShownText() == "13");
}

TEST_CASE("Combo and radio views under the keyboard: Down and Up on a closed list pick, arrows move in a radio "
          "group") {
    static const char* const schedules[] = {"Hourly", "Daily", "Weekly", nullptr};
    GuiTestSession session;
    RefPtr<ChangingEnum> devices = new ChangingEnum;
    devices->add(3, "core");
    devices->add(5, "edge");
    devices->add(7, "late");
    RefPtr<Members> members = new Members;
    members->device = 3;
    members->schedule = 0;
    ViewForm form("Keyboard choices", members);
    RefPtr<ComboView> combo = createComboView("Device", &members->device, devices);
    form.add(combo);
    RefPtr<RadioView> radios = createRadioView("Schedule", &members->schedule, getEnum(schedules), true);
    form.add(radios);
    form.show();
    REQUIRE(combo->getValue() == 3);

    // Down, then Tab away: the next entry is the value, the list never
    // opened; Up goes back.
    IWindow* box = combo->getComboBox()->getWindow();
    box->setFocus();
    pressKey(VK_DOWN);
    CHECK_FALSE(combo->getComboBox()->isDroppedDown());
    pressKey(VK_TAB);
    CHECK(combo->getValue() == 5);
    CHECK(combo->isChanged());
    box->setFocus();
    pressKey(VK_DOWN);
    pressKey(VK_UP);
    pressKey(VK_UP);
    pressKey(VK_TAB);
    CHECK(combo->getValue() == 3);
    form.group->store();
    CHECK(members->device == 3);

    // Right and Down to the next button of the group, which is chosen;
    // round at the end; Left and Up back.
    REQUIRE(radios->buttonCount() == 3);
    IWindow* first = radios->getButton(0)->getWindow();
    first->setFocus();
    const struct {
        WORD key;
        size_t to;
    } steps[] = {{VK_RIGHT, 1}, {VK_DOWN, 2}, {VK_RIGHT, 0}, {VK_LEFT, 2}, {VK_UP, 1}};
    for (const auto& step : steps) {
        CAPTURE(step.key);
        pressKey(step.key);
        CHECK(radios->getButton(step.to)->getWindow()->hasFocus());
        CHECK(radios->getButton(step.to)->isChecked());
        CHECK(radios->getValue() == uint32_t(step.to));
    }
}

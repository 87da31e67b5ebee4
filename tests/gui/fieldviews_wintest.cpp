// Text field views on the display, driven by real keys: the contract every
// text-input factory keeps (load, typing, caption colours, disabling,
// store), the number field that does not rewrite what is being typed, the
// error texts, the password field and the optional field's check box.

#include "gui/win32.h"

#include "base/enum.h"
#include "base/functionlistener.h"
#include "base/listaccessor.h"
#include "gui/choiceview.h"
#include "gui/editcontrol.h"
#include "gui/fieldview.h"
#include "gui/optionalfieldview.h"
#include "gui/window.h"

#include "viewform.h"

#include <doctest/doctest.h>

#include <functional>
#include <string>

namespace {

const Color fieldViewsBlue = Color::fromRgb(0, 0, 255);
const Color fieldViewsRed = Color::fromRgb(255, 0, 0);

uint32_t ipValue(unsigned a, unsigned b, unsigned c, unsigned d) {
    return a | b << 8 | c << 16 | uint32_t(d) << 24;
}

class FieldViewsMembers : public RefCounted {
public:
    string text = "router";
    string password = "secret";
    uint32_t number = 161;
    uint64_t big = 5000000000ull;
    int32_t integer = -3;
    uint32_t ip = ipValue(10, 0, 0, 1);
    uint32_t time = 60;
    vector<unsigned char> mac = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    uint32_t network[2] = {ipValue(192, 168, 1, 0), ipValue(255, 255, 255, 0)};
    uint32_t range[2] = {ipValue(10, 0, 0, 1), ipValue(10, 0, 0, 9)};
    uint32_t optionalNumber = 50;
    vector<unsigned char> comboMac = {0x00, 0x11, 0x22, 0x33, 0x44, 0x66};
};

struct Contract {
    const char* factory;
    std::function<RefPtr<View>(FieldViewsMembers&)> make;
    const char* loaded;
    const char16_t* typed;
    // Null where every text is acceptable.
    const char16_t* invalid;
    std::function<bool(FieldViewsMembers&)> stored;
    bool combo;
};

// The window a person types into: the field's edit, the optional field's
// inner edit, the combo box.
IWindow* typingWindow(View* view, IBase* widget) {
    if (IBase* text = widget->getIface(textControlInterface))
        return windowOfObject(text);
    if (!view->getIface(choiceViewInterface))
        return windowOfObject(static_cast<OptionalFieldView*>(view)->getInner()->getEdit());
    return windowOfObject(widget);
}

void replaceText(IWindow* window, bool combo, const std::u16string& text) {
    window->setFocus();
    if (combo)
        window->send(CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    else
        window->send(EM_SETSEL, 0, -1);
    typeText(text);
    GuiTestSession::settleWindows();
}

} // namespace

TEST_CASE("Text-input views: load, typing by keys, caption colours, disabling and store, for every factory") {
    static const char* const presetNames[] = {"00:11:22:33:44:55", nullptr};
    const Contract contracts[] = {
        {"createTextFieldView", [](FieldViewsMembers& m) { return createTextFieldView("Name", &m.text, 1, 8); },
         "router", u"switch", u"much too long", [](FieldViewsMembers& m) { return m.text == "switch"; }, false},
        {"createPasswordFieldView",
         [](FieldViewsMembers& m) { return createPasswordFieldView("Password", &m.password); }, "secret", u"hunter2",
         nullptr, [](FieldViewsMembers& m) { return m.password == "hunter2"; }, false},
        {"createNumberFieldView",
         [](FieldViewsMembers& m) { return createNumberFieldView("Port", &m.number, 10, 1, 65535); }, "161", u"8080",
         u"80a", [](FieldViewsMembers& m) { return m.number == 8080; }, false},
        {"createU64FieldView", [](FieldViewsMembers& m) { return createU64FieldView("Bytes", &m.big); }, "5000000000",
         u"42", u"-1", [](FieldViewsMembers& m) { return m.big == 42; }, false},
        {"createIntegerFieldView",
         [](FieldViewsMembers& m) { return createIntegerFieldView("Offset", &m.integer, -10, 10); }, "-3", u"7", u"x",
         [](FieldViewsMembers& m) { return m.integer == 7; }, false},
        {"createIpFieldView", [](FieldViewsMembers& m) { return createIpFieldView("Address", &m.ip, false); },
         "10.0.0.1", u"192.168.1.20", u"300.1.1.1",
         [](FieldViewsMembers& m) { return m.ip == ipValue(192, 168, 1, 20); }, false},
        {"createTimeFieldView",
         [](FieldViewsMembers& m) { return createTimeFieldView("Interval", &m.time, 1, 10, 3600); }, "00:01:00",
         u"00:05:00", u"00:00:05", [](FieldViewsMembers& m) { return m.time == 300; }, false},
        {"createMacFieldView", [](FieldViewsMembers& m) { return createMacFieldView("MAC", &m.mac); },
         "00:11:22:33:44:55", u"AA:BB:CC:DD:EE:FF", u"zz",
         [](FieldViewsMembers& m) { return m.mac.size() == 6 && m.mac[0] == 0xAA && m.mac[5] == 0xFF; }, false},
        {"createNetworkFieldView",
         [](FieldViewsMembers& m) { return createNetworkFieldView("Network", m.network, AddressArgs().exact()); },
         "192.168.1.0/24", u"10.0.0.0/8", u"10.0.0.1/8",
         [](FieldViewsMembers& m) {
             return m.network[0] == ipValue(10, 0, 0, 0) && m.network[1] == ipValue(255, 0, 0, 0);
         },
         false},
        {"createIpRangeFieldView", [](FieldViewsMembers& m) { return createIpRangeFieldView("Range", m.range); },
         "10.0.0.1-10.0.0.9", u"10.1.0.0/16", u"10.0.0.1-10.0.0.300",
         [](FieldViewsMembers& m) {
             return m.range[0] == ipValue(10, 1, 0, 0) && m.range[1] == ipValue(10, 1, 255, 255);
         },
         false},
        {"createOptionalNumberFieldView",
         [](FieldViewsMembers& m) { return createOptionalNumberFieldView("Limit", &m.optionalNumber, 10, 0, 100); },
         "50", u"60", u"2x", [](FieldViewsMembers& m) { return m.optionalNumber == 60; }, false},
        {"createMacComboView",
         [](FieldViewsMembers& m) { return createMacComboView("Gateway", &m.comboMac, getEnum(presetNames)); },
         "00:11:22:33:44:66", u"AA:BB:CC:DD:EE:01", u"not a mac",
         [](FieldViewsMembers& m) { return m.comboMac.size() == 6 && m.comboMac[0] == 0xAA && m.comboMac[5] == 0x01; },
         true},
    };
    GuiTestSession session;
    for (const Contract& contract : contracts) {
        std::string factory = contract.factory;
        CAPTURE(factory);
        RefPtr<FieldViewsMembers> members = new FieldViewsMembers;
        ViewForm form("Contract", members);
        RefPtr<View> view = contract.make(*members);
        IBase* widget = form.add(view);
        IBase* label = form.labels.back();
        form.show();
        REQUIRE(widget);
        IWindow* typing = typingWindow(view, widget);
        REQUIRE(typing);
        CHECK(typing->getText() == contract.loaded);
        CHECK(ViewForm::captionColor(label) == Color(COLOR_WINDOWTEXT));
        CHECK_FALSE(view->isChanged());

        if (contract.invalid) {
            replaceText(typing, contract.combo, contract.invalid);
            CHECK(ViewForm::captionColor(label) == fieldViewsRed);
            CHECK_FALSE(view->isValid());
            string title;
            string text;
            CHECK_FALSE(form.group->validate(title, text, false));
            CHECK(std::string(title.c_str()).rfind("Error in ", 0) == 0);
        }
        replaceText(typing, contract.combo, contract.typed);
        CHECK(ViewForm::captionColor(label) == fieldViewsBlue);
        CHECK(view->isValid());
        CHECK(view->isChanged());

        view->disable();
        CHECK(ViewForm::captionColor(label) == Color(COLOR_GRAYTEXT));
        CHECK_FALSE(typing->isEnabled());
        view->enable();
        CHECK(ViewForm::captionColor(label) == fieldViewsBlue);
        CHECK(typing->isEnabled());

        form.group->store();
        CHECK(contract.stored(*members));
        CHECK_FALSE(view->isChanged());
        CHECK(ViewForm::captionColor(label) == Color(COLOR_WINDOWTEXT));
    }
}

TEST_CASE("Number field: what is typed stays as typed; out of range is pulled in when the field loses the focus") {
    GuiTestSession session;
    RefPtr<FieldViewsMembers> members = new FieldViewsMembers;
    members->number = 50;
    ViewForm form("Number field", members);
    RefPtr<FieldView> ranged = createNumberFieldView("Retries", &members->number, 10, 10, 100);
    form.add(ranged);
    IBase* label = form.labels.back();
    uint32_t other = 1;
    RefPtr<FieldView> next = createNumberFieldView("Port", &other, 10, 1, 65535);
    form.add(next);
    form.show();
    IWindow* field = windowOfObject(ranged->getEdit());
    IWindow* nextField = windowOfObject(next->getEdit());

    // "7" (below 10) is being typed: it is shown as typed, in red.
    replaceText(field, false, u"7");
    CHECK(field->getText() == "7");
    CHECK(ViewForm::captionColor(label) == fieldViewsRed);
    // Going on typing reaches a number in range.
    typeText(u"5");
    GuiTestSession::settleWindows();
    CHECK(field->getText() == "75");
    CHECK(ViewForm::captionColor(label) == fieldViewsBlue);

    // Above the maximum: shown as typed until the focus leaves, then the
    // maximum, without a second change of its own.
    replaceText(field, false, u"250");
    CHECK(field->getText() == "250");
    CHECK(ViewForm::captionColor(label) == fieldViewsRed);
    int changes = 0;
    RefPtr<Subscription> counting = subscribe(
        ranged->getEdit()->getChangeEvent(), new FunctionListener([&](IEvent*) { ++changes; }));
    REQUIRE(nextField->setFocus());
    GuiTestSession::settleWindows();
    CHECK(field->getText() == "100");
    CHECK(ViewForm::captionColor(label) == fieldViewsBlue);
    CHECK(ranged->isValid());
    CHECK(changes == 1);

    // Letters cannot be mended: red, and the error names what is expected.
    replaceText(field, false, u"ten");
    REQUIRE(nextField->setFocus());
    GuiTestSession::settleWindows();
    CHECK(field->getText() == "ten");
    CHECK(ViewForm::captionColor(label) == fieldViewsRed);
    string title;
    string text;
    CHECK_FALSE(form.group->validate(title, text, true));
    CHECK(title == "Error in Retries");
    CHECK(text == "Error in Retries - decimal number in range [10;100] expected");
    GuiTestSession::settleWindows();
    CHECK(field->hasFocus());

    // A store of an out-of-range text (an apply without a focus change)
    // stores the number pulled into range.
    replaceText(field, false, u" 700 ");
    form.group->store();
    CHECK(members->number == 100);
    CHECK(field->getText() == "100");
}

TEST_CASE("Number field: clicked again soon after Tab pulled an out-of-range text in, it takes what is typed") {
    GuiTestSession session;
    // Both clicks of each case make one double click.
    LongDoubleClickTime pairs;
    RefPtr<FieldViewsMembers> members = new FieldViewsMembers;
    members->number = 1500;
    ViewForm form("Number field", members);
    RefPtr<FieldView> mtu = createNumberFieldView("MTU", &members->number, 10, 64, 65535);
    form.add(mtu);
    uint32_t other = 1;
    RefPtr<FieldView> next = createNumberFieldView("Port", &other, 10, 1, 65535);
    form.add(next);
    form.show();
    IWindow* field = windowOfObject(mtu->getEdit());
    IWindow* nextField = windowOfObject(next->getEdit());
    const struct {
        const char* selection;
        int start;
        int end;
        const char16_t* typed;
        const char* shown;
        bool valid;
    } cases[] = {
        {"all", 0, -1, u"1400", "1400", true},
        {"part", 1, 3, u"0", "6035", true},
        {"caret at the end", 5, 5, u"0", "655350", false},
    };
    for (const auto& each : cases) {
        CAPTURE(std::string(each.selection));
        clickWindow(field, Point(5, 5));
        GuiTestSession::settleWindows();
        field->send(EM_SETSEL, 0, -1);
        typeText(u"65536");
        pressKey(VK_TAB);
        GuiTestSession::settleWindows();
        REQUIRE(nextField->hasFocus());
        REQUIRE(field->getText() == "65535");
        clickWindow(field, Point(5, 5));
        GuiTestSession::settleWindows();
        CHECK(field->hasFocus());
        field->send(EM_SETSEL, WPARAM(each.start), LPARAM(each.end));
        typeText(each.typed);
        GuiTestSession::settleWindows();
        CHECK(std::string(field->getText().c_str()) == each.shown);
        CHECK(mtu->isValid() == each.valid);
        CHECK(std::string(nextField->getText().c_str()) == "1");
    }
}

TEST_CASE("Field views: spaces around a value are ignored; a password field shows stars and stores the clear text") {
    GuiTestSession session;
    RefPtr<FieldViewsMembers> members = new FieldViewsMembers;
    ViewForm form("Fields", members);
    RefPtr<FieldView> port = createNumberFieldView("Port", &members->number, 10, 1, 65535);
    form.add(port);
    RefPtr<FieldView> password = createPasswordFieldView("Password", &members->password);
    form.add(password);
    form.show();
    replaceText(windowOfObject(port->getEdit()), false, u"  443 ");
    CHECK(port->isValid());
    IWindow* secret = windowOfObject(password->getEdit());
    CHECK(secret->send(EM_GETPASSWORDCHAR, 0, 0) == '*');
    replaceText(secret, false, u"pa ss");
    form.group->store();
    CHECK(members->number == 443);
    CHECK(members->password == "pa ss");
}

TEST_CASE("Optional number field: unset shows an empty read-only field and a clear box; a digit typed checks it") {
    GuiTestSession session;
    RefPtr<FieldViewsMembers> members = new FieldViewsMembers;
    members->optionalNumber = 0;
    ViewForm form("Optional field", members);
    RefPtr<OptionalFieldView> view = createOptionalNumberFieldView("Limit", &members->optionalNumber, 10, 0, 100);
    form.add(view);
    IBase* label = form.labels.back();
    form.show();
    ITextControl* edit = view->getInner()->getEdit();
    IWindow* field = windowOfObject(edit);
    CHECK(field->getText() == "");
    CHECK_FALSE(edit->isEditable());
    CHECK_FALSE(view->getCheckBox()->isChecked());
    CHECK(ViewForm::captionColor(label) == Color(COLOR_WINDOWTEXT));
    CHECK(view->isValid());

    REQUIRE(field->setFocus());
    typeText(u"4");
    GuiTestSession::settleWindows();
    CHECK(view->getCheckBox()->isChecked());
    CHECK(edit->isEditable());
    CHECK(field->getText() == "4");
    CHECK(ViewForm::captionColor(label) == fieldViewsBlue);
    form.group->store();
    CHECK(members->optionalNumber == 4);

    // Emptying the field clears the box; store writes the unset value.
    field->send(EM_SETSEL, 0, -1);
    pressKey(VK_DELETE);
    GuiTestSession::settleWindows();
    CHECK_FALSE(view->getCheckBox()->isChecked());
    CHECK_FALSE(edit->isEditable());
    CHECK(view->isValid());
    CHECK(ViewForm::captionColor(label) == fieldViewsBlue);
    form.group->store();
    CHECK(members->optionalNumber == 0);

    // Checking the box by a click loads the member's text and focuses the field.
    members->optionalNumber = 30;
    view->load();
    CHECK(field->getText() == "30");
    CHECK(view->getCheckBox()->isChecked());
    clickWindow(view->getCheckBox()->getWindow(), Point(6, 8));
    REQUIRE(pumpUntil([&] { return !view->getCheckBox()->isChecked(); }));
    CHECK(field->getText() == "");
    clickWindow(view->getCheckBox()->getWindow(), Point(6, 8));
    REQUIRE(pumpUntil([&] { return view->getCheckBox()->isChecked(); }));
    CHECK(field->getText() == "30");
    CHECK(edit->isEditable());
    REQUIRE(pumpUntil([&] { return field->hasFocus(); }));
}

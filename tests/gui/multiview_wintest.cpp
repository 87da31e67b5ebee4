// List and optional views in a form on the display: rows added and removed
// by the buttons' cells, the caption moving between rows, the count's
// bounds, the optional value's specify and unspecify buttons, and pairs.

#include "gui/win32.h"

#include "base/addressconvertors.h"
#include "base/listaccessor.h"
#include "base/numberconvertors.h"
#include "base/textconvertors.h"
#include "gui/fieldview.h"
#include "gui/infoview.h"
#include "gui/multiview.h"
#include "gui/optview.h"
#include "gui/window.h"

#include "viewform.h"

#include <doctest/doctest.h>

namespace {

const Color multiViewBlue = Color::fromRgb(0, 0, 255);
const Color multiViewRed = Color::fromRgb(255, 0, 0);

uint32_t multiViewIpValue(unsigned a, unsigned b, unsigned c, unsigned d) {
    return a | b << 8 | c << 16 | uint32_t(d) << 24;
}

class MultiViewMembers : public RefCounted {
public:
    vector<uint32_t> addresses;
    vector<uint32_t> ports;
    vector<string> interfaces;
    bool limited = false;
    uint32_t limit = 25;
    uint32_t low = 10;
    uint32_t high = 20;
};

void clickCell(SpinButton* button, bool add) {
    clickWindow(button->getWindow(), Point(7, add ? 15 : 4));
}

bool rowShown(IWindow* window) {
    return window && window->hasVisibleStyle();
}

} // namespace

TEST_CASE("List view: the caption goes from the header row to the first element and back") {
    GuiTestSession session;
    RefPtr<MultiViewMembers> members = new MultiViewMembers;
    ViewForm form("List view", members);
    RefPtr<MultiView> view = createIpListView("Addresses", &members->addresses);
    form.add(view);
    IBase* label = form.labels.back();
    form.show();
    CHECK(view->rowCount() == 0);
    CHECK(rowShown(view->getHeaderWindow()));
    size_t emptyRows = form.form->rowCount();

    clickCell(view->getHeaderButton(), true);
    REQUIRE(pumpUntil([&] { return view->rowCount() == 1; }));
    CHECK_FALSE(rowShown(view->getHeaderWindow()));
    CHECK(form.form->rowCount() == emptyRows + 1);
    CHECK(ViewForm::captionColor(label) == multiViewBlue);
    IWindow* field = windowOfObject(view->getElementView(0)->getIface(textControlInterface));
    REQUIRE(field);
    field->setFocus();
    field->send(EM_SETSEL, 0, -1);
    typeText(u"10.1.1.1");
    GuiTestSession::settleWindows();
    // A second row below the first.
    clickCell(view->getRowButton(0), true);
    REQUIRE(pumpUntil([&] { return view->rowCount() == 2; }));
    IWindow* second = windowOfObject(view->getElementView(1)->getIface(textControlInterface));
    second->setFocus();
    second->send(EM_SETSEL, 0, -1);
    typeText(u"10.2.2.2");
    GuiTestSession::settleWindows();
    form.group->store();
    REQUIRE(members->addresses.size() == 2);
    CHECK(members->addresses[0] == multiViewIpValue(10, 1, 1, 1));
    CHECK(members->addresses[1] == multiViewIpValue(10, 2, 2, 2));
    CHECK(ViewForm::captionColor(label) == Color(COLOR_WINDOWTEXT));

    clickCell(view->getRowButton(0), false);
    REQUIRE(pumpUntil([&] { return view->rowCount() == 1; }));
    clickCell(view->getRowButton(0), false);
    REQUIRE(pumpUntil([&] { return view->rowCount() == 0; }));
    CHECK(rowShown(view->getHeaderWindow()));
    CHECK(form.form->rowCount() == emptyRows);
    form.group->store();
    CHECK(members->addresses.empty());
}

TEST_CASE("List view: the row buttons offer what the bounds allow; outside them the caption is red") {
    GuiTestSession session;
    RefPtr<MultiViewMembers> members = new MultiViewMembers;
    members->ports = {80};
    ViewForm form("List bounds", members);
    RefPtr<ListAccessor> accessor = createU32ListAccessor();
    RefPtr<MultiView> view =
        createMultiTextView("Ports", &members->ports, accessor, createNumberConvertor(10, 1, 65535, 0), 1, 3);
    form.add(view);
    IBase* label = form.labels.back();
    form.show();
    struct Step {
        bool add;
        size_t row;
        size_t rows;
        int icon;
    };
    // 316: add only, 315: both, 317: remove only.
    const Step steps[] = {{false, 0, 1, 316}, {true, 0, 2, 315}, {true, 1, 3, 317}, {false, 2, 2, 315},
                          {false, 1, 1, 316}};
    for (const Step& step : steps) {
        CAPTURE(step.rows);
        if (view->rowCount() != step.rows) {
            clickCell(view->getRowButton(step.row), step.add);
            REQUIRE(pumpUntil([&] { return view->rowCount() == step.rows; }));
        } else {
            // The remove cell of the only row is disabled: a click does nothing.
            clickCell(view->getRowButton(step.row), step.add);
            GuiTestSession::settleWindows();
            CHECK(view->rowCount() == step.rows);
        }
        CHECK(view->getButtonIcon() == step.icon);
    }
    CHECK(view->isValid());

    // A stored list beyond the maximum loads red and explains.
    members->ports = {1, 2, 3, 4};
    view->load();
    CHECK(view->rowCount() == 4);
    CHECK(ViewForm::captionColor(label) == multiViewRed);
    string title;
    string text;
    CHECK_FALSE(form.group->validate(title, text, false));
    CHECK(title == "Error in Ports");
    CHECK(text == "Too many elements");
    // Removing one brings it into bounds.
    clickCell(view->getRowButton(3), false);
    REQUIRE(pumpUntil([&] { return view->rowCount() == 3; }));
    CHECK(view->isValid());
    CHECK(ViewForm::captionColor(label) == multiViewBlue);

    members->ports.clear();
    view->load();
    CHECK_FALSE(form.group->validate(title, text, false));
    CHECK(text == "Too few elements");
}

TEST_CASE("List view: a removed element that was in error leaves the caption; an element error is the view's") {
    GuiTestSession session;
    RefPtr<MultiViewMembers> members = new MultiViewMembers;
    members->ports = {80, 443};
    ViewForm form("List errors", members);
    RefPtr<ListAccessor> accessor = createU32ListAccessor();
    RefPtr<MultiView> view =
        createMultiTextView("Ports", &members->ports, accessor, createNumberConvertor(10, 1, 65535, 0), 0xFFFFFFFFu, 5);
    form.add(view);
    IBase* label = form.labels.back();
    form.show();
    IWindow* second = windowOfObject(view->getElementView(1)->getIface(textControlInterface));
    second->setFocus();
    second->send(EM_SETSEL, 0, -1);
    typeText(u"http");
    GuiTestSession::settleWindows();
    CHECK(ViewForm::captionColor(label) == multiViewRed);
    string title;
    string text;
    CHECK_FALSE(form.group->validate(title, text, false));
    CHECK(text == "Error in Ports - decimal number in range [1;65535] expected");
    clickCell(view->getRowButton(1), false);
    REQUIRE(pumpUntil([&] { return view->rowCount() == 1; }));
    CHECK(view->isValid());
    CHECK(ViewForm::captionColor(label) == multiViewBlue);
    form.group->store();
    CHECK(members->ports.size() == 1);
}

TEST_CASE("Read-only list: one row per element, no buttons") {
    GuiTestSession session;
    RefPtr<MultiViewMembers> members = new MultiViewMembers;
    members->interfaces = {"eth0", "eth1", "wlan0", "lo"};
    ViewForm form("Info list", members);
    RefPtr<ListAccessor> accessor = createStringListAccessor();
    RefPtr<MultiView> view = createInfoListView("Interfaces", &members->interfaces, accessor, createTextConvertor());
    form.add(view);
    form.show();
    REQUIRE(view->rowCount() == 4);
    CHECK(view->getHeaderButton() == nullptr);
    CHECK(view->getRowButton(0) == nullptr);
    CHECK(static_cast<InfoView*>(view->getElementView(2))->getShownText() == "wlan0");
}

TEST_CASE("Optional value: specify shows the field with its value and a blue caption; unspecify keeps the member") {
    GuiTestSession session;
    RefPtr<MultiViewMembers> members = new MultiViewMembers;
    ViewForm form("Optional value", members);
    RefPtr<OptView> view = createOptView(&members->limited, "Limit",
                                         createNumberFieldView("Limit", &members->limit, 10, 1, 100), "per minute");
    form.add(view);
    IBase* label = form.labels.back();
    form.show();
    CHECK_FALSE(view->isSpecified());
    CHECK(rowShown(view->getUnspecifiedWindow()));
    CHECK_FALSE(rowShown(view->getSpecifiedWindow()));
    CHECK(view->getPlaceholder() != nullptr);

    clickWindow(view->getSpecifyButton()->getWindow(), Point(7, 10));
    REQUIRE(pumpUntil([&] { return view->isSpecified(); }));
    CHECK(ViewForm::captionColor(label) == multiViewBlue);
    CHECK(view->isChanged());
    form.group->store();
    CHECK(members->limited);
    CHECK(members->limit == 25);

    members->limit = 30;
    clickWindow(view->getUnspecifyButton()->getWindow(), Point(7, 10));
    REQUIRE(pumpUntil([&] { return !view->isSpecified(); }));
    form.group->store();
    CHECK_FALSE(members->limited);
    CHECK(members->limit == 30);

    // A click on the placeholder specifies too, unless the view is disabled.
    view->disable();
    clickWindow(view->getPlaceholder()->getWindow(), Point(5, 5));
    GuiTestSession::settleWindows();
    CHECK_FALSE(view->isSpecified());
    view->enable();
    clickWindow(view->getPlaceholder()->getWindow(), Point(5, 5));
    REQUIRE(pumpUntil([&] { return view->isSpecified(); }));
}

TEST_CASE("Optional value by keyboard: Tab reaches the \"+\", Space specifies and the keys go on to the field") {
    GuiTestSession session;
    RefPtr<MultiViewMembers> members = new MultiViewMembers;
    ViewForm form("Optional keys", members);
    RefPtr<FieldView> before = createNumberFieldView("Low", &members->low, 10, 1, 100);
    form.add(before);
    RefPtr<OptView> view = createOptView(&members->limited, "Limit",
                                         createNumberFieldView("Limit", &members->limit, 10, 1, 100), "per minute");
    form.add(view);
    form.show();
    IWindow* first = windowOfObject(before->getEdit());
    first->setFocus();
    pressKey(VK_TAB);
    IWindow* plus = view->getSpecifyButton()->getWindow();
    REQUIRE(plus->hasFocus());
    pressKey(VK_SPACE);
    REQUIRE(pumpUntil([&] { return view->isSpecified(); }));
    // The focus left the "+" that hid, for the field now shown.
    IWindow* field = windowOfObject(static_cast<FieldView*>(view->getInner())->getEdit());
    CHECK(field->hasFocus());
    typeText(u"40");
    form.group->store();
    CHECK(members->limited);
    CHECK(members->limit == 40);
    // On to the "x", which makes it unspecified again.
    pressKey(VK_TAB);
    REQUIRE(view->getUnspecifyButton()->getWindow()->hasFocus());
    pressKey(VK_SPACE);
    REQUIRE(pumpUntil([&] { return !view->isSpecified(); }));
    HWND focus = GetFocus();
    CHECK((focus && IsWindowVisible(focus)));
    form.group->store();
    CHECK_FALSE(members->limited);
}

TEST_CASE("Pair view: the first field's error, else the second's") {
    GuiTestSession session;
    RefPtr<MultiViewMembers> members = new MultiViewMembers;
    ViewForm form("Pair view", members);
    RefPtr<FieldView> low = createNumberFieldView("From", &members->low, 10, 1, 100);
    RefPtr<FieldView> high = createNumberFieldView("To", &members->high, 10, 1, 100);
    RefPtr<PairView> pair = createPairView(low, high, "-");
    form.add(pair);
    form.show();
    struct Case {
        const char16_t* first;
        const char16_t* second;
        const char* title;
    };
    const Case cases[] = {{u"x", u"y", "Error in From"}, {u"5", u"y", "Error in To"}, {u"x", u"50", "Error in From"}};
    for (const Case& item : cases) {
        typeInto(windowOfObject(low->getEdit()), item.first);
        typeInto(windowOfObject(high->getEdit()), item.second);
        string title;
        string text;
        CHECK_FALSE(form.group->validate(title, text, false));
        CHECK(title == item.title);
    }
    typeInto(windowOfObject(low->getEdit()), u"5");
    typeInto(windowOfObject(high->getEdit()), u"50");
    CHECK(pair->isValid());
    CHECK(pair->isChanged());
    form.group->store();
    CHECK(members->low == 5);
    CHECK(members->high == 50);
}

// The object form on real windows with views of a test kind: rows for views
// with and without captions and widgets, load, refresh and store through
// the groups, apply that stores only a valid form, the joined error texts,
// enablers, pages of a tabbed form, and the release of the views with the
// form's window.

#include "gui/win32.h"

#include "objectserverfixture.h"

#include "base/baseobjecttype.h"
#include "base/enum.h"
#include "base/object.h"
#include "base/objectproperty.h"
#include "client/framework/objectwindow.h"
#include "gui/buttonbar.h"
#include "gui/checkbox.h"
#include "gui/checkview.h"
#include "gui/choiceview.h"
#include "gui/combobox.h"
#include "gui/fieldview.h"
#include "gui/spinbutton.h"
#include "gui/topwindow.h"
#include "client/framework/formsection.h"
#include "client/framework/objectform.h"
#include "client/framework/switchview.h"
#include "gui/formpane.h"
#include "gui/groupbox.h"
#include "gui/interfacenumbers.h"
#include "gui/labels.h"
#include "gui/optview.h"
#include "gui/panes.h"
#include "gui/tabbedpane.h"
#include "gui/window.h"

#include "gui/guiharness.h"
#include "gui/guiinput.h"
#include "gui/recordingowner.h"

#include <doctest/doctest.h>

namespace {

struct Bound : BaseObject {
    int first = 1;
    int second = 2;
    int third = 3;
    int fourth = 4;
};

// A view over an int member: the "widget" is a plain value the test sets as
// a user would.
class IntView : public View {
public:
    IntView(int* member, const char* caption, bool widget) : member(member), caption(caption), widget(widget) {}

    void retain() override { ++references; }
    void release() override {
        if (--references == 0)
            delete this;
    }
    ~IntView() { ++released(); }
    static int& released() {
        static int count = 0;
        return count;
    }

    bool isValid() override { return shown >= 0; }
    void getError(string& title, string& text, bool focus) override {
        title = "Bad value";
        text = string(caption) + " must not be negative";
        if (focus)
            ++focusMoves;
    }
    RefPtr<IBase> createLabel(IBase* parent) override { return caption[0] ? createLabel_(parent) : nullptr; }
    RefPtr<IBase> createWidget(IBase* parent, IBase*) override {
        if (!widget)
            return nullptr;
        widgetObject = ::createLabel(parent, "widget");
        return widgetObject;
    }
    void load() override {
        shown = *member;
        changed = false;
        ++loads;
    }
    void store() override {
        *member = shown;
        changed = false;
    }
    bool isChanged() override { return changed; }
    void enable() override { ++enabled; }
    void disable() override { --enabled; }
    bool isEnabled() override { return enabled >= 0; }

    void type(int value) {
        shown = value;
        changed = true;
    }

    int* member;
    const char* caption;
    bool widget;
    int shown = 0;
    bool changed = false;
    int enabled = 0;
    int loads = 0;
    int focusMoves = 0;
    RefPtr<IBase> widgetObject;

private:
    RefPtr<IBase> createLabel_(IBase* parent) { return ::createLabel(parent, caption); }
    int references = 0;
};

struct ObjectFormFixture {
    ObjectFormFixture() {
        frame = new RecordingOwner;
        top = frame->createTopLevel(Rect(40, 40, 440, 340));
        bound = new Bound;
    }
    ~ObjectFormFixture() {
        if (top)
            top->destroy();
    }
    GuiTestSession session;
    RefPtr<RecordingOwner> frame;
    RefPtr<IWindow> top;
    RefPtr<Bound> bound;
};

}  // namespace

TEST_CASE("ObjectForm: rows, load, refresh, apply and store go through the views") {
    ObjectFormFixture f;
    RefPtr<ObjectForm> form = createObjectForm(f.top, f.bound.get(), false);
    CHECK(form->getIface(objectFormInterface) == form.get());
    REQUIRE(form->getFormPane());
    CHECK(form->getIface(windowInterface) == form->getFormPane()->getWindow());
    CHECK(form->getTabbedPane() == nullptr);

    // Without views: valid, unchanged, nothing to say.
    CHECK(form->apply(true));
    CHECK(form->getErrorText().empty());
    CHECK_FALSE(form->isChanged());

    RefPtr<IntView> first = new IntView(&f.bound->first, "First", true);
    RefPtr<IntView> second = new IntView(&f.bound->second, "Second", true);
    RefPtr<IntView> hidden = new IntView(&f.bound->third, "", false);
    RefPtr<IntView> captionOnly = new IntView(&f.bound->fourth, "Only a caption", false);
    form->addView(first.get(), "a note");
    form->addView(second.get());
    form->addView(hidden.get(), "never shown");
    form->addView(captionOnly.get());
    form->addSeparator();
    // Two labelled rows, a full-width caption, the separator; the view with
    // neither adds nothing.
    CHECK(form->getFormPane()->rowCount() == 4);

    form->load();
    CHECK(first->shown == 1);
    CHECK(hidden->loads == 1);

    first->type(10);
    CHECK(form->isChanged());
    f.bound->first = 5;
    f.bound->second = 6;
    form->refresh();
    // The user's edit stays; the untouched rows show the new values.
    CHECK(first->shown == 10);
    CHECK(second->shown == 6);

    second->type(-1);
    CHECK_FALSE(form->apply(true));
    CHECK(second->focusMoves == 1);
    CHECK(f.bound->first == 5);
    CHECK(form->getErrorText() == "Second must not be negative");

    second->type(7);
    CHECK(form->apply(true));
    CHECK(f.bound->first == 10);
    CHECK(f.bound->second == 7);
    CHECK_FALSE(form->isChanged());

    // store does not validate.
    first->type(-5);
    form->store();
    CHECK(f.bound->first == -5);
}

TEST_CASE("ObjectForm: an enabler enables its views only while every condition holds") {
    ObjectFormFixture f;
    RefPtr<ObjectForm> form = createObjectForm(f.top, f.bound.get(), false);
    RefPtr<ViewEnabler> enabler = form->createEnabler();
    bool a = true;
    bool b = false;
    RefPtr<Dependee> changes = new Dependee;
    enabler->addCondition([&a] { return a; }, changes.get());
    enabler->addCondition([&b] { return b; }, changes.get());
    CHECK_FALSE(enabler->isOn());
    RefPtr<IntView> dependent = new IntView(&f.bound->first, "Dependent", true);
    form->addDependentView(dependent.get(), enabler.get(), "");
    // Added while off: disabled at once.
    CHECK_FALSE(dependent->isEnabled());
    b = true;
    changes->fire();
    CHECK(dependent->isEnabled());
    a = false;
    changes->fire();
    CHECK_FALSE(dependent->isEnabled());
    // A disabled invalid view does not stop apply.
    dependent->type(-1);
    CHECK(form->apply(true));
}

TEST_CASE("ObjectForm: a tabbed form adds pages and columns; its window's end releases the views") {
    ObjectFormFixture f;
    int releasedBefore = IntView::released();
    {
        RefPtr<ObjectForm> form = createObjectForm(f.top, f.bound.get(), true);
        REQUIRE(form->getTabbedPane());
        CHECK(form->getFormPane() == nullptr);
        form->addPage("General", 1);
        FormPane* general = form->getFormPane();
        REQUIRE(general);
        form->nextColumn();
        CHECK(form->getFormPane() == general);
        form->addView(new IntView(&f.bound->first, "First", true));
        form->addPage("Wide", 2);
        FormPane* left = form->getFormPane();
        form->nextColumn();
        CHECK(form->getFormPane() != left);
        form->addView(new IntView(&f.bound->second, "Second", true));
        CHECK(form->getTabbedPane()->getTabCount() == 2);
        form->selectTab(1);
        CHECK(form->getTabbedPane()->getActive() == 1);
        form->load();
        f.top->destroy();
        f.top = nullptr;
        CHECK(IntView::released() == releasedBefore + 2);
        // After the window went the form answers as an empty one.
        CHECK(form->apply(true));
        CHECK(form->getErrorText().empty());
    }
}

TEST_CASE("ObjectForm: a value switch shows the page of the member's value, or none, and stores only that page") {
    ObjectFormFixture f;
    RefPtr<ObjectForm> form = createObjectForm(f.top, f.bound.get(), false);
    unsigned kind = 2;
    SwitchView* pages = form->addValueSwitch(&kind);
    REQUIRE(pages);
    pages->addPage(1);
    RefPtr<IntView> one = new IntView(&f.bound->first, "One", true);
    pages->addView(one.get());
    pages->addPage(2);
    RefPtr<IntView> two = new IntView(&f.bound->second, "Two", true);
    pages->addView(two.get());
    form->load();
    // Every page loads; the page of 2 is shown.
    CHECK(one->loads == 1);
    CHECK(two->loads == 1);
    CHECK(pages->getCurrentIndex() == 1);
    CHECK(pages->getCardPane()->getActive() == 1);
    one->type(-1);
    two->type(20);
    // The hidden page's invalid row does not count; its value is not stored.
    CHECK(form->apply(true));
    CHECK(f.bound->first == 1);
    CHECK(f.bound->second == 20);

    kind = 5;
    form->load();
    CHECK(pages->getCurrentIndex() == -1);
    CHECK(pages->getCardPane()->getActive() == -1);
    two->type(-1);
    CHECK_FALSE(form->isChanged());
    CHECK(form->apply(true));
    CHECK(f.bound->second == 20);
}

TEST_CASE("ObjectForm: a section opens at load when an optional value is set; closed, it stores them unset") {
    ObjectFormFixture f;
    RefPtr<ObjectForm> form = createObjectForm(f.top, f.bound.get(), false);
    bool open = false;
    bool firstSet = false;
    bool secondSet = true;
    FormSection* section = form->addSection("Limits", &open);
    REQUIRE(section);
    RefPtr<IntView> first = new IntView(&f.bound->first, "First", true);
    RefPtr<IntView> second = new IntView(&f.bound->second, "Second", true);
    RefPtr<IntView> plain = new IntView(&f.bound->third, "Plain", true);
    RefPtr<OptView> firstOptional = section->addOptionalView(&firstSet, first.get(), "");
    section->addOptionalView(&secondSet, second.get(), "");
    section->addView(plain.get(), "");
    // Added to a closed section: disabled.
    CHECK_FALSE(plain->isEnabled());
    form->load();
    CHECK(section->isExpanded());
    CHECK(plain->isEnabled());
    CHECK_FALSE(form->isChanged());

    section->toggle();
    CHECK_FALSE(section->isExpanded());
    CHECK_FALSE(plain->isEnabled());
    CHECK(form->isChanged());
    // A closed section's rows are not validated.
    plain->type(-1);
    CHECK(form->apply(true));
    CHECK_FALSE(open);
    CHECK_FALSE(firstSet);
    CHECK_FALSE(secondSet);
    CHECK_FALSE(form->isChanged());

    // Nothing set and the flag clear: loads closed.
    f.bound->third = 3;
    form->load();
    CHECK_FALSE(section->isExpanded());
    open = true;
    form->load();
    CHECK(section->isExpanded());
    CHECK_FALSE(firstOptional->isSpecified());
    CHECK(form->apply(true));
    CHECK(open);

    // The window's end releases the section and its rows.
    int releasedBefore = IntView::released();
    first = nullptr;
    second = nullptr;
    plain = nullptr;
    firstOptional = nullptr;
    f.top->destroy();
    f.top = nullptr;
    CHECK(IntView::released() == releasedBefore + 3);
}

TEST_CASE("ObjectForm: a push of the edited object leaves a section as the user opened or closed it") {
    ObjectFormFixture f;
    RefPtr<ObjectForm> form = createObjectForm(f.top, f.bound.get(), false);
    bool specified = false;
    FormSection* section = form->addSection("Limits", nullptr);
    REQUIRE(section);
    RefPtr<IntView> limit = new IntView(&f.bound->first, "First", true);
    section->addOptionalView(&specified, limit.get(), "");
    form->load();
    REQUIRE_FALSE(section->isExpanded());

    // Opened by the user with nothing set in it: a push (a refresh) keeps
    // it open, a load closes it again.
    section->toggle();
    form->refresh();
    CHECK(section->isExpanded());
    form->load();
    CHECK_FALSE(section->isExpanded());

    // Untouched, a refresh follows the values: one now set opens it.
    specified = true;
    form->refresh();
    CHECK(section->isExpanded());
    // Closed by the user although a value is set: the push keeps it closed.
    section->toggle();
    form->refresh();
    CHECK_FALSE(section->isExpanded());
}

// The same structures in an editor window against the protocol test server,
// driven by keys and clicks as a person gives them.
namespace {

using objectserver::Lines;

ObjectInterface* formItemInterface();

class FormItem : public BaseObject {
public:
    const char* getTypeName() const override { return "Form Test Item"; }
    ObjectInterface* getObjectInterface() const override { return formItemInterface(); }

    uint32_t mode = 0;
    uint32_t low = 0;
    uint32_t high = 0;
    bool verbose = false;
    uint32_t level = 1;
    bool detailed = false;
    bool limited = false;
    uint32_t limit = 0;
};

RefPtr<BaseObject> createFormItem() {
    return new FormItem;
}

ObjectInterface* formItemInterface() {
    static ObjectInterface* iface = nullptr;
    if (iface)
        return iface;
    registerTypesOnce();
    iface = new ObjectInterface(createFormItem, registerBaseObjectType());
    iface->addProperty("mode", &FormItem::mode, 96100);
    iface->addProperty("low", &FormItem::low, 96101);
    iface->addProperty("high", &FormItem::high, 96102);
    iface->addProperty("verbose", &FormItem::verbose, 96103);
    iface->addProperty("level", &FormItem::level, 96104);
    iface->addProperty("detailed", &FormItem::detailed, 96105);
    iface->addProperty("limited", &FormItem::limited, 96106);
    iface->addProperty("limit", &FormItem::limit, 96107);
    return iface;
}

size_t objectFormOffsetOf(const char* name) {
    return formItemInterface()->findProperty(name)->offset;
}

// Rows: id, name, mode, low, high, verbose, level, detailed, limited, limit.
std::string formScenario() {
    return R"({"plugins": ["sessionserver.py", "mirrortable.py", "batchserver.py"], "connections": 1,
  "onConnect": [{"table": {"type": 43,
      "summary": {"sys-name": "str", "mode": "u32", "low": "u32", "high": "u32", "verbose": "bool",
                  "level": "u32", "detailed": "bool", "limited": "bool", "limit": "u32"},
      "objects": [
        {"sys-id": 1, "sys-name": "alpha", "mode": 1, "low": 5, "high": 0, "verbose": false, "level": 3,
         "detailed": false, "limited": false, "limit": 0},
        {"sys-id": 2, "sys-name": "beta", "mode": 2, "low": 10, "high": 20, "verbose": true, "level": 4,
         "detailed": true, "limited": true, "limit": 50}]}}],
  "handlers": [)" +
           loginHandlers("", R"(, ["Form Test Item", 43, false])") + R"(,
    {"match": {"sys-cmd": 2, "sys-type": 43}, "actions": [{"tablePage": {}}]},
    {"match": {"sys-cmd": 15}, "actions": [{"batchOpen": {"first": 700}}]},
    {"match": {"sys-cmd": 14}, "actions": [{"batchContainer": {}}]},
    {"match": {"sys-cmd": 16}, "actions": [{"batchClose": {"pageSize": 2}}]},
    {"match": {"sys-cmd": 4}, "actions": [{"batchCommand": {}}]}
  ]})";
}

const char* const modeNames[] = {"none", "fixed", "range", nullptr};

bool notNone(unsigned mode) {
    return mode != 0;
}

bool objectFormShown(IBase* object) {
    IWindow* window = queryInterface<IWindow>(object);
    return window && window->isVisible();
}

// Replaces a field's text as a person does: focus, clear, type.
void retype(FieldView* field, const std::u16string& text) {
    IWindow* edit = queryInterface<IWindow>(field->getEdit());
    REQUIRE(edit);
    REQUIRE(edit->setFocus());
    pressKey(VK_END);
    for (int i = 0; i < 6; ++i)
        pressKey(VK_BACK);
    typeText(text);
}

struct FormServer {
    FormServer() : server(formScenario()) {
        formItemInterface();
        session = connectSession(harness, server.port);
        mirror = getMirror<FormItem>(session->registry());
        REQUIRE(mirror);
        REQUIRE(harness.runUntil([&] { return mirror->isLoaded(); }));
        dialogs = new objectserver::RecordingDialogs;
        clipboard = new objectserver::RecordingClipboard;
        confirmer = new Confirmer(session->registry()->channel(), dialogs, clipboard, [] { return false; });
        seen = server.records().size();
    }
    ~FormServer() {
        if (window)
            window->cancel();
        window = nullptr;
        confirmer = nullptr;
        mirror = nullptr;
        session->disconnect();
        session = nullptr;
    }

    // The editor of the objects with the rows under test.
    void open(std::vector<uint32_t> ids) {
        RefPtr<ObjectArray> objects = new ObjectArray;
        for (uint32_t id : ids) {
            RefPtr<BaseObject> copy = mirror->createObject();
            mirror->copyObject(copy.get(), mirror->find(id));
            objects->add(copy.get());
        }
        window = new ObjectWindow(nullptr, ObjectWindowArgs(mirror, confirmer, objects));
        FormItem* item = static_cast<FormItem*>(window->getEdit()->getWorkingCopy());
        ObjectForm* form = window->getForm();

        mode = createComboView("Mode", &item->mode, getEnum(modeNames));
        window->addMemberView(mode.get(), objectFormOffsetOf("mode"));
        pages = form->addChoiceSwitch(mode.get());
        REQUIRE(pages);
        pages->addPage(0);
        pages->addPage(1);
        value = createNumberFieldView("Value", &item->low, 10, 0, 1000);
        pages->addView(value.get());
        window->addMemberOffset(value.get(), objectFormOffsetOf("low"));
        pages->addPage(2);
        low = createNumberFieldView("Low", &item->low, 10, 0, 1000);
        high = createNumberFieldView("High", &item->high, 10, 0, 1000);
        pages->addView(low.get());
        pages->addView(high.get());
        window->addMemberOffset(low.get(), objectFormOffsetOf("low"));
        window->addMemberOffset(high.get(), objectFormOffsetOf("high"));

        verbose = createCheckView("Verbose", &item->verbose);
        window->addMemberView(verbose.get(), objectFormOffsetOf("verbose"));
        enabler = form->createEnabler();
        enabler->addCheckCondition(verbose.get(), true);
        enabler->addChoiceCondition(mode.get(), notNone);
        level = createNumberFieldView("Level", &item->level, 10, 1, 9);
        form->addDependentView(level.get(), enabler.get(), "");
        window->addMemberOffset(level.get(), objectFormOffsetOf("level"));

        section = form->addSection("Advanced", &item->detailed);
        REQUIRE(section);
        window->addMemberOffset(section.get(), objectFormOffsetOf("detailed"));
        window->addMemberOffset(section.get(), objectFormOffsetOf("limited"));
        limit = createNumberFieldView("Limit", &item->limit, 10, 0, 1000);
        optional = section->addOptionalView(&item->limited, limit.get(), "packets");
        window->addMemberOffset(optional.get(), objectFormOffsetOf("limited"));
        window->addMemberOffset(optional.get(), objectFormOffsetOf("limit"));
        window->load();
        gui.settleWindows();
    }

    Lines events() {
        std::vector<std::string> lines = server.records();
        Lines result;
        for (size_t i = seen; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            std::string event = recordValue(line, "event");
            if (event == "\"request\"")
                result.push_back("request " + recordValue(line, "cmd"));
            else if (event == "\"container\"")
                result.push_back("container " + recordValue(line, "commands"));
        }
        seen = lines.size();
        return result;
    }
    std::string serverTable() {
        std::vector<std::string> tables = server.records("table");
        if (tables.empty())
            return std::string();
        std::string rows = recordValue(tables.back(), "rows");
        return rows.substr(1, rows.size() - 2);
    }
    // Apply pressed; true once the server holds the table.
    bool applies(const std::string& table) {
        // What the 250 ms poll does before a person can press: Apply is
        // enabled only while the form is valid.
        window->pollErrors();
        window->getButtons()->click(ObjectWindow::buttonApply);
        bool reached = harness.runUntil([&] { return serverTable() == table; });
        if (!reached)
            MESSAGE("server table: " << serverTable() << ", status: " << std::string(window->getStatusText().c_str()));
        return reached;
    }
    void focusTitle() {
        IWindow* title = section->getTitledPane()->getWindow();
        REQUIRE(title->setFocus());
    }

    // The harness makes the process globals; the session then uses them.
    LinkHarness harness;
    GuiTestSession gui;
    TestServerProcess server;
    RefPtr<Session> session;
    AMirror* mirror = nullptr;
    RefPtr<objectserver::RecordingDialogs> dialogs;
    RefPtr<objectserver::RecordingClipboard> clipboard;
    RefPtr<Confirmer> confirmer;
    size_t seen = 0;

    RefPtr<ObjectWindow> window;
    RefPtr<ComboView> mode;
    RefPtr<SwitchView> pages;
    RefPtr<FieldView> value;
    RefPtr<FieldView> low;
    RefPtr<FieldView> high;
    RefPtr<CheckView> verbose;
    RefPtr<ViewEnabler> enabler;
    RefPtr<FieldView> level;
    RefPtr<FormSection> section;
    RefPtr<FieldView> limit;
    RefPtr<OptView> optional;
};

const char* const betaRow = "2:beta:2:10:20:1:4:1:1:50";

} // namespace

TEST_CASE("Editor form: a section opened and closed by keyboard; an optional value specified, then unset") {
    FormServer f;
    f.open({1});
    // Nothing optional set: closed, its row disabled.
    CHECK_FALSE(f.section->isExpanded());
    CHECK_FALSE(f.optional->isEnabled());
    // The title is a tab stop of the window.
    vector<IWindow*> stops;
    f.window->getTopWindow()->getWindow()->getTabStops(stops);
    bool titleStop = false;
    for (IWindow* stop : stops)
        titleStop = titleStop || stop == f.section->getTitledPane()->getWindow();
    CHECK(titleStop);

    f.focusTitle();
    pressKey(VK_SPACE);
    CHECK(f.section->isExpanded());
    CHECK(f.optional->isEnabled());
    CHECK(objectFormShown(f.optional->getUnspecifiedWindow()));
    pressKey(VK_SPACE);
    CHECK_FALSE(f.section->isExpanded());
    CHECK_FALSE(f.optional->isEnabled());
    pressKey(VK_SPACE);
    REQUIRE(f.section->isExpanded());

    // Specified by its button, then typed into.
    IWindow* specify = f.optional->getSpecifyButton()->getWindow();
    REQUIRE(specify);
    Rect button = specify->getClientRect();
    clickWindow(specify, Point(button.width() / 2, button.height() / 2));
    REQUIRE(f.optional->isSpecified());
    retype(f.limit.get(), u"25");
    REQUIRE(f.applies("1:alpha:1:5:0:0:3:1:1:25;" + std::string(betaRow)));
    CHECK(f.events() == Lines{"request 4"});

    // Unset by its button: the flag goes, the value stays as it was.
    IWindow* unspecify = f.optional->getUnspecifyButton()->getWindow();
    Rect second = unspecify->getClientRect();
    clickWindow(unspecify, Point(second.width() / 2, second.height() / 2));
    CHECK_FALSE(f.optional->isSpecified());
    REQUIRE(f.applies("1:alpha:1:5:0:0:3:1:0:25;" + std::string(betaRow)));
    CHECK(f.events() == Lines{"request 4"});
}

TEST_CASE("Editor form: closing a section by keyboard stores its optional values unset") {
    FormServer f;
    f.open({2});
    // beta has its limit set: open, the value shown.
    CHECK(f.section->isExpanded());
    CHECK(f.optional->isSpecified());
    f.focusTitle();
    pressKey(VK_SPACE);
    REQUIRE_FALSE(f.section->isExpanded());
    REQUIRE(f.applies("1:alpha:1:5:0:0:3:0:0:0;2:beta:2:10:20:1:4:0:0:50"));
    CHECK(f.events() == Lines{"request 4"});
}

TEST_CASE("Editor form: the mode picked by keyboard switches the rows shown; conditions enable the level") {
    FormServer f;
    f.open({1});
    // alpha: fixed, one value row; not verbose, so no level.
    CHECK(f.pages->getCurrentIndex() == 1);
    CHECK(objectFormShown(f.value->getEdit()));
    CHECK_FALSE(objectFormShown(f.low->getEdit()));
    CHECK_FALSE(f.level->isEnabled());

    IWindow* box = f.verbose->getCheckBox()->getWindow();
    REQUIRE(box->setFocus());
    pressKey(VK_SPACE);
    CHECK(f.level->isEnabled());

    // "none" by Home: the empty page, and the level off again although the
    // box is checked.
    IWindow* combo = f.mode->getComboBox()->getWindow();
    REQUIRE(combo->setFocus());
    pressKey(VK_HOME);
    REQUIRE(f.harness.runUntil([&] { return f.pages->getCurrentIndex() == 0; }));
    CHECK_FALSE(objectFormShown(f.value->getEdit()));
    CHECK_FALSE(f.level->isEnabled());
    // "range" by End, before anything is stored.
    pressKey(VK_END);
    REQUIRE(f.harness.runUntil([&] { return f.pages->getCurrentIndex() == 2; }));
    CHECK(objectFormShown(f.low->getEdit()));
    CHECK(objectFormShown(f.high->getEdit()));
    CHECK(f.level->isEnabled());
    CHECK(static_cast<FormItem*>(f.window->getEdit()->getWorkingCopy())->mode == 1);

    retype(f.low.get(), u"7");
    retype(f.high.get(), u"9");
    retype(f.level.get(), u"8");
    // Only the page shown is stored: low from "Low", not from "Value".
    REQUIRE(f.applies("1:alpha:2:7:9:1:8:0:0:0;" + std::string(betaRow)));
    CHECK(f.events() == Lines{"request 4"});
}

TEST_CASE("Editor form: two objects edited at once get the changed rows of the page shown; an invalid one stops") {
    FormServer f;
    f.open({1, 2});
    // The modes differ: the default, "none".
    CHECK(f.pages->getCurrentIndex() == 0);
    IWindow* combo = f.mode->getComboBox()->getWindow();
    REQUIRE(combo->setFocus());
    pressKey(VK_END);
    REQUIRE(f.harness.runUntil([&] { return f.pages->getCurrentIndex() == 2; }));
    retype(f.low.get(), u"5000");
    f.window->getButtons()->click(ObjectWindow::buttonApply);
    f.harness.runFor(200);
    CHECK(f.events().empty());
    CHECK_FALSE(f.window->getStatusText().empty());

    // 0 is also what the form shows for the values that differ: only the
    // row's changed state (found inside the page shown) says it goes out.
    retype(f.low.get(), u"0");
    // Each keeps its name, high value, level and limit; mode and low go to
    // both.
    REQUIRE(f.applies("1:alpha:2:0:0:0:3:0:0:0;2:beta:2:0:20:1:4:1:1:50"));
    CHECK(f.events() == Lines{"request 15", "request 14", "container \"4:43:1,4:43:2\"", "request 16"});
}

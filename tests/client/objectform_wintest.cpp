// The object form on real windows with views of a test kind: rows for views
// with and without captions and widgets, load, refresh and store through
// the groups, apply that stores only a valid form, the joined error texts,
// enablers, pages of a tabbed form, and the release of the views with the
// form's window.

#include "gui/win32.h"

#include "base/object.h"
#include "client/framework/objectform.h"
#include "gui/formpane.h"
#include "gui/interfacenumbers.h"
#include "gui/labels.h"
#include "gui/tabbedpane.h"
#include "gui/window.h"

#include "gui/guiharness.h"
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
    IBase* createLabel(IBase* parent) override { return caption[0] ? createLabel_(parent) : nullptr; }
    IBase* createWidget(IBase* parent, IBase*) override {
        if (!widget)
            return nullptr;
        widgetObject = ::createLabel(parent, "widget", false);
        return widgetObject.get();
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
    IBase* createLabel_(IBase* parent) { return ::createLabel(parent, caption, false); }
    int references = 0;
};

struct Fixture {
    Fixture() {
        frame = new RecordingOwner;
        top = frame->createTopLevel(Rect(40, 40, 440, 340));
        bound = new Bound;
    }
    ~Fixture() {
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
    Fixture f;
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
    Fixture f;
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
    Fixture f;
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

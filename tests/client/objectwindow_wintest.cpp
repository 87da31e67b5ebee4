// The editor window against the protocol test server, driven through its
// buttons with views of a test kind typed into as a user would: a new
// object added and then changed, three objects edited at once, a push while
// the user types, a removal on the server and one from the window.
#include "gui/win32.h"

#include "objectserverfixture.h"

#include "base/objectproperty.h"
#include "client/framework/objectform.h"
#include "client/framework/objectwindow.h"
#include "gui/buttonbar.h"
#include "gui/labels.h"
#include "gui/topwindow.h"
#include "gui/window.h"
#include "gui/windowsettings.h"

#include "gui/guiharness.h"

using namespace objectserver;

namespace {

// A row over a u32 member; `type` is the user's input, -1 is invalid.
class CountView : public View {
public:
    CountView(uint32_t* member, const char* caption) : member(member), caption(caption) {}
    void retain() override { ++references; }
    void release() override {
        if (--references == 0)
            delete this;
    }
    bool isValid() override { return shown != uint32_t(-1); }
    void getError(string& title, string& text, bool) override {
        title = "Invalid";
        text = string(caption) + " is not a number";
    }
    RefPtr<IBase> createLabel(IBase* parent) override { return ::createLabel(parent, caption); }
    RefPtr<IBase> createWidget(IBase* parent, IBase*) override {
        widget = ::createLabel(parent, "value");
        return widget;
    }
    void load() override {
        shown = *member;
        changed = false;
    }
    void store() override {
        *member = shown;
        changed = false;
    }
    bool isChanged() override { return changed; }
    void enable() override {}
    void disable() override {}
    bool isEnabled() override { return true; }
    void type(uint32_t value) {
        shown = value;
        changed = true;
    }

    uint32_t* member;
    const char* caption;
    uint32_t shown = 0;
    bool changed = false;
    RefPtr<IBase> widget;

private:
    int references = 0;
};

struct WindowFixture : Fixture {
    RefPtr<ObjectArray> copies(std::vector<uint32_t> ids) {
        RefPtr<ObjectArray> objects = new ObjectArray;
        for (uint32_t id : ids) {
            RefPtr<BaseObject> copy = mirror->createObject();
            mirror->copyObject(copy.get(), mirror->find(id));
            objects->add(copy.get());
        }
        return objects;
    }
    RefPtr<ObjectWindow> open(const RefPtr<ObjectArray>& objects) {
        RefPtr<ObjectWindow> window = new ObjectWindow(
            nullptr, ObjectWindowArgs(mirror, confirmer, objects)
                         .copies([this](AMirror*, BaseObject* object, IBase*) { copied.push_back(object); })
                         .removable());
        ListItem* working = static_cast<ListItem*>(window->getEdit()->getWorkingCopy());
        count = new CountView(&working->count, "Count");
        window->addMemberView(count.get(), listItemInterface()->findProperty("count")->offset);
        window->load();
        return window;
    }
    bool waitClosed(ObjectWindow* window) {
        return harness.runUntil([&] { return window->isClosed(); });
    }
    std::string title(ObjectWindow* window) { return window->getTopWindow()->getWindow()->getText().c_str(); }

    GuiTestSession gui;
    RefPtr<CountView> count;
    std::vector<RefPtr<BaseObject>> copied;
};

}  // namespace

TEST_CASE("ObjectWindow: a new object is added by Apply, then changed by Ok, which closes the window") {
    WindowFixture f;
    RefPtr<ObjectWindow> window = f.open(new ObjectArray(f.mirror->createObject()));
    CHECK(f.title(window) == "New List Test Item");
    f.count->type(77);
    window->getButtons()->click(ObjectWindow::buttonApply);
    REQUIRE(f.settlesAt(std::string(initial) + ";5:List Test Item:77:1"));
    CHECK(f.events() == Lines{"request 3"});
    REQUIRE(f.harness.runUntil([&] { return f.title(window) == "List Test Item"; }));
    CHECK_FALSE(window->isClosed());

    f.count->type(78);
    window->getButtons()->click(ObjectWindow::buttonOk);
    REQUIRE(f.waitClosed(window));
    CHECK(f.events() == Lines{"request 4"});
    REQUIRE(f.settlesAt(std::string(initial) + ";5:List Test Item:78:1"));
}

TEST_CASE("ObjectWindow: two new objects' editors side by side; each is filed under its id after the add") {
    WindowFixture f;
    RefPtr<WindowSettings> tracker = createWindowSettings();
    RefPtr<ObjectWindow> first = f.open(new ObjectArray(f.mirror->createObject()));
    RefPtr<CountView> firstCount = f.count;
    RefPtr<ObjectWindow> second = f.open(new ObjectArray(f.mirror->createObject()));
    tracker->addWindow(first.get(), "List Test Item", first->getEdit()->getKey(), 0);
    tracker->addWindow(second.get(), "List Test Item", second->getEdit()->getKey(), 0);
    first->setTracker(tracker.get());
    CHECK(tracker->windowCount() == 2);
    CHECK(first->getEdit()->getKey() != second->getEdit()->getKey());
    int oldKey = first->getEdit()->getKey();
    firstCount->type(5);
    first->getButtons()->click(ObjectWindow::buttonApply);
    REQUIRE(f.settlesAt(std::string(initial) + ";5:List Test Item:5:1"));
    REQUIRE(f.harness.runUntil([&] { return tracker->activate("List Test Item", 5, false); }));
    CHECK_FALSE(tracker->activate("List Test Item", oldKey, false));
    CHECK(tracker->activate("List Test Item", second->getEdit()->getKey(), false));
    tracker->closeAll();
}

TEST_CASE("ObjectWindow: three objects edited at once; a row set to the default still reaches all three") {
    WindowFixture f;
    RefPtr<ObjectWindow> window = f.open(f.copies({1, 2, 3}));
    CHECK(f.title(window) ==
          "item-1, item-2, item-3 - 3 List Test Items");
    // Several objects: no Copy.
    CHECK(window->getButtons()->itemCount() == 5);
    CHECK(f.count->shown == 0);
    f.count->type(0);
    window->getButtons()->click(ObjectWindow::buttonApply);
    REQUIRE(f.settlesAt("1:item-1:0:1;2:item-2:0:1;3:item-3:0:1;4:item-4:40:1"));
    CHECK(f.events() ==
          Lines{"request 15", "request 14", "container \"4:42:1,4:42:2,4:42:3\"", "request 16",
                "close \"3 objects of type List Test Item changed\" copy false paste false context null"});
}

TEST_CASE("ObjectWindow: a push keeps what the user typed; a removal on the server closes the window") {
    WindowFixture f;
    RefPtr<ObjectWindow> window = f.open(f.copies({2}));
    CHECK(f.title(window) == "item-2 - List Test Item");
    f.count->type(5);
    // Another client renames the object.
    RefPtr<BaseObject> renamed = f.mirror->createObject();
    f.mirror->copyObject(renamed.get(), f.mirror->find(2));
    renamed->name = "renamed";
    f.confirmer->begin(nullptr, Confirmer::Callback());
    f.confirmer->add(f.mirror, Confirmer::commandChange, renamed.get(), BaseObject::noId);
    f.confirmer->commitNow();
    REQUIRE(f.harness.runUntil([&] { return f.title(window) == "renamed - List Test Item"; }));
    CHECK(f.count->shown == 5);

    // Copy opens an editor of a new object with the values last loaded.
    window->getButtons()->click(ObjectWindow::buttonCopy);
    REQUIRE(f.copied.size() == 1);
    CHECK(f.copied[0]->getId() == BaseObject::noId);
    CHECK(f.copied[0]->getName() == "renamed");

    f.confirmer->begin(nullptr, Confirmer::Callback());
    f.confirmer->add(f.mirror, Confirmer::commandRemove, f.mirror->find(2), BaseObject::noId);
    f.confirmer->commitNow();
    REQUIRE(f.waitClosed(window));
}

TEST_CASE("ObjectWindow: Remove asks, removes and closes; errors show in the status line") {
    WindowFixture f;
    f.confirmRemove = true;
    RefPtr<ObjectWindow> window = f.open(f.copies({3}));
    f.count->type(uint32_t(-1));
    window->pollErrors();
    CHECK(window->getStatusText() == "Count is not a number");
    window->getButtons()->click(ObjectWindow::buttonApply);
    f.harness.runFor(100);
    CHECK(f.events().empty());
    f.count->type(33);
    window->pollErrors();
    CHECK(window->getStatusText().empty());

    window->getButtons()->click(ObjectWindow::buttonRemove);
    REQUIRE(f.dialogs->questions.size() == 1);
    f.dialogs->answer(true);
    REQUIRE(f.waitClosed(window));
    REQUIRE(f.settlesAt("1:item-1:10:1;2:item-2:20:1;4:item-4:40:1"));
}

// The object opener over the test server's mirror: editors opened once per
// object and brought back when asked again, copies of the mirrored objects
// in the order asked, missing ids skipped, unknown types left alone, and
// new objects that never stand for each other.
#include "gui/win32.h"

#include "objectserverfixture.h"

#include "client/framework/objectedit.h"
#include "client/framework/objectopener.h"
#include "common/typedmirror.h"
#include "gui/topwindow.h"
#include "gui/window.h"
#include "gui/windowsettings.h"

#include "gui/guiharness.h"

using namespace objectserver;

namespace {

struct OpenerOpened {
    std::string typeName;
    std::vector<uint32_t> ids;
    bool copies;
};

struct OpenerFixture : Fixture {
    OpenerFixture() {
        tracker = createWindowSettings();
        opener = new EditorOpener(tracker, [this](const char* typeName, IBase* parent, AMirror*, ObjectArray* objects) {
            OpenerOpened entry{typeName, {}, true};
            for (size_t index = 0; index < objects->size(); ++index) {
                entry.ids.push_back(objects->at(index)->getId());
                entry.copies = entry.copies && objects->at(index) != mirror->find(objects->at(index)->getId());
            }
            opened.push_back(entry);
            if (std::string(typeName) != "List Test Item")
                return static_cast<IBase*>(nullptr);
            RefPtr<TopWindow> editor = createTopWindow(parent, typeName, nullptr, 0, 0, true, Point(200, 100));
            editors.push_back(editor);
            return static_cast<IBase*>(editor.get());
        }, nullptr);
    }
    ~OpenerFixture() {
        opener = nullptr;
        tracker->closeAll();
    }
    GuiTestSession gui;
    RefPtr<WindowSettings> tracker;
    RefPtr<EditorOpener> opener;
    std::vector<OpenerOpened> opened;
    std::vector<RefPtr<TopWindow>> editors;
};

}  // namespace

TEST_CASE("ObjectOpener: one editor per object; asking again brings it back") {
    OpenerFixture f;
    f.opener->openById(f.mirror, 2, nullptr);
    REQUIRE(f.opened.size() == 1);
    CHECK(f.opened[0].ids == std::vector<uint32_t>{2});
    CHECK(f.opened[0].copies);
    CHECK(f.tracker->windowCount() == 1);
    f.opener->openById(f.mirror, 2, nullptr);
    CHECK(f.opened.size() == 1);
    f.opener->openById(f.mirror, 3, nullptr);
    CHECK(f.opened.size() == 2);
    CHECK(f.tracker->windowCount() == 2);
    CHECK(f.opener->pendingCount() == 0);
}

TEST_CASE("ObjectOpener: ids are opened in the order given, missing ones skipped") {
    OpenerFixture f;
    f.opener->openByIds(f.mirror, vector<uint32_t>{4, 9, 1}, nullptr);
    REQUIRE(f.opened.size() == 1);
    CHECK(f.opened[0].ids == std::vector<uint32_t>{4, 1});
    // The editor is known by the first existing object's id.
    CHECK(f.tracker->activate("List Test Item", 4, false));
    f.opener->openByIds(f.mirror, vector<uint32_t>{8, 9}, nullptr);
    f.opener->openByIds(f.mirror, vector<uint32_t>{}, nullptr);
    CHECK(f.opened.size() == 1);
}

TEST_CASE("ObjectOpener: new objects each get an editor; unknown types open nothing") {
    OpenerFixture f;
    f.opener->openObject(f.mirror, f.mirror->createObject(), nullptr);
    f.opener->openObject(f.mirror, f.mirror->createObject(), nullptr);
    CHECK(f.opened.size() == 2);
    CHECK(f.tracker->windowCount() == 2);

    RefPtr<BaseObject> stranger = new BaseObject(7, "odd");
    f.opener->openObject(f.mirror, stranger.get(), nullptr);
    REQUIRE(f.opened.size() == 3);
    CHECK(f.opened[2].typeName == "Base Object");
    CHECK(f.tracker->windowCount() == 2);
    CHECK(hasObjectEditor("Device"));
    CHECK(hasObjectEditor("Zorvanix Route"));
    CHECK_FALSE(hasObjectEditor("device"));
}

TEST_CASE("ObjectOpener: ids wait for a mirror that is still loading") {
    OpenerFixture f;
    RefPtr<TypedMirror<ListItem>> loading = new TypedMirror<ListItem>(true);
    loading->id = 42;
    loading->attach(f.session->registry()->channel());
    REQUIRE_FALSE(loading->isLoaded());
    f.opener->openByIds(loading.get(), vector<uint32_t>{3}, nullptr);
    CHECK(f.opened.empty());
    CHECK(f.opener->pendingCount() == 1);
    REQUIRE(f.harness.runUntil([&] { return !f.opened.empty(); }));
    CHECK(f.opened[0].ids == std::vector<uint32_t>{3});
    CHECK(f.opener->pendingCount() == 0);
    loading->detach();
}

// The list actions over a real session against the protocol test server:
// remove with its question, copy to the clipboard and paste back, enable and
// disable, moves in an ordered type, and the copies an editor gets. The
// tests read the exact requests the server received and its table after.
#include "objectserverfixture.h"

#include "client/framework/objectlistactions.h"

using namespace objectserver;

namespace {

struct ActionsFixture : Fixture {
    explicit ActionsFixture(bool dropAtClose = false) : Fixture(dropAtClose) {
        actions = new ObjectListActions(mirror, confirmer, session->registry()->rootView());
    }
    ~ActionsFixture() { actions = nullptr; }
    RefPtr<ObjectListActions> actions;
};

}  // namespace




TEST_CASE("List actions: remove asks when configured and sends one batch of the selected objects") {
    ActionsFixture f;
    f.confirmRemove = true;
    CHECK(f.actions->strippedTypeName() == "ListTestItem");
    // Id 9 is not in the mirror: skipped.
    f.actions->remove(vector<uint32_t>{3, 9, 1}, nullptr);
    REQUIRE(f.dialogs->questions.size() == 1);
    CHECK(f.dialogs->questions[0] ==
          "Confirm More Than One List Test Item Remove | Are you sure you want to remove these 2 List Test Items");
    f.dialogs->answer(true);
    REQUIRE(f.settlesAt("2:item-2:20:1;4:item-4:40:1"));
    CHECK(f.events() ==
          Lines{"request 15", "request 14", "container \"5:42:3,5:42:1\"", "request 16",
                "close \"2 objects of type List Test Item removed\" copy false paste false context null"});
}

TEST_CASE("List actions: enable and disable send changed copies from the last selected to the first") {
    ActionsFixture f;
    f.actions->setEnabled(vector<uint32_t>{2, 4}, false, nullptr);
    REQUIRE(f.settlesAt("1:item-1:10:1;2:item-2:20:0;3:item-3:30:1;4:item-4:40:0"));
    CHECK(f.events() ==
          Lines{"request 15", "request 14", "container \"4:42:4,4:42:2\"", "request 16",
                "close \"2 objects of type List Test Item changed\" copy false paste false context null"});
    f.actions->setEnabled(vector<uint32_t>{4}, true, nullptr);
    REQUIRE(f.settlesAt("1:item-1:10:1;2:item-2:20:0;3:item-3:30:1;4:item-4:40:1"));
    CHECK(f.events() == Lines{"request 4"});
    // Only the flag changed: the other values went as they were.
    CHECK(f.mirror->find(4)->getName() == "item-4");
}

TEST_CASE("List actions: moved objects keep their order in front of the drop target") {
    ActionsFixture f;
    f.actions->move(vector<uint32_t>{1, 2}, 4, nullptr);
    REQUIRE(f.settlesAt("3:item-3:30:1;1:item-1:10:1;2:item-2:20:1;4:item-4:40:1"));
    CHECK(f.events() == Lines{"request 15", "request 14", "container \"6:42:2,6:42:1\"", "request 16",
                              "close \"2 objects of type List Test Item moved\" copy false paste false context null"});
    // To the end.
    f.actions->move(vector<uint32_t>{3}, BaseObject::noId, nullptr);
    REQUIRE(f.settlesAt("1:item-1:10:1;2:item-2:20:1;4:item-4:40:1;3:item-3:30:1"));
}

TEST_CASE("List actions: a copy goes to the clipboard and pastes back as new objects") {
    ActionsFixture f;
    f.actions->copy(vector<uint32_t>{2, 3});
    REQUIRE(f.harness.runUntil([&] { return f.clipboard->texts.size() == 1; }));
    CHECK(f.events() == Lines{"request 15", "request 14", "container \"4:42:2,4:42:3\"", "request 16",
                              "close \"2 objects of type List Test Item changed\" copy true paste false context null"});
    const std::string& document = f.clipboard->texts[0];
    CHECK(document.find("<ListTestItem") != std::string::npos);
    CHECK(document.find("item-2") != std::string::npos);
    CHECK(document.find("item-3") != std::string::npos);
    // Nothing changed on the server.
    CHECK(f.serverTable() == initial);
    CHECK(f.mirrorText() == initial);

    CHECK(f.actions->paste(string(document.c_str())));
    REQUIRE(f.settlesAt(std::string(initial) + ";5:item-2:20:1;6:item-3:30:1"));
    CHECK(f.events() == Lines{"request 15", "request 14", "container \"add:42,add:42\"", "request 16",
                              "close \"2 objects of type List Test Item added\" copy false paste true context 42"});
    // A document without objects of known types adds nothing and sends nothing.
    CHECK_FALSE(f.actions->paste(string("<?xml version=\"1.0\" ?>\r\n<vesk>\r\n</vesk>\r\n")));
    CHECK_FALSE(f.actions->paste(string("not a document")));
    f.harness.runFor(100);
    CHECK(f.events().empty());
}

TEST_CASE("List actions: a copy whose link drops before the close removed nothing") {
    ActionsFixture f(true);
    f.actions->copy(vector<uint32_t>{1, 2, 3});
    REQUIRE(f.harness.runUntil([&] { return f.session->state() != SessionConnected; }));
    Lines events = f.events();
    // The server saw the batch up to its close: commands that name the
    // objects without asking to remove them.
    REQUIRE(events.size() >= 3);
    CHECK(events[2] == "container \"4:42:1,4:42:2,4:42:3\"");
    for (const std::string& event : events)
        CHECK(event.find("5:42") == std::string::npos);
    CHECK(f.serverTable() == initial);
    CHECK(f.server.records("table").size() == 1);
    CHECK(f.clipboard->texts.empty());
}

TEST_CASE("List actions: an editor gets copies of the first selected object, or of all") {
    ActionsFixture f;
    vector<RefPtr<BaseObject>> first = f.actions->copies(vector<uint32_t>{3, 9, 1}, false);
    REQUIRE(first.size() == 1);
    CHECK(first[0]->getId() == 3);
    CHECK(first[0].get() != f.mirror->find(3));
    CHECK(static_cast<ListItem*>(first[0].get())->count == 30);
    vector<RefPtr<BaseObject>> all = f.actions->copies(vector<uint32_t>{3, 9, 1}, true);
    REQUIRE(all.size() == 2);
    CHECK(all[1]->getId() == 1);
}

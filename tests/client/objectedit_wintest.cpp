// Editing objects against the protocol test server: a new object's add and
// the id its reply gives, a change of one object, several objects edited at
// once, pushes that reach an open edit, removals that end it, error replies.
// The tests read the exact requests the server received and its table.
#include "objectserverfixture.h"

#include "base/objectproperty.h"
#include "client/framework/objectedit.h"
#include "gui/displaytext.h"

using namespace objectserver;

namespace {

struct EditFixture : Fixture {
    RefPtr<ObjectEdit> edit(std::vector<uint32_t> ids) {
        RefPtr<ObjectArray> objects = new ObjectArray;
        for (uint32_t id : ids) {
            RefPtr<BaseObject> copy = mirror->createObject();
            if (BaseObject* source = mirror->find(id))
                mirror->copyObject(copy.get(), source);
            else
                copy->id = id;
            objects->add(copy.get());
        }
        RefPtr<ObjectEdit> result = new ObjectEdit(mirror, confirmer, objects.get());
        result->setListener([this](ObjectEdit::Change change, BaseObject* object) {
            heard.push_back(std::to_string(unsigned(change)) + ":" + std::to_string(object->getId()));
        });
        return result;
    }
    ListItem* working(ObjectEdit* edit) { return static_cast<ListItem*>(edit->getWorkingCopy()); }
    Message sendAndWait(ObjectEdit* edit, const set<size_t>* touched) {
        bool answered = false;
        Message reply;
        edit->send(touched, [&](const Message& message) {
            answered = true;
            reply = message;
        });
        REQUIRE(harness.runUntil([&] { return answered; }));
        return reply;
    }
    // Another client's change of an object, as the server pushes it.
    void changeElsewhere(uint32_t id, uint32_t count) {
        RefPtr<BaseObject> copy = mirror->createObject();
        mirror->copyObject(copy.get(), mirror->find(id));
        static_cast<ListItem*>(copy.get())->count = count;
        confirmer->begin(nullptr, Confirmer::Callback());
        confirmer->add(mirror, Confirmer::commandChange, copy.get(), BaseObject::noId);
        confirmer->commitNow();
    }
    void removeElsewhere(uint32_t id) {
        confirmer->begin(nullptr, Confirmer::Callback());
        confirmer->add(mirror, Confirmer::commandRemove, mirror->find(id), BaseObject::noId);
        confirmer->commitNow();
    }

    std::vector<std::string> heard;
};

size_t offsetOf(const char* name) {
    return listItemInterface()->findProperty(name)->offset;
}

}  // namespace

TEST_CASE("ObjectEdit: a new object goes as an add and takes the id of the reply") {
    EditFixture f;
    RefPtr<ObjectArray> fresh = new ObjectArray(f.mirror->createObject());
    RefPtr<ObjectEdit> first = new ObjectEdit(f.mirror, f.confirmer, fresh.get());
    RefPtr<ObjectEdit> second = new ObjectEdit(f.mirror, f.confirmer, new ObjectArray(f.mirror->createObject()));
    CHECK(first->isNew());
    CHECK(first->getTitle() == "New List Test Item");
    CHECK(f.working(first)->name == "List Test Item");
    // Two new objects of one type have keys of their own.
    CHECK(first->getKey() != second->getKey());
    CHECK(first->getKey() < -1);

    f.working(first)->name = "fresh";
    f.working(first)->count = 77;
    Message reply = f.sendAndWait(first, nullptr);
    CHECK_FALSE(reply.hasError());
    CHECK(f.events() == Lines{"request 3"});
    CHECK(fresh->at(0)->getId() == 5);
    CHECK(first->getKey() == 5);
    CHECK_FALSE(first->isNew());
    CHECK(first->getTitle() == isolatedName("fresh") + " - List Test Item");
    REQUIRE(f.settlesAt(std::string(initial) + ";5:fresh:77:1"));

    // The next send changes the object the add made.
    f.working(first)->count = 78;
    CHECK_FALSE(f.sendAndWait(first, nullptr).hasError());
    CHECK(f.events() == Lines{"request 4"});
    REQUIRE(f.settlesAt(std::string(initial) + ";5:fresh:78:1"));
}

TEST_CASE("ObjectEdit: several objects share the values they agree on; touched rows reach every object") {
    EditFixture f;
    RefPtr<ObjectEdit> edit = f.edit({1, 2, 3});
    CHECK(edit->getTitle() == isolatedName("item-1") + ", " + isolatedName("item-2") + ", " + isolatedName("item-3") +
                              " - 3 List Test Items");
    // The names and counts differ: the working copy has the defaults; the
    // flag is shared.
    CHECK(f.working(edit)->name.empty());
    CHECK(f.working(edit)->count == 0);
    CHECK(f.working(edit)->enabled);

    // A count set to the default is a change the user asked for: with the
    // rows the user touched it reaches all three objects, names stay.
    f.working(edit)->enabled = false;
    set<size_t> touched;
    touched.insert(offsetOf("enabled"));
    touched.insert(offsetOf("count"));
    CHECK_FALSE(f.sendAndWait(edit, &touched).hasError());
    CHECK(f.events() ==
          Lines{"request 15", "request 14", "container \"4:42:1,4:42:2,4:42:3\"", "request 16",
                "close \"3 objects of type List Test Item changed\" copy false paste false context null"});
    REQUIRE(f.settlesAt("1:item-1:0:0;2:item-2:0:0;3:item-3:0:0;4:item-4:40:1"));
}

TEST_CASE("ObjectEdit: without the touched rows only values that differ from the shared ones are sent") {
    EditFixture f;
    RefPtr<ObjectEdit> edit = f.edit({1, 2});
    f.working(edit)->enabled = false;
    CHECK_FALSE(f.sendAndWait(edit, nullptr).hasError());
    // The counts, which differ between the objects, kept each object's own.
    REQUIRE(f.settlesAt("1:item-1:10:0;2:item-2:20:0;3:item-3:30:1;4:item-4:40:1"));
}

TEST_CASE("ObjectEdit: pushes refill the working copy; removals drop objects or end the edit") {
    EditFixture f;
    RefPtr<ObjectEdit> single = f.edit({2});
    RefPtr<ObjectEdit> several = f.edit({3, 4});
    f.changeElsewhere(2, 99);
    REQUIRE(f.harness.runUntil([&] { return !f.heard.empty(); }));
    CHECK(f.heard == std::vector<std::string>{"1:2"});
    CHECK(f.working(single)->count == 99);
    CHECK(static_cast<ListItem*>(single->getObjects()->at(0))->count == 99);

    f.heard.clear();
    f.removeElsewhere(4);
    REQUIRE(f.harness.runUntil([&] { return !f.heard.empty(); }));
    CHECK(f.heard == std::vector<std::string>{"2:4"});
    CHECK(several->getObjects()->size() == 1);
    CHECK(several->getTitle() == isolatedName("item-3") + " - List Test Item");
    // Alone now: the shared values are the remaining object's.
    CHECK(f.working(several)->count == 30);

    f.heard.clear();
    f.removeElsewhere(2);
    REQUIRE(f.harness.runUntil([&] { return !f.heard.empty(); }));
    CHECK(f.heard == std::vector<std::string>{"3:2"});

    // A closed edit hears nothing more.
    several->close();
    f.heard.clear();
    f.changeElsewhere(3, 31);
    REQUIRE(f.settlesAt("1:item-1:10:1;3:item-3:31:1"));
    CHECK(f.heard.empty());
}

TEST_CASE("ObjectEdit: an error reply reaches the caller; removal of a new object sends nothing") {
    EditFixture f;
    RefPtr<ObjectEdit> ghost = f.edit({9});
    f.working(ghost)->count = 1;
    Message reply = f.sendAndWait(ghost, nullptr);
    CHECK(reply.hasError());
    CHECK(reply.getError() == "no such object");

    RefPtr<ObjectEdit> fresh = new ObjectEdit(f.mirror, f.confirmer, new ObjectArray(f.mirror->createObject()));
    f.events();
    fresh->remove(nullptr, nullptr);
    f.harness.runFor(100);
    CHECK(f.events().empty());

    // A copy is a new object with the working copy's values.
    RefPtr<ObjectEdit> source = f.edit({1});
    RefPtr<BaseObject> copy = source->makeCopy();
    CHECK(copy->getId() == BaseObject::noId);
    CHECK(static_cast<ListItem*>(copy.get())->count == 10);
}

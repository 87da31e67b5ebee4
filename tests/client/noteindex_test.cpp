#include <doctest/doctest.h>

#include "base/event.h"
#include "common/basetypes.h"
#include "common/networktypes.h"
#include "client/session/noteindex.h"
#include "common/typedmap.h"

namespace {

struct Counter {
    int fired = 0;
    void onChange(IEvent*) { ++fired; }
};

struct Fixture {
    RefPtr<TypedMap<Note>> notes{new TypedMap<Note>};
    RefPtr<TypedMap<NetworkMap>> devices{new TypedMap<NetworkMap>};
    RefPtr<TypedMap<NetworkMap>> others{new TypedMap<NetworkMap>};

    Fixture() {
        for (uint32_t id : {10u, 11u}) {
            NetworkMap* object = new NetworkMap;
            object->id = id;
            devices->add(object);
        }
        NetworkMap* object = new NetworkMap;
        object->id = 20;
        others->add(object);
    }
    Note* addNote(uint32_t objectId) {
        Note* note = new Note;
        note->objID = objectId;
        notes->add(note);
        return note;
    }
};

}  // namespace

TEST_CASE("notes: found by object, in the order they came, with or without a group") {
    Fixture f;
    Note* a = f.addNote(10);
    Note* b = f.addNote(99);
    Note* c = f.addNote(10);
    RefPtr<ObjectIndex> index(new ObjectIndex(f.notes->enumeration()));
    Note* d = f.addNote(10);

    CHECK(index->hasNotes(10));
    CHECK(index->hasNotes(99));
    CHECK_FALSE(index->hasNotes(11));
    CHECK_FALSE(index->hasNotes(0));
    vector<Note*> found = index->getNotes(10);
    REQUIRE(found.size() == 3);
    CHECK(found[0] == a);
    CHECK(found[1] == c);
    CHECK(found[2] == d);
    CHECK(index->getNotes(99).size() == 1);
    CHECK(index->getNotes(99)[0] == b);
    CHECK(index->ungroupedCount() == 4);
}

TEST_CASE("notes: a group takes over its notes, fires for them and hands them back when let go") {
    Fixture f;
    f.addNote(10);
    f.addNote(20);
    RefPtr<ObjectIndex> index(new ObjectIndex(f.notes->enumeration()));
    RefPtr<NoteGroup> group(index->getGroup(f.devices.get()));
    CHECK(index->getGroup(f.devices.get()).get() == group.get());
    CHECK(group->size() == 1);
    CHECK(index->ungroupedCount() == 1);

    Counter counter;
    RefPtr<Subscription> subscription(subscribe(group->changeEvent(), &counter, &Counter::onChange));
    Note* added = f.addNote(11);
    CHECK(counter.fired == 1);
    f.notes->changed(added);
    CHECK(counter.fired == 2);
    f.addNote(20);  // another map's object
    f.addNote(77);  // no map's object
    CHECK(counter.fired == 2);
    f.notes->remove(added);
    CHECK(counter.fired == 3);
    CHECK(group->size() == 1);

    subscription = nullptr;
    group = nullptr;
    CHECK(index->ungroupedCount() == 4);
    RefPtr<NoteGroup> again(index->getGroup(f.devices.get()));
    CHECK(again->size() == 1);
}

TEST_CASE("notes: a note moved to another object is indexed under the new one") {
    Fixture f;
    RefPtr<ObjectIndex> index(new ObjectIndex(f.notes->enumeration()));
    RefPtr<NoteGroup> devices(index->getGroup(f.devices.get()));
    RefPtr<NoteGroup> others(index->getGroup(f.others.get()));
    Note* note = f.addNote(10);
    note->objID = 20;
    f.notes->changed(note);
    CHECK_FALSE(index->hasNotes(10));
    CHECK(index->getNotes(20).size() == 1);
    CHECK(devices->size() == 0);
    CHECK(others->size() == 1);
}

TEST_CASE("notes: a reset indexes the map again") {
    Fixture f;
    f.addNote(10);
    RefPtr<ObjectIndex> index(new ObjectIndex(f.notes->enumeration()));
    RefPtr<NoteGroup> group(index->getGroup(f.devices.get()));
    Counter counter;
    RefPtr<Subscription> subscription(subscribe(group->changeEvent(), &counter, &Counter::onChange));
    f.notes->reset();
    CHECK(index->size() == 0);
    CHECK(group->size() == 0);
    CHECK_FALSE(index->hasNotes(10));
    f.addNote(11);
    CHECK(group->size() == 1);
    CHECK(counter.fired == 1);
}

TEST_CASE("notes: the index may outlive the note map and a group may outlive its holder's index pointer") {
    Fixture f;
    f.addNote(10);
    RefPtr<ObjectIndex> index(new ObjectIndex(f.notes->enumeration()));
    RefPtr<NoteGroup> group(index->getGroup(f.devices.get()));
    index = nullptr;
    CHECK(group->size() == 1);
    group = nullptr;
}

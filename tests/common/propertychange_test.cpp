// A change command that carries only what an edit changed: the other
// settings of the object, which another client may have changed since, are
// not sent back.

#include "common/propertychange.h"

#include "common/amirror.h"
#include "common/typedmirror.h"
#include "mirrorfixtures.h"

#include <doctest/doctest.h>

namespace {

const uint32_t itemType = 41;

} // namespace

TEST_CASE("Property change: only the edited setting and the id go to the server") {
    RefPtr<FakeServer> server = new FakeServer(itemType, false, 10);
    RefPtr<TypedMirror<MirrorItem>> mirror = new TypedMirror<MirrorItem>(false);
    mirror->id = itemType;
    uint32_t id = server->add("first", 5);
    mirror->attach(server);
    server->deliverAll();
    MirrorItem* current = static_cast<MirrorItem*>(mirror->get(id));
    REQUIRE(current);

    int replies = 0;
    RefPtr<Request> handle = requestPropertyChange(
        mirror, current, [](BaseObject* copy) { static_cast<MirrorItem*>(copy)->label = "renamed"; },
        [&](const Message&) { ++replies; }, true);
    REQUIRE(handle);
    const Message& sent = server->nextRequest();
    CHECK(sent.getU32("sys-cmd") == AMirror::commandChange);
    CHECK(sent.getBool("sys-undoable"));
    CHECK(sent.getU32("sys-type") == itemType);
    CHECK(sent.getU32("sys-id") == id);
    CHECK(sent.getString("label") == "renamed");
    CHECK(sent.find("count") == nullptr);
    // The mirror's object stays as the server last pushed it.
    CHECK(current->label == "");
    CHECK(current->count == 5);
    server->deliver();
    CHECK(replies == 1);

    // An edit that changes nothing sends nothing.
    CHECK(requestPropertyChange(mirror, current, [](BaseObject*) {}, nullptr, true) == nullptr);
    CHECK(server->waiting() == 0);
    CHECK(requestPropertyChange(nullptr, current, [](BaseObject*) {}, nullptr, true) == nullptr);
}

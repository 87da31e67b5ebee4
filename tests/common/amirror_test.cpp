#include "common/amirror.h"
#include "common/basetypes.h"
#include "common/typedmirror.h"
#include "mirrorfixtures.h"
#include "../base/log_capture.h"

#include "base/log.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

const uint32_t itemType = 40;
const uint32_t orderedType = 41;

struct MirrorHeard {
    unsigned code;
    uint32_t id;
    bool findable;
};

// A mirror attached to a fake server, with a listener that records what it
// hears.
template <class T>
struct Mirrored {
    Mirrored(bool ordered, size_t pageSize)
        : server(new FakeServer(ordered ? orderedType : itemType, ordered, pageSize)),
          mirror(new TypedMirror<T>(ordered)) {
        mirror->id = server->type;
        connection = mirror->enumeration()->subscribe([this](ListChange code, BaseObject* object) {
            heard.push_back({unsigned(code), object ? object->id : BaseObject::noId,
                             object && mirror->find(object->id) == object});
        });
    }
    void attach() { mirror->attach(server); }
    std::vector<unsigned> codes() const {
        std::vector<unsigned> result;
        for (const MirrorHeard& one : heard)
            result.push_back(one.code);
        return result;
    }

    RefPtr<FakeServer> server;
    RefPtr<TypedMirror<T>> mirror;
    RefPtr<Subscription> connection;
    std::vector<MirrorHeard> heard;
};

uint32_t valueOf(BaseObject* object) {
    return static_cast<MirrorItem*>(object)->count;
}
uint32_t valueOf(OrderedItem* object) {
    return object->rank;
}

// The mirror shows exactly the server's rows, in the server's order.
template <class T>
void checkSame(TypedMirror<T>* mirror, const FakeServer& server) {
    std::vector<std::string> shown, expected;
    for (BaseObject* object = mirror->next(nullptr); object; object = mirror->next(object))
        shown.push_back(std::to_string(object->id) + ":" + object->name.c_str() + ":" +
                        std::to_string(valueOf(static_cast<T*>(object))));
    for (const ServerRow& row : server.rows)
        expected.push_back(std::to_string(row.id) + ":" + row.name + ":" + std::to_string(row.count));
    std::string shownText, expectedText;
    for (const std::string& one : shown)
        shownText += one + " ";
    for (const std::string& one : expected)
        expectedText += one + " ";
    INFO("shown:    " << shownText);
    INFO("expected: " << expectedText);
    REQUIRE(shown == expected);
    CHECK(mirror->size() == server.rows.size());
    if (mirror->isOrdered()) {
        // Backwards too: the order list is whole.
        std::vector<std::string> backwards;
        for (BaseObject* object = mirror->prev(nullptr); object; object = mirror->prev(object))
            backwards.push_back(std::to_string(object->id));
        CHECK(backwards.size() == expected.size());
    }
}

struct CountingListener : Counted<EventListener> {
    void onEvent(IEvent*) override { ++calls; }
    int calls = 0;
};

// A mirror of the server's table, ordered as the table is, not yet attached.
RefPtr<AMirror> mirrorOfServer(FakeServer* server, bool ordered) {
    RefPtr<AMirror> mirror;
    if (ordered)
        mirror = new TypedMirror<OrderedItem>(true);
    else
        mirror = new TypedMirror<MirrorItem>(false);
    mirror->id = server->type;
    return mirror;
}

// A bounded number of answers: a mirror that asks on is not done by then.
void deliverAnswers(FakeServer* server) {
    for (int answers = 0; answers < 40 && server->waiting(); ++answers)
        server->deliver();
}

std::vector<uint32_t> idsOf(AMap* map) {
    std::vector<uint32_t> ids;
    for (BaseObject* object = map->next(nullptr); object; object = map->next(object))
        ids.push_back(object->id);
    return ids;
}

}  // namespace

TEST_CASE("a mirror subscribes, reads every page and then tells its listeners once") {
    Mirrored<MirrorItem> m(false, 2);
    for (int i = 0; i < 5; ++i)
        m.server->add("item" + std::to_string(i), i * 10);
    RefPtr<CountingListener> refresh = new CountingListener;
    RefPtr<Subscription> refreshWait = m.mirror->subscribeRefresh(refresh);
    m.attach();
    REQUIRE(m.server->waiting() == 1);
    CHECK(m.server->nextRequest().getU32("sys-cmd") == 8);
    CHECK(m.server->nextRequest().getU32("sys-type") == itemType);
    CHECK(m.server->handlerType == itemType);
    m.server->deliver();
    CHECK(m.mirror->isSubscribed());
    CHECK(m.server->nextRequest().getU32("sys-cmd") == 2);
    CHECK(m.server->nextRequest().getU32("sys-id") == BaseObject::noId);
    m.server->deliver();
    CHECK(m.server->nextRequest().getU32("sys-id") == 3);
    m.server->deliverAll();
    CHECK(m.mirror->isLoaded());
    CHECK(m.codes() == std::vector<unsigned>{4});
    CHECK(refresh->calls == 1);
    checkSame(m.mirror.get(), *m.server);
    CHECK(m.mirror->get(3)->label.empty());

    // Loaded: a new listener is called at once and not kept.
    RefPtr<CountingListener> late = new CountingListener;
    RefPtr<Subscription> lateWait = m.mirror->subscribeRefresh(late);
    CHECK(late->calls == 1);
    CHECK(late->referenceCount() == 1);
}

TEST_CASE("a type without objects loads at once") {
    Mirrored<MirrorItem> m(false, 10);
    m.attach();
    m.server->deliverAll();
    CHECK(m.mirror->isLoaded());
    CHECK(m.mirror->empty());
    CHECK(m.codes() == std::vector<unsigned>{4});
}

TEST_CASE("pushes between the pages of the first load are applied, the pages' newer state kept") {
    Mirrored<MirrorItem> m(false, 2);
    for (int i = 1; i <= 6; ++i)
        m.server->add("item" + std::to_string(i), i);
    m.attach();
    // Before the subscribe reply and before the first page: every page
    // shows these already.
    m.server->change(1, "early", 100);
    m.server->deliver();
    m.server->change(2, "before page one", 200);
    m.server->deliver();  // page 1: ids 1, 2
    // Paged already: only the push carries these.
    m.server->change(1, "late", 101);
    m.server->remove(2);
    // Not paged yet: the pages carry them, and the pushes must not undo
    // what a later page shows.
    m.server->change(5, "five", 500);
    m.server->remove(4);
    uint32_t added = m.server->add("added", 7);
    m.server->change(5, "five again", 501);
    m.server->deliver();  // page 2: ids 3, 5
    m.server->change(3, "three", 300);
    m.server->deliverAll();
    REQUIRE(m.mirror->isLoaded());
    CHECK(m.codes() == std::vector<unsigned>{4});
    CHECK(m.mirror->find(added) != nullptr);
    checkSame(m.mirror.get(), *m.server);

    // Loaded: pushes apply at once and are heard one by one.
    m.heard.clear();
    m.server->change(added, "changed", 1);
    m.server->remove(1);
    CHECK(m.codes() == std::vector<unsigned>{1, 2});
    CHECK(m.heard[1].findable);
    checkSame(m.mirror.get(), *m.server);
}

TEST_CASE("pushes that come before the first page reply are dropped: the pages already show them") {
    // The server answers in order, so whatever it pushed before the first
    // page reply is in the pages. Pushes that name objects the pages do not
    // hold must leave no trace.
    for (bool ordered : {false, true}) {
        CAPTURE(ordered);
        RefPtr<FakeServer> server = new FakeServer(ordered ? orderedType : itemType, ordered, 2);
        for (int i = 1; i <= 5; ++i)
            server->add("n" + std::to_string(i), i);
        RefPtr<AMirror> mirror = mirrorOfServer(server, ordered);
        mirror->attach(server);
        auto pushed = [&](uint32_t command, uint32_t id) {
            Message push = server->rowMessage({id, "ghost", 9});
            push.setU32("sys-cmd", command);
            push.setU32("sys-type", server->type);
            push.setU32("sys-nextID", 3);
            server->pushRaw(push);
        };
        pushed(AMirror::commandAdd, 90);     // before the subscribe reply
        server->deliver();
        pushed(AMirror::commandChange, 91);  // before the first page reply
        pushed(AMirror::commandAdd, 92);
        server->deliverAll();
        REQUIRE(mirror->isLoaded());
        CHECK(idsOf(mirror).size() == 5);
        CHECK(mirror->find(90) == nullptr);
        CHECK(mirror->find(91) == nullptr);
        CHECK(mirror->find(92) == nullptr);
        mirror->attach(nullptr);
    }
}

TEST_CASE("an unordered mirror takes an add for a held id as a change and a change for a new id as an add") {
    Mirrored<MirrorItem> m(false, 10);
    m.server->add("one", 1);
    m.attach();
    m.server->deliverAll();
    m.heard.clear();
    RefPtr<BaseObject> one = m.mirror->find(1);
    Message add = m.server->rowMessage({1, "renamed", 9});
    add.setU32("sys-cmd", 3);
    add.setU32("sys-type", itemType);
    m.server->pushRaw(add);
    Message change = m.server->rowMessage({5, "five", 5});
    change.setU32("sys-cmd", 4);
    change.setU32("sys-type", itemType);
    m.server->pushRaw(change);
    CHECK(m.codes() == std::vector<unsigned>{1, 0});
    CHECK(m.mirror->find(1) == one.get());
    CHECK(one->name == "renamed");
    CHECK(m.mirror->get(5)->count == 5);

    // Remove for an unknown id, unknown commands and a move: nothing.
    m.heard.clear();
    LogCapture log(debugLog());
    Message remove;
    remove.setU32("sys-cmd", 5);
    remove.setU32("sys-id", 77);
    m.server->pushRaw(remove);
    Message move;
    move.setU32("sys-cmd", 6);
    move.setU32("sys-id", 1);
    move.setU32("sys-nextID", 5);
    m.server->pushRaw(move);
    Message odd;
    odd.setU32("sys-cmd", 99);
    odd.setU32("sys-id", 1);
    m.server->pushRaw(odd);
    CHECK(m.heard.empty());
    CHECK(log.text() == "AMirror::moveObj: not an ordered mirror\n");
    CHECK(idsOf(m.mirror) == std::vector<uint32_t>{1, 5});

    // A removed object leaves with id -1.
    m.server->rows.push_back({5, "five", 5});
    m.server->remove(1);
    CHECK(one->id == BaseObject::noId);
}

TEST_CASE("an ordered mirror follows moves and adds") {
    Mirrored<OrderedItem> m(true, 10);
    uint32_t a = m.server->add("A", 1);
    uint32_t b = m.server->add("B", 2);
    uint32_t c = m.server->add("C", 3);
    m.attach();
    m.server->deliverAll();
    CHECK(idsOf(m.mirror) == std::vector<uint32_t>{a, b, c});
    m.heard.clear();
    m.server->move(c, a);
    CHECK(idsOf(m.mirror) == std::vector<uint32_t>{c, a, b});
    CHECK(m.codes() == std::vector<unsigned>{3});
    CHECK(m.mirror->get(c)->nextID == a);
    m.server->move(a, BaseObject::noId);
    CHECK(idsOf(m.mirror) == std::vector<uint32_t>{c, b, a});
    uint32_t d = m.server->add("D", 4, b);
    CHECK(idsOf(m.mirror) == std::vector<uint32_t>{c, d, b, a});
    // A successor the mirror does not hold puts the new object last.
    Message add = m.server->rowMessage({99, "far", 0});
    add.setU32("sys-cmd", 3);
    add.setU32("sys-type", orderedType);
    add.setU32("sys-nextID", 12345);
    m.server->pushRaw(add);
    CHECK(idsOf(m.mirror).back() == 99);
    // A change carrying another "sys-nextID" does not move the object.
    Message change = m.server->rowMessage({d, "D2", 4});
    change.setU32("sys-cmd", 4);
    change.setU32("sys-type", orderedType);
    change.setU32("sys-nextID", a);
    m.server->pushRaw(change);
    CHECK(idsOf(m.mirror)[1] == d);
    CHECK(m.mirror->get(d)->nextID == a);
    CHECK(m.mirror->get(d)->name == "D2");
    // A change for an id it does not hold is ignored.
    m.heard.clear();
    Message unknown = m.server->rowMessage({d, "x", 0});
    unknown.setU32("sys-cmd", 4);
    unknown.setU32("sys-id", 555);
    m.server->pushRaw(unknown);
    CHECK(m.heard.empty());
}

TEST_CASE("the mirror of an ordered model type keeps the server's order") {
    // The model's ordered types are OrderObjects, which carry the order link.
    registerBaseObjectType();
    registerType<OrderObject>();
    registerType<HistoryAction>();
    RefPtr<FakeServer> server = new FakeServer(orderedType, true, 2);
    RefPtr<TypedMirror<HistoryAction>> mirror = new TypedMirror<HistoryAction>(true);
    mirror->id = orderedType;
    CHECK(mirror->isOrdered());
    uint32_t before = BaseObject::noId;
    for (int i = 1; i <= 5; ++i)
        before = server->add("n" + std::to_string(i), i, before);
    mirror->attach(server);
    server->deliverAll();
    REQUIRE(mirror->isLoaded());
    CHECK(idsOf(mirror) == std::vector<uint32_t>{5, 4, 3, 2, 1});
    server->move(1, 4);
    CHECK(idsOf(mirror) == std::vector<uint32_t>{5, 1, 4, 3, 2});
    CHECK(mirror->get(1)->nextID == 4);
    CHECK(mirror->get(1)->name == "n1");
    mirror->attach(nullptr);
}

TEST_CASE("the order of an ordered type is rebuilt from the chains whatever the page order") {
    Mirrored<OrderedItem> m(true, 2);
    // List order 6 5 4 3 2 1 (each added in front), pages by ascending id.
    uint32_t before = BaseObject::noId;
    for (int i = 1; i <= 6; ++i)
        before = m.server->add("n" + std::to_string(i), i, before);
    m.attach();
    m.server->deliverAll();
    CHECK(m.mirror->readCount() == 1);
    CHECK(idsOf(m.mirror) == std::vector<uint32_t>{6, 5, 4, 3, 2, 1});
    checkSame(m.mirror.get(), *m.server);
}

TEST_CASE("an order change between pages is applied to the pages read, which are not read again") {
    Mirrored<OrderedItem> m(true, 2);
    for (int i = 1; i <= 5; ++i)
        m.server->add("n" + std::to_string(i), i);
    m.attach();
    m.server->deliver();
    m.server->move(5, 1);  // before the first page: every page shows it
    m.server->deliver();
    m.server->move(1, BaseObject::noId);  // between pages
    m.server->change(2, "two", 22);
    m.server->deliverAll();
    REQUIRE(m.mirror->isLoaded());
    CHECK(m.mirror->readCount() == 1);
    // The subscribe and the three pages of ids 1-2, 3-4 and 5.
    CHECK(m.server->requestCount == 4);
    checkSame(m.mirror.get(), *m.server);
    CHECK(m.codes() == std::vector<unsigned>{4});
}

TEST_CASE("moves between pages that the pages read cannot settle are read from where they point") {
    // List order 1..8, pages of two by id. Each case makes its changes
    // after the first page (ids 1, 2) and names the rows read again.
    struct Case {
        const char* what;
        std::function<void(FakeServer&)> change;
    };
    const Case cases[] = {
        {"an unread row moves to the front", [](FakeServer& s) { s.move(3, 1); }},
        {"an unread row moves behind a read one", [](FakeServer& s) { s.move(6, 2); }},
        {"the row after the read part moves to the end", [](FakeServer& s) { s.move(3, BaseObject::noId); }},
        {"the row after the read part goes", [](FakeServer& s) { s.remove(3); }},
        {"a read row moves among the unread", [](FakeServer& s) { s.move(1, 7); }},
        {"rows come and go on both sides",
         [](FakeServer& s) {
             s.add("new", 50, 2);
             s.move(8, 1);
             s.remove(4);
             s.move(2, BaseObject::noId);
             s.add("last", 60);
         }},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        Mirrored<OrderedItem> m(true, 2);
        for (int i = 1; i <= 8; ++i)
            m.server->add("n" + std::to_string(i), i);
        m.attach();
        m.server->deliver();
        m.server->deliver();
        c.change(*m.server);
        m.server->deliverAll();
        REQUIRE(m.mirror->isLoaded());
        CHECK(m.mirror->readCount() == 1);
        // The subscribe, four pages, and a page for each place to settle.
        CHECK(m.server->requestCount <= 1 + 4 + 3);
        checkSame(m.mirror.get(), *m.server);
    }
}

TEST_CASE("an ordered mirror under a steady stream of moves finishes its load in few page requests") {
    // A move before and after every reply, for as long as the mirror
    // reads: the load must end while the moves go on, and show the list
    // as it is then.
    for (unsigned seed = 1; seed <= 10; ++seed) {
        CAPTURE(seed);
        std::mt19937 random(seed);
        Mirrored<OrderedItem> m(true, 5);
        for (int i = 0; i < 60; ++i)
            m.server->add("start" + std::to_string(i), i);
        auto moveOne = [&] {
            const std::vector<ServerRow>& rows = m.server->rows;
            uint32_t moved = rows[random() % rows.size()].id;
            uint32_t before = random() % 6 == 0 ? BaseObject::noId : rows[random() % rows.size()].id;
            if (before != moved)
                m.server->move(moved, before);
        };
        m.attach();
        m.server->deliver();
        unsigned replies = 0;
        while (!m.mirror->isLoaded() && m.server->waiting() > 0 && replies < 200) {
            moveOne();
            m.server->deliver();
            moveOne();
            ++replies;
        }
        REQUIRE(m.mirror->isLoaded());
        CHECK(m.mirror->readCount() == 1);
        // One read is 12 pages.
        INFO("page requests: " << replies);
        CHECK(replies <= 36);
        checkSame(m.mirror.get(), *m.server);
        // Loaded, the moves go on one by one.
        for (int i = 0; i < 20; ++i)
            moveOne();
        checkSame(m.mirror.get(), *m.server);
    }
}

TEST_CASE("an add for an id an ordered mirror holds cannot corrupt its order") {
    Mirrored<OrderedItem> m(true, 10);
    uint32_t a = m.server->add("A", 1);
    uint32_t b = m.server->add("B", 2);
    uint32_t c = m.server->add("C", 3);
    m.attach();
    m.server->deliverAll();
    m.heard.clear();
    for (uint32_t next : {a, BaseObject::noId, b, b}) {
        Message add = m.server->rowMessage({c, "C again", 7});
        add.setU32("sys-cmd", 3);
        add.setU32("sys-type", orderedType);
        add.setU32("sys-nextID", next);
        m.server->pushRaw(add);
        std::vector<uint32_t> ids = idsOf(m.mirror);
        CHECK(ids.size() == 3);
        CHECK(std::count(ids.begin(), ids.end(), c) == 1);
        CHECK(m.mirror->size() == 3);
    }
    CHECK(idsOf(m.mirror) == std::vector<uint32_t>{a, c, b});
    CHECK(m.mirror->get(c)->rank == 7);
    // Changed each time, moved each time but the last.
    CHECK(m.codes() == std::vector<unsigned>{1, 3, 1, 3, 1, 3, 1});
    // Removing it afterwards leaves the list whole.
    Message remove;
    remove.setU32("sys-cmd", 5);
    remove.setU32("sys-id", c);
    m.server->pushRaw(remove);
    CHECK(idsOf(m.mirror) == std::vector<uint32_t>{a, b});
}

TEST_CASE("a refused subscribe ends the load and tells the waiting listeners") {
    Mirrored<MirrorItem> m(false, 10);
    m.server->add("one", 1);
    m.server->subscribeError = "no such type";
    RefPtr<CountingListener> refresh = new CountingListener;
    RefPtr<Subscription> refreshWait = m.mirror->subscribeRefresh(refresh);
    m.attach();
    m.server->change(1, "pushed", 2);
    m.server->deliverAll();
    CHECK(refresh->calls == 1);
    CHECK(m.mirror->loadFailed());
    CHECK(m.mirror->loadError() == "no such type");
    CHECK_FALSE(m.mirror->isLoaded());
    // A failed load takes no pushes.
    m.server->change(1, "pushed again", 3);
    CHECK(m.mirror->empty());
    RefPtr<CountingListener> late = new CountingListener;
    RefPtr<Subscription> lateWait = m.mirror->subscribeRefresh(late);
    CHECK(late->calls == 1);

    // Attaching again subscribes again.
    m.server->subscribeError.clear();
    m.attach();
    m.server->deliverAll();
    CHECK(m.mirror->isLoaded());
    CHECK_FALSE(m.mirror->loadFailed());
    checkSame(m.mirror.get(), *m.server);
}

TEST_CASE("a refused page ends the load with the error, keeps the pages before and follows later pushes") {
    Mirrored<MirrorItem> m(false, 2);
    for (int i = 1; i <= 5; ++i)
        m.server->add("n" + std::to_string(i), i);
    RefPtr<CountingListener> refresh = new CountingListener;
    RefPtr<Subscription> refreshWait = m.mirror->subscribeRefresh(refresh);
    m.attach();
    m.server->deliver();
    m.server->deliver();
    m.server->pageError = "busy";
    LogCapture log(debugLog());
    m.server->deliverAll();
    CHECK(log.text() == "AMirror::gotReply: busy\n");
    CHECK(refresh->calls == 1);
    CHECK(m.mirror->loadFailed());
    CHECK(m.mirror->size() == 2);
    // What was read is the table now, and follows the table's pushes.
    CHECK(m.codes() == std::vector<unsigned>{4});
    CHECK(m.mirror->followsPushes());
    m.heard.clear();
    m.server->change(2, "two", 20);
    uint32_t added = m.server->add("added", 6);
    m.server->remove(1);
    CHECK(m.codes() == std::vector<unsigned>{1, 0, 2});
    CHECK(idsOf(m.mirror) == std::vector<uint32_t>{2, added});
    CHECK(m.mirror->find(2)->name == "two");
    // A later attach reads everything again.
    m.server->pageError.clear();
    m.attach();
    CHECK_FALSE(m.mirror->followsPushes());
    m.server->deliverAll();
    CHECK(m.mirror->isLoaded());
    checkSame(m.mirror.get(), *m.server);
}

TEST_CASE("pages that cannot end, going round or on past what a table holds, end the load with an error") {
    struct Case {
        const char* name;
        // The first id of the page whose "sys-nextID" is bent, and where to.
        uint32_t page;
        uint32_t next;
        bool emptyPages;
        unsigned pageLimit;
        // Pages that bring one invented object each seventh time and lead
        // back to the first page otherwise.
        bool inventing;
        // A change pushed before every page (a busy server).
        bool pushing;
        const char* error;
    };
    const Case cases[] = {
        {"the last page leads back to the first", 5, 1, false, 0, false, false,
         "the server sent 14 pages for 5 objects"},
        {"a page leads to itself", 3, 3, false, 0, false, false, "the server sent 13 pages for 4 objects"},
        {"pages without objects lead on to new ids", 0, 0, true, 0, false, false,
         "the server sent 11 pages for 2 objects"},
        {"more pages than a table can have", 0, 0, false, 2, false, false, "the server's pages go on past 2 pages"},
        {"pages that go round with an object now and then", 0, 0, false, 0, true, false,
         "the server sent 15 pages for 6 objects"},
        // Changes lift the bound of the pages, not that of a round.
        {"pages that go round on a busy server", 5, 1, false, 0, false, true,
         "the server's pages brought no new object in 14 pages in a row (the last led to object 5)"},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        for (bool ordered : {false, true}) {
            INFO("ordered: " << ordered);
            RefPtr<FakeServer> server = new FakeServer(ordered ? orderedType : itemType, ordered, 2);
            for (int i = 1; i <= 5; ++i)
                server->add("n" + std::to_string(i), i);
            if (c.next)
                server->nextIds[c.page] = c.next;
            server->emptyPages = c.emptyPages;
            unsigned served = 0;
            FakeServer* busy = server.get();
            if (c.pushing)
                server->pageHook = [&served, busy](uint32_t, Message&) { busy->change(2, "n2", ++served); };
            if (c.inventing)
                server->pageHook = [&served](uint32_t, Message& reply) {
                    if (++served % 7)
                        reply.setU32("sys-nextID", 1);
                    else
                        reply.setMessage(indexedKey("message", 0), [&served] {
                            Message invented;
                            invented.setU32("sys-id", 1000 + served);
                            invented.setString("sys-name", "invented");
                            return invented;
                        }());
                };
            RefPtr<AMirror> mirror = mirrorOfServer(server, ordered);
            if (c.pageLimit)
                mirror->setPageLimit(c.pageLimit);
            RefPtr<CountingListener> refresh = new CountingListener;
            RefPtr<Subscription> refreshWait = mirror->subscribeRefresh(refresh);
            mirror->attach(server);
            LogCapture log(debugLog());
            deliverAnswers(server);
            CHECK(server->waiting() == 0);
            CHECK(mirror->loadFailed());
            CHECK(std::string(mirror->loadError().c_str()) == c.error);
            CHECK(refresh->calls == 1);
        }
    }
}

TEST_CASE("objects too large for a page: an unordered read goes on past them by id, an ordered one ends there") {
    struct Case {
        const char* name;
        std::vector<uint32_t> tooLarge;
        // What an unordered read holds, and says of what it passed over.
        std::vector<uint32_t> held;
        const char* unpaged;
    };
    // Ids 1 to 8 without 5: past 4 the next page starts at 6.
    const Case cases[] = {
        {"one in the middle", {3}, {1, 2, 4, 6, 7, 8}, "object 3 fits no page of the server's"},
        {"the first", {1}, {2, 3, 4, 6, 7, 8}, "object 1 fits no page of the server's"},
        {"the last", {8}, {1, 2, 3, 4, 6, 7}, "object 8 fits no page of the server's"},
        {"two in a row", {3, 4}, {1, 2, 6, 7, 8}, "objects 3, 4 fit no page of the server's"},
        {"one before a gap in the ids", {4}, {1, 2, 3, 6, 7, 8}, "object 4 fits no page of the server's"},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        for (bool ordered : {false, true}) {
            INFO("ordered: " << ordered);
            RefPtr<FakeServer> server = new FakeServer(ordered ? orderedType : itemType, ordered, 2);
            for (int i = 1; i <= 8; ++i)
                server->add("n" + std::to_string(i), i);
            server->remove(5);
            // As a server whose page cannot hold an object: the page ends
            // before it and leads on to it, and a page from it is empty.
            std::vector<uint32_t> tooLarge = c.tooLarge;
            server->pageHook = [tooLarge](uint32_t, Message& reply) {
                Message cut;
                cut.setU32("sys-cmd", 7);
                cut.setU32("sys-transID", reply.getU32("sys-transID", 0));
                cut.setU32("sys-nextID", reply.getU32("sys-nextID", FakeServer::noId));
                for (unsigned n = 0;; ++n) {
                    Message row = reply.getMessage(indexedKey("message", n));
                    if (row.empty())
                        break;
                    uint32_t rowId = row.getU32("sys-id", FakeServer::noId);
                    if (std::find(tooLarge.begin(), tooLarge.end(), rowId) != tooLarge.end()) {
                        cut.setU32("sys-nextID", rowId);
                        break;
                    }
                    cut.setMessage(indexedKey("message", n), row);
                }
                reply = cut;
            };
            RefPtr<AMirror> mirror = mirrorOfServer(server, ordered);
            RefPtr<CountingListener> refresh = new CountingListener;
            RefPtr<Subscription> refreshWait = mirror->subscribeRefresh(refresh);
            mirror->attach(server);
            LogCapture log(debugLog());
            deliverAnswers(server);
            CHECK(server->waiting() == 0);
            CHECK(refresh->calls == 1);
            for (uint32_t skipped : c.tooLarge)
                CHECK(mirror->wasNotRead(skipped));
            CHECK_FALSE(mirror->wasNotRead(FakeServer::noId));
            if (ordered) {
                // Its list has no place after an object not read: what
                // follows is not read either.
                CHECK(mirror->loadFailed());
                CHECK(mirror->unpagedObjects().empty());
                CHECK(mirror->wasNotRead(8));
                continue;
            }
            REQUIRE(mirror->isLoaded());
            CHECK_FALSE(mirror->loadFailed());
            CHECK(idsOf(mirror) == c.held);
            CHECK(std::string(mirror->describeUnpaged().c_str()) == c.unpaged);
            for (uint32_t one : c.held)
                CHECK_FALSE(mirror->wasNotRead(one));
            // An id the server does not have was not passed over.
            CHECK_FALSE(mirror->wasNotRead(5));
            CHECK_FALSE(mirror->wasNotRead(9));
            // A push that brings an object passed over holds it; one that
            // removes it leaves nothing to read.
            server->change(c.tooLarge.front(), "small now", 1);
            CHECK(mirror->find(c.tooLarge.front()));
            CHECK_FALSE(mirror->wasNotRead(c.tooLarge.front()));
            server->remove(c.tooLarge.back());
            CHECK_FALSE(mirror->wasNotRead(c.tooLarge.back()));
            CHECK(mirror->unpagedObjects().empty());
        }
    }
}

TEST_CASE("a server whose every page from an object is empty and leads to itself cannot keep a read going") {
    RefPtr<FakeServer> server = new FakeServer(itemType, false, 2);
    for (int i = 1; i <= 3; ++i)
        server->add("n" + std::to_string(i), i);
    // Past the table's last object, every id is "too large" for ever.
    server->pageHook = [](uint32_t first, Message& reply) {
        if (first != FakeServer::noId && first > 3) {
            Message empty;
            empty.setU32("sys-cmd", 7);
            empty.setU32("sys-transID", reply.getU32("sys-transID", 0));
            empty.setU32("sys-nextID", first);
            reply = empty;
        } else if (first == 3) {
            reply.setU32("sys-nextID", 4);
        }
    };
    RefPtr<TypedMirror<MirrorItem>> mirror = new TypedMirror<MirrorItem>(false);
    mirror->id = server->type;
    mirror->attach(server);
    LogCapture log(debugLog());
    for (int answers = 0; answers < 200 && server->waiting(); ++answers)
        server->deliver();
    CHECK(server->waiting() == 0);
    CHECK(mirror->loadFailed());
    CHECK(mirror->size() == 3);
    CHECK(std::string(mirror->loadError().c_str()).find("brought no new object") != std::string::npos);
}

TEST_CASE("pages that meet objects already read, as moved objects on a busy server are, still load the table") {
    struct Case {
        const char* name;
        uint32_t page;
        uint32_t next;
    };
    const Case cases[] = {
        {"the first page leads to its own second object", FakeServer::noId, 2},
        {"a page leads back over itself and the page before", 5, 3},
        {"the second page leads back to the first object once", 3, 1},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        for (bool ordered : {false, true}) {
            INFO("ordered: " << ordered);
            RefPtr<FakeServer> server = new FakeServer(ordered ? orderedType : itemType, ordered, 2);
            for (int i = 1; i <= 7; ++i)
                server->add("n" + std::to_string(i), i);
            // Bent once: the page read again leads on as the table does.
            bool bent = false;
            server->pageHook = [&](uint32_t first, Message& reply) {
                if (first == c.page && !bent) {
                    bent = true;
                    reply.setU32("sys-nextID", c.next);
                }
            };
            if (ordered) {
                RefPtr<TypedMirror<OrderedItem>> mirror = new TypedMirror<OrderedItem>(true);
                mirror->id = server->type;
                mirror->attach(server);
                deliverAnswers(server);
                REQUIRE(mirror->isLoaded());
                checkSame(mirror.get(), *server);
            } else {
                RefPtr<TypedMirror<MirrorItem>> mirror = new TypedMirror<MirrorItem>(false);
                mirror->id = server->type;
                mirror->attach(server);
                deliverAnswers(server);
                REQUIRE(mirror->isLoaded());
                checkSame(mirror.get(), *server);
            }
            CHECK(bent);
        }
    }
}

TEST_CASE("object commands carry the type, the flag and the object's settings") {
    Mirrored<MirrorItem> m(false, 10);
    RefPtr<MirrorItem> object = new MirrorItem;
    object->id = 12;
    object->count = 34;
    CHECK(m.mirror->request(4, nullptr, object, true) == nullptr);  // no channel yet
    m.attach();
    m.server->deliverAll();
    int replies = 0;
    RefPtr<Request> handle = m.mirror->request(4, [&](const Message&) { ++replies; }, object, true);
    REQUIRE(handle);
    const Message& sent = m.server->nextRequest();
    CHECK(sent.getU32("sys-cmd") == 4);
    CHECK(sent.getBool("sys-undoable") == true);
    CHECK(sent.getU32("sys-type") == itemType);
    CHECK(sent.getU32("count") == 34);
    m.server->deliver();
    CHECK(replies == 1);
    // Releasing the handle before the reply cancels the callback.
    handle = m.mirror->request(5, [&](const Message&) { ++replies; }, nullptr, false);
    handle = nullptr;
    CHECK(m.server->waiting() == 0);
    CHECK(replies == 1);
}

TEST_CASE("a mirror that goes away cancels its requests and its push registration") {
    RefPtr<FakeServer> server = new FakeServer(itemType, false, 10);
    {
        RefPtr<TypedMirror<MirrorItem>> mirror = new TypedMirror<MirrorItem>(false);
        mirror->id = itemType;
        mirror->attach(server);
        CHECK(server->waiting() == 1);
        CHECK(server->hasHandler());
    }
    CHECK(server->waiting() == 0);
    CHECK_FALSE(server->hasHandler());
}

namespace {

// Random server changes, some of them while the pages are read: after each
// load and after every step the mirror equals the server's table. During
// the load an ordered type's order changes now and then, or (steady) at
// every reply; either way the load ends within a bound of replies.
template <class T>
void runRandom(bool ordered, unsigned seed, int steps, bool steady = false) {
    std::mt19937 random(seed);
    Mirrored<T> m(ordered, 1 + random() % 7);
    for (int i = 0; i < 20; ++i)
        m.server->add("start" + std::to_string(i), i);
    auto randomRow = [&]() { return m.server->rows[random() % m.server->rows.size()].id; };
    auto operate = [&](bool orderChanges) {
        unsigned choice = random() % 10;
        if (ordered && !orderChanges) {
            if (!m.server->rows.empty())
                m.server->change(randomRow(), "c" + std::to_string(random() % 100), random() % 1000);
            return;
        }
        if (m.server->rows.size() < 5 || choice < 3) {
            uint32_t before = m.server->rows.empty() || random() % 4 == 0 ? BaseObject::noId : randomRow();
            m.server->add("new", random() % 1000, before);
        } else if (choice < 7 || (!orderChanges && choice >= 9) || (!ordered && choice >= 9)) {
            m.server->change(randomRow(), "c" + std::to_string(random() % 100), random() % 1000);
        } else if (choice < 9) {
            if (orderChanges || !ordered)
                m.server->remove(randomRow());
        } else {
            uint32_t moved = randomRow();
            uint32_t before = random() % 5 == 0 ? BaseObject::noId : randomRow();
            if (before != moved)
                m.server->move(moved, before);
        }
    };
    m.attach();
    unsigned replies = 0;
    while (!m.mirror->isLoaded()) {
        if (m.server->waiting() == 0)
            FAIL("the mirror stopped loading");
        if (++replies > 300)
            FAIL("the load does not end");
        int pushes = random() % 4;
        for (int i = 0; i < pushes; ++i)
            operate(steady || random() % 40 == 0);
        m.server->deliver();
    }
    INFO("reads: " << m.mirror->readCount());
    checkSame(m.mirror.get(), *m.server);
    for (int step = 0; step < steps; ++step) {
        operate(true);
        if (step % 50 == 0)
            checkSame(m.mirror.get(), *m.server);
    }
    checkSame(m.mirror.get(), *m.server);
}

}  // namespace

TEST_CASE("random pushes keep an unordered mirror equal to the server") {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        CAPTURE(seed);
        runRandom<MirrorItem>(false, seed, 300);
    }
}

TEST_CASE("random pushes keep an ordered mirror equal to the server, order included") {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        CAPTURE(seed);
        runRandom<OrderedItem>(true, seed, 300);
    }
}

TEST_CASE("random pushes that change the order at every page keep an ordered mirror exact") {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        CAPTURE(seed);
        runRandom<OrderedItem>(true, seed, 100, true);
    }
}

TEST_CASE("a mirror detached during its load lets its waiters go and can attach again") {
    Mirrored<MirrorItem> m(false, 1);
    m.server->add("one", 1);
    m.server->add("two", 2);
    RefPtr<CountingListener> refresh = new CountingListener;
    RefPtr<Subscription> refreshWait = m.mirror->subscribeRefresh(refresh);
    m.attach();
    m.server->deliver();
    m.server->deliver();
    m.mirror->detach();
    CHECK(refresh->calls == 1);
    CHECK(m.mirror->loadFailed());
    CHECK(m.server->waiting() == 0);
    CHECK_FALSE(m.server->hasHandler());
    m.attach();
    m.server->deliverAll();
    CHECK(m.mirror->isLoaded());
    checkSame(m.mirror.get(), *m.server);
}

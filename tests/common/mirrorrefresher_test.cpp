#include "common/mirrorrefresher.h"
#include "common/typedmirror.h"
#include "mirrorfixtures.h"

#include <doctest/doctest.h>

#include <vector>

namespace {

struct CountingListener : Counted<EventListener> {
    void onEvent(IEvent*) override { ++calls; }
    int calls = 0;
};

struct Served {
    explicit Served(uint32_t type)
        : server(new FakeServer(type, false, 10)), mirror(new TypedMirror<MirrorItem>(false)) {
        mirror->id = type;
        server->add("one", 1);
        mirror->attach(server);
    }
    void load() { server->deliverAll(); }

    RefPtr<FakeServer> server;
    RefPtr<TypedMirror<MirrorItem>> mirror;
};

}  // namespace

TEST_CASE("loaded mirrors pass at once and their change listeners are connected before the completion") {
    Served a(50), b(51), c(52);
    a.load();
    b.load();
    c.load();
    RefPtr<MirrorRefresher> refresher = createMirrorRefresher();
    std::vector<int> changes;
    for (int i = 0; i < 3; ++i) {
        Served& s = i == 0 ? a : i == 1 ? b : c;
        refresher->add(s.mirror, [&changes, i](ListChange, BaseObject*) { changes.push_back(i); });
    }
    RefPtr<CountingListener> done = new CountingListener;
    refresher->start(done);
    CHECK(done->calls == 1);
    CHECK_FALSE(refresher->waiting());
    c.server->change(1, "x", 2);
    a.server->change(1, "x", 2);
    CHECK(changes == std::vector<int>{2, 0});
    // Releasing the refresher disconnects them.
    refresher = nullptr;
    b.server->change(1, "y", 3);
    CHECK(changes.size() == 2);
}

TEST_CASE("a refresher waits for each mirror in turn and connects listeners after the load only") {
    Served a(50), b(51);
    RefPtr<MirrorRefresher> refresher = createMirrorRefresher();
    std::vector<unsigned> heard;
    refresher->add(a.mirror, [&](ListChange code, BaseObject*) { heard.push_back(unsigned(code)); });
    refresher->add(b.mirror, EnumCallback());
    refresher->add(a.mirror, [&](ListChange code, BaseObject*) { heard.push_back(10 + unsigned(code)); });
    RefPtr<CountingListener> done = new CountingListener;
    refresher->start(done);
    CHECK(refresher->waiting());
    b.load();  // not its turn yet: nothing
    CHECK(done->calls == 0);
    a.load();  // a, then b (loaded) and a again pass in one chain
    CHECK(done->calls == 1);
    CHECK(heard.empty());
    a.server->change(1, "x", 2);
    CHECK(heard == std::vector<unsigned>{1, 11});

    // Used again with two more mirrors and a new completion listener.
    Served c(53), d(54);
    RefPtr<CountingListener> again = new CountingListener;
    refresher->add(c.mirror, EnumCallback());
    refresher->add(d.mirror, EnumCallback());
    refresher->start(again);
    d.load();
    CHECK(again->calls == 0);
    c.load();
    CHECK(again->calls == 1);
    CHECK(done->calls == 1);
}

TEST_CASE("a refresher destroyed while it waits leaves the mirror") {
    Served a(50);
    RefPtr<MirrorRefresher> refresher = createMirrorRefresher();
    RefPtr<CountingListener> done = new CountingListener;
    refresher->add(a.mirror, EnumCallback());
    refresher->start(done);
    refresher = nullptr;
    a.load();
    CHECK(done->calls == 0);
    CHECK(a.mirror->isLoaded());
}

TEST_CASE("a refused load lets the refresher go on instead of waiting for good") {
    Served a(50), b(51);
    a.server->subscribeError = "refused";
    RefPtr<MirrorRefresher> refresher = createMirrorRefresher();
    RefPtr<CountingListener> done = new CountingListener;
    int changes = 0;
    refresher->add(a.mirror, [&](ListChange, BaseObject*) { ++changes; });
    refresher->add(b.mirror, EnumCallback());
    refresher->start(done);
    a.load();
    b.load();
    CHECK(done->calls == 1);
    CHECK(refresher->failures() == 1);
}

TEST_CASE("a refresher whose completion listener lets go of it finishes safely") {
    Served a(50);
    RefPtr<MirrorRefresher> refresher = createMirrorRefresher();
    struct Dropper : Counted<EventListener> {
        RefPtr<MirrorRefresher>* holder = nullptr;
        void onEvent(IEvent*) override { *holder = nullptr; }
    };
    RefPtr<Dropper> dropper = new Dropper;
    dropper->holder = &refresher;
    refresher->add(a.mirror, EnumCallback());
    refresher->start(dropper);
    a.load();
    CHECK(refresher.get() == nullptr);
}

// Events: firing order, listeners that change the list or the source while
// it fires (nested firings included), subscriptions, member callbacks, and
// the small sources built on Dependee.

#include "base/assert.h"
#include "base/combineddependee.h"
#include "base/event.h"
#include "base/eventjoin.h"
#include "base/functionlistener.h"
#include "base/membercallback.h"
#include "base/msgevent.h"
#include "base/nulldependee.h"
#include "base/oneshotevent.h"
#include "base/pairlistener.h"
#include "base/subscriptionlist.h"
#include "core/platform/platform.h"
#include "fatalrecord.h"

#include <doctest/doctest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

typedef std::vector<std::string> Calls;

// A listener with a name that logs its calls and then runs an action.
class Recorder : public Counted<EventListener> {
public:
    Recorder(Calls* calls, const std::string& name, std::function<void(IEvent*)> action = nullptr)
        : calls(calls), name(name), action(action) {}
    void onEvent(IEvent* event) override {
        calls->push_back(name);
        if (action)
            action(event);
    }

private:
    Calls* calls;
    std::string name;

public:
    std::function<void(IEvent*)> action;
};

// A listener that counts its destruction and does nothing else.
class Mortal : public Counted<EventListener> {
public:
    explicit Mortal(std::function<void()> onDeath) : onDeath(onDeath) {}
    ~Mortal() override { onDeath(); }
    void onEvent(IEvent*) override {}

private:
    std::function<void()> onDeath;
};

// A new source that counts its own destruction: its first entry holds the
// only reference to a Mortal, which therefore dies with the source. (Test
// classes do not derive from library classes whose type information lives
// in the library.)
Dependee* countedSource(int* destroyed) {
    Dependee* source = new Dependee;
    source->addListener(new Mortal([destroyed] { ++*destroyed; }));
    return source;
}

// Fatal stops and failed assertions recorded while it lives.
struct FatalAndAssertRecorder {
    FatalAndAssertRecorder()
        : previous(platform::setFatalHook(recordFatal)), previousAssert(setAssertHook(recordFatal)) {
        fatalReasons.clear();
    }
    ~FatalAndAssertRecorder() {
        platform::setFatalHook(previous);
        setAssertHook(previousAssert);
    }
    platform::FatalHook previous;
    AssertHook previousAssert;
};

}  // namespace

TEST_CASE("listeners are called in the order added, once per entry; no listeners, no calls") {
    RefPtr<Dependee> source = new Dependee;
    source->fire();
    CHECK(source->referenceCount() == 1);
    Calls calls;
    RefPtr<EventListener> a = new Recorder(&calls, "a");
    RefPtr<EventListener> b = new Recorder(&calls, "b");
    source->addListener(a);
    source->addListener(b);
    source->addListener(a);
    source->fire();
    CHECK(calls == Calls{"a", "b", "a"});
    // Both entries of a listener added twice go with one removal.
    source->removeListener(a);
    CHECK(source->entryCount() == 1);
    calls.clear();
    source->fire();
    CHECK(calls == Calls{"b"});
    // A listener that is not in the list is ignored.
    source->removeListener(a);
    CHECK(source->entryCount() == 1);
}

TEST_CASE("the same event object reaches every listener") {
    RefPtr<Dependee> source = new Dependee;
    Calls calls;
    std::vector<IEvent*> seen;
    RefPtr<EventListener> a = new Recorder(&calls, "a", [&](IEvent* event) { seen.push_back(event); });
    RefPtr<EventListener> b = new Recorder(&calls, "b", [&](IEvent* event) { seen.push_back(event); });
    source->addListener(a);
    source->addListener(b);
    IEvent event;
    source->fire(&event);
    source->fire(nullptr);
    CHECK(seen == std::vector<IEvent*>{&event, &event, nullptr, nullptr});
}

TEST_CASE("listeners that remove listeners during a firing") {
    RefPtr<Dependee> source = new Dependee;
    Calls calls;
    RefPtr<EventListener> first, self, later, last;
    SUBCASE("a listener that removes itself is not called again and is gone afterwards") {
        first = new Recorder(&calls, "first");
        self = new Recorder(&calls, "self", [&](IEvent*) {
            source->removeListener(self);
            source->removeListener(self);  // twice changes nothing
        });
        last = new Recorder(&calls, "last");
        source->addListener(first);
        source->addListener(self);
        source->addListener(last);
        source->addListener(self);  // its second entry, not yet reached, is skipped too
        source->fire();
        CHECK(calls == Calls{"first", "self", "last"});
        CHECK(source->entryCount() == 2);
        calls.clear();
        source->fire();
        CHECK(calls == Calls{"first", "last"});
    }
    SUBCASE("removing a later listener prevents its call; removing an earlier one keeps the order") {
        first = new Recorder(&calls, "first");
        later = new Recorder(&calls, "later");
        self = new Recorder(&calls, "remover", [&](IEvent*) {
            source->removeListener(later);
            source->removeListener(first);
        });
        source->addListener(first);
        source->addListener(self);
        source->addListener(later);
        source->fire();
        CHECK(calls == Calls{"first", "remover"});
        CHECK(source->entryCount() == 1);
    }
    SUBCASE("a removed listener whose only reference was its entry dies after the firing") {
        bool died = false;
        struct Dying : Recorder {
            bool* died;
            Dying(Calls* calls, bool* died) : Recorder(calls, "dying"), died(died) {}
            ~Dying() override { *died = true; }
        };
        Dying* dying = new Dying(&calls, &died);
        source->addListener(dying);
        dying->action = [&, dying](IEvent*) {
            source->removeListener(dying);
            CHECK_FALSE(died);  // still running on its own entry
        };
        source->fire();
        CHECK(died);
        CHECK(source->entryCount() == 0);
    }
}

TEST_CASE("a listener added during a firing is called in that firing, after the others") {
    RefPtr<Dependee> source = new Dependee;
    Calls calls;
    RefPtr<EventListener> late = new Recorder(&calls, "late");
    RefPtr<EventListener> adder = new Recorder(&calls, "adder", [&](IEvent*) {
        if (calls.size() == 1)
            source->addListener(late);
    });
    RefPtr<EventListener> other = new Recorder(&calls, "other");
    source->addListener(adder);
    source->addListener(other);
    source->fire();
    CHECK(calls == Calls{"adder", "other", "late"});
}

TEST_CASE("removed and added again during the same firing: the new entry is called and stays") {
    RefPtr<Dependee> source = new Dependee;
    Calls calls;
    RefPtr<EventListener> target = new Recorder(&calls, "target");
    RefPtr<EventListener> juggler = new Recorder(&calls, "juggler", [&](IEvent*) {
        source->removeListener(target);
        source->addListener(target);
    });
    source->addListener(juggler);
    source->addListener(target);
    source->fire();
    CHECK(calls == Calls{"juggler", "target"});
    // Old entry erased, new one kept.
    CHECK(source->entryCount() == 2);
    source->removeListener(juggler);
    calls.clear();
    source->fire();
    CHECK(calls == Calls{"target"});
}

TEST_CASE("addListenerOnce adds a listener that is absent or only marked removed") {
    RefPtr<Dependee> source = new Dependee;
    Calls calls;
    RefPtr<EventListener> listener = new Recorder(&calls, "once");
    source->addListenerOnce(listener);
    source->addListenerOnce(listener);
    CHECK(source->entryCount() == 1);

    // Removed during a firing and then asked for once more: it must stay
    // subscribed after the firing, since the add came last.
    RefPtr<EventListener> toggler = new Recorder(&calls, "toggler", [&](IEvent*) {
        source->removeListener(listener);
        source->addListenerOnce(listener);
    });
    source->addListener(toggler);
    source->fire();
    CHECK(calls == Calls{"once", "toggler", "once"});
    CHECK(source->entryCount() == 2);
    source->removeListener(toggler);
    calls.clear();
    source->fire();
    CHECK(calls == Calls{"once"});
}

TEST_CASE("nested firings: entries removed inside are erased only after the outermost firing") {
    // The outer firing stands on the entry of "reentrant" while that
    // listener fires the source again and both removes itself and a later
    // listener; the outer walk must still step on from its entry.
    RefPtr<Dependee> source = new Dependee;
    Calls calls;
    RefPtr<EventListener> before = new Recorder(&calls, "before");
    RefPtr<EventListener> after = new Recorder(&calls, "after");
    int depth = 0;
    EventListener* reentrant = new Recorder(&calls, "reentrant", [&](IEvent*) {
        if (depth++ == 0) {
            source->fire();
            return;
        }
        source->removeListener(reentrant);
        source->removeListener(after);
        CHECK(source->entryCount() == 3);
    });
    source->addListener(before);
    source->addListener(reentrant);  // the entry holds its only reference
    source->addListener(after);
    source->fire();
    CHECK(calls == Calls{"before", "reentrant", "before", "reentrant"});
    CHECK_FALSE(source->firing());
    CHECK(source->entryCount() == 1);
    calls.clear();
    source->fire();
    CHECK(calls == Calls{"before"});
}

TEST_CASE("a nested firing reaches listeners added by the outer one") {
    RefPtr<Dependee> source = new Dependee;
    Calls calls;
    RefPtr<EventListener> late = new Recorder(&calls, "late");
    bool nested = false;
    RefPtr<EventListener> starter = new Recorder(&calls, "starter", [&](IEvent*) {
        if (nested)
            return;
        nested = true;
        source->addListener(late);
        source->fire();
    });
    source->addListener(starter);
    source->fire();
    CHECK(calls == Calls{"starter", "starter", "late", "late"});
}

TEST_CASE("a listener that drops the last outside reference: the firing completes, then the source dies") {
    int destroyed = 0;
    RefPtr<Dependee> source = countedSource(&destroyed);
    Calls calls;
    RefPtr<EventListener> dropper = new Recorder(&calls, "dropper", [&](IEvent*) {
        source = nullptr;
        CHECK(destroyed == 0);
    });
    RefPtr<EventListener> after = new Recorder(&calls, "after", [&](IEvent*) { CHECK(destroyed == 0); });
    source->addListener(dropper);
    source->addListener(after);
    Dependee* raw = source.get();
    raw->fire();
    CHECK(calls == Calls{"dropper", "after"});
    CHECK(destroyed == 1);
    // The source's entries let go of their listeners.
    CHECK(static_cast<Recorder*>(dropper.get())->referenceCount() == 1);
}

TEST_CASE("clear erases every entry, and during a firing fails \"!infire\" without harm") {
    RefPtr<Dependee> source = new Dependee;
    Calls calls;
    RefPtr<EventListener> a = new Recorder(&calls, "a");
    RefPtr<EventListener> clearer = new Recorder(&calls, "clearer", [&](IEvent*) { source->clear(); });
    RefPtr<EventListener> b = new Recorder(&calls, "b");
    source->addListener(a);
    source->addListener(b);
    source->clear();
    CHECK(source->entryCount() == 0);
    CHECK(static_cast<Recorder*>(a.get())->referenceCount() == 1);

    source->addListener(a);
    source->addListener(clearer);
    source->addListener(b);
    {
        FatalAndAssertRecorder recorder;
        source->fire();
        REQUIRE(fatalReasons.size() == 1);
        CHECK(fatalReasons[0].find("!infire") != std::string::npos);
    }
    // The hook let the firing go on: nothing after the clear was called and
    // every entry went at the end.
    CHECK(calls == Calls{"a", "clearer"});
    CHECK(source->entryCount() == 0);
}

TEST_CASE("a subscription keeps its listener on the source exactly as long as it lives") {
    int destroyed = 0;
    RefPtr<Dependee> source = countedSource(&destroyed);
    Calls calls;
    RefPtr<EventListener> listener = new Recorder(&calls, "listener");
    RefPtr<Subscription> subscription = subscribe(source, listener);
    CHECK(subscription->referenceCount() == 1);
    CHECK(source->referenceCount() == 2);
    source->fire();
    CHECK(calls == Calls{"listener"});
    subscription = nullptr;
    CHECK(source->entryCount() == 1);  // only the mortal
    CHECK(source->referenceCount() == 1);
    CHECK(destroyed == 0);
    source->fire();
    CHECK(calls.size() == 1);

    // The subscription alone keeps the source alive.
    subscription = subscribe(source, listener);
    source = nullptr;
    CHECK(destroyed == 0);
    subscription = nullptr;
    CHECK(destroyed == 1);
}

TEST_CASE("a listener that releases its own subscription during a firing") {
    RefPtr<Dependee> source = new Dependee;
    Calls calls;
    RefPtr<Subscription> subscription;
    RefPtr<EventListener> other = new Recorder(&calls, "other");
    RefPtr<Subscription> otherSubscription;
    EventListener* quitter = new Recorder(&calls, "quitter", [&](IEvent*) { subscription = nullptr; });
    subscription = subscribe(source, quitter);  // the subscription and the entry hold the listener
    otherSubscription = subscribe(source, other);
    source->fire();
    source->fire();
    CHECK(calls == Calls{"quitter", "other", "other"});
}

namespace {

// An owner that listens with member functions and keeps its subscriptions.
class Owner : public RefCounted {
public:
    void onMessage(IMsgEvent* event) { messages.push_back(event ? event->message : 0); }
    virtual void onPlain(IEvent*) { plain.push_back("owner"); }
    std::vector<uint32_t> messages;
    std::vector<std::string> plain;
};

class SpecialOwner : public Owner {
public:
    void onPlain(IEvent*) override { plain.push_back("special"); }
};

}  // namespace

TEST_CASE("a member callback passes the event as the type its member expects, and does not keep its target") {
    RefPtr<Owner> owner = new Owner;
    RefPtr<Dependee> source = new Dependee;
    RefPtr<EventListener> listener = createMemberCallback<EventListener>(owner.get(), &Owner::onMessage);
    CHECK(owner->referenceCount() == 1);
    RefPtr<Subscription> subscription = subscribe(source, listener);
    IMsgEvent event(owner.get(), 0x8014, 7, -1);
    source->fire(&event);
    source->fire(nullptr);
    CHECK(owner->messages == std::vector<uint32_t>{0x8014, 0});
    CHECK(owner->referenceCount() == 2);  // the event holds its source while it lives
}

TEST_CASE("a member callback on a virtual member calls the override of the object's class") {
    RefPtr<Owner> owner = new SpecialOwner;
    RefPtr<EventListener> listener = createMemberCallback<EventListener>(owner.get(), &Owner::onPlain);
    listener->onEvent(nullptr);
    CHECK(owner->plain == std::vector<std::string>{"special"});
}

TEST_CASE("a function listener calls its own copy of the function; an empty one does nothing") {
    int calls = 0;
    IEvent* seen = nullptr;
    function<void(IEvent*)> count = [&](IEvent* event) {
        ++calls;
        seen = event;
    };
    RefPtr<EventListener> listener = new FunctionListener(count);
    count = nullptr;
    RefPtr<Dependee> source = new Dependee;
    RefPtr<Subscription> subscription = subscribe(source, listener);
    IEvent event;
    source->fire(&event);
    CHECK(calls == 1);
    CHECK(seen == &event);

    RefPtr<EventListener> idle = new FunctionListener(function<void(IEvent*)>());
    idle->onEvent(nullptr);
}

TEST_CASE("a subscription list releases its subscriptions from first to last") {
    Calls released;
    RefPtr<Dependee> first = new Dependee;
    RefPtr<Dependee> second = new Dependee;
    // Each listener is held by its subscription and its entry only, so it
    // dies when its subscription is released.
    auto mortal = [&](const char* name) { return new Mortal([&released, name] { released.push_back(name); }); };
    Calls calls;
    RefPtr<EventListener> listener = new Recorder(&calls, "listener");
    RefPtr<SubscriptionList> subscriptions = createSubscriptionList();
    subscriptions->subscribe(first, mortal("one"));
    subscriptions->subscribe(second, mortal("two"));
    subscriptions->subscribe(first, mortal("three"));
    subscriptions->subscribe(first, listener);
    CHECK(subscriptions->size() == 4);
    first->fire();
    CHECK(calls.size() == 1);
    CHECK(released.empty());
    subscriptions = nullptr;
    CHECK(released == Calls{"one", "two", "three"});
    CHECK(first->entryCount() == 0);
    CHECK(second->entryCount() == 0);
    CHECK(static_cast<Recorder*>(listener.get())->referenceCount() == 1);
}

TEST_CASE("the null source keeps nothing and is one instance") {
    Dependee* null = getNullDependee();
    CHECK(null == getNullDependee());
    Calls calls;
    RefPtr<EventListener> listener = new Recorder(&calls, "listener");
    RefPtr<Subscription> subscription = subscribe(null, listener);
    CHECK(null->entryCount() == 0);
    null->fire();
    subscription = nullptr;
    CHECK(calls.empty());
    CHECK(static_cast<Recorder*>(listener.get())->referenceCount() == 1);
}

TEST_CASE("combined sources: one of them when the other is null, otherwise both") {
    RefPtr<Dependee> a = new Dependee;
    RefPtr<Dependee> b = new Dependee;
    CHECK(combineDependees(a, nullptr).get() == a.get());
    CHECK(combineDependees(nullptr, b).get() == b.get());
    CHECK(combineDependees(nullptr, nullptr).get() == nullptr);

    RefPtr<Dependee> both = combineDependees(a, b);
    Calls calls;
    RefPtr<EventListener> listener = new Recorder(&calls, "listener");
    RefPtr<Subscription> subscription = subscribe(both, listener);
    a->fire();
    b->fire();
    CHECK(calls.size() == 2);
    subscription = nullptr;
    CHECK(a->entryCount() == 0);
    CHECK(b->entryCount() == 0);
    // The combination holds both sources.
    Dependee* rawA = a.get();
    a = nullptr;
    CHECK(rawA->referenceCount() == 1);
}

TEST_CASE("a one-shot event fires once; a listener that comes later is told at once and not kept") {
    RefPtr<OneShotEvent> once = new OneShotEvent;
    Calls calls;
    std::vector<IEvent*> events;
    RefPtr<EventListener> early = new Recorder(&calls, "early", [&](IEvent* event) { events.push_back(event); });
    RefPtr<Subscription> earlySubscription = subscribe(once, early);
    CHECK_FALSE(once->fired());
    once->trigger();
    CHECK(once->fired());
    CHECK(calls == Calls{"early"});
    CHECK(once->entryCount() == 0);
    CHECK(static_cast<Recorder*>(early.get())->referenceCount() == 2);  // ours and the subscription's
    once->trigger();
    CHECK(calls.size() == 1);

    RefPtr<EventListener> late = new Recorder(&calls, "late", [&](IEvent* event) { events.push_back(event); });
    RefPtr<Subscription> lateSubscription = subscribe(once, late);
    CHECK(calls == Calls{"early", "late"});
    CHECK(events == std::vector<IEvent*>{nullptr, nullptr});
    CHECK(once->entryCount() == 0);
    lateSubscription = nullptr;
    earlySubscription = nullptr;
    CHECK(static_cast<Recorder*>(late.get())->referenceCount() == 1);
}

TEST_CASE("a one-shot event whose listener drops the last reference to it") {
    RefPtr<OneShotEvent> once = new OneShotEvent;
    Calls calls;
    RefPtr<EventListener> dropper = new Recorder(&calls, "dropper", [&](IEvent*) { once = nullptr; });
    RefPtr<EventListener> after = new Recorder(&calls, "after");
    once->addListener(dropper);
    once->addListener(after);
    OneShotEvent* raw = once.get();
    raw->trigger();
    CHECK(calls == Calls{"dropper", "after"});
    CHECK(static_cast<Recorder*>(dropper.get())->referenceCount() == 1);
}

TEST_CASE("an armed join fires once every source has fired, then starts again with none") {
    RefPtr<EventJoin> join = createEventJoin();
    RefPtr<Dependee> a = new Dependee;
    RefPtr<Dependee> b = new Dependee;
    Calls calls;
    RefPtr<EventListener> listener = new Recorder(&calls, "joined");
    RefPtr<Subscription> subscription = subscribe(join, listener);
    join->addSource(a);
    join->addSource(b);
    join->arm();
    CHECK(calls.empty());
    a->fire();
    a->fire();
    CHECK(calls.empty());
    CHECK(join->pendingCount() == 1);
    b->fire();
    CHECK(calls == Calls{"joined"});
    // The items are gone and have unsubscribed.
    CHECK(join->pendingCount() == 0);
    CHECK(a->entryCount() == 0);
    CHECK(b->entryCount() == 0);
    a->fire();
    b->fire();
    CHECK(calls.size() == 1);

    // Still armed: a new source alone makes it fire again.
    join->addSource(a);
    a->fire();
    CHECK(calls.size() == 2);
}

TEST_CASE("a join armed with no pending source fires at once; sources that fired before arming count") {
    Calls calls;
    RefPtr<EventListener> listener = new Recorder(&calls, "joined");
    {
        RefPtr<EventJoin> join = createEventJoin();
        RefPtr<Subscription> subscription = subscribe(join, listener);
        join->arm();
        CHECK(calls.size() == 1);
    }
    {
        RefPtr<EventJoin> join = createEventJoin();
        RefPtr<Subscription> subscription = subscribe(join, listener);
        RefPtr<Dependee> a = new Dependee;
        join->addSource(a);
        a->fire();
        CHECK(calls.size() == 1);
        join->arm();
        CHECK(calls.size() == 2);
    }
}

TEST_CASE("a join over a one-shot event that already fired, and a join dropped while it waits") {
    Calls calls;
    RefPtr<EventListener> listener = new Recorder(&calls, "joined");
    RefPtr<OneShotEvent> once = new OneShotEvent;
    once->trigger();
    RefPtr<Dependee> pending = new Dependee;
    {
        RefPtr<EventJoin> join = createEventJoin();
        RefPtr<Subscription> subscription = subscribe(join, listener);
        join->arm();
        CHECK(calls.size() == 1);
        join->addSource(once);  // done during its own subscribe: the join fires again at once
        CHECK(calls.size() == 2);
        join->addSource(pending);
        CHECK(pending->entryCount() == 1);
    }
    // The dropped join unsubscribed from what it still waited for.
    CHECK(pending->entryCount() == 0);
    pending->fire();
    CHECK(calls.size() == 2);
}

TEST_CASE("a join whose listener drops the last reference to it") {
    RefPtr<EventJoin> join = createEventJoin();
    RefPtr<Dependee> a = new Dependee;
    Calls calls;
    RefPtr<EventListener> dropper = new Recorder(&calls, "dropper", [&](IEvent*) { join = nullptr; });
    join->addListener(dropper);
    join->addSource(a);
    join->arm();
    a->fire();
    CHECK(calls == Calls{"dropper"});
    CHECK_FALSE(join);
    CHECK(a->entryCount() == 0);
}

namespace {

class Watched : public RefCounted {
public:
    Watched() : changedEvent(new Dependee), removedEvent(new Dependee) {}
    Dependee* changed() { return changedEvent; }
    Dependee* removed() { return removedEvent; }
    RefPtr<Dependee> changedEvent;
    RefPtr<Dependee> removedEvent;
};

class Watcher : public RefCounted {
public:
    void onChanged(IEvent*) { calls.push_back("changed"); }
    void onRemoved(IEvent*) { calls.push_back("removed"); }
    Calls calls;
};

}  // namespace

TEST_CASE("a pair listener subscribes two members to the two events of an object until it dies") {
    RefPtr<Watched> watched = new Watched;
    RefPtr<Watcher> watcher = new Watcher;
    RefPtr<PairListener> pair =
        PairListener::create(watcher.get(), &Watcher::onChanged, &Watcher::onRemoved, watched.get(), &Watched::changed,
                             &Watched::removed);
    watched->changedEvent->fire();
    watched->removedEvent->fire();
    CHECK(watcher->calls == Calls{"changed", "removed"});
    pair = nullptr;
    CHECK(watched->changedEvent->entryCount() == 0);
    CHECK(watched->removedEvent->entryCount() == 0);
    CHECK(watcher->referenceCount() == 1);
}

#include <doctest/doctest.h>

#include "core/make.h"
#include "core/platform/platform.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "fatalrecorder.h"

#include <type_traits>

namespace {

// Counts its own destructions in a counter the test owns.
class Tracked : public RefCounted {
public:
    explicit Tracked(int* destroyed) : destroyed(destroyed) {}
    ~Tracked() override { ++*destroyed; }

    RefPtr<Tracked> child;

private:
    int* destroyed;
};

class DerivedTracked : public Tracked {
public:
    using Tracked::Tracked;
};

// A composite: the panel owns its window; the window answers its own number
// and passes every other number to its owner.
const uint32_t windowInterface = 1;
const uint32_t panelInterface = 42;

class Window : public RefCounted {
public:
    IBase* owner = nullptr;
    IBase* getIface(uint32_t number) override {
        if (number == windowInterface)
            return this;
        return owner ? owner->getIface(number) : nullptr;
    }
};

class Panel : public RefCounted {
public:
    Panel() : window(new Window) { window->owner = this; }
    IBase* getIface(uint32_t number) override {
        if (number == panelInterface)
            return this;
        if (number == windowInterface)
            return window.get();
        return nullptr;
    }
    RefPtr<Window> window;
};

// A class that keeps its own count instead of deriving from RefCounted.
struct SelfCounted {
    int count = 0;
    int deleted = 0;
    void retain() { ++count; }
    void release() {
        if (--count == 0)
            ++deleted;
    }
};

// Something that holds what is handed to it, as a window holds its owner.
struct Holder {
    RefPtr<RefCounted> held;
};

// Its set-up hands it out: a handler takes and drops a reference (as a
// window's first messages do), and a holder may keep one.
class Widget : public RefCounted {
    MADE_BY_MAKE;

public:
    ~Widget() override { ++*destroyed; }

    int setUps = 0;
    int countDuringSetUp = 0;

private:
    Widget(int* destroyed, Holder* holder) : destroyed(destroyed), holder(holder) {}
    void setUp() {
        ++setUps;
        countDuringSetUp = referenceCount();
        RefPtr<Widget> handler(this);
        if (holder)
            holder->held = this;
    }

    int* destroyed;
    Holder* holder;
};

}  // namespace

TEST_CASE("a RefPtr that lets go of the only reference deletes the object exactly once") {
    int destroyed = 0;
    Tracked* object = new Tracked(&destroyed);
    CHECK(object->referenceCount() == 0);
    {
        RefPtr<Tracked> holder(object);
        CHECK(object->referenceCount() == 1);
        RefPtr<Tracked> copy(holder);
        CHECK(object->referenceCount() == 2);
    }
    CHECK(destroyed == 1);
}

TEST_CASE("assigning a RefPtr its own pointee keeps the count and the object") {
    int destroyed = 0;
    RefPtr<Tracked> holder(new Tracked(&destroyed));
    SUBCASE("as a RefPtr") {
        RefPtr<Tracked>& same = holder;
        holder = same;
    }
    SUBCASE("as a plain pointer") { holder = holder.get(); }
    SUBCASE("by moving into itself") {
        RefPtr<Tracked>& same = holder;
        holder = static_cast<RefPtr<Tracked>&&>(same);
    }
    REQUIRE(holder != nullptr);
    CHECK(holder->referenceCount() == 1);
    CHECK(destroyed == 0);
}

TEST_CASE("assigning an object that only the old pointee keeps alive keeps it alive") {
    int destroyed = 0;
    RefPtr<Tracked> holder(new Tracked(&destroyed));
    holder->child = new Tracked(&destroyed);
    holder = holder->child.get();
    CHECK(destroyed == 1);  // the old parent, not the child
    REQUIRE(holder != nullptr);
    CHECK(holder->referenceCount() == 1);
    holder = nullptr;
    CHECK(destroyed == 2);
}

TEST_CASE("a count-0 object given to a temporary holder is deleted when the holder lets go") {
    int destroyed = 0;
    Tracked* object = new Tracked(&destroyed);
    { RefPtr<Tracked> temporary(object); }
    CHECK(destroyed == 1);
}

TEST_CASE("RefPtr converts from a derived type, moves and compares with null") {
    int destroyed = 0;
    RefPtr<DerivedTracked> derived(new DerivedTracked(&destroyed));
    RefPtr<Tracked> base(derived);
    CHECK(base.get() == derived.get());
    CHECK(derived->referenceCount() == 2);
    RefPtr<Tracked> moved(static_cast<RefPtr<Tracked>&&>(base));
    CHECK(base == nullptr);
    CHECK(moved->referenceCount() == 2);
    base = derived;
    CHECK(derived->referenceCount() == 3);
    derived = nullptr;
    moved = nullptr;
    CHECK(destroyed == 0);
    base = nullptr;
    CHECK(destroyed == 1);
    RefPtr<Tracked> empty;
    CHECK(!empty);
}

TEST_CASE("RefPtr works with a class that keeps its own count") {
    SelfCounted object;
    {
        RefPtr<SelfCounted> first(&object);
        RefPtr<SelfCounted> second(first);
        CHECK(object.count == 2);
    }
    CHECK(object.count == 0);
    CHECK(object.deleted == 1);
}

TEST_CASE("getIface reaches every interface of a composite and does not retain") {
    RefPtr<Panel> panel(new Panel);
    Window* window = panel->window.get();
    int windowCount = window->referenceCount();
    int panelCount = panel->referenceCount();

    CHECK(window->getIface(panelInterface) == panel.get());
    CHECK(window->getIface(windowInterface) == window);
    CHECK(panel->getIface(windowInterface) == window);
    CHECK(window->getIface(7) == nullptr);
    CHECK(panel->getIface(7) == nullptr);

    CHECK(window->referenceCount() == windowCount);
    CHECK(panel->referenceCount() == panelCount);

    window->owner = nullptr;  // a window without owner answers only its own number
    CHECK(window->getIface(panelInterface) == nullptr);
}

TEST_CASE("the default getIface answers null") {
    int destroyed = 0;
    RefPtr<Tracked> object(new Tracked(&destroyed));
    CHECK(object->getIface(1) == nullptr);
    CHECK(object->getIface(20) == nullptr);
}

#ifdef VESK_CHECKED
TEST_CASE("checked builds stop on a release without a reference") {
    FatalRecorder recorder;
    int destroyed = 0;
    Tracked* object = new Tracked(&destroyed);
    object->release();
    REQUIRE(lastFatal != nullptr);
    CHECK(doctest::String(lastFatal) == "RefCounted::release on an object whose count is already 0");
    // The hook returned: the object is left alone.
    CHECK(destroyed == 0);
    CHECK(object->referenceCount() == 0);
    delete object;
    CHECK(destroyed == 1);
}

TEST_CASE("checked builds stop on deleting an object that is still referenced") {
    FatalRecorder recorder;
    int destroyed = 0;
    Tracked* object = new Tracked(&destroyed);
    object->retain();
    delete object;
    REQUIRE(lastFatal != nullptr);
    CHECK(doctest::String(lastFatal) == "RefCounted: object deleted while it is still referenced");
}

#endif

TEST_CASE("a correct lifetime does not trip the checks") {
    FatalRecorder recorder;
    int destroyed = 0;
    {
        RefPtr<Tracked> holder(new Tracked(&destroyed));
        holder->child = new Tracked(&destroyed);
        Tracked onStack(&destroyed);  // never counted, destroyed at count 0
    }
    CHECK(destroyed == 3);
    CHECK(lastFatal == nullptr);
}

TEST_CASE("make adopts before the set-up, which may take and drop references, and answers its own RefPtr") {
    int destroyed = 0;
    {
        RefPtr<Widget> widget = make<Widget>(&destroyed, nullptr);
        CHECK(destroyed == 0);
        CHECK(widget->setUps == 1);
        CHECK(widget->countDuringSetUp == 1);
        // The caller's reference is the only one.
        CHECK(widget->referenceCount() == 1);
    }
    CHECK(destroyed == 1);

    // What the set-up handed out keeps its references beside the caller's.
    Holder holder;
    RefPtr<Widget> held = make<Widget>(&destroyed, &holder);
    CHECK(held->referenceCount() == 2);
    held = nullptr;
    CHECK(destroyed == 1);
    holder.held = nullptr;
    CHECK(destroyed == 2);

    // What nobody keeps goes at the end of its statement.
    make<Widget>(&destroyed, nullptr);
    CHECK(destroyed == 3);
}

TEST_CASE("make answers a RefPtr, and a passing RefPtr answers whether it holds anything") {
    static_assert(std::is_same<decltype(make<Widget>(nullptr, nullptr)), RefPtr<Widget>>::value,
                  "what make answers is its caller's reference");
    int destroyed = 0;
    CHECK(bool(RefPtr<Tracked>(new Tracked(&destroyed))));
    CHECK_FALSE(RefPtr<Tracked>());
    CHECK(RefPtr<Tracked>() == nullptr);
    CHECK(destroyed == 1);
}

TEST_CASE("handOver gives a reference up without deleting; on a count of 0 a checked build stops") {
    int destroyed = 0;
    Holder holder;
    RefPtr<Widget> widget = make<Widget>(&destroyed, &holder);
    widget->retain();
    widget->handOver();
    CHECK(widget->referenceCount() == 2);
    holder.held = nullptr;
    widget = nullptr;
    CHECK(destroyed == 1);

#ifdef VESK_CHECKED
    FatalRecorder recorder;
    RefPtr<Widget> last = make<Widget>(&destroyed, nullptr);
    last->handOver();
    CHECK(lastFatal == nullptr);
    CHECK(last->referenceCount() == 0);
    // Nothing is left to give up.
    last->handOver();
    CHECK(lastFatal != nullptr);
    CHECK(last->referenceCount() == 0);
    // The reference the RefPtr lets go of.
    last->retain();
    last = nullptr;
    CHECK(destroyed == 2);
#endif
}

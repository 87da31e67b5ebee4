// The router of database pushes over a channel of the test's own: one
// registration per table type; each push reaches the listeners of its own
// subscription, in the order they were added, and a listener can take itself
// or others off while a push is being handed out.

#include "common/dbhelper.h"

#include "base/message.h"

#include <doctest/doctest.h>

#include <map>
#include <string>
#include <vector>

namespace {

const uint32_t outageType = 18;

// Keeps the type handlers as the message switch does: one per type, for as
// long as its registration is held.
class FakeChannel : public MirrorChannel {
public:
    class Registration : public Request {
    public:
        Registration(FakeChannel* channel, uint32_t type, const Callback& callback)
            : channel(channel), type(type), callback(callback) {}
        ~Registration() override {
            auto found = channel->handlers.find(type);
            if (found != channel->handlers.end() && found->second == this)
                channel->handlers.erase(found);
        }
        FakeChannel* channel;
        uint32_t type;
        Callback callback;
    };

    RefPtr<Request> request(Message&, const Callback&) override { return nullptr; }
    RefPtr<Request> addTypeHandler(uint32_t type, const Callback& callback) override {
        ++registrations;
        Registration* registration = new Registration(this, type, callback);
        handlers[type] = registration;
        return registration;
    }
    // A push as the switch hands it out: to the handler of its type.
    void deliver(const Message& push) {
        auto found = handlers.find(push.getU32("sys-type"));
        if (found != handlers.end())
            found->second->callback(push);
    }

    std::map<uint32_t, Registration*> handlers;
    int registrations = 0;
};

struct Listener {
    std::string name;
    std::vector<std::string>* heard;
    DBHelper* helper;
    // Taken off by this listener when it hears a push.
    Listener* removes;
    uint32_t subscription;

    void onPush(const Message& push) {
        heard->push_back(name + ":" + std::to_string(push.getU32("sys-cmd")));
        if (removes)
            helper->removeListener(outageType, removes->subscription, removes->callback());
    }
    DBHelper::Callback callback() { return DBHelper::bind<Listener, &Listener::onPush>(this); }
};

Message push(uint32_t subscription, uint32_t command, bool withId = true, uint32_t type = outageType) {
    Message message;
    message.setU32("sys-type", type);
    message.setU32("sys-cmd", command);
    if (withId)
        message.setU32("subscriptionID", subscription);
    message.set("data", string(24, '\x01'));
    return message;
}

}  // namespace

TEST_CASE("Pushes reach only the listeners of their subscription, in the order they were added") {
    RefPtr<FakeChannel> channel = new FakeChannel;
    RefPtr<DBHelper> helper = new DBHelper(channel);
    std::vector<std::string> heard;
    Listener a{"a", &heard, helper, nullptr, 1};
    Listener b{"b", &heard, helper, nullptr, 2};
    Listener c{"c", &heard, helper, nullptr, 1};
    Listener zero{"zero", &heard, helper, nullptr, 0};
    helper->addListener(outageType, 1, a.callback());
    helper->addListener(outageType, 2, b.callback());
    helper->addListener(outageType, 1, c.callback());
    helper->addListener(outageType, 0, zero.callback());
    CHECK(helper->typeCount() == 1);
    // One registration for the type, however many listeners.
    CHECK(channel->registrations == 1);
    CHECK(channel->handlers.size() == 1);

    channel->deliver(push(1, 3));
    channel->deliver(push(2, 4));
    channel->deliver(push(7, 5));                          // nobody's subscription
    channel->deliver(push(1, 3, true, 69));                // a type nobody listens to
    helper->dispatch(69, push(1, 3, true, 69));
    channel->deliver(push(0, 19, false));                  // no id: subscription 0
    CHECK(heard == std::vector<std::string>{"a:3", "c:3", "b:4", "zero:19"});

    // A second type gets its own registration; the helper's end releases
    // both, and the switch forgets them.
    Listener other{"other", &heard, helper, nullptr, 1};
    helper->addListener(70, 1, other.callback());
    CHECK(channel->registrations == 2);
    CHECK(helper->typeCount() == 2);
    helper = nullptr;
    CHECK(channel->handlers.empty());
}

TEST_CASE("removeListener takes off every equal callback and nothing else; lists and types stay") {
    RefPtr<DBHelper> helper = new DBHelper(nullptr);
    std::vector<std::string> heard;
    Listener a{"a", &heard, helper, nullptr, 1};
    Listener b{"b", &heard, helper, nullptr, 1};
    helper->addListener(outageType, 1, a.callback());
    helper->addListener(outageType, 1, b.callback());
    helper->addListener(outageType, 1, a.callback());
    CHECK(helper->listenerCount(outageType, 1) == 3);

    helper->removeListener(outageType, 1, a.callback());
    CHECK(helper->listenerCount(outageType, 1) == 1);
    // Unknown type, unknown subscription: no fault, no change.
    helper->removeListener(70, 1, b.callback());
    helper->removeListener(outageType, 9, b.callback());
    helper->dispatch(outageType, push(1, 3));
    CHECK(heard == std::vector<std::string>{"b:3"});

    helper->removeListener(outageType, 1, b.callback());
    CHECK(helper->listenerCount(outageType, 1) == 0);
    CHECK(helper->typeCount() == 1);
    helper->dispatch(outageType, push(1, 3));
    CHECK(heard.size() == 1);
}

TEST_CASE("A listener that removes a later one during a push keeps that one from hearing it") {
    RefPtr<DBHelper> helper = new DBHelper(nullptr);
    std::vector<std::string> heard;
    Listener later{"later", &heard, helper, nullptr, 1};
    Listener first{"first", &heard, helper, &later, 1};
    Listener self{"self", &heard, helper, nullptr, 1};
    self.removes = &self;
    helper->addListener(outageType, 1, first.callback());
    helper->addListener(outageType, 1, self.callback());
    helper->addListener(outageType, 1, later.callback());

    helper->dispatch(outageType, push(1, 4));
    CHECK(heard == std::vector<std::string>{"first:4", "self:4"});
    helper->dispatch(outageType, push(1, 5));
    CHECK(heard == std::vector<std::string>{"first:4", "self:4", "first:5"});
}

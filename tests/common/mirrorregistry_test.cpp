#include "common/mirrorregistry.h"
#include "mirrorfixtures.h"

#include <doctest/doctest.h>

#include <map>

namespace {

const uint32_t rootType = 1;

ObjectInterface* rootEntryInterface();

// A root list entry: one server type.
class RootEntry : public BaseObject {
public:
    RootEntry() : ordered(false) {}
    const char* getTypeName() const override { return "Mirror Test Type Entry"; }
    ObjectInterface* getObjectInterface() const override { return rootEntryInterface(); }

    string type;
    bool ordered;
};

RefPtr<BaseObject> createRootEntry() {
    return new RootEntry;
}

ObjectInterface* rootEntryInterface() {
    static ObjectInterface* iface = nullptr;
    if (iface)
        return iface;
    iface = new ObjectInterface(createRootEntry, registerBaseObjectType());
    iface->addProperty("type", &RootEntry::type, 96000);
    iface->addProperty("ordered", &RootEntry::ordered, 96001);
    return iface;
}

string typeOfEntry(BaseObject* entry) {
    return static_cast<RootEntry*>(entry)->type;
}
bool orderedOfEntry(BaseObject* entry) {
    return static_cast<RootEntry*>(entry)->ordered;
}
const RootEntryAccess entryAccess = {&typeOfEntry, &orderedOfEntry};

// The client's variant of the item class: same members and type name.
class ClientMirrorItem : public MirrorItem {
public:
    ClientMirrorItem() { label = "client"; }
};

// A class whose type the server does not list.
class UnlistedItem : public MirrorItem {
public:
    const char* getTypeName() const override { return "Mirror Test Unlisted"; }
};

// Routes by "sys-type" to one fake server per type.
class RoutingChannel : public MirrorChannel {
public:
    RefPtr<Request> request(Message& message, const Callback& callback) override {
        return servers.at(message.getU32("sys-type"))->request(message, callback);
    }
    RefPtr<Request> addTypeHandler(uint32_t type, const Callback& callback) override {
        return servers.at(type)->addTypeHandler(type, callback);
    }
    void deliverAll() {
        bool any = true;
        while (any) {
            any = false;
            for (auto& server : servers)
                if (server.second->waiting()) {
                    server.second->deliverAll();
                    any = true;
                }
        }
    }
    std::map<uint32_t, RefPtr<FakeServer>> servers;
};

struct Session {
    Session() : channel(new RoutingChannel) {
        FakeServer* root = new FakeServer(rootType, false, 10);
        channel->servers[rootType] = root;
        channel->servers[40] = new FakeServer(40, false, 10);
        channel->servers[41] = new FakeServer(41, true, 10);
        channel->servers[42] = new FakeServer(42, false, 10);
        channel->servers[40]->add("item", 5);
        listType(40, "Mirror Test Item", false);
        listType(41, "Mirror Test Ordered Item", true);
        registry = new MirrorRegistry(channel);
        RefPtr<AMirror> list = new TypedMirror<RootEntry>(false);
        list->id = rootType;
        registry->setRootList(list, &entryAccess);
    }
    void listType(uint32_t number, const char* name, bool ordered) {
        FakeServer* root = channel->servers[rootType];
        Message extra;
        extra.setString("type", name);
        extra.setBool("ordered", ordered);
        root->extras[number] = extra;
        root->nextNewId = number;
        root->add(name, 0);
    }
    RefPtr<RoutingChannel> channel;
    RefPtr<MirrorRegistry> registry;
};

}  // namespace

TEST_CASE("the registry makes one mirror per type, found by the class's type name") {
    Session s;
    CHECK(getMirror<MirrorItem>(s.registry) == nullptr);  // root list not loaded
    s.channel->deliverAll();
    REQUIRE(s.registry->rootList()->isLoaded());
    AMirror* mirror = getMirror<MirrorItem>(s.registry);
    REQUIRE(mirror);
    CHECK(getMirror<MirrorItem>(s.registry) == mirror);
    CHECK(s.channel->servers[40]->requestCount == 1);
    CHECK(mirror->id == 40);
    CHECK(mirror->type == "Mirror Test Item");
    CHECK_FALSE(mirror->isOrdered());
    CHECK(getMirror<OrderedItem>(s.registry)->isOrdered());
    CHECK(getMirror<UnlistedItem>(s.registry) == nullptr);
    s.channel->deliverAll();
    CHECK(mirror->isLoaded());
    CHECK(mirror->size() == 1);
}

TEST_CASE("the first class asked for a type decides the class of its objects") {
    Session s;
    s.channel->deliverAll();
    AMirror* client = getMirror<ClientMirrorItem>(s.registry);
    AMirror* model = getMirror<MirrorItem>(s.registry);
    CHECK(client == model);
    s.channel->deliverAll();
    CHECK(static_cast<MirrorItem*>(model->find(1))->label == "client");
}

TEST_CASE("types that leave and join the root list leave and rejoin the registry") {
    Session s;
    s.channel->deliverAll();
    RefPtr<AMirror> held = getMirror<MirrorItem>(s.registry);
    s.channel->deliverAll();
    s.channel->servers[rootType]->remove(40);
    CHECK(s.registry->find(40) == nullptr);
    CHECK(getMirror<MirrorItem>(s.registry) == nullptr);
    // The held mirror hears nothing more.
    s.channel->servers[40]->change(1, "changed", 9);
    CHECK(held->find(1)->name == "item");

    // A mirror registered before its type is listed: refused at first, it
    // subscribes again when the root list announces the type.
    FakeServer* late = s.channel->servers[42];
    late->add("late", 1);
    late->subscribeError = "unknown type";
    RefPtr<AMirror> mirror = new TypedMirror<MirrorItem>(false);
    s.registry->add(mirror, 42);
    s.channel->deliverAll();
    CHECK(mirror->loadFailed());
    late->subscribeError.clear();
    s.listType(42, "Late Type", false);
    s.channel->deliverAll();
    CHECK(mirror->isLoaded());
    CHECK(mirror->size() == 1);
}

TEST_CASE("a cleared registry answers nothing and lets go of its mirrors") {
    Session s;
    s.channel->deliverAll();
    RefPtr<AMirror> mirror = getMirror<MirrorItem>(s.registry);
    s.registry->clear();
    CHECK(s.registry->find(40) == nullptr);
    CHECK(getMirror<MirrorItem>(s.registry) == nullptr);
    CHECK(mirror->referenceCount() == 1);
}

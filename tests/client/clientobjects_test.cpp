#include "client/views/clientobjects.h"
#include "common/amap.h"
#include "common/devicetypes.h"
#include "common/mirrorregistry.h"
#include "common/registertypes.h"
#include "common/typedmirror.h"
#include "../common/mirrorfixtures.h"

#include "base/message.h"
#include "base/propertytype.h"

#include <doctest/doctest.h>

#include <string.h>

#include <map>

namespace {

const uint32_t everyProperty = MASK_CONFIG | MASK_STATE | MASK_SERVER;

// Without RTTI: two objects are of one class when they share the table of
// virtual operations.
bool sameClass(const BaseObject* a, const BaseObject* b) {
    return *reinterpret_cast<void* const*>(a) == *reinterpret_cast<void* const*>(b);
}

Message savedAll(BaseObject& object) {
    Message message;
    object.save(message, everyProperty);
    return message;
}

bool sameFields(const Message& a, const Message& b) {
    if (a.size() != b.size())
        return false;
    for (const MessageField *x = a.begin(), *y = b.begin(); x != a.end(); ++x, ++y)
        if (x->name.str() != y->name.str() || x->value != y->value)
            return false;
    return true;
}

// What the client class does otherwise on purpose: `prepare` gives the
// model object the client's own defaults, `unsent` is a field its save
// leaves out.
template <class Client, class Model>
void checkLikeModel(const char* typeName, void (*prepare)(Model&) = nullptr, const char* unsent = nullptr) {
    CAPTURE(typeName);
    static_assert(std::is_base_of<Model, Client>::value, "a client class derives from its model class");
    CHECK(sizeof(Client) == sizeof(Model));
    Client client;
    Model model;
    CHECK(strcmp(client.getTypeName(), typeName) == 0);
    CHECK(strcmp(model.getTypeName(), typeName) == 0);
    REQUIRE(model.getObjectInterface() != nullptr);
    CHECK(client.getObjectInterface() == model.getObjectInterface());
    CHECK(client.id == BaseObject::noId);
    CHECK(client.referenceCount() == 0);
    CHECK(client.changeSnapshot == nullptr);
    if (prepare)
        prepare(model);
    Message fromModel = savedAll(model);
    if (unsent)
        CHECK(fromModel.remove(unsent));
    CHECK(sameFields(savedAll(client), fromModel));
    CHECK_FALSE(sameClass(&client, &model));
}

// The target sits in a map beside another object, is held twice and has a
// change snapshot; the assignment must leave all of that as it was.
template <class Client>
void checkAssignmentKeepsPlace(const char* typeName) {
    CAPTURE(typeName);
    RefPtr<AMap> map = new AMap;
    RefPtr<Client> target = new Client;
    RefPtr<Client> neighbour = new Client;
    target->id = 5;
    neighbour->id = 9;
    map->insertObj(target);
    map->insertObj(neighbour);
    Message first;
    target->save(first, everyProperty | SAVE_CHANGED);
    ChangeSnapshot* snapshot = target->changeSnapshot;
    REQUIRE(snapshot != nullptr);

    Client source;
    source.id = 5;
    source.name = "copied";
    *target = source;

    CHECK(target->referenceCount() == 2);
    CHECK(target->changeSnapshot == snapshot);
    CHECK(map->find(5) == target);
    CHECK(map->find(9) == neighbour);
    CHECK(map->next(target) == neighbour);
    CHECK(sameFields(savedAll(*target), savedAll(source)));
    CHECK(source.referenceCount() == 0);
    CHECK(source.changeSnapshot == nullptr);
    map->clear();
}

string typeOfEntry(BaseObject* entry) {
    return static_cast<ObjectList*>(entry)->type;
}
bool orderedOfEntry(BaseObject* entry) {
    return static_cast<ObjectList*>(entry)->ordered;
}
const RootEntryAccess entryAccess = {&typeOfEntry, &orderedOfEntry};

const uint32_t rootType = 1;
const uint32_t deviceType = 20;
const uint32_t functionType = 30;

// A server per type, reached by "sys-type"; its root list names the types
// of the login, "Function" and itself.
class LoginServer : public MirrorChannel {
public:
    LoginServer() {
        servers[rootType] = new FakeServer(rootType, false, 10);
        listType(rootType, "Object List");
        const char* loginTypes[] = {"Device", "Service", "Discover Info", "File", "Zorvanix File", "Network Map",
            "Tool", "Agent"};
        uint32_t number = deviceType;
        for (const char* name : loginTypes)
            listType(number++, name);
        listType(functionType, "Function");
        servers[deviceType]->add("router", 0);
    }
    void listType(uint32_t number, const char* name) {
        if (!servers.count(number))
            servers[number] = new FakeServer(number, false, 10);
        FakeServer* root = servers[rootType];
        Message extra;
        extra.setString("type", name);
        extra.setBool("ordered", false);
        root->extras[number] = extra;
        root->nextNewId = number;
        root->add(name, 0);
    }
    RefPtr<Request> request(Message& message, const Callback& callback) override {
        return servers.at(message.getU32("sys-type"))->request(message, callback);
    }
    RefPtr<Request> addTypeHandler(uint32_t type, const Callback& callback) override {
        return servers.at(type)->addTypeHandler(type, callback);
    }
    void deliverAll() {
        for (bool any = true; any;) {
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

// A registry whose root list has loaded, made as the client makes it.
struct LoggedIn {
    LoggedIn() : server(new LoginServer) {
        registerTypes();
        registry = new MirrorRegistry(server);
        RefPtr<AMirror> root = new TypedMirror<ClientObjectList>(false);
        root->id = rootType;
        registry->setRootList(root, &entryAccess);
        server->deliverAll();
    }
    ~LoggedIn() { registry->clear(); }
    RefPtr<LoginServer> server;
    RefPtr<MirrorRegistry> registry;
};

// The mirror asked with the model class is the one asked with the client
// class, and makes client objects.
template <class Client, class Model>
void checkServedAsClient(MirrorRegistry* registry, const char* typeName) {
    CAPTURE(typeName);
    AMirror* mirror = getMirror<Model>(registry);
    REQUIRE(mirror != nullptr);
    CHECK(getMirror<Client>(registry) == mirror);
    RefPtr<BaseObject> made = mirror->createObject();
    Client reference;
    CHECK(sameClass(made, &reference));
}

}  // namespace

TEST_CASE("client classes have the members, defaults, name and descriptor of their model classes") {
    registerTypes();
    // A client device's field shows the placeholder, and its save leaves out
// the password it was not asked to change.
checkLikeModel<ClientDevice, Device>(
        "Device", [](Device& model) { model.passwordCopy = ClientDevice::passwordPlaceholder; }, "pwd");
    checkLikeModel<ClientService, Service>("Service");
    checkLikeModel<ClientDiscoverInfo, DiscoverInfo>("Discover Info");
    checkLikeModel<ClientFile, File>("File");
    checkLikeModel<ClientZorvanixFile, ZorvanixFile>("Zorvanix File");
    checkLikeModel<ClientNetworkMap, NetworkMap>("Network Map");
    checkLikeModel<ClientTool, Tool>("Tool");
    checkLikeModel<ClientAgent, Agent>("Agent");
    checkLikeModel<ClientObjectList, ObjectList>("Object List");
    checkLikeModel<ClientFunction, Function>("Function");
    checkLikeModel<ClientZorvanixInterface, ZorvanixInterface>("Zorvanix Interface");
}

TEST_CASE("assigning a client object copies its values but keeps the target's count, snapshot and index place") {
    registerTypes();
    checkAssignmentKeepsPlace<ClientDevice>("Device");
    checkAssignmentKeepsPlace<ClientService>("Service");
    checkAssignmentKeepsPlace<ClientDiscoverInfo>("Discover Info");
    checkAssignmentKeepsPlace<ClientFile>("File");
    checkAssignmentKeepsPlace<ClientZorvanixFile>("Zorvanix File");
    checkAssignmentKeepsPlace<ClientNetworkMap>("Network Map");
    checkAssignmentKeepsPlace<ClientTool>("Tool");
    checkAssignmentKeepsPlace<ClientAgent>("Agent");
    checkAssignmentKeepsPlace<ClientObjectList>("Object List");
    checkAssignmentKeepsPlace<ClientFunction>("Function");
    checkAssignmentKeepsPlace<ClientZorvanixInterface>("Zorvanix Interface");
}

TEST_CASE("a typed mirror of client devices makes and copies client devices") {
    registerTypes();
    RefPtr<TypedMirror<ClientDevice>> mirror = new TypedMirror<ClientDevice>(false);
    RefPtr<BaseObject> made = mirror->createObject();
    ClientDevice reference;
    CHECK(sameClass(made, &reference));

    RefPtr<BaseObject> target = mirror->createObject();
    ClientDevice source;
    source.addresses.push_back(0x0A000001);
    source.user = "operator";
    source.status = uint32_t(DeviceStatus::down);
    mirror->copyObject(target, &source);
    ClientDevice* copied = static_cast<ClientDevice*>(target.get());
    CHECK(copied->referenceCount() == 1);
    CHECK(copied->addresses == source.addresses);
    CHECK(copied->user == "operator");
    CHECK(copied->status == DeviceStatus::down);
}

TEST_CASE("after the login mirrors are asked with client classes, model-class callers get them") {
    LoggedIn session;
    vector<AMirror*> mirrors = requestLoginMirrors(session.registry);
    CHECK(mirrors.size() == 9);
    CHECK(mirrors[0] == session.registry->rootList());
    checkServedAsClient<ClientObjectList, ObjectList>(session.registry, "Object List");
    checkServedAsClient<ClientDevice, Device>(session.registry, "Device");
    checkServedAsClient<ClientService, Service>(session.registry, "Service");
    checkServedAsClient<ClientDiscoverInfo, DiscoverInfo>(session.registry, "Discover Info");
    checkServedAsClient<ClientFile, File>(session.registry, "File");
    checkServedAsClient<ClientZorvanixFile, ZorvanixFile>(session.registry, "Zorvanix File");
    checkServedAsClient<ClientNetworkMap, NetworkMap>(session.registry, "Network Map");
    checkServedAsClient<ClientTool, Tool>(session.registry, "Tool");
    checkServedAsClient<ClientAgent, Agent>(session.registry, "Agent");
    // Functions wait for their list window.
    CHECK(session.registry->find(functionType) == nullptr);

    // The device the server sends arrives as a client device.
    session.server->deliverAll();
    AMirror* devices = getMirror<Device>(session.registry);
    CHECK(session.server->servers[deviceType]->requestCount == 2);  // one subscribe, one page
    REQUIRE(devices->size() == 1);
    ClientDevice reference;
    CHECK(sameClass(devices->find(1), &reference));
    CHECK(devices->find(1)->name == "router");
}

TEST_CASE("a type without a server entry is skipped by the login mirrors") {
    LoggedIn session;
    session.server->servers[rootType]->remove(deviceType + 1);  // "Service"
    vector<AMirror*> mirrors = requestLoginMirrors(session.registry);
    CHECK(mirrors.size() == 8);
    CHECK(getMirror<Service>(session.registry) == nullptr);
    CHECK(getMirror<Device>(session.registry) != nullptr);
}

#pragma once
// The client's own classes of the model types that its lists show: each has
// exactly the members, defaults, type name and descriptor of its model class,
// so that a mirror made with it serves every caller that asks with the model
// class. They are where the client changes how objects look in lists and,
// for devices and services, reworks what a load or save produced.
//
// A mirror's objects are of the class of the first request for its type, so
// the session asks for the login-time types with these classes before any
// window asks with the model class.

#include "base/object.h"
#include "common/basetypes.h"
#include "common/devicetypes.h"
#include "common/networktypes.h"
#include "common/routertypes.h"
#include "vector.h"

#include <stdint.h>

class AMirror;
class Message;
class MirrorRegistry;

class ClientDevice : public Device {
public:
    // Run after the model's load and save; they add nothing yet.
    void load(const Message& message, uint32_t mask) override;
    void save(Message& message, uint32_t mask) override;
};

class ClientService : public Service {
public:
    // Runs after the model's load; adds nothing yet.
    void load(const Message& message, uint32_t mask) override;
};

class ClientDiscoverInfo : public DiscoverInfo {};
class ClientFile : public File {};
class ClientZorvanixFile : public ZorvanixFile {};
class ClientNetworkMap : public NetworkMap {};
class ClientTool : public Tool {};
class ClientAgent : public Agent {};
class ClientObjectList : public ObjectList {};
// Not loaded at login: the function list and the router interface list ask
// with these when they open.
class ClientFunction : public Function {};
class ClientZorvanixInterface : public ZorvanixInterface {};

// Asks the registry for the mirrors that the login sequence loads, each
// with its client class (the root list answers for "Object List"). Answers
// the mirrors of the types the server lists (borrowed), in asking order.
vector<AMirror*> requestLoginMirrors(MirrorRegistry* registry);

#include "client/views/clientobjects.h"

#include "common/mirrorregistry.h"

// Mirrors copy and index these as their model class: no member of their own.
static_assert(sizeof(ClientDevice) == sizeof(Device), "no members of its own");
static_assert(sizeof(ClientService) == sizeof(Service), "no members of its own");
static_assert(sizeof(ClientDiscoverInfo) == sizeof(DiscoverInfo), "no members of its own");
static_assert(sizeof(ClientFile) == sizeof(File), "no members of its own");
static_assert(sizeof(ClientZorvanixFile) == sizeof(ZorvanixFile), "no members of its own");
static_assert(sizeof(ClientNetworkMap) == sizeof(NetworkMap), "no members of its own");
static_assert(sizeof(ClientTool) == sizeof(Tool), "no members of its own");
static_assert(sizeof(ClientAgent) == sizeof(Agent), "no members of its own");
static_assert(sizeof(ClientObjectList) == sizeof(ObjectList), "no members of its own");
static_assert(sizeof(ClientFunction) == sizeof(Function), "no members of its own");
static_assert(sizeof(ClientZorvanixInterface) == sizeof(ZorvanixInterface), "no members of its own");

void ClientDevice::load(const Message& message, uint32_t mask) {
    Device::load(message, mask);
}

void ClientDevice::save(Message& message, uint32_t mask) {
    Device::save(message, mask);
}

void ClientService::load(const Message& message, uint32_t mask) {
    Service::load(message, mask);
}

vector<AMirror*> requestLoginMirrors(MirrorRegistry* registry) {
    AMirror* asked[] = {
        getMirror<ClientObjectList>(registry),
        getMirror<ClientDevice>(registry),
        getMirror<ClientService>(registry),
        getMirror<ClientDiscoverInfo>(registry),
        getMirror<ClientFile>(registry),
        getMirror<ClientZorvanixFile>(registry),
        getMirror<ClientNetworkMap>(registry),
        getMirror<ClientTool>(registry),
        getMirror<ClientAgent>(registry),
    };
    vector<AMirror*> found;
    for (AMirror* mirror : asked)
        if (mirror)
            found.push_back(mirror);
    return found;
}

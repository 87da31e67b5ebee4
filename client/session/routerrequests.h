#pragma once
// The requests for a managed router's own tables, which the server relays
// to the router: the fetch of a table, whose answer comes as pushes to the
// type's mirror, and the commands on a type. Nothing goes while the session
// is not connected: the mirrors keep what they hold.
//
// Also the names of a router's interfaces and neighbours by their "oid",
// which is how router objects name them: one source for the router panel,
// the router windows and the tool windows.

#include <stdint.h>

class AMirror;
class IEnum;
class MirrorRegistry;
class Session;

// The server's commands for router objects.
enum class RouterCommand : uint32_t {
    fetch = 0x10001,
    trafficPoll = 0x10002,
    packageEnable = 0x1000A,
    packageDisable = 0x1000C,
    packageUninstall = 0x1000D,
    packageUnschedule = 0x1000E,
};

// Asks the server to read the mirror's table from the device (-1: every
// device); false when nothing went (not connected, no mirror).
bool requestZorvanixObjects(Session* session, AMirror* mirror, uint32_t deviceId, uint32_t filter,
                            uint32_t acceptableAge, uint32_t stdid);
// A command on the mirror's type for the device; "oid" only when not -1.
bool sendZorvanixCommand(Session* session, AMirror* mirror, RouterCommand command, uint32_t deviceId,
                         uint32_t oid);

// The mirror of the router interfaces (borrowed), made with the class the
// client registered for them when it is the first to ask, so that the
// interface list shows its flags whoever opened first.
AMirror* routerInterfaceMirror(MirrorRegistry* registry);
AMirror* routerNeighborMirror(MirrorRegistry* registry);

// The names of the mirror's router objects by "oid": those of the device
// (every device's for -1), and of interfaces only those of the router type
// typeFilter unless it is -1. Asks nothing of the server. Count 0.
IEnum* routerObjectNames(AMirror* mirror, uint32_t deviceId, uint32_t typeFilter);
// Asks the server for the device's interfaces, then answers their names as
// above. Count 0.
IEnum* getDeviceInterfaceEnum(Session* session, uint32_t deviceId, uint32_t typeFilter);
// The same for the device's neighbours.
IEnum* getDeviceNeighborEnum(Session* session, uint32_t deviceId);

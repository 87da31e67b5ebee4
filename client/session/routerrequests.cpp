#include "client/session/routerrequests.h"

#include "base/enum.h"
#include "base/message.h"
#include "client/session/sessionmirrors.h"
#include "common/filteredenum.h"
#include "common/mirrorregistry.h"
#include "common/namesbykey.h"
#include "common/objectfilter.h"
#include "common/routertypes.h"
#include "common/session.h"
#include "common/typename.h"
#include "base/objectinterface.h"
#include "net/pendingreply.h"

namespace {

const uint32_t noId = 0xFFFFFFFFu;

// The fetch of the enumerations: a fresh read (age 0).
const uint32_t enumerationFilter = 5;
const uint32_t enumerationAge = 0;

bool sendRequest(Session* session, Message& request) {
    if (!session || session->state() != SessionConnected)
        return false;
    // The answer comes as pushes of the type's objects.
    return sendUnanswered(session->request(request, Session::ReplyCallback()));
}

uint32_t oidOf(BaseObject* row) {
    return static_cast<ZorvanixObject*>(row)->oid;
}

template <class T>
AMirror* registeredMirror(MirrorRegistry* registry) {
    if (!registry)
        return nullptr;
    if (SessionMirrorMaker make = findSessionMirror(typeName<T>()))
        return make(registry);
    return getMirror<T>(registry);
}

}  // namespace

bool requestZorvanixObjects(Session* session, AMirror* mirror, uint32_t deviceId, uint32_t filter,
                            uint32_t acceptableAge, uint32_t stdid) {
    if (!mirror)
        return false;
    Message request;
    request.setU32("sys-cmd", uint32_t(RouterCommand::fetch));
    request.setU32("sys-type", mirror->id);
    request.setU32("deviceID", deviceId);
    request.setU32("filter", filter);
    request.setU32("acceptableAge", acceptableAge);
    request.setU32("stdid", stdid);
    return sendRequest(session, request);
}

bool sendZorvanixCommand(Session* session, AMirror* mirror, RouterCommand command, uint32_t deviceId,
                         uint32_t oid) {
    if (!mirror)
        return false;
    Message request;
    request.setU32("sys-cmd", uint32_t(command));
    request.setU32("sys-type", mirror->id);
    request.setU32("deviceID", deviceId);
    if (oid != noId)
        request.setU32("oid", oid);
    return sendRequest(session, request);
}

AMirror* routerInterfaceMirror(MirrorRegistry* registry) {
    return registeredMirror<ZorvanixInterface>(registry);
}

AMirror* routerNeighborMirror(MirrorRegistry* registry) {
    return registeredMirror<ZorvanixNeighbor>(registry);
}

IEnum* routerObjectNames(AMirror* mirror, uint32_t deviceId, uint32_t typeFilter) {
    if (!mirror || !mirror->enumeration())
        return getEmptyEnum();
    RefPtr<ObjectFilter> filter;
    if (deviceId != noId)
        filter = fieldEqualsFilter(memberOffset(&ZorvanixObject::deviceID), deviceId);
    if (typeFilter != noId) {
        RefPtr<ObjectFilter> type = fieldEqualsFilter(memberOffset(&ZorvanixInterface::type), typeFilter);
        filter = filter ? andFilter(filter.get(), type.get()) : type;
    }
    RefPtr<IEnum> rows = filter ? RefPtr<IEnum>(filterEnum(mirror->enumeration(), filter.get()))
                                : RefPtr<IEnum>(mirror->enumeration());
    return new NamesByKey(rows.get(), &oidOf);
}

IEnum* getDeviceInterfaceEnum(Session* session, uint32_t deviceId, uint32_t typeFilter) {
    AMirror* interfaces = session ? routerInterfaceMirror(session->registry()) : nullptr;
    requestZorvanixObjects(session, interfaces, deviceId, enumerationFilter, enumerationAge, noId);
    return routerObjectNames(interfaces, deviceId, typeFilter);
}

IEnum* getDeviceNeighborEnum(Session* session, uint32_t deviceId) {
    AMirror* neighbors = session ? routerNeighborMirror(session->registry()) : nullptr;
    requestZorvanixObjects(session, neighbors, deviceId, enumerationFilter, enumerationAge, noId);
    return routerObjectNames(neighbors, deviceId, noId);
}

#include "client/tools/hostnames.h"

#include "common/amirror.h"
#include "common/config.h"
#include "common/mirrorregistry.h"
#include "common/netcaller.h"
#include "common/session.h"
#include "common/snmpprofilelookup.h"
#include "net/resolver.h"
#include "net/snmpprofile.h"

SnmpProfileSource sessionSnmpProfiles(Session* session, uint32_t profileId) {
    RefPtr<Session> held(session);
    return [held, profileId]() {
        vector<RefPtr<SnmpProfile>> found;
        MirrorRegistry* mirrors = held ? held->registry() : nullptr;
        AMirror* configs = mirrors ? getMirror<Config>(mirrors) : nullptr;
        const Config* config = configs ? static_cast<const Config*>(configs->next(nullptr)) : nullptr;
        AMirror* all = mirrors ? getMirror<SnmpProfile>(mirrors) : nullptr;
        if (SnmpProfile* profile = getSnmpProfile(config, all, profileId))
            found.push_back(profile);
        return found;
    };
}

CallRunner sessionCallRunner(Session* session) {
    if (!session)
        return CallRunner();
    RefPtr<Session> held(session);
    return [held](CallRequest* request, const function<void(CallReply*)>& callback) -> RefPtr<CallReply> {
        NetCaller* caller = held->netCaller();
        return caller ? caller->call(request, callback) : nullptr;
    };
}

RefPtr<Convertor> createHostNamesConvertor(Session* session) {
    return createAddressNamesConvertor(uint32_t(-1), [] { return getDnsServer(); }, sessionSnmpProfiles(session),
                                       sessionCallRunner(session));
}

#include "client/tools/hostnames.h"

#include "common/addressnames.h"
#include "common/amirror.h"
#include "common/config.h"
#include "common/mirrorregistry.h"
#include "common/netcaller.h"
#include "common/session.h"
#include "common/snmpprofilelookup.h"
#include "net/resolver.h"
#include "net/snmpprofile.h"

Convertor* createHostNamesConvertor(Session* session) {
    RefPtr<Session> held(session);
    SnmpProfileSource profiles = [held]() {
        vector<RefPtr<SnmpProfile>> found;
        MirrorRegistry* mirrors = held ? held->registry() : nullptr;
        AMirror* configs = mirrors ? getMirror<Config>(mirrors) : nullptr;
        const Config* config = configs ? static_cast<const Config*>(configs->next(nullptr)) : nullptr;
        AMirror* all = mirrors ? getMirror<SnmpProfile>(mirrors) : nullptr;
        if (SnmpProfile* profile = getSnmpProfile(config, all, uint32_t(-1)))
            found.push_back(profile);
        return found;
    };
    CallRunner runner;
    if (session) {
        // Through whatever caller the session has at the time of asking.
        runner = [held](CallRequest* request, const function<void(CallReply*)>& callback) -> CallReply* {
            NetCaller* caller = held->netCaller();
            return caller ? caller->call(request, callback) : nullptr;
        };
    }
    return createAddressNamesConvertor(uint32_t(-1), [] { return getDnsServer(); }, profiles, runner);
}

#include "client/framework/sessionconfig.h"

#include "base/clock.h"
#include "base/configview.h"
#include "common/config.h"
#include "common/mirrorregistry.h"
#include "common/session.h"
#include "core/refptr.h"

namespace {

class SessionConfigView : public ConfigView {
public:
    explicit SessionConfigView(Session* session) : session(session) {}

    uint32_t getServerTime() override {
        Config* config = findSessionConfig(session);
        if (!config)
            return getCurrentTime();
        uint32_t seconds = 0;
        uint32_t milliseconds = 0;
        config->getServerTime(seconds, milliseconds);
        return seconds;
    }
    uint32_t getServerLocalTime() override {
        Config* config = findSessionConfig(session);
        return config ? config->getServerLocalTime() : getCurrentTime();
    }
    uint32_t toServerLocalTime(uint32_t utc) override {
        Config* config = findSessionConfig(session);
        return config ? config->toServerLocalTime(utc) : utc;
    }
    uint32_t fromServerLocalTime(uint32_t local) override {
        Config* config = findSessionConfig(session);
        return config ? config->fromServerLocalTime(local) : local;
    }
    bool resolveMacAddressManufacturer() override {
        Config* config = findSessionConfig(session);
        return config ? config->resolveMACAddressManufacturer : true;
    }

private:
    RefPtr<Session> session;
};

}  // namespace

Config* findSessionConfig(Session* session) {
    AMirror* mirror = session ? getMirror<Config>(session->registry()) : nullptr;
    return mirror ? static_cast<Config*>(mirror->next(nullptr)) : nullptr;
}

RefPtr<ConfigView> createSessionConfigView(Session* session) {
    return session ? new SessionConfigView(session) : nullptr;
}

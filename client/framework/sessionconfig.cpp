#include "client/framework/sessionconfig.h"

#include "common/config.h"
#include "common/mirrorregistry.h"
#include "common/session.h"

Config* findSessionConfig(Session* session) {
    AMirror* mirror = session ? getMirror<Config>(session->registry()) : nullptr;
    return mirror ? static_cast<Config*>(mirror->next(nullptr)) : nullptr;
}

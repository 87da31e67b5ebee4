#pragma once
// The session's mirror of a type, and its configuration object: null without
// a session, or before the mirror is there.

#include "client/session/clientsession.h"
#include "common/amirror.h"
#include "common/config.h"
#include "common/mirrorregistry.h"

template <class T>
AMirror* sessionMirror(ClientSession* session) {
    return session ? getMirror<T>(session->registry()) : nullptr;
}

inline const Config* sessionConfig(ClientSession* session) {
    AMirror* configs = sessionMirror<Config>(session);
    return configs ? static_cast<const Config*>(configs->next(nullptr)) : nullptr;
}

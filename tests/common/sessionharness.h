#pragma once
// A session logged in to the protocol test server, for the tests of what
// runs on top of a session: the handlers of a minimal login and a plain
// connect that waits until the session is connected.

#include "../net/linkharness.h"

#include "common/registertypes.h"
#include "common/serverentry.h"
#include "common/session.h"

#include <string>

// The handlers a login needs (user "admin", the password given): login,
// subscriptions, the root list with "Object List" (1), "Server
// Configuration" (2) and the extra types (a JSON list of ["name", number]
// pairs, each with a comma before it), and one configuration object (the
// one given, else a bare one). Ends without a comma: put further handlers
// before it.
inline std::string loginHandlers(const std::string& password = "", const std::string& extraTypes = "",
                                 const std::string& config = "{\"sys-id\": 1, \"sys-name\": \"config\"}") {
    return "{\"match\": {\"sys-cmd\": 12}, \"actions\": [{\"login\": {\"username\": \"admin\", \"password\": \"" +
           password + "\", \"rootType\": 1}}]},"
                      "{\"match\": {\"sys-cmd\": 8}, \"actions\": [{\"reply\": {}}]},"
                      "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 1}, \"actions\": [{\"rootList\": {\"types\": "
                      "[[\"Object List\", 1], [\"Server Configuration\", 2]" +
           extraTypes +
           "]}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 2}, \"actions\": [{\"pages\": {\"objects\": [" + config +
           "]}}]}";
}

inline void registerTypesOnce() {
    static bool registered = false;
    if (!registered)
        registerTypes();
    registered = true;
}

// A new session connected in plain mode to the server on the port, as
// "admin" with the password; fails the test when it does not reach the
// state (connected, or the version mismatch with a server of another
// version).
inline RefPtr<Session> connectSession(LinkHarness& harness, uint16_t port, const char* password = "",
                                      SessionState until = SessionConnected) {
    registerTypesOnce();
    RefPtr<Session> session = new Session;
    RefPtr<ServerEntry> entry = new ServerEntry;
    entry->mode = int32_t(ServerMode::plain);
    entry->address = "127.0.0.1";
    entry->port = port;
    entry->password = password;
    session->connect(entry, [](SessionState) {});
    REQUIRE(harness.runUntil([&] { return session->state() == until; }));
    return session;
}

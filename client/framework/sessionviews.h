#pragma once
// What the object views add to a session that the shell runs: the program
// entry gives the shell one of these, so that the shell (which stands below
// the views) makes them without knowing them.

#include "core/refcounted.h"
#include "core/refptr.h"

class ClientSession;
class RemoteDesktop;

// What the views keep for a connected session (the handler of the
// server's remote actions); the shell holds it until the disconnect.
class SessionServices : public RefCounted {
public:
    ~SessionServices() override {}
};

class SessionViews : public RefCounted {
public:
    // The views' services of a session whose mirrors have loaded (the
    // handler of the server's remote actions); dropped at the disconnect.
    // Count 0; null for none.
    virtual RefPtr<SessionServices> createSessionServices(ClientSession* session, RemoteDesktop* desktop) = 0;
    // Opens the session's transfers window, or brings it forward.
    virtual void openTransfersWindow(ClientSession* session) = 0;
};

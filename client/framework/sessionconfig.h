#pragma once
// The server configuration of a session as the controls read it: null for
// no session and while the configuration is not loaded (no assertion, so
// that a control made before the login works with its defaults).

#include "core/refptr.h"

class Config;
class ConfigView;
class Session;

Config* findSessionConfig(Session* session);

// What the convertors read of the session's configuration (count 0; null
// for no session). It looks the configuration up on each call, so a view
// made before the configuration has loaded shows server times once it has;
// until then it answers the local clock, UTC as the local time and the
// default of "resolveMACAddressManufacturer".
RefPtr<ConfigView> createSessionConfigView(Session* session);

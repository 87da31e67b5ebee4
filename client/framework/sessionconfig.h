#pragma once
// The server configuration of a session as the controls read it: null for
// no session and while the configuration is not loaded (no assertion, so
// that a control made before the login works with its defaults).

class Config;
class Session;

Config* findSessionConfig(Session* session);

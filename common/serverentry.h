#pragma once
// One saved server: how to reach it and who logs in. A new entry uses TLS.
// Not a registered object type: it travels only in its message form (the
// server list and the settings file).
#include "base/message.h"
#include "base/object.h"
#include "base/valueset.h"
#include "core/text.h"
#include <stdint.h>

// How a session reaches its server, the choices of an entry's "Mode"; a
// session made without an entry has none, which no choice offers.
#define SERVER_MODE_CHOICE_VALUES(row) row(plain, 1, "plain") row(secure, 2, "secure")
#define SERVER_MODE_VALUES(row) row(none, -1, "none") SERVER_MODE_CHOICE_VALUES(row)
VALUE_SET(ServerMode, serverModeNames, SERVER_MODE_VALUES)
inline constexpr MapEntry serverModeChoices[] = {SERVER_MODE_CHOICE_VALUES(VALUE_SET_CHOICE){0, nullptr}};

class ServerEntry : public BaseObject {
public:

    ServerEntry();

    // "mode", "address", "port", "portSecure", "username", the password
    // only when it is to be remembered: "passwordRef", the reference of the
    // password kept in the desktop's secret store (core/platform/
    // secretstore.h), or where none runs and the user agreed
    // ("passwordReadable"), "password" in the platform's protected form,
    // never in clear text; "rememberPassword", "comment".
    void writeMessage(Message& message) const;
    // Each key with the current value as its default; a clear-text password
    // of an older settings file is taken as it is.
    void readMessage(const Message& message);
    // The password's reference in the secret store: "vesk:" and the account.
    string passwordReference() const;
    // "user@server": the account as the secret store's label and the
    // messages about it name it.
    string accountName() const;
    // Deletes the password kept under this entry's reference in the
    // desktop's secret store. True when none is left there (or none could
    // have been put there); else false, with the reason in `problem`.
    bool forgetStoredPassword(string& problem) const;

    int32_t mode;
    string address;
    int32_t port;
    int32_t portSecure;
    string username;
    string password;
    bool rememberPassword;
    // Where no secret store runs, the user agreed to keep the password in
    // the settings file, readable by whoever has that file.
    bool passwordReadable;
    string comment;
    // The password came from the secret store or went into it (in memory
    // only, not in the message form).
    mutable bool passwordInStore;
};

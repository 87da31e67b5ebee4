#pragma once
// The servers the user can connect to: the default entry that the connect
// pane edits and the main window connects with, and the saved entries.

#include "common/serverentry.h"
#include "common/typedmap.h"
#include "core/refptr.h"

class ServerList : public BaseObject {
public:
    ServerList();

    // The entry the main window connects with ("info-def").
    ServerEntry* defaultEntry() const { return entry; }
    // The saved entries by id, 1, 2, ... as loaded ("info-servers").
    TypedMap<ServerEntry>* savedEntries() const { return saved; }

    // Set by Connect and by the automatic connection, cleared by Disconnect.
    bool connectRequested;
    // The user chose the default entry in this run (Connect or Save): it is
    // what the settings file keeps and the next start connects with.
    bool userChose = false;

    // Copies the entry into the default one through its message form.
    void select(ServerEntry* source);
    // Saves the default entry: over a saved one with the same address and
    // user name (exact texts), else as a new saved entry. Answers it.
    ServerEntry* saveDefault();
    // A saved entry with this address and user name, or null.
    ServerEntry* findSaved(const string& address, const string& username) const;
    // The remembered password of the saved entry for this address and user,
    // or empty.
    string rememberedPassword(const string& address, const string& username) const;
    // Forgets the password remembered for the server's address and user:
    // the saved entries with them remember none, the default entry keeps
    // its password for this run without remembering it, and the copy in the
    // desktop's secret store is deleted. False, with the reason, when the
    // store may still keep it.
    bool forgetPassword(const ServerEntry& server, string& problem);

private:
    RefPtr<ServerEntry> entry;
    RefPtr<TypedMap<ServerEntry>> saved;
};

// Copies every field of one entry into another (the password in clear, in
// memory only).
void copyServerEntry(const ServerEntry& from, ServerEntry& to);

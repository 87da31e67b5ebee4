#include "client/shell/serverlist.h"

void copyServerEntry(const ServerEntry& from, ServerEntry& to) {
    to.mode = from.mode;
    to.address = from.address;
    to.port = from.port;
    to.portSecure = from.portSecure;
    to.username = from.username;
    to.password = from.password;
    to.rememberPassword = from.rememberPassword;
    to.passwordReadable = from.passwordReadable;
    to.comment = from.comment;
    to.passwordInStore = from.passwordInStore;
}

ServerList::ServerList() : connectRequested(false), entry(new ServerEntry), saved(new TypedMap<ServerEntry>) {}

void ServerList::select(ServerEntry* source) {
    if (source)
        copyServerEntry(*source, *entry);
}

ServerEntry* ServerList::findSaved(const string& address, const string& username) const {
    for (BaseObject* object = saved->next(nullptr); object; object = saved->next(object)) {
        ServerEntry* candidate = static_cast<ServerEntry*>(object);
        if (candidate->address == address && candidate->username == username)
            return candidate;
    }
    return nullptr;
}

ServerEntry* ServerList::saveDefault() {
    if (ServerEntry* found = findSaved(entry->address, entry->username)) {
        copyServerEntry(*entry, *found);
        saved->changed(found);
        return found;
    }
    RefPtr<ServerEntry> added = new ServerEntry;
    copyServerEntry(*entry, *added);
    saved->add(added);
    return added;
}

string ServerList::rememberedPassword(const string& address, const string& username) const {
    ServerEntry* found = findSaved(address, username);
    if (found && found->rememberPassword)
        return found->password;
    return string();
}

bool ServerList::forgetPassword(const ServerEntry& server, string& problem) {
    // They share one entry of the store: one that still remembered would
    // put the password back at the next save.
    ServerEntry forgotten;
    copyServerEntry(server, forgotten);
    vector<ServerEntry*> sharing;
    for (BaseObject* object = saved->next(nullptr); object; object = saved->next(object)) {
        ServerEntry* candidate = static_cast<ServerEntry*>(object);
        if (candidate->address != server.address || candidate->username != server.username)
            continue;
        forgotten.passwordInStore = forgotten.passwordInStore || candidate->passwordInStore;
        candidate->rememberPassword = false;
        candidate->password.clear();
        candidate->passwordInStore = false;
        saved->changed(candidate);
        sharing.push_back(candidate);
    }
    if (entry->address == server.address && entry->username == server.username) {
        forgotten.passwordInStore = forgotten.passwordInStore || entry->passwordInStore;
        entry->rememberPassword = false;
        entry->passwordInStore = false;
        sharing.push_back(entry.get());
    }
    if (forgotten.forgetStoredPassword(problem))
        return true;
    // Still kept there: the next attempt must try, and say so, again.
    for (ServerEntry* still : sharing)
        still->passwordInStore = true;
    return false;
}

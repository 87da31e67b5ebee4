#pragma once
// The desktop's secret store (the Secret Service of the session's D-Bus,
// through libsecret), where remembered passwords are kept: the settings
// file holds only a reference to each. Usable only when a service answers
// and its default collection is unlocked: nothing here ever asks the user
// to unlock a collection, and every call is bounded by a time-out of the
// bus, so a caller on the GUI thread waits seconds at most.

#include <stddef.h>

namespace platform {

// A service answers and its default collection is unlocked.
bool secretStoreAvailable();
// Keeps the secret (text) under the reference, replacing one kept before;
// `label` is what the desktop's keyring manager shows.
bool storeSecret(const char* reference, const char* label, const char* secret);
// The secret kept under the reference, as a block freed (wiped) with
// freeSecret; false when there is none or the store is not usable.
bool lookupSecret(const char* reference, char** secret, size_t* size);
void freeSecret(char* secret);
// Forgets the secret; true when there is none left.
bool removeSecret(const char* reference);

}  // namespace platform

#include "core/platform/secretstore.h"

#include <libsecret/secret.h>
#include <string.h>

namespace platform {
namespace {

const SecretSchema* passwordSchema() {
    static const SecretSchema schema = {
        "org.vesk.Password",
        SECRET_SCHEMA_NONE,
        {{"reference", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &schema;
}

// A bus that does not answer holds a call this long at most.
const int busTimeoutMilliseconds = 3000;

// A session bus named, or at its usual place: without one GLib would start
// a bus of its own (and the bus a keyring daemon) to ask.
bool hasSessionBus() {
    const gchar* address = g_getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address)
        return true;
    gchar* socket = g_build_filename(g_get_user_runtime_dir(), "bus", nullptr);
    bool found = g_file_test(socket, G_FILE_TEST_EXISTS);
    g_free(socket);
    return found;
}

}  // namespace

bool secretStoreAvailable() {
    if (!hasSessionBus())
        return false;
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
    if (!service) {
        g_clear_error(&error);
        return false;
    }
    g_dbus_proxy_set_default_timeout(G_DBUS_PROXY(service), busTimeoutMilliseconds);
    // A session bus that goes away must not end the program (GLib's
    // default for the bus it shares).
    g_dbus_connection_set_exit_on_close(g_dbus_proxy_get_connection(G_DBUS_PROXY(service)), FALSE);
    SecretCollection* collection =
        secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error);
    g_clear_error(&error);
    bool usable = collection && !secret_collection_get_locked(collection);
    if (collection)
        g_object_unref(collection);
    g_object_unref(service);
    return usable;
}

bool storeSecret(const char* reference, const char* label, const char* secret) {
    if (!secretStoreAvailable())
        return false;
    GError* error = nullptr;
    gboolean stored = secret_password_store_sync(passwordSchema(), SECRET_COLLECTION_DEFAULT, label, secret, nullptr,
                                                 &error, "reference", reference, nullptr);
    g_clear_error(&error);
    return stored;
}

bool lookupSecret(const char* reference, char** secret, size_t* size) {
    if (!secretStoreAvailable())
        return false;
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(passwordSchema(), nullptr, &error, "reference", reference, nullptr);
    g_clear_error(&error);
    if (!found)
        return false;
    *size = strlen(found);
    *secret = found;
    return true;
}

void freeSecret(char* secret) {
    secret_password_free(secret);
}

bool removeSecret(const char* reference) {
    if (!secretStoreAvailable())
        return false;
    GError* error = nullptr;
    secret_password_clear_sync(passwordSchema(), nullptr, &error, "reference", reference, nullptr);
    bool cleared = error == nullptr;
    g_clear_error(&error);
    return cleared;
}

}  // namespace platform

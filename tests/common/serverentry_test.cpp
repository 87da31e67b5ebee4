// A saved server's message form. The password is never written in clear:
// it goes to the desktop's secret store, or where none runs and the user
// agreed, into the platform's protected form; natively there is no such
// protection, so nothing is kept at all.

#include "common/serverentry.h"

#include "core/platform/secretstore.h"
#include "privatesecretservice.h"

#include <doctest/doctest.h>

#include <stdlib.h>
#include <string.h>

#include <string>

TEST_CASE("a new entry is secure with the usual ports and user") {
    ServerEntry entry;
    CHECK(entry.mode == ServerMode::secure);
    CHECK(entry.port == 2210);
    CHECK(entry.portSecure == 2211);
    CHECK(strcmp(entry.username.c_str(), "admin") == 0);
    CHECK(strcmp(entry.address.c_str(), "localhost") == 0);
    CHECK(entry.rememberPassword);
}

TEST_CASE("the message form round-trips, and a forgotten password writes no key") {
    ServerEntry entry;
    entry.mode = int32_t(ServerMode::plain);
    entry.address = "10.1.2.3";
    entry.port = 3000;
    entry.username = "operator";
    entry.comment = "core router";
    entry.password = "secret";
    entry.rememberPassword = false;
    Message message;
    entry.writeMessage(message);
    CHECK(message.find("password") == nullptr);
    ServerEntry back;
    back.readMessage(message);
    CHECK(back.mode == ServerMode::plain);
    CHECK(strcmp(back.address.c_str(), "10.1.2.3") == 0);
    CHECK(back.port == 3000);
    CHECK(strcmp(back.username.c_str(), "operator") == 0);
    CHECK(strcmp(back.comment.c_str(), "core router") == 0);
    CHECK_FALSE(back.rememberPassword);
    CHECK(back.password.empty());
}

TEST_CASE("without a secret store, a password the user did not agree to keep readable is not kept") {
    // No session bus, whatever the test's environment has.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/vesk-test-bus", 1);
    CHECK_FALSE(platform::secretStoreAvailable());
    ServerEntry entry;
    entry.password = "Pa55-word-to-forget";
    Message message;
    entry.writeMessage(message);
    CHECK(message.find("password") == nullptr);
    CHECK(message.find("passwordRef") == nullptr);
    ServerEntry back;
    back.readMessage(message);
    CHECK(back.password.empty());
    CHECK_FALSE(back.passwordReadable);
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

TEST_CASE("a clear-text password of an older settings file is read as it is") {
    Message message;
    message.setString("password", "old-clear-text");
    ServerEntry entry;
    entry.readMessage(message);
    CHECK(strcmp(entry.password.c_str(), "old-clear-text") == 0);
}

TEST_CASE("the password never appears in the written message") {
    ServerEntry entry;
    entry.password = "Pa55-word-to-hide";
    // No secret store runs here: the user agreed to the protected form.
    entry.passwordReadable = true;
    Message message;
    entry.writeMessage(message);
    const string* stored = message.find("password");
    if (stored) {
        std::string bytes(stored->c_str(), stored->size());
        CHECK(bytes.find("Pa55-word-to-hide") == std::string::npos);
        // Only the protected form is written, and it reads back.
        ServerEntry back;
        back.readMessage(message);
        CHECK(strcmp(back.password.c_str(), "Pa55-word-to-hide") == 0);
    }
#ifdef VESK_NATIVE
    // No per-user protection natively: nothing is kept rather than clear text.
    CHECK(stored == nullptr);
#else
    CHECK(stored != nullptr);
#endif
}


TEST_CASE("with the desktop's secret store, the settings keep only a reference to the remembered password") {
    PrivateSecretService service;
    ServerEntry entry;
    entry.address = "127.0.0.1";
    entry.username = "operator";
    entry.password = "Pa55-word-in-the-keyring";
    Message message;
    entry.writeMessage(message);
    REQUIRE(message.find("passwordRef"));
    CHECK(message.find("password") == nullptr);
    std::string reference(message.find("passwordRef")->c_str());
    CHECK(reference == "vesk:operator@127.0.0.1");
    CHECK(reference.find("Pa55") == std::string::npos);
    ServerEntry back;
    back.readMessage(message);
    CHECK(strcmp(back.password.c_str(), "Pa55-word-in-the-keyring") == 0);

    // A later start of settings that still name a password no longer to
    // be remembered (the store could not forget it then): not read back,
    // and forgotten there now.
    Message unticked = message;
    unticked.setBool("rememberPassword", false);
    ServerEntry later;
    later.readMessage(unticked);
    CHECK(later.password.empty());
    CHECK(later.passwordInStore);
    string problem;
    CHECK(later.forgetStoredPassword(problem));
    CHECK_FALSE(PrivateSecretService::holds(reference.c_str()));
    Message forgotten;
    later.writeMessage(forgotten);
    CHECK(forgotten.find("passwordRef") == nullptr);
    CHECK(platform::storeSecret(reference.c_str(), "vesk: operator@127.0.0.1", "Pa55-word-in-the-keyring"));

    // The settings file where the store does not have it (another
    // install): no password.
    REQUIRE(platform::removeSecret(reference.c_str()));
    ServerEntry elsewhere;
    elsewhere.readMessage(message);
    CHECK(elsewhere.password.empty());
}

TEST_CASE("a password the store could not forget keeps its reference in the file") {
    // The settings of a remembered password in the store, read, unticked
    // and saved while no store answers: still kept there.
    Message remembered;
    remembered.setString("address", "127.0.0.1");
    remembered.setString("username", "operator");
    remembered.setString("passwordRef", "vesk:operator@127.0.0.1");
    remembered.setBool("rememberPassword", true);
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/vesk-test-bus", 1);
    ServerEntry entry;
    entry.readMessage(remembered);
    CHECK(entry.passwordInStore);
    entry.rememberPassword = false;
    string problem;
    CHECK_FALSE(entry.forgetStoredPassword(problem));
    CHECK(problem.find("still kept there") != string::npos);
    Message unticked;
    entry.writeMessage(unticked);
    CHECK(unticked.find("password") == nullptr);
    REQUIRE(unticked.find("passwordRef"));
    CHECK(strcmp(unticked.find("passwordRef")->c_str(), "vesk:operator@127.0.0.1") == 0);
    CHECK_FALSE(unticked.getBool("rememberPassword", true));
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

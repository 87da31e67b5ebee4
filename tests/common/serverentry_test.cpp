// A saved server's message form. The password is never written in clear:
// natively there is no per-user protection, so nothing is kept at all.

#include "common/serverentry.h"

#include <doctest/doctest.h>

#include <string.h>

#include <string>

TEST_CASE("a new entry is secure with the usual ports and user") {
    ServerEntry entry;
    CHECK(entry.mode == ServerEntry::modeSecure);
    CHECK(entry.port == 2210);
    CHECK(entry.portSecure == 2211);
    CHECK(strcmp(entry.username.c_str(), "admin") == 0);
    CHECK(strcmp(entry.address.c_str(), "localhost") == 0);
    CHECK(entry.rememberPassword);
}

TEST_CASE("the message form round-trips, and a forgotten password writes no key") {
    ServerEntry entry;
    entry.mode = ServerEntry::modePlain;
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
    CHECK(back.mode == ServerEntry::modePlain);
    CHECK(strcmp(back.address.c_str(), "10.1.2.3") == 0);
    CHECK(back.port == 3000);
    CHECK(strcmp(back.username.c_str(), "operator") == 0);
    CHECK(strcmp(back.comment.c_str(), "core router") == 0);
    CHECK_FALSE(back.rememberPassword);
    CHECK(back.password.empty());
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

// A saved server's message form. The password is never written in clear:
// it goes to the desktop's secret store, or where none runs and the user
// agreed, into the platform's protected form; natively there is no such
// protection, so nothing is kept at all.

#include "common/serverentry.h"

#include "core/platform/secretstore.h"

#include <doctest/doctest.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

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

namespace {

std::string firstLine(FILE* stream) {
    char line[512] = {};
    if (!fgets(line, sizeof line, stream))
        return std::string();
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// A Secret Service of the test's own: a private session bus and a keyring
// daemon on it, whose login keyring it makes and unlocks with the test
// password (fixtures/keyring-password.txt), everything in a folder of its
// own. The bus's end takes the daemon with it.
struct PrivateSecretService {
    PrivateSecretService() {
        char pattern[] = "/tmp/vesk-keyring-XXXXXX";
        REQUIRE(mkdtemp(pattern));
        folder = pattern;
        std::string environment = "env -i PATH=/usr/bin:/bin HOME=" + folder + " XDG_DATA_HOME=" + folder +
                                  " XDG_RUNTIME_DIR=" + folder + " XDG_CONFIG_HOME=" + folder;
        FILE* bus = popen((environment + " dbus-daemon --session --fork --print-address=1 --print-pid=1").c_str(), "r");
        REQUIRE(bus);
        address = firstLine(bus);
        busPid = atol(firstLine(bus).c_str());
        pclose(bus);
        REQUIRE(address.rfind("unix:", 0) == 0);
        REQUIRE(busPid > 0);
        std::string source(__FILE__);
        FILE* passwordFile = fopen((source.substr(0, source.rfind('/') + 1) + "fixtures/keyring-password.txt").c_str(), "r");
        REQUIRE(passwordFile);
        std::string password = firstLine(passwordFile);
        fclose(passwordFile);
        FILE* keyring = popen((environment + " DBUS_SESSION_BUS_ADDRESS='" + address +
                               "' gnome-keyring-daemon --unlock --components=secrets --daemonize >/dev/null")
                                  .c_str(),
                              "w");
        REQUIRE(keyring);
        fputs(password.c_str(), keyring);
        pclose(keyring);
        setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        // The daemon takes its name on the bus a moment after it starts.
        bool ready = false;
        for (int attempt = 0; attempt < 400 && !(ready = platform::secretStoreAvailable()); ++attempt)
            usleep(50000);
        REQUIRE(ready);
    }
    ~PrivateSecretService() {
        if (busPid > 0)
            kill(pid_t(busPid), SIGTERM);
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        system(("rm -rf " + folder).c_str());
    }

    std::string folder;
    std::string address;
    long busPid = 0;
};

}  // namespace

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

    // The settings file where the store does not have it (another
    // install): no password.
    REQUIRE(platform::removeSecret(reference.c_str()));
    ServerEntry elsewhere;
    elsewhere.readMessage(message);
    CHECK(elsewhere.password.empty());
}

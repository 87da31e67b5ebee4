#pragma once
// A Secret Service of the test's own: a private session bus and a keyring
// daemon on it, whose login keyring it makes and unlocks with the test
// password (fixtures/keyring-password.txt), everything in a folder of its
// own, named to the process by DBUS_SESSION_BUS_ADDRESS while it lives.
// The bus's end takes the daemon with it.

#include "core/platform/secretstore.h"

#include <doctest/doctest.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

inline std::string privateSecretServiceLine(FILE* stream) {
    char line[512] = {};
    if (!fgets(line, sizeof line, stream))
        return std::string();
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

struct PrivateSecretService {
    PrivateSecretService() {
        char pattern[] = "/tmp/vesk-keyring-XXXXXX";
        REQUIRE(mkdtemp(pattern));
        folder = pattern;
        std::string environment = "env -i PATH=/usr/bin:/bin HOME=" + folder + " XDG_DATA_HOME=" + folder +
                                  " XDG_RUNTIME_DIR=" + folder + " XDG_CONFIG_HOME=" + folder;
        FILE* bus = popen((environment + " dbus-daemon --session --fork --print-address=1 --print-pid=1").c_str(), "r");
        REQUIRE(bus);
        address = privateSecretServiceLine(bus);
        busPid = atol(privateSecretServiceLine(bus).c_str());
        pclose(bus);
        REQUIRE(address.rfind("unix:", 0) == 0);
        REQUIRE(busPid > 0);
        std::string source(__FILE__);
        FILE* passwordFile =
            fopen((source.substr(0, source.rfind('/') + 1) + "fixtures/keyring-password.txt").c_str(), "r");
        REQUIRE(passwordFile);
        std::string password = privateSecretServiceLine(passwordFile);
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
        stop();
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        system(("rm -rf " + folder).c_str());
    }
    // Ends the bus (and the daemon with it): the store no longer answers.
    void stop() {
        if (busPid > 0)
            kill(pid_t(busPid), SIGTERM);
        busPid = 0;
    }
    // Whether the store keeps a secret under the reference.
    static bool holds(const char* reference) {
        char* secret = nullptr;
        size_t size = 0;
        if (!platform::lookupSecret(reference, &secret, &size))
            return false;
        platform::freeSecret(secret);
        return true;
    }

    std::string folder;
    std::string address;
    long busPid = 0;
};

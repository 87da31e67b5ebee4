// Which commands a server's remote action may start, and what of a command
// is shown: the verdict over the user's switch, list and the session's
// encryption, the program's name alone, and the split into file and
// parameters.
#include "client/framework/remotedesktop.h"

#include <doctest/doctest.h>

#include <string>

TEST_CASE("remote command: only a listed command over an encrypted session with the switch on runs") {
    RemoteCommandPolicy on;
    on.enabled = true;
    on.allowed.push_back("C:\\Tools\\alert.exe /loud");
    on.allowed.push_back("  ");
    RemoteCommandPolicy off = on;
    off.enabled = false;
    struct Case {
        const RemoteCommandPolicy* policy;
        const char* command;
        bool encrypted;
        RemoteCommandVerdict verdict;
    };
    const Case cases[] = {
        {&on, "C:\\Tools\\alert.exe /loud", true, RemoteCommandVerdict::run},
        {&on, "\tC:\\Tools\\alert.exe /loud \r\n", true, RemoteCommandVerdict::run},
        {&off, "C:\\Tools\\alert.exe /loud", true, RemoteCommandVerdict::disabled},
        {&on, "C:\\Tools\\alert.exe /loud", false, RemoteCommandVerdict::plainSession},
        {&on, "C:\\Tools\\alert.exe /loud & del x", true, RemoteCommandVerdict::notListed},
        {&on, "C:\\Tools\\alert.exe", true, RemoteCommandVerdict::notListed},
        {&on, "c:\\tools\\alert.exe /loud", true, RemoteCommandVerdict::notListed},
        // A blank entry of the list allows nothing.
        {&on, "   ", true, RemoteCommandVerdict::empty},
        {&on, "", true, RemoteCommandVerdict::empty},
    };
    for (const Case& c : cases) {
        CAPTURE(c.command);
        CHECK(judgeRemoteCommand(*c.policy, c.command, c.encrypted) == c.verdict);
    }
    CHECK(judgeRemoteCommand(RemoteCommandPolicy(), "alert", true) == RemoteCommandVerdict::disabled);
}

TEST_CASE("remote command: the name shown is the program's file name, the split keeps quoted paths") {
    struct Case {
        const char* command;
        const char* file;
        const char* parameters;
        const char* name;
    };
    const Case cases[] = {
        {"alert.exe", "alert.exe", "", "alert.exe"},
        {"  /usr/bin/notify-tool --loud; rm -rf /", "/usr/bin/notify-tool", "--loud; rm -rf /", "notify-tool"},
        {"\"C:\\Program Files\\Alert\\alert.exe\"  -x \"y z\"", "C:\\Program Files\\Alert\\alert.exe", "-x \"y z\"",
         "alert.exe"},
        {"\"C:\\open ended", "C:\\open ended", "", "open ended"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.command);
        string file;
        string parameters;
        splitRemoteCommand(c.command, file, parameters);
        CHECK(std::string(file.c_str()) == c.file);
        CHECK(std::string(parameters.c_str()) == c.parameters);
        CHECK(std::string(remoteCommandName(c.command).c_str()) == c.name);
    }
}

// The program's start modes as a person starts it: command lines and the
// exit code of each, a start without a display and one whose window fails
// while the display answers (the tests' build fails it where told), a
// client that starts (and is ended by the test) where an option is only
// part of a value, and a client of "--connect" that logs in to the server
// and port it was given.

#include "../net/linkharness.h"
// After the harness: it brings winsock2.h, which must come before the C headers.
#include "../common/sessionharness.h"

#include <doctest/doctest.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace {

// The program started with the arguments.
pid_t startProgram(const std::string& arguments) {
    pid_t child = fork();
    REQUIRE(child >= 0);
    if (child == 0) {
        // Standard input from nowhere: no password is read from a console.
        freopen("/dev/null", "r", stdin);
        freopen("/dev/null", "w", stdout);
        std::string command = "exec /usr/lib/wine/wine64 " VESK_PROGRAM " " + arguments;
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

// The program's exit code, or -1 when it still ran after `seconds` (then it
// is ended).
int runProgram(const std::string& arguments, int seconds) {
    pid_t child = startProgram(arguments);
    for (int waited = 0; waited < seconds * 20; ++waited) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        usleep(50000);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return -1;
}

// What the shell command writes on its standard output, and how it ended.
std::string commandOutput(const std::string& command, int& status) {
    FILE* pipe = popen(command.c_str(), "r");
    REQUIRE(pipe);
    std::string output;
    char block[4096];
    size_t count;
    while ((count = fread(block, 1, sizeof block, pipe)) > 0)
        output.append(block, count);
    status = pclose(pipe);
    return output;
}

struct StartCase {
    const char* arguments;
    int exitCode;  // -1: the client started and kept running
};

}  // namespace

TEST_CASE("start modes of the program: command lines and exit codes") {
    const StartCase cases[] = {
        {"--server", 0},
        {"--stop-server", 0},
        {"--server --vesk", 0},
        // Only whole tokens are options: these start the client.
        {"--connect 127.0.0.1:9 x--server", -1},
        {"--connect 127.0.0.1:9 admin --server", -1},
    };
    for (const StartCase& item : cases) {
        CAPTURE(item.arguments);
        // A started client shows its window within seconds; the ending modes
        // end well before that.
        CHECK(runProgram(item.arguments, item.exitCode == -1 ? 6 : 60) == item.exitCode);
    }
}

TEST_CASE("without a display the program ends at once and says why, never crashing on the window it cannot make") {
    int status = 0;
    std::string output = commandOutput("DISPLAY=:9973 /usr/lib/wine/wine64 " VESK_PROGRAM " </dev/null 2>&1", status);
    INFO(output);
    CHECK(WIFEXITED(status));
    CHECK(WEXITSTATUS(status) == 1);
    CHECK(output.find("vesk: no window can be made: the display :9973 cannot be reached (No such file or directory)") !=
          std::string::npos);
}

TEST_CASE("a start whose window fails while the display answers starts again, at most three times, then says why") {
    struct Case {
        int faults;
        int exitCode;
        const char* said;  // on standard error; null: nothing of the window
    };
    const Case cases[] = {
        {2, 0, nullptr},
        {5, 1, "answers, but the window was refused; the desktop's display driver is winex11.drv, in 3 starts"},
    };
    for (const Case& item : cases) {
        CAPTURE(item.faults);
        std::string command = "VESK_TEST_WINDOW_FAULTS=" + std::to_string(item.faults) +
                              " /usr/lib/wine/wine64 " VESK_TEST_PROGRAM " --server </dev/null 2>&1 >/dev/null";
        int status = 0;
        std::string output = commandOutput(command, status);
        INFO(output);
        CHECK(WIFEXITED(status));
        CHECK(WEXITSTATUS(status) == item.exitCode);
        if (item.said)
            CHECK(output.find(std::string("vesk: no window can be made: the display ") + getenv("DISPLAY") + " " +
                              item.said) != std::string::npos);
        else
            CHECK(output.find("no window") == std::string::npos);
    }
}

TEST_CASE("--connect HOST:PORT USER logs in at that port, in the secure mode as in the plain one") {
    for (bool secure : {false, true}) {
        CAPTURE(secure);
        TestServerProcess server(std::string("{") + (secure ? "\"tls\": true, " : "") +
                                 "\"plugins\": [\"sessionserver.py\"], \"handlers\": [" + loginHandlers() + "]}");
        std::string arguments = "--connect 127.0.0.1:" + std::to_string(server.port) + " admin";
        if (secure)
            arguments += " --secure";
        pid_t child = startProgram(arguments);
        bool loggedIn = false;
        for (int waited = 0; waited < 400 && !loggedIn; ++waited) {
            for (const std::string& line : server.records("request"))
                if (recordValue(line, "cmd") == "12")
                    loggedIn = true;
            usleep(50000);
        }
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        CHECK(loggedIn);
        if (secure)
            CHECK(server.records("tls").size() == 1);
    }
}

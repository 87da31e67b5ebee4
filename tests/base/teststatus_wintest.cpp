// A failed run of a Winelib test program ends with a failing status as the
// test runner sees it: this test program runs again under Wine, the way ctest
// starts it, running only the test case "failing-run-child", which goes
// through the main loop as most tests do and, told so by its environment,
// fails on purpose.

#include <winsock2.h>
#include <windows.h>

#include "base/functionlistener.h"
#include "base/handlemanager.h"
#include "base/processglobals.h"
#include "base/thread.h"
#include "base/threadmessageregistry.h"
#include "base/timer.h"

#include <doctest/doctest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace {

const char childVariable[] = "VESK_FAILING_RUN_CHILD";

void anchor() {}

// The unix exit status of this program run again under Wine with only the
// child test case, or -1 when it did not end normally.
int childStatus(bool failing) {
    Dl_info self;
    REQUIRE(dladdr(reinterpret_cast<void*>(&anchor), &self));
    REQUIRE(self.dli_fname);
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
        if (strncmp(*variable, childVariable, sizeof(childVariable) - 1) != 0)
            variables.push_back(*variable);
    }
    if (failing)
        variables.push_back(std::string(childVariable) + "=1");
    std::vector<char*> environment;
    for (std::string& variable : variables)
        environment.push_back(&variable[0]);
    environment.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const char* arguments[] = {"wine64", self.dli_fname, "--test-case=failing-run-child", nullptr};
    pid_t child = 0;
    int spawned = posix_spawn(&child, "/usr/lib/wine/wine64", &actions, nullptr, const_cast<char**>(arguments),
                              environment.data());
    posix_spawn_file_actions_destroy(&actions);
    REQUIRE(spawned == 0);
    int status = 0;
    REQUIRE(waitpid(child, &status, 0) == child);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST_CASE("failing-run-child") {
    if (!getenv(childVariable))
        return;
    // A program's life as the main loop tests have it: the process globals,
    // the loop over a timer and a worker thread's message, the globals torn
    // down; then the failure.
    ProcessGlobals* globals = new ProcessGlobals;
    HandleManager& loop = getHandleManager();
    RefPtr<EventListener> listener = new FunctionListener([](IEvent*) { PostQuitMessage(0); });
    getThreadMessageRegistry().listen(listener, 0x80C9);
    RefPtr<Timer> timer = new Timer(10, [] {});
    RefPtr<Thread> worker = new Thread([](unsigned creator) {
        Sleep(20);
        PostThreadMessageW(DWORD(creator), 0x80C9, 0, 0);
        return 0;
    });
    loop.run();
    worker = nullptr;
    timer = nullptr;
    getThreadMessageRegistry().remove(listener);
    delete globals;
    FAIL_CHECK("failing on purpose");
}

TEST_CASE("A failed test run ends with a failing exit status, a passed one with 0") {
    CHECK(childStatus(true) == 1);
    CHECK(childStatus(false) == 0);
}

// The self-update of the program from start to end, as a person meets it.
// The tests' build of the program runs from an installation folder of its
// own and connects to the protocol test server, which runs another version.
// The program fetches that version signed with a key generated for this
// test, either from the update host (in a network namespace of its own:
// the name "update.test" from dnsmasq on port 53, the package over HTTP on
// port 80) or, when the host has none, from the server's file store as the
// signed manifest names its files. It restarts from "new\" with
// "--do-update"; that first step swaps the files and starts the installed
// new version with "--finish-update"; the new version connects to the
// server, and only then do the old version's files go. The settings and a
// file the user put in the program folder stay through it all.
//
// A new version that fails: one that ends before it connects is put back
// and the old version started again, which then does not fetch that
// version again but asks; one that cannot run at all leaves the old
// version running, without "new\", saying why. Either way one download.

#include <winsock2.h>
#include <windows.h>

#include "../common/archivefixtures.h"
#include "../net/linkharness.h"
#include "signedfixtures.h"
#include "updatefixtures.h"
#include "updatehostnetwork.h"

#include "base/message.h"
#include "base/programversion.h"
#include "base/widestring.h"
#include "client/shell/settingsfile.h"
#include "client/shell/shellsettings.h"

#include <doctest/doctest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#if !defined(VESK_TEST_PROGRAM) || !defined(VESK_TEST_NEXT_PROGRAM) || !defined(VESK_TEST_NEXT_VERSION)
#error "the tests' builds of the program are named by CMakeLists.txt"
#endif

namespace {

using updates::manifestFor;
using updates::storedFile;
using updates::toHex;

const char* const nextVersion = VESK_TEST_NEXT_VERSION;

std::string windowsPath(const std::string& unixPath) {
    std::string path = "Z:" + unixPath;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

bool exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// A key pair of this test's own.
struct TestKey {
    TestKey() {
        path = "/tmp/vesk-chain-key-" + std::to_string(getpid());
        std::string command = signing::sourceRoot() + "/tools/sign-package keygen " + path + " >/dev/null 2>&1";
        if (system(command.c_str()) == 0)
            publicKey = signing::readFile(path + ".pub").substr(0, 64);
    }
    ~TestKey() {
        unlink(path.c_str());
        unlink((path + ".pub").c_str());
    }
    std::string path;
    std::string publicKey;
};

// The server: the next version, a panel, and the file store.
std::string chainScenario(const std::string& files) {
    return "{\"plugins\": [\"sessionserver.py\", \"mirrortable.py\", \"filestoreserver.py\"], \"connections\": 0,"
           "\"onConnect\": [{\"fileStore\": {\"type\": 30, \"files\": [" +
           files +
           "]}}],"
           "\"handlers\": ["
           "{\"match\": {\"sys-cmd\": 12}, \"actions\": [{\"login\": {\"username\": \"admin\", \"password\": \"\","
           " \"rootType\": 1, \"version\": \"" +
           nextVersion +
           "\"}}]},"
           "{\"match\": {\"sys-cmd\": 8}, \"actions\": [{\"reply\": {}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 1}, \"actions\": [{\"rootList\": {\"types\": "
           "[[\"Object List\", 1], [\"Server Configuration\", 2], [\"Panel\", 3], [\"File\", 30]]}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 2}, \"actions\": [{\"pages\": {\"objects\": "
           "[{\"sys-id\": 1, \"sys-name\": \"config\"}]}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 3}, \"actions\": [{\"pages\": {\"objects\": "
           "[{\"sys-id\": 7, \"sys-name\": \"Main\"}]}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 30}, \"actions\": [{\"tablePage\": {}}]},"
           "{\"match\": {\"sys-type\": 30}, \"actions\": [{\"fileStoreCommand\": {}}]},"
           "{\"match\": {\"sys-cmd\": 2}, \"actions\": [{\"pages\": {\"objects\": []}}]},"
           "{\"match\": {\"sys-cmd\": 65539, \"sys-type\": 3}, \"actions\": [{\"reply\": {\"panelID\": 7}}]},"
           "{\"match\": {\"sys-cmd\": 1}, \"actions\": [{\"reply\": {\"currentSeconds\": 1000}}]}"
           "]}";
}

// Ends what is left of the programs started in the folder (by their ids).
void endProgramsIn(const std::string& folder) {
    std::string windows = windowsPath(folder);
    if (DIR* proc = opendir("/proc")) {
        while (dirent* entry = readdir(proc)) {
            if (entry->d_name[0] < '0' || entry->d_name[0] > '9')
                continue;
            std::string commandLine = signing::readFile(std::string("/proc/") + entry->d_name + "/cmdline");
            for (char& c : commandLine)
                if (c == '\0')
                    c = ' ';
            if (commandLine.find(folder) != std::string::npos || commandLine.find(windows) != std::string::npos)
                kill(pid_t(atoi(entry->d_name)), SIGKILL);
        }
        closedir(proc);
    }
}

// The processes whose command line holds the text, by their ids.
std::vector<pid_t> processesWith(const std::string& text) {
    std::vector<pid_t> found;
    if (DIR* proc = opendir("/proc")) {
        while (dirent* entry = readdir(proc)) {
            if (entry->d_name[0] < '0' || entry->d_name[0] > '9')
                continue;
            std::string commandLine = signing::readFile(std::string("/proc/") + entry->d_name + "/cmdline");
            for (char& c : commandLine)
                if (c == '\0')
                    c = ' ';
            if (commandLine.find(text) != std::string::npos)
                found.push_back(pid_t(atoi(entry->d_name)));
        }
        closedir(proc);
    }
    return found;
}

// The login of the test server: the next version, answered after a
// while (a program killed in that while ends before it connected).
std::string loginHandler(unsigned delayMillis) {
    return "{\"match\": {\"sys-cmd\": 12}, \"actions\": [{\"delayMs\": " + std::to_string(delayMillis) +
           ", \"login\": {\"username\": \"admin\", \"password\": \"\", \"rootType\": 1, \"version\": \"" +
           std::string(nextVersion) + "\"}}]}";
}

// A top-level window's class and title, a line added to the text.
BOOL CALLBACK collectTitle(HWND each, LPARAM into) {
    wchar_t text[200] = {};
    wchar_t kind[100] = {};
    GetWindowTextW(each, text, 200);
    GetClassNameW(each, kind, 100);
    std::string& all = *reinterpret_cast<std::string*>(into);
    for (wchar_t* c = kind; *c; ++c)
        all += char(*c);
    all += ": ";
    for (wchar_t* c = text; *c; ++c)
        all += char(*c);
    all += "\n";
    return TRUE;
}

// The logins the test server has seen.
size_t logins(const TestServerProcess& server) {
    size_t count = 0;
    for (const std::string& request : server.records("request"))
        if (request.find("\"cmd\":12,") != std::string::npos)
            ++count;
    return count;
}

// An installation of the program in its folder: the program, its settings
// (naming the test server, the update host and the DNS server that knows
// it) and a file of the user's.
void install(const std::string& folder, const std::string& program, uint16_t port, UpdateHostNetwork& host) {
    system(("rm -rf " + folder).c_str());
    REQUIRE(system(("mkdir -p " + folder + "data").c_str()) == 0);
    REQUIRE(signing::writeFile(folder + "vesk.exe", program));
    chmod((folder + "vesk.exe").c_str(), 0755);
    REQUIRE(signing::writeFile(folder + "mine.txt", "the user's own file\n"));
    ShellSettings settings;
    // The server the user chose, which every start connects with.
    settings.servers->userChose = true;
    ServerEntry* entry = settings.servers->defaultEntry();
    entry->mode = int32_t(ServerMode::plain);
    entry->address = "127.0.0.1";
    entry->port = port;
    entry->username = "admin";
    settings.preferences.hideTrayIcon = true;
    settings.addresses.updateHost = "update.test";
    settings.addresses.updateResolver = host.address().c_str();
    Message stored;
    settings.save(stored);
    string problem;
    REQUIRE(writeSettingsFile(windowsPath(folder + "data/vesk.viw").c_str(), stored, problem));
}

// The program as a person starts it, trusting the key.
pid_t updateChainStartProgram(const std::string& folder, const std::string& log, const std::string& publicKey) {
    pid_t old = fork();
    if (old == 0) {
        setenv("VESK_TEST_PACKAGE_KEY", publicKey.c_str(), 1);
        freopen("/dev/null", "r", stdin);
        freopen(log.c_str(), "w", stdout);
        dup2(fileno(stdout), 2);
        execl("/usr/lib/wine/wine64", "wine64", (folder + "vesk.exe").c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return old;
}

// The settings the program wrote, as read back.
UpdateState settingsUpdate(const std::string& folder) {
    Message stored;
    string problem;
    ShellSettings settings;
    if (readSettingsFile(windowsPath(folder + "data/vesk.viw").c_str(), stored, problem) == settingsRead) {
        vector<string> problems;
        settings.load(stored, problems);
    }
    return settings.update;
}

// What one run leaves, gone however the run ends: the programs started
// from the installation, its folder and the first program's output.
struct Leftovers {
    ~Leftovers() {
        if (!folder.empty())
            endProgramsIn(folder);
        if (old > 0) {
            kill(old, SIGKILL);
            waitpid(old, nullptr, 0);
        }
        for (const std::string& path : paths)
            system(("rm -rf " + path).c_str());
    }
    std::string folder;
    pid_t old = 0;
    std::vector<std::string> paths;
};

}  // namespace

TEST_CASE("self-update of the program: from the update host or the server's file store, through both restarts, "
          "to the new version connected") {
    UpdateHostNetwork host;
    if (!host.ready()) {
        MESSAGE(updateHostMissing);
        return;
    }
    TestKey key;
    REQUIRE(key.publicKey.size() == 64);
    std::string oldProgram = signing::readFile(VESK_TEST_PROGRAM);
    std::string newProgram = signing::readFile(VESK_TEST_NEXT_PROGRAM);
    REQUIRE(!oldProgram.empty());
    REQUIRE(!newProgram.empty());
    std::string stem = "/tmp/vesk-chain-" + std::to_string(getpid());
    // The package: the new program, signed for the server's version.
    std::string package = signing::sign("update", "vesk", nextVersion,
                                        fixtures::gzip(fixtures::file("vesk.exe", newProgram) +
                                                       fixtures::file("readme.txt", "the next version\n") +
                                                       fixtures::endMarker()),
                                        key.path);
    REQUIRE(!package.empty());
    // The file store's form: the program compressed, the manifest signed.
    std::string storedProgram = stem + "-program";
    Leftovers storedFiles;
    storedFiles.paths.push_back(storedProgram);
    REQUIRE(signing::writeFile(storedProgram, newProgram));
    std::string manifest =
        signing::sign("manifest", "vesk", nextVersion, manifestFor({{"vesk.exe", newProgram}}), key.path);
    REQUIRE(!manifest.empty());
    std::string store = storedFile(5, "vesk.exe.gz", 7, "{\"gzip\": {\"file\": \"" + storedProgram + "\"}}") + "," +
                        storedFile(6, "vesk-update.manifest", 0, "{\"hex\": \"" + toHex(manifest) + "\"}");
    std::string packagePath = std::string("zorvanix/") + nextVersion + "/vesk-" + nextVersion + ".tgz";

    struct Way {
        const char* what;
        bool fromHost;
    };
    const Way ways[] = {{"from the update host", true}, {"from the server's file store", false}};
    int serial = 0;
    for (const Way& way : ways) {
        CAPTURE(way.what);
        system(("rm -rf " + host.www() + "/zorvanix " + host.www() + "/requests.log").c_str());
        if (way.fromHost)
            REQUIRE(host.serve(packagePath, package));
        else
            REQUIRE(host.serve(packagePath + ".raw", "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"));
        TestServerProcess server(chainScenario(way.fromHost ? std::string() : store), 0, 600);

        // The installation, its settings and a file of the user's.
        std::string folder = stem + "-" + std::to_string(++serial) + "/";
        std::string log = stem + "-" + std::to_string(serial) + ".log";
        Leftovers leftovers;
        leftovers.folder = folder;
        leftovers.paths = {folder, log};
        install(folder, oldProgram, server.port, host);
        pid_t old = updateChainStartProgram(folder, log, key.publicKey);
        REQUIRE(old > 0);
        leftovers.old = old;

        // The new version's window, connected; the old one ended; the
        // update's folders gone. Up to three minutes on a loaded machine.
        std::string title = std::string("admin@127.0.0.1 - The Vesk ") + nextVersion;
        WideString wideTitle(title.c_str());
        HWND window = nullptr;
        int oldStatus = -1;
        bool connected = false;
        bool settled = false;
        for (int i = 0; i < 1800 && !(window && connected && settled && oldStatus != -1); ++i) {
            usleep(100000);
            int status = 0;
            if (oldStatus == -1 && waitpid(old, &status, WNOHANG) == old) {
                oldStatus = status;
                leftovers.old = 0;
            }
            window = FindWindowW(nullptr, (LPCWSTR)wideTitle.text);
            // Only a connected session asks for its panel.
            for (const std::string& line : server.records("request"))
                connected = connected || line.find("\"cmd\":65539") != std::string::npos;
            settled = !exists(folder + "new") && !exists(folder + "old");
        }
        INFO(signing::readFile(log).substr(0, 20000));
        CHECK(oldStatus != -1);
        CHECK(WIFEXITED(oldStatus));
        CHECK(WEXITSTATUS(oldStatus) == 0);
        CHECK(window != nullptr);
        CHECK(connected);
        CHECK(settled);
        // The installation is the new version's, its settings and the
        // user's file kept.
        CHECK(signing::readFile(folder + "vesk.exe") == newProgram);
        CHECK(signing::readFile(folder + "readme.txt") == (way.fromHost ? "the next version\n" : ""));
        CHECK(exists(folder + "data/vesk.viw"));
        CHECK(signing::readFile(folder + "mine.txt") == "the user's own file\n");
        std::vector<std::string> requests = host.requests();
        REQUIRE(requests.size() == 1);
        CHECK(requests[0] == "GET /" + packagePath + " HTTP/1.1 | update.test | Vesk");
        if (!way.fromHost)
            CHECK(server.records("fileOpen").size() == 2);

        // The user closes the new version.
        if (window)
            PostMessageW(window, WM_CLOSE, 0, 0);
        for (int i = 0; i < 200 && window && IsWindow(window); ++i)
            usleep(100000);
        bool stillOpen = window && IsWindow(window);
        CHECK_FALSE(stillOpen);
        CHECK(signing::readFile(folder + "mine.txt") == "the user's own file\n");
        UpdateState update = settingsUpdate(folder);
        CHECK(update.installing == "");
        CHECK(update.failed == "");
    }
}

TEST_CASE("self-update of the program: a new version that fails brings the old one back once, which then asks") {
    UpdateHostNetwork host;
    if (!host.ready()) {
        MESSAGE(updateHostMissing);
        return;
    }
    TestKey key;
    REQUIRE(key.publicKey.size() == 64);
    std::string oldProgram = signing::readFile(VESK_TEST_PROGRAM);
    std::string newProgram = signing::readFile(VESK_TEST_NEXT_PROGRAM);
    REQUIRE(!oldProgram.empty());
    REQUIRE(!newProgram.empty());
    std::string stem = "/tmp/vesk-chain-fail-" + std::to_string(getpid());
    std::string packagePath = std::string("zorvanix/") + nextVersion + "/vesk-" + nextVersion + ".tgz";
    // The old version's window: logged in while it asks, or not connected.
    WideString askingTitle((std::string("admin@127.0.0.1 - The Vesk ") + programVersionText()).c_str());
    WideString idleTitle((std::string("not connected - The Vesk ") + programVersionText()).c_str());
    struct Way {
        const char* what;
        // The program the package holds.
        std::string program;
        // How long a login waits for its answer: the new version is
        // killed in that while.
        unsigned loginDelay;
    };
    const Way ways[] = {
        {"the new version ends before it connected", newProgram, 4000},
        {"the new version cannot run at all", "MZ this is no program\n", 0},
    };
    int serial = 0;
    for (const Way& way : ways) {
        CAPTURE(way.what);
        system(("rm -rf " + host.www() + "/zorvanix " + host.www() + "/requests.log").c_str());
        std::string package = signing::sign(
            "update", "vesk", nextVersion,
            fixtures::gzip(fixtures::file("vesk.exe", way.program) + fixtures::endMarker()), key.path);
        REQUIRE(!package.empty());
        REQUIRE(host.serve(packagePath, package));
        std::string scenario = chainScenario(std::string());
        std::string firstLogin = scenario.substr(scenario.find("{\"match\": {\"sys-cmd\": 12}"));
        firstLogin = firstLogin.substr(0, firstLogin.find("{\"match\": {\"sys-cmd\": 8}"));
        scenario.replace(scenario.find(firstLogin), firstLogin.size(), loginHandler(way.loginDelay) + ",");
        TestServerProcess server(scenario, 0, 600);

        std::string folder = stem + "-" + std::to_string(++serial) + "/";
        std::string log = stem + "-" + std::to_string(serial) + ".log";
        Leftovers leftovers;
        leftovers.folder = folder;
        leftovers.paths = {folder, log};
        install(folder, oldProgram, server.port, host);
        pid_t old = updateChainStartProgram(folder, log, key.publicKey);
        REQUIRE(old > 0);
        leftovers.old = old;

        // The old version, back (or still there), not connected: it asks
        // before it fetches that version again, or says why the update
        // failed. Up to three minutes on a loaded machine.
        std::string installed = windowsPath(folder + "vesk.exe");
        pid_t killed = 0;
        HWND question = nullptr;
        HWND window = nullptr;
        bool settled = false;
        bool oldRuns = false;
        int oldStatus = -1;
        for (int i = 0; i < 1800; ++i) {
            usleep(100000);
            int status = 0;
            if (oldStatus == -1 && waitpid(old, &status, WNOHANG) == old) {
                oldStatus = status;
                leftovers.old = 0;
            }
            // The new version, started by the first step: it dies once its
            // login has come, before the answer.
            if (!killed && oldStatus != -1 && logins(server) >= 2)
                for (pid_t pid : processesWith(installed + " --finish-update")) {
                    killed = pid;
                    kill(pid, SIGKILL);
                }
            question = FindWindowW(L"zorvanix_mbox", L"Version mismatch");
            window = FindWindowW(nullptr, (LPCWSTR)(way.program == newProgram ? askingTitle : idleTitle).text);
            settled = !exists(folder + "new") && !exists(folder + "old");
            bool failed = way.program == newProgram
                              ? killed && question
                              : signing::readFile(log).find("update failed: ") != std::string::npos;
            if (settled && window && failed) {
                oldRuns = signing::readFile(folder + "vesk.exe") == oldProgram;
                if (oldRuns)
                    break;
            }
        }
        INFO(signing::readFile(log).substr(0, 20000));
        INFO("killed " << killed << ", logins " << logins(server) << ", old ended " << (oldStatus != -1));
        std::string titles;
        EnumWindows(collectTitle, LPARAM(&titles));
        INFO(titles);
        CHECK(window != nullptr);
        CHECK(settled);
        CHECK(oldRuns);
        if (way.program == newProgram) {
            // Put back and started again: it asks, and fetches nothing.
            CHECK(killed != 0);
            CHECK(question != nullptr);
        } else {
            // The program that started the update goes on.
            CHECK(oldStatus == -1);
        }
        usleep(2000000);
        CHECK(host.requests().size() == 1);
        CHECK(signing::readFile(folder + "mine.txt") == "the user's own file\n");
        CHECK(exists(folder + "data/vesk.viw"));

        // The user closes the old version: it remembers the version that
        // failed.
        if (window)
            PostMessageW(window, WM_CLOSE, 0, 0);
        for (int i = 0; i < 200 && window && IsWindow(window); ++i)
            usleep(100000);
        UpdateState update = settingsUpdate(folder);
        CHECK(update.installing == "");
        CHECK(update.failed == nextVersion);
    }
}

// The self-update against real peers: the update host in a network
// namespace of its own (dnsmasq on port 53, Python's http.server on port
// 80) and the protocol test server's file store for the fallback, with the
// session in the version-mismatch state the update window opens in. A
// signed package goes to "new\" as it arrives, is unpacked there and
// started with "--do-update"; unsigned, tampered, older, oversized and
// truncated packages, packages without a key to check them, replies that
// are no package or too long, a host that stalls, and fallback files that
// the signed manifest does not vouch for are refused, and nothing is
// unpacked or started.

#include <winsock2.h>
#include <windows.h>

#include "../common/archivefixtures.h"
#include "../common/sessionharness.h"
#include "signedfixtures.h"
#include "updatefixtures.h"
#include "updatehostnetwork.h"

#include "client/session/filestore.h"
#include "client/session/progressregistry.h"
#include "client/shell/selfupdate.h"
#include "common/filesystem.h"
#include "common/filetools.h"
#include "net/call.h"
#include "net/calltypes.h"
#include "net/resolver.h"

#include <doctest/doctest.h>


#include <map>
#include <string>
#include <vector>

namespace {

using updates::manifestFor;
using updates::sha256Hex;
using updates::storedFile;
using updates::toHex;

const char* const version = "7.12";

std::string package() {
    return fixtures::gzip(fixtures::file("vesk.exe", "new program") + fixtures::folder("lib/") +
                          fixtures::file("lib/a.dll", "new library") + fixtures::endMarker());
}

// Every file below the folder, by relative path ("/" separated).
void selfUpdateCollect(const string& folder, const std::string& prefix, std::map<std::string, std::string>& files) {
    RefPtr<DirectoryIterator> names = createDirectoryIterator(folder);
    for (string name = names->next(); !name.empty(); name = names->next()) {
        string path = folder + name;
        if (isDirectory(path))
            selfUpdateCollect(path + "\\", prefix + name.c_str() + "/", files);
        else
            files[prefix + name.c_str()] = signing::readFile(filesystem::unixPath(path).c_str());
    }
}

class RecordingView : public UpdateView {
public:
    void showStatus(const string& text, uint32_t percent) override {
        statuses.push_back(text.c_str());
        percents.push_back(percent);
    }
    void closeWindow() override {
        ++closes;
        if (update)
            update->onWindowDestroyed();
    }
    bool saw(const std::string& text) const {
        for (const std::string& status : statuses)
            if (status == text)
                return true;
        return false;
    }

    SelfUpdate* update = nullptr;
    std::vector<std::string> statuses;
    std::vector<uint32_t> percents;
    int closes = 0;
};

struct SelfUpdateStarted {
    std::string program;
    std::string argument;
    std::string folder;
};

// The first update step as the test has it fare.
class FakeStep : public StartedStep {
public:
    explicit FakeStep(State fate) : fate(fate) {}
    State state() override { return fate; }

    State fate;
};

// The update host and DNS server, and the test key.
UpdateSettings testSettings(const std::string& host, const std::string& resolver) {
    UpdateSettings settings;
    settings.host = host.c_str();
    settings.resolver = resolver.c_str();
    REQUIRE(parsePackageKey(signing::testPublicKey().c_str(), settings.key));
    return settings;
}

// One update run in a program folder of its own.
struct UpdateRun {
    UpdateRun(const std::string& host, const std::string& resolver, Session* session = nullptr,
              FileStore* store = nullptr, const char* serverVersion = version)
        : UpdateRun(testSettings(host, resolver), session, store, serverVersion) {}
    UpdateRun(UpdateSettings settings, Session* session = nullptr, FileStore* store = nullptr,
              const char* serverVersion = version) {
        static int serial = 0;
        folder = getCurrentDirectory() + ("selfupdate-" + std::to_string(++serial) + "\\").c_str();
        deleteNode(folder);
        REQUIRE(createDirectory(folder));
        settings.programFolder = folder;
        UpdateHooks hooks;
        hooks.start = [this](const string& program, const string& argument,
                             const string& where) -> RefPtr<StartedStep> {
            started.push_back(SelfUpdateStarted{program.c_str(), argument.c_str(), where.c_str()});
            if (!startable)
                return nullptr;
            step = new FakeStep(stepFate);
            return RefPtr<StartedStep>(step.get());
        };
        hooks.installing = [this](const string& installed) { installing.push_back(installed.c_str()); };
        hooks.failed = [this](const string& failedVersion, const string& reason) {
            failed.push_back(std::string(failedVersion.c_str()) + ": " + reason.c_str());
        };
        hooks.quit = [this] { ++quits; };
        update = new SelfUpdate(session, store, serverVersion, settings, &view, hooks);
        view.update = update;
    }
    ~UpdateRun() {
        if (quits == 0)
            update->onWindowDestroyed();
        view.update = nullptr;
        update = nullptr;
        deleteNode(folder);
    }

    // Runs until the window closed or the status is one of the final texts
    // (anything but the progress steps).
    void run(LinkHarness& harness, unsigned limit = 40000) {
        update->begin();
        harness.runUntil(
            [&] {
                if (view.closes > 0)
                    return true;
                std::string text = update->statusText().c_str();
                for (const char* step : {"resolving", "connecting", "downloading", "getting", "bad http",
                                         "no update host"})
                    if (text.compare(0, strlen(step), step) == 0)
                        return false;
                return !text.empty();
            },
            limit);
    }

    std::map<std::string, std::string> newFolder() {
        std::map<std::string, std::string> files;
        if (isDirectory(folder + "new\\"))
            selfUpdateCollect(folder + "new\\", "", files);
        return files;
    }
    bool newExists() { return fileExists(folder + "new"); }

    string folder;
    RecordingView view;
    RefPtr<SelfUpdate> update;
    std::vector<SelfUpdateStarted> started;
    // How the first update step fares.
    bool startable = true;
    StartedStep::State stepFate = StartedStep::running;
    RefPtr<FakeStep> step;
    std::vector<std::string> installing;
    std::vector<std::string> failed;
    int quits = 0;
};

struct SelfUpdateNetwork {
    SelfUpdateNetwork() {
        registerCallTypes();
        NetState* state = createNetState();
        state->setHandler(CALL_DNS, createResolver());
    }
    ~SelfUpdateNetwork() { destroyNetState(); }
};

// What every test starts with: the update host, the loop and the network
// layer.
struct UpdateHostTest {
    // False, and the test skipped with a message, when the host could not
    // start.
    bool hostReady() {
        if (!host.ready())
            MESSAGE(updateHostMissing);
        return host.ready();
    }

    UpdateHostNetwork host;
    LinkHarness harness;
    SelfUpdateNetwork network;
};

// The file store with the given files for the fallback; the server runs
// the version given (the client's own when empty).
std::string storeScenario(const std::string& files, const std::string& serverVersion = std::string()) {
    std::string login = loginHandlers("", ", [\"File\", 30]");
    const std::string rootType = "\"rootType\": 1";
    if (!serverVersion.empty())
        login.replace(login.find(rootType), rootType.size(), rootType + ", \"version\": \"" + serverVersion + "\"");
    return "{\"plugins\": [\"sessionserver.py\", \"mirrortable.py\", \"filestoreserver.py\"], \"connections\": 1,"
           "\"onConnect\": [{\"fileStore\": {\"type\": 30, \"files\": [" +
           files +
           "]}}],"
           "\"handlers\": [" +
           login +
           ", {\"match\": {\"sys-cmd\": 2, \"sys-type\": 30}, \"actions\": [{\"tablePage\": {}}]},"
           "{\"match\": {\"sys-type\": 30}, \"actions\": [{\"fileStoreCommand\": {}}]}]}";
}

}  // namespace

TEST_CASE_FIXTURE(UpdateHostTest,
                  "self-update: a signed package from the update host is unpacked into new\\ and started") {
    if (!hostReady())
        return;
    std::string signedPackage = signing::sign("update", "vesk", version, package());
    REQUIRE(host.serve("zorvanix/7.12/vesk-7.12.tgz", signedPackage));
    UpdateRun run("update.test", host.address());
    run.run(harness);
    CHECK(run.view.saw("resolving update.test"));
    CHECK(run.view.saw("connecting to update.test"));
    CHECK(run.view.saw("downloading 100% complete"));
    std::vector<std::string> requests = host.requests();
    REQUIRE(requests.size() == 1);
    CHECK(requests[0] == "GET /zorvanix/7.12/vesk-7.12.tgz HTTP/1.1 | update.test | Vesk");
    REQUIRE(run.started.size() == 1);
    CHECK(run.started[0].program == std::string((run.folder + "new\\vesk.exe").c_str()));
    CHECK(run.started[0].argument == "--do-update");
    CHECK(run.started[0].folder == std::string((run.folder + "new\\").c_str()));
    // The version was written down before the first step started; it said
    // it runs: the dialog closed and the program ends, the unpacked update
    // stays for the restart.
    CHECK(run.installing == std::vector<std::string>{"7.12"});
    CHECK(run.failed.empty());
    CHECK(run.view.closes == 1);
    CHECK(run.quits == 1);
    std::map<std::string, std::string> expected = {{"vesk.exe", "new program"}, {"lib/a.dll", "new library"}};
    CHECK(run.newFolder() == expected);
}

TEST_CASE_FIXTURE(UpdateHostTest,
                  "self-update: a first update step that never runs leaves no folder new\\, and this version goes on") {
    if (!hostReady())
        return;
    REQUIRE(host.serve("zorvanix/7.12/vesk-7.12.tgz", signing::sign("update", "vesk", version, package())));
    struct Case {
        const char* what;
        bool startable;
        StartedStep::State fate;
        const char* reason;
    };
    const Case cases[] = {
        {"it cannot be started", false, StartedStep::running, "the new version 7.12 could not be started"},
        {"it ends before it says it runs", true, StartedStep::ended, "the new version 7.12 could not run"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        UpdateSettings settings = testSettings("update.test", host.address());
        settings.stepMillis = 1500;
        UpdateRun run(settings);
        run.startable = c.startable;
        run.stepFate = c.fate;
        run.update->begin();
        REQUIRE(harness.runUntil([&] { return run.view.closes > 0; }, 40000));
        REQUIRE(run.started.size() == 1);
        CHECK(run.installing == std::vector<std::string>{"7.12"});
        CHECK(run.failed == std::vector<std::string>{std::string("7.12: ") + c.reason});
        CHECK(run.view.statuses.back() == c.reason);
        CHECK(run.quits == 0);
        CHECK_FALSE(run.newExists());
        // Closed on failure, it asks for no quit later either.
        run.update->onWindowDestroyed();
        CHECK(run.quits == 0);
    }
    // A step that stays silent but runs (a version that does not say so)
    // is left to its work once the wait is over: the program ends.
    UpdateSettings settings = testSettings("update.test", host.address());
    settings.stepMillis = 1500;
    UpdateRun run(settings);
    run.stepFate = StartedStep::starting;
    run.update->begin();
    REQUIRE(harness.runUntil([&] { return run.view.closes > 0; }, 40000));
    CHECK(run.failed.empty());
    CHECK(run.quits == 1);
    CHECK(run.newExists());
}

TEST_CASE_FIXTURE(UpdateHostTest,
                  "self-update: packages and replies that are refused leave nothing unpacked and start nothing") {
    if (!hostReady())
        return;
    std::string good = signing::sign("update", "vesk", version, package());
    REQUIRE(good.size() > 100);
    std::string tampered = good;
    tampered[200] ^= 0x10;
    std::string truncatedReply = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(good.size()) +
                                 "\r\nConnection: close\r\n\r\n" + good.substr(0, good.size() / 2);
    std::string bomb = signing::sign(
        "update", "vesk", version,
        fixtures::gzip(fixtures::file("vesk.exe", "p") + fixtures::file("zeros", std::string(1 << 20, '\0')) +
                       fixtures::endMarker()));
    struct Case {
        const char* what;
        std::string served;
        bool raw;
        const char* status;  // the status it ends with (its start)
        void (*adjust)(UpdateSettings&);
    };
    const Case cases[] = {
        {"no key to check it with", good, false,
         "the update was refused: this build of vesk has no package signing key",
         [](UpdateSettings& settings) { settings.key = PackageKey(); }},
        {"unpacking to more bytes than allowed", bomb, false,
         "the update could not be installed: cannot unpack the package: more than 524288 bytes unpacked",
         [](UpdateSettings& settings) { settings.unpack.bytes = 1 << 19; }},
        {"more files than allowed", good, false,
         "the update could not be installed: cannot unpack the package: more than 2 entries",
         [](UpdateSettings& settings) { settings.unpack.entries = 2; }},
        {"longer than the limit", good, false, "not connected to the vesk server, no update is possible",
         [](UpdateSettings& settings) { settings.packageLimit = 100; }},
        {"tampered", tampered, false,
         "the update was refused: the package's signature is not valid: it is damaged, was changed, or is not "
         "from the maker of vesk"},
        {"unsigned", package(), false, "the update was refused: the package is not signed"},
        {"older", signing::sign("update", "vesk", "7.11", package()), false,
         "the update was refused: the package is version 7.11, not the version 7.12 asked for"},
        {"signed by another key", signing::sign("update", "vesk", version, package(), signing::otherKeyPath()), false,
         "the update was refused: the package's signature is not valid: it is damaged, was changed, or is not "
         "from the maker of vesk"},
        {"a plug-in", signing::sign("plugin", "vesk", version, package()), false,
         "the update was refused: the package is not an update package"},
        {"signed, but not a program package",
         signing::sign("update", "vesk", version,
                       fixtures::gzip(fixtures::file("readme", "x") + fixtures::endMarker())),
         false, "the update could not be installed: the package holds no vesk.exe"},
        {"cut short", truncatedReply, true, "the download ended after "},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        system(("rm -rf " + host.www() + "/zorvanix").c_str());
        REQUIRE(host.serve(std::string("zorvanix/7.12/vesk-7.12.tgz") + (c.raw ? ".raw" : ""), c.served));
        UpdateSettings settings = testSettings("update.test", host.address());
        if (c.adjust)
            c.adjust(settings);
        UpdateRun run(settings);
        run.run(harness);
        std::string status = run.update->statusText().c_str();
        INFO(status);
        CHECK(status.compare(0, strlen(c.status), c.status) == 0);
        CHECK(run.started.empty());
        CHECK_FALSE(run.newExists());
        CHECK(run.view.closes == 0);
        CHECK(run.quits == 0);
        // The user cancels: the window closes and the program ends.
        run.update->cancel();
        CHECK(run.view.closes == 1);
        CHECK(run.quits == 1);
        CHECK_FALSE(run.newExists());
    }
}

TEST_CASE_FIXTURE(UpdateHostTest,
                  "self-update: the package goes to new\\vesk.tgz as it comes, and a host that falls silent ends the "
                  "download") {
    if (!hostReady())
        return;
    // Half of a package of 400,000 bytes, then silence with the connection open.
    std::string body(200000, 'b');
    REQUIRE(host.serve("zorvanix/7.12/vesk-7.12.tgz.stall",
                       "HTTP/1.1 200 OK\r\nContent-Length: 400000\r\n\r\n" + body));
    UpdateSettings settings = testSettings("update.test", host.address());
    settings.stallMillis = 1500;
    UpdateRun run(settings);
    run.update->begin();
    REQUIRE(harness.runUntil([&] { return run.view.saw("downloading 50% complete"); }, 40000));
    // What came is on disk already, but for the bytes that may be the signature's.
    std::string archive = filesystem::unixPath(run.folder + "new\\vesk.tgz").c_str();
    std::string written = signing::readFile(archive);
    CHECK(written.size() + packageTrailerLimit >= body.size());
    CHECK(written == body.substr(0, written.size()));
    REQUIRE(harness.runUntil(
        [&] { return std::string(run.update->statusText().c_str()).compare(0, 20, "the update host sent") == 0; },
        40000));
    CHECK(run.update->statusText() == "the update host sent nothing for 2 seconds, the download is given up");
    CHECK(run.update->statusPercent() == 50);
    CHECK_FALSE(run.newExists());
    CHECK(run.started.empty());
    CHECK(run.quits == 0);
}

TEST_CASE_FIXTURE(UpdateHostTest, "self-update: a name that does not resolve and a version that is no version") {
    if (!hostReady())
        return;
    {
        UpdateRun run("missing.test", host.address());
        run.run(harness);
        CHECK(run.update->statusText() == "cannot resolve address, check your internet connection");
    }
    for (const char* bad : {"7.12 HTTP/1.0\r\nX: y", "../../7.12", ""}) {
        CAPTURE(bad);
        UpdateRun run("update.test", host.address(), nullptr, nullptr, bad);
        run.run(harness);
        CHECK(run.update->statusText() == "the server's version text is not valid, no update is possible");
    }
    CHECK(host.requests().empty());
}

TEST_CASE_FIXTURE(UpdateHostTest,
                  "self-update: without a package from the update host the signed manifest's files come from the "
                  "server's file store") {
    if (!hostReady())
        return;
    std::string program = "program from the store";
    std::string library = std::string(70000, 'L') + "library";
    std::string manifest =
        signing::sign("manifest", "vesk", version, manifestFor({{"vesk.exe", program}, {"lib.dll", library}}));
    std::string files = storedFile(5, "vesk.exe", 8, "{\"text\": \"" + program + "\"}") + "," +
                        storedFile(6, "lib.dll.gz", 7, "{\"gzip\": {\"text\": \"" + library + "\"}}") + "," +
                        storedFile(7, "stranger.exe", 8, "{\"text\": \"not in the manifest\"}") + "," +
                        storedFile(8, "vesk-update.manifest", 0, "{\"hex\": \"" + toHex(manifest) + "\"}");
    struct Reply {
        const char* what;
        std::string raw;
        bool mismatch;  // the session in the state the update window opens in
    };
    const Reply replies[] = {
        {"a 404 with a body", "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found",
         true},
        {"no length", "HTTP/1.0 200 OK\r\nContent-Type: application/gzip\r\n\r\n" + package(), false},
    };
    for (const Reply& reply : replies) {
        CAPTURE(reply.what);
        system(("rm -rf " + host.www() + "/zorvanix").c_str());
        REQUIRE(host.serve("zorvanix/7.12/vesk-7.12.tgz.raw", reply.raw));
        TestServerProcess server(storeScenario(files, reply.mismatch ? version : ""));
        // The session as the update window finds it.
        RefPtr<Session> session = connectSession(harness, server.port, "",
                                                 reply.mismatch ? SessionVersionMismatch : SessionConnected);
        RefPtr<FileStore> store = new FileStore(session, new ProgressRegistry);
        {
            UpdateRun run("update.test", host.address(), session, store);
            run.run(harness);
            CHECK(run.view.saw("bad http response from cloud, try to get update from vesk server"));
            CHECK(run.update->usingFileStore());
            REQUIRE(run.started.size() == 1);
            CHECK(run.started[0].program == std::string((run.folder + "new\\vesk.exe").c_str()));
            CHECK(run.started[0].argument == "--do-update");
            std::map<std::string, std::string> expected = {{"vesk.exe", program}, {"lib.dll", library}};
            CHECK(run.newFolder() == expected);
            CHECK(run.quits == 1);
        }
        store = nullptr;
        session->disconnect();
    }
}

TEST_CASE_FIXTURE(UpdateHostTest,
                  "self-update: the file store's files are refused unless the signed manifest vouches for them") {
    if (!hostReady())
        return;
    REQUIRE(host.serve("zorvanix/7.12/vesk-7.12.tgz.raw", "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"));
    std::string program = "program from the store";
    std::string goodManifest = manifestFor({{"vesk.exe", program}});
    std::string signedManifest = signing::sign("manifest", "vesk", version, goodManifest);
    std::string tamperedManifest = signedManifest;
    tamperedManifest[30] ^= 1;
    std::string programFile = storedFile(5, "vesk.exe", 8, "{\"text\": \"" + program + "\"}");
    auto manifestFile = [](const std::string& bytes) {
        return storedFile(8, "vesk-update.manifest", 0, "{\"hex\": \"" + toHex(bytes) + "\"}");
    };
    struct Case {
        const char* what;
        std::string files;
        const char* status;
    };
    const Case cases[] = {
        {"no manifest", programFile, "the vesk server has no signed update manifest, no update is possible"},
        {"an unsigned manifest", programFile + "," + manifestFile(goodManifest),
         "the update was refused: the package is not signed"},
        {"a tampered manifest", programFile + "," + manifestFile(tamperedManifest),
         "the update was refused: the package's signature is not valid: it is damaged, was changed, or is not "
         "from the maker of vesk"},
        {"an older manifest",
         programFile + "," + manifestFile(signing::sign("manifest", "vesk", "7.11", goodManifest)),
         "the update was refused: the package is version 7.11, not the version 7.12 asked for"},
        {"a file that differs from the manifest",
         storedFile(5, "vesk.exe", 8, "{\"text\": \"another program\"}") + "," + manifestFile(signedManifest),
         "the update was refused: vesk.exe does not match the signed manifest"},
        {"a file the store lacks", manifestFile(signedManifest), "the vesk server's file store lacks vesk.exe"},
        {"a signed manifest with a name that leaves the folder",
         programFile + "," +
             manifestFile(signing::sign("manifest", "vesk", version,
                                        "vesk update manifest\n" + sha256Hex(program) + " 22 ..\\vesk.exe\n")),
         "the update was refused: the manifest has a bad line: "},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        TestServerProcess server(storeScenario(c.files));
        RefPtr<Session> session = connectSession(harness, server.port);
        RefPtr<FileStore> store = new FileStore(session, new ProgressRegistry);
        {
            UpdateRun run("update.test", host.address(), session, store);
            run.run(harness);
            std::string status = run.update->statusText().c_str();
            CHECK(status.compare(0, strlen(c.status), c.status) == 0);
            CHECK(run.started.empty());
            CHECK_FALSE(run.newExists());
            CHECK_FALSE(fileExists(getCurrentDirectory() + "vesk.exe"));
        }
        store = nullptr;
        session->disconnect();
    }
}

TEST_CASE_FIXTURE(UpdateHostTest,
                  "self-update: cancelling before the install leaves no folder new\\ and ends the program") {
    if (!hostReady())
        return;
    // A reply that never ends: the download waits.
    REQUIRE(host.serve("zorvanix/7.12/vesk-7.12.tgz.raw",
                       "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + std::string(1000, 'x')));
    UpdateRun run("update.test", host.address());
    REQUIRE(createDirectory(run.folder + "new\\"));
    run.update->begin();
    REQUIRE(harness.runUntil([&] { return run.view.saw("downloading 1% complete"); }, 40000));
    run.update->cancel();
    CHECK(run.view.closes == 1);
    CHECK(run.quits == 1);
    CHECK_FALSE(run.newExists());
    CHECK(run.started.empty());
}

// The configuration-tool launcher against a router's plug-in service
// (peers/routerplugins.py: the file channel on port 8291 and HTTP) on a
// loopback address of its own, with plug-ins the project builds that
// record the arguments they are called with. The launcher runs in this
// process with a recording progress window, checking against the test key;
// routers that fall silent, send too slowly, send an endless index, offer
// oversized or older plug-ins are met with time limits, refusals and
// questions. The last tests start the program itself with "--quorbe": the
// tests' build of it, to look for the password where it must never be (the
// process list, the output and the cache folder), and the program as
// tools/run builds it, which must refuse what the test key signed.

#include <winsock2.h>
#include <windows.h>

#include "../common/archivefixtures.h"
#include "../base/daemonprocess.h"
#include "signedfixtures.h"
#include "updatehostnetwork.h"

#include "client/shell/configtoollauncher.h"
#include "client/shell/configtoollaunchermode.h"
#include "client/shell/pluginindex.h"
#include "base/clock.h"
#include "base/widestring.h"
#include "common/filesystem.h"
#include "common/filetools.h"
#include "core/refptr.h"

#include <doctest/doctest.h>

#include <dirent.h>
#include <sys/wait.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#ifndef VESK_TEST_PLUGIN_FOLDER
#error "the plug-ins of the tests are built by CMakeLists.txt"
#endif

namespace {

std::string pluginLibrary(const char* name) {
    return signing::readFile(std::string(VESK_TEST_PLUGIN_FOLDER) + "/" + name + ".dll.so");
}

// The router: the plug-in service on 127.77.P.N, port 8291 and a web port.
class Router {
public:
    explicit Router(bool fileChannel = true) : pid(0) {
        static int serial = 0;
        ++serial;
        int self = int(getpid());
        address = "127.77." + std::to_string(self % 250 + 1) + "." + std::to_string(serial % 250 + 1);
        folder = "/tmp/vesk-router-" + std::to_string(self) + "-" + std::to_string(serial);
        httpPort = 18000 + (self + serial * 7) % 2000;
        system(("rm -rf " + folder + " && mkdir -p " + folder).c_str());
        std::string here = __FILE__;
        std::string script = here.substr(0, here.rfind('/')) + "/peers/routerplugins.py";
        std::string command = VESK_PYTHON " " + script + " --folder " + folder + " --address " + address +
                              " --http-port " + std::to_string(httpPort) + (fileChannel ? "" : " --no-file-channel") +
                              " --pid-file " + folder + "/pid >" + folder + "/out 2>&1 &";
        if (system(command.c_str()) == 0)
            pid = waitForPeer(folder + "/pid");
        if (pid == 0)
            failure = "the router did not start: " + signing::readFile(folder + "/out");
    }
    ~Router() {
        stopProcess(pid, 100);
        system(("rm -rf " + folder).c_str());
    }

    bool ready() const { return pid != 0; }
    void put(const std::string& name, const std::string& bytes) const {
        REQUIRE(signing::writeFile(folder + "/" + name, bytes));
    }
    std::vector<std::string> requests() const {
        std::vector<std::string> lines;
        std::string text = signing::readFile(folder + "/requests.log");
        size_t at = 0;
        while (at < text.size()) {
            size_t end = text.find('\n', at);
            lines.push_back(text.substr(at, end - at));
            at = end + 1;
        }
        return lines;
    }

    std::string address;
    std::string folder;
    unsigned httpPort;
    pid_t pid;
    std::string failure;
};

// A plug-in as the router serves it: gzip, signed for its local name and version.
std::string signedPlugin(const std::string& localName, const std::string& version, const std::string& library) {
    return signing::sign("plugin", localName, version, fixtures::gzip(library));
}

class RecordingWindow : public LauncherWindow {
public:
    void show() override { shown = true; }
    void setStatus(const string& text) override { statuses.push_back(text.c_str()); }
    void setTitle(const string& text) override { titles.push_back(text.c_str()); }
    void startProgress(uint64_t bytes) override { total = bytes; }
    void prepareStart() override { prepared = true; }
    void showError(const string& text) override {
        errors.push_back(text.c_str());
        closed = true;
    }
    void close() override { closed = true; }
    bool ask(const string& text) override {
        questions.push_back(text.c_str());
        return answer;
    }
    void onProgress(size_t bytes) override { progress += bytes; }
    void onError(const string& text) override { showError(text); }

    bool answer = false;
    std::vector<std::string> questions;
    bool shown = false;
    bool prepared = false;
    bool closed = false;
    uint64_t total = 0;
    uint64_t progress = 0;
    std::vector<std::string> statuses;
    std::vector<std::string> titles;
    std::vector<std::string> errors;
};

struct LauncherOutcome {
    int exitCode = -1;
    RecordingWindow window;
    std::map<std::string, std::string> record;  // the last plug-in call's lines
    std::vector<std::string> calls;             // the plug-ins called
    std::string versionFolder;
};

PackageKey testKey() {
    PackageKey key;
    REQUIRE(parsePackageKey(signing::testPublicKey().c_str(), key));
    return key;
}

// Runs the launcher in this process: the command line's values, the
// password, the plug-ins recording into a file of the test; plug-ins are
// checked against the test key.
std::unique_ptr<LauncherOutcome> launch(const std::string& commandLine, const std::string& passwordText,
                                const LauncherLimits& limits = LauncherLimits(), bool answer = false) {
    std::unique_ptr<LauncherOutcome> outcome(new LauncherOutcome);
    outcome->window.answer = answer;
    std::string recordPath = "/tmp/vesk-plugin-record-" + std::to_string(getpid());
    unlink(recordPath.c_str());
    setenv("VESK_PLUGIN_RECORD", recordPath.c_str(), 1);
    unsetenv("VESK_PLUGIN_HOLD");
    ConfigToolRequest request;
    string badPort;
    bool valid = parseConfigToolRequest(commandLine.c_str(), request, badPort);
    string password = passwordText.c_str();
    string start = getCurrentDirectory();
    std::unique_ptr<LauncherSystem> system(createWin32LauncherSystem(GetModuleHandleW(nullptr)));
    outcome->exitCode =
        runConfigToolLauncher(request, badPort, valid, password, outcome->window, *system, testKey(), limits);
    CHECK(password.empty());
    outcome->versionFolder = getCurrentDirectory().c_str();
    setCurrentDirectory(start);
    std::string text = signing::readFile(recordPath);
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        std::string line = text.substr(at, end - at);
        at = end + 1;
        size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        std::string key = line.substr(0, equals);
        if (key == "plugin")
            outcome->calls.push_back(line.substr(equals + 1));
        if (key == "option")
            outcome->record[line.substr(equals + 1, line.find('=', equals + 1) - equals - 1)] =
                line.substr(line.find('=', equals + 1) + 1);
        else
            outcome->record[key] = line.substr(equals + 1);
    }
    unlink(recordPath.c_str());
    return outcome;
}

// A version name of its own for each run, so that runs do not share a cache.
std::string freshVersion() {
    static int serial = 0;
    return "t" + std::to_string(getpid() % 100000) + "-" + std::to_string(++serial);
}

std::string cacheBase() {
    std::unique_ptr<LauncherSystem> system(createWin32LauncherSystem(GetModuleHandleW(nullptr)));
    return system->cacheBase().c_str();
}

void dropVersion(const std::string& version) {
    deleteNode((cacheBase() + version).c_str());
}

std::string indexLine(uint32_t stamp, const std::string& served, const std::string& name,
                      const std::string& version) {
    return std::to_string(stamp) + " " + std::to_string(served.size()) + " " + name + " " + version + "\n";
}

// The router offers "pa.dll" (the test plug-in `library`) signed for the
// version, alone in its index; answers the package it serves.
std::string offerPlugin(const Router& router, const std::string& version, const char* library = "runex_a") {
    std::string plugin = signedPlugin("pa.dll", version, pluginLibrary(library));
    router.put("pa.dll.gz", plugin);
    router.put("index", indexLine(1, plugin, "pa.dll.gz", version));
    return plugin;
}

}  // namespace

TEST_CASE("configuration-tool launcher: plug-ins over the file channel are cached, checked, loaded and called") {
    Router router;
    INFO(router.failure);
    REQUIRE(router.ready());
    std::string version = freshVersion();
    std::string a = signedPlugin("pa.dll", version, pluginLibrary("runex_a"));
    std::string run = signedPlugin("prun.dll", version, pluginLibrary("run_only"));
    std::string b = signedPlugin("pb.dll", version, pluginLibrary("runex_b"));
    router.put("pa.dll.gz", a);
    router.put("prun.dll.gz", run);
    router.put("pb.dll.gz", b);
    router.put("index", indexLine(1, a, "pa.dll.gz", version) + indexLine(2, run, "prun.dll.gz", version) +
                            indexLine(3, b, "pb.dll.gz", version));
    std::unique_ptr<LauncherOutcome> first = launch("--quorbe y " + router.address + " admin", "s3cret pass");
    CHECK(first->exitCode == 0);
    CHECK(first->window.errors.empty());
    CHECK(first->window.statuses.front() == "Resolving " + router.address);
    CHECK(first->window.statuses[1] == "Connecting to " + router.address + " (port 8291)...");
    CHECK(first->window.statuses.back() == "Starting Quorbe...");
    CHECK(first->window.titles.front() == router.address + " - Zorvanix Quorbe");
    CHECK(first->window.total == a.size() + run.size() + b.size());
    CHECK(first->window.progress >= first->window.total);
    CHECK(first->window.prepared);
    CHECK(first->window.closed);
    // Both plug-ins with "runEx" loaded; the later one in the index is started.
    REQUIRE(first->calls == std::vector<std::string>{"runex_b"});
    CHECK(first->record["address"] == router.address);
    CHECK(first->record["user"] == "admin");
    CHECK(first->record["password"] == "s3cret pass");
    CHECK(first->record["instance"] == "set");
    CHECK(first->record["secure"] == "1");
    CHECK(first->record.count("rfile") == 1);
    CHECK(atoi(first->record["rfile"].c_str()) > 0);
    std::string folder = cacheBase() + version + "\\";
    CHECK(first->versionFolder == folder);
    for (const char* file : {"pa.dll", "pa.dll.crc", "pa.dll.pkg", "prun.dll", "pb.dll", "pb.dll.crc"})
        CHECK(fileExists((folder + file).c_str()));
    CHECK(signing::readFile(filesystem::unixPath((folder + "pa.dll").c_str()).c_str()) == pluginLibrary("runex_a"));
    CHECK(signing::readFile(filesystem::unixPath((folder + "pb.dll.crc").c_str()).c_str()) == "3\n");

    // The second run finds everything cached: only the index is fetched.
    std::vector<std::string> before = router.requests();
    std::unique_ptr<LauncherOutcome> second = launch("--quorbe n " + router.address + " admin", "s3cret pass");
    CHECK(second->exitCode == 0);
    CHECK(second->window.total == 0);
    std::vector<std::string> after = router.requests();
    REQUIRE(after.size() == before.size() + 1);
    CHECK(after.back() == "fc index 0");
    CHECK(second->calls == std::vector<std::string>{"runex_b"});
    CHECK(second->record["secure"] == "0");

    // In the other order the other plug-in is the last with an entry point.
    router.put("index", indexLine(3, b, "pb.dll.gz", version) + indexLine(1, a, "pa.dll.gz", version));
    std::unique_ptr<LauncherOutcome> third = launch("--quorbe n " + router.address + " admin", "x");
    CHECK(third->calls == std::vector<std::string>{"runex_a"});
    dropVersion(version);
}

TEST_CASE("configuration-tool launcher: without the file channel the plug-ins come over HTTP") {
    Router router(false);
    INFO(router.failure);
    REQUIRE(router.ready());
    std::string version = freshVersion();
    std::string run = signedPlugin("prun.dll", version, pluginLibrary("run_only"));
    router.put("prun.dll.gz", run);
    router.put("index", indexLine(7, run, "prun.dll.gz", version));
    std::string target = router.address + ":" + std::to_string(router.httpPort);
    std::unique_ptr<LauncherOutcome> outcome = launch("--quorbe n " + target + " operator", "pw");
    CHECK(outcome->exitCode == 0);
    CHECK(outcome->window.errors.empty());
    CHECK(outcome->window.statuses[2] ==
          "Connecting to " + router.address + " (port " + std::to_string(router.httpPort) + ")...");
    CHECK(outcome->calls == std::vector<std::string>{"run_only"});
    CHECK(outcome->record["user"] == "operator");
    CHECK(outcome->record.count("rfile") == 0);
    std::vector<std::string> requests = router.requests();
    REQUIRE(requests.size() == 2);
    CHECK(requests[0] == "http GET /quorbe HTTP/1.0");
    CHECK(requests[1] == "http GET /quorbe/prun.dll.gz HTTP/1.0");
    dropVersion(version);
}

TEST_CASE("configuration-tool launcher: refused plug-ins are neither kept nor loaded") {
    Router router;
    INFO(router.failure);
    REQUIRE(router.ready());
    std::string library = pluginLibrary("runex_a");
    std::string version = "r" + std::to_string(getpid() % 100000);
    std::string good = signedPlugin("pa.dll", version, library);
    std::string tampered = good;
    tampered[good.size() / 2] ^= 0x40;
    std::string badGzip = fixtures::gzip(library);
    badGzip[badGzip.size() / 2] ^= 0x55;
    struct Case {
        const char* what;
        std::string served;  // pa.dll.gz
        std::string index;
        std::string fcraw;  // a raw file-channel reply, when not empty
        std::string error;
        int exitCode;
    };
    const Case cases[] = {
        {"unsigned", fixtures::gzip(library), "", "", "plug-in pa.dll was refused: the package is not signed", 0},
        {"tampered", tampered, "", "",
         "plug-in pa.dll was refused: the package's signature is not valid: it is damaged, was changed, or is not "
         "from the maker of vesk",
         0},
        {"signed by another key",
         signing::sign("plugin", "pa.dll", version, fixtures::gzip(library), signing::otherKeyPath()), "", "",
         "plug-in pa.dll was refused: the package's signature is not valid: it is damaged, was changed, or is not "
         "from the maker of vesk",
         0},
        {"older", signedPlugin("pa.dll", "0.9", library), "", "",
         "plug-in pa.dll was refused: the package is version 0.9, not the version " + version + " asked for",
         0},
        {"another plug-in's package", signedPlugin("pb.dll", version, library), "", "",
         "plug-in pa.dll was refused: the package is pb.dll, not pa.dll", 0},
        {"shorter than the index says", good, indexLine(1, good + "12345", "pa.dll.gz", version), "",
         "pluging pa.dll.gz is damaged", 0},
        {"longer than the index says", good + std::string(100000, 'x'), indexLine(1, good, "pa.dll.gz", version), "",
         "pluging pa.dll.gz is damaged", 0},
        {"signed, but not gzip", signing::sign("plugin", "pa.dll", version, library), "", "", "Bad file format", 0},
        {"signed, but corrupt gzip", signing::sign("plugin", "pa.dll", version, badGzip), "", "",
         "Decompressor failed", 1},
        {"a reply too short for its data", good, "", std::string("\x0c\x02", 2) + std::string(11, 'x') + "\x01",
         "could not get pa.dll.gz: unexpected error!", 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        dropVersion(version);
        system(("rm -f " + router.folder + "/*.fcraw").c_str());
        router.put("pa.dll.gz", c.served);
        router.put("index", c.index.empty() ? indexLine(1, c.served, "pa.dll.gz", version) : c.index);
        if (!c.fcraw.empty())
            router.put("pa.dll.gz.fcraw", c.fcraw);
        std::unique_ptr<LauncherOutcome> outcome = launch("--quorbe n " + router.address + " admin", "pw");
        CHECK(outcome->exitCode == c.exitCode);
        REQUIRE(outcome->window.errors.size() == 1);
        CHECK(outcome->window.errors[0] == c.error);
        CHECK(outcome->calls.empty());
        std::string folder = cacheBase() + version + "\\";
        CHECK_FALSE(fileExists((folder + "pa.dll").c_str()));
        CHECK_FALSE(fileExists((folder + "pa.dll.crc").c_str()));
        // No temporary file is left behind either.
        RefPtr<DirectoryIterator> left = createDirectoryIterator(folder.c_str());
        CHECK(left->next().empty());
    }
    dropVersion(version);
}

TEST_CASE("configuration-tool launcher: a cached plug-in changed on disk, hostile names, no entry point") {
    Router router;
    INFO(router.failure);
    REQUIRE(router.ready());
    std::string version = freshVersion();
    std::string a = offerPlugin(router, version);
    std::unique_ptr<LauncherOutcome> first = launch("--quorbe n " + router.address + " admin", "pw");
    REQUIRE(first->calls == std::vector<std::string>{"runex_a"});
    // Someone replaces the cached library: it no longer matches its package.
    std::string library = cacheBase() + version + "\\pa.dll";
    REQUIRE(signing::writeFile(filesystem::unixPath(library.c_str()).c_str(), pluginLibrary("runex_b")));
    std::unique_ptr<LauncherOutcome> changed = launch("--quorbe n " + router.address + " admin", "pw");
    CHECK(changed->calls.empty());
    CHECK(changed->exitCode == 1);
    CHECK(changed->window.errors == std::vector<std::string>{"Missing Zorvanix Quorbe plugins"});
    dropVersion(version);

    // Index names and versions that would leave the cache folder are skipped.
    for (const std::string& line : {indexLine(1, a, "..", version), indexLine(1, a, "pa.dll.gz", ".."),
                                    indexLine(1, a, "pa.dll.gz", "..\\x"), indexLine(1, a, "../pa.dll.gz", version)}) {
        CAPTURE(line);
        router.put("index", line);
        std::unique_ptr<LauncherOutcome> outcome = launch("--quorbe n " + router.address + " admin", "pw");
        CHECK(outcome->exitCode == 1);
        CHECK(outcome->window.errors == std::vector<std::string>{"Missing Zorvanix Quorbe plugins"});
    }

    // A plug-in without an entry point.
    std::string none = signedPlugin("pn.dll", version, pluginLibrary("no_entry"));
    router.put("pn.dll.gz", none);
    router.put("index", indexLine(1, none, "pn.dll.gz", version));
    std::unique_ptr<LauncherOutcome> missing = launch("--quorbe n " + router.address + " admin", "pw");
    CHECK(missing->exitCode == 1);
    CHECK(missing->window.errors == std::vector<std::string>{"Missing Zorvanix Quorbe plugins"});
    CHECK(missing->calls.empty());
    dropVersion(version);
}

TEST_CASE("configuration-tool launcher: a router that falls silent or sends too slowly is given up on, an endless "
          "index is cut") {
    LauncherLimits limits;
    limits.plugins.index.idleMillis = 1500;
    limits.plugins.index.totalMillis = 5000;
    limits.plugins.idleMillis = 1500;
    std::string version = freshVersion();
    struct Case {
        const char* what;
        bool fileChannel;
        const char* behaving;  // the file that misbehaves
        const char* behaviour;
        const char* error;     // with %s for the address and port; none: the tool starts
    };
    const Case cases[] = {
        {"a silent index", true, "index", "silent", "could not get index: no response!"},
        {"a dripping index", true, "index", "drip", "could not get index: too slow!"},
        {"a silent plug-in", true, "pa.dll.gz", "silent", "could not get pa.dll.gz: no response!"},
        {"an endless index", true, "index", "endless", nullptr},
        {"a silent index over HTTP", false, "index", "silent", "Could not fetch index from %s: no response"},
        {"a dripping index over HTTP", false, "index", "drip", "Could not fetch index from %s: too slow"},
        {"an endless index over HTTP", false, "index", "endless", nullptr},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        Router router(c.fileChannel);
        INFO(router.failure);
        REQUIRE(router.ready());
        offerPlugin(router, version);
        router.put(std::string(c.behaving) + ".behave", c.behaviour);
        std::string target = router.address + ":" + std::to_string(router.httpPort);
        std::unique_ptr<LauncherOutcome> outcome = launch("--quorbe n " + target + " admin", "pw", limits);
        if (!c.error) {
            CHECK(outcome->window.errors.empty());
            CHECK(outcome->calls == std::vector<std::string>{"runex_a"});
        } else {
            std::string where = router.address + " (port " + std::to_string(router.httpPort) + ")";
            char expected[512];
            snprintf(expected, sizeof expected, c.error, where.c_str());
            CHECK(outcome->window.errors == std::vector<std::string>{expected});
            CHECK(outcome->calls.empty());
        }
        dropVersion(version);
    }
}

TEST_CASE("configuration-tool launcher: a plug-in that drips in is given up on at the total limit of a plug-in") {
    // Its rate limit alone (a minute, and a second for each 8 KB) would
    // let it take more than a minute; its total limit is 3 s.
    LauncherLimits limits;
    limits.plugins.idleMillis = 1500;
    limits.plugins.pluginMillis = 3000;
    std::string version = freshVersion();
    for (bool fileChannel : {true, false}) {
        CAPTURE(fileChannel);
        Router router(fileChannel);
        INFO(router.failure);
        REQUIRE(router.ready());
        offerPlugin(router, version);
        router.put("pa.dll.gz.behave", "drip");
        std::string target = router.address + ":" + std::to_string(router.httpPort);
        uint64_t start = getTickMicros();
        std::unique_ptr<LauncherOutcome> outcome = launch("--quorbe n " + target + " admin", "pw", limits);
        uint64_t took = (getTickMicros() - start) / 1000;
        std::string where = router.address + " (port " + std::to_string(router.httpPort) + ")";
        CHECK(outcome->window.errors ==
              std::vector<std::string>{fileChannel ? "could not get pa.dll.gz: too slow!"
                                                   : "Could not fetch pa.dll.gz from " + where + ": too slow"});
        CHECK(outcome->calls.empty());
        CHECK(took < 45000);
        dropVersion(version);
    }
}

TEST_CASE("configuration-tool launcher: an index that names a plug-in above the size limit fetches nothing") {
    Router router;
    INFO(router.failure);
    REQUIRE(router.ready());
    std::string version = freshVersion();
    std::string a = offerPlugin(router, version);
    struct Case {
        const char* what;
        std::string index;
        uint32_t limit;
        std::string error;
    };
    const Case cases[] = {
        {"1.5 GB", "1 1610612736 pa.dll.gz " + version + "\n", 64u << 20,
         "pluging pa.dll.gz is too large: 1610612736 bytes, the limit is 67108864 (the setting "
         "quorbe-pluginSizeLimit)"},
        {"above a lower limit", indexLine(1, a, "pa.dll.gz", version), uint32_t(a.size() - 1),
         "pluging pa.dll.gz is too large: " + std::to_string(a.size()) + " bytes, the limit is " +
             std::to_string(a.size() - 1) + " (the setting quorbe-pluginSizeLimit)"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        router.put("index", c.index);
        size_t before = router.requests().size();
        LauncherLimits limits;
        limits.plugins.pluginSize = c.limit;
        std::unique_ptr<LauncherOutcome> outcome = launch("--quorbe n " + router.address + " admin", "pw", limits);
        CHECK(outcome->window.errors == std::vector<std::string>{c.error});
        CHECK(outcome->calls.empty());
        // Only the index was asked for, and nothing was written.
        std::vector<std::string> requests = router.requests();
        CHECK(requests.size() == before + 1);
        RefPtr<DirectoryIterator> left = createDirectoryIterator((cacheBase() + version + "\\").c_str());
        CHECK(left->next().empty());
        dropVersion(version);
    }
    // At the limit it is taken.
    offerPlugin(router, version);
    LauncherLimits exact;
    exact.plugins.pluginSize = uint32_t(a.size());
    CHECK(launch("--quorbe n " + router.address + " admin", "pw", exact)->calls == std::vector<std::string>{"runex_a"});
    dropVersion(version);
}

TEST_CASE("configuration-tool launcher: older plug-ins than a router gave before are taken only when the user says "
          "so") {
    Router router;
    INFO(router.failure);
    REQUIRE(router.ready());
    // Versions of this run's own, in order: x.9 is older than x.10.
    std::string stem = "8" + std::to_string(getpid() % 100000) + ".";
    std::string older = stem + "9";
    std::string newer = stem + "10";
    std::string newest = stem + "11";
    offerPlugin(router, newer);
    std::unique_ptr<LauncherOutcome> first = launch("--quorbe n " + router.address + " admin", "pw");
    REQUIRE(first->calls == std::vector<std::string>{"runex_a"});
    CHECK(first->window.questions.empty());

    // The older ones: asked, with both versions; No starts nothing.
    offerPlugin(router, older);
    std::string question = "The router " + router.address + " offers the Quorbe plugins of version " + older +
                           ", older than the version " + newer + " it gave before. Use the older plugins?";
    std::unique_ptr<LauncherOutcome> refused =
        launch("--quorbe n " + router.address + " admin", "pw", LauncherLimits(), false);
    CHECK(refused->window.questions == std::vector<std::string>{question});
    CHECK(refused->calls.empty());
    CHECK(refused->exitCode == 0);
    CHECK(refused->window.errors.empty());
    CHECK_FALSE(fileExists((cacheBase() + older + "\\pa.dll").c_str()));
    // Yes takes them.
    std::unique_ptr<LauncherOutcome> taken =
        launch("--quorbe n " + router.address + " admin", "pw", LauncherLimits(), true);
    CHECK(taken->window.questions == std::vector<std::string>{question});
    CHECK(taken->calls == std::vector<std::string>{"runex_a"});
    // Newer ones than any before need no question.
    offerPlugin(router, newest);
    std::unique_ptr<LauncherOutcome> upgraded = launch("--quorbe n " + router.address + " admin", "pw");
    CHECK(upgraded->window.questions.empty());
    CHECK(upgraded->calls == std::vector<std::string>{"runex_a"});
    for (const std::string& version : {older, newer, newest})
        dropVersion(version);
}

TEST_CASE("configuration-tool launcher: bad ports and addresses end before anything is fetched") {
    struct Case {
        const char* line;
        const char* error;
        bool shown;
    };
    const Case cases[] = {
        {"--quorbe n 127.0.0.1:80x admin", "Invalid port - 80x", false},
        {"--quorbe n 127.0.0.1:0 admin", "Invalid port - 0", false},
        {"--quorbe", "Invalid address - ", true},
    };
    for (const Case& c : cases) {
        CAPTURE(c.line);
        std::unique_ptr<LauncherOutcome> outcome = launch(c.line, "pw");
        CHECK(outcome->exitCode == 0);
        CHECK(outcome->window.errors == std::vector<std::string>{c.error});
        CHECK(outcome->window.shown == c.shown);
        CHECK(outcome->calls.empty());
    }
    // A router that does not answer on either port.
    std::unique_ptr<LauncherOutcome> nobody = launch("--quorbe n 127.77.0.250:1 admin", "pw");
    CHECK(nobody->window.errors ==
          std::vector<std::string>{"Could not connect to 127.77.0.250 (port 1) - connection refused (web server is "
                                   "not running)!"});
}

TEST_CASE("configuration-tool launcher: the password reaches the plug-in through standard input only") {
    Router router;
    INFO(router.failure);
    REQUIRE(router.ready());
    std::string version = freshVersion();
    std::string a = offerPlugin(router, version);
    std::string password = "Pw-" + std::to_string(getpid()) + "-unusual";
    std::string stem = "/tmp/vesk-quorbe-" + std::to_string(getpid());
    std::string record = stem + ".record";
    std::string hold = stem + ".hold";
    std::string output = stem + ".out";
    unlink(record.c_str());
    unlink(hold.c_str());
    std::string command = "VESK_PLUGIN_RECORD=" + record + " VESK_PLUGIN_HOLD=" + hold +
                          " VESK_TEST_PACKAGE_KEY=" + signing::testPublicKey() +
                          " /usr/lib/wine/wine64 " VESK_TEST_PROGRAM " --quorbe n " + router.address + " admin >" +
                          output + " 2>&1";
    FILE* launcher = popen(command.c_str(), "w");
    REQUIRE(launcher);
    fprintf(launcher, "%s\n", password.c_str());
    fflush(launcher);
    // While the plug-in runs, no process shows the password in its command line.
    bool recorded = false;
    for (int i = 0; i < 6000 && !recorded; ++i) {
        recorded = signing::readFile(record).find("end\n") != std::string::npos;
        if (!recorded)
            usleep(10000);
    }
    CHECK(recorded);
    size_t processes = 0;
    bool inCommandLine = false;
    if (DIR* proc = opendir("/proc")) {
        while (dirent* entry = readdir(proc)) {
            if (entry->d_name[0] < '0' || entry->d_name[0] > '9')
                continue;
            std::string commandLine = signing::readFile(std::string("/proc/") + entry->d_name + "/cmdline");
            ++processes;
            if (commandLine.find(password) != std::string::npos)
                inCommandLine = true;
        }
        closedir(proc);
    }
    CHECK(processes > 3);
    CHECK_FALSE(inCommandLine);
    signing::writeFile(hold, "go");
    int status = pclose(launcher);
    CHECK(WIFEXITED(status));
    CHECK(WEXITSTATUS(status) == 0);
    std::string recordText = signing::readFile(record);
    CHECK(recordText.find("password=" + password + "\n") != std::string::npos);
    CHECK(recordText.find("user=admin\n") != std::string::npos);
    // The output has the launcher's lines, and not the password.
    std::string log = signing::readFile(output);
    CHECK(log.find("DLLLoader::fetch") != std::string::npos);
    CHECK(log.find("lib .\\pa.dll loaded") != std::string::npos);
    CHECK(log.find(password) == std::string::npos);
    // Nor does any file of the cache hold it.
    std::string folder = filesystem::unixPath((cacheBase() + version).c_str()).c_str();
    std::string found = folder.empty()
                            ? "no folder"
                            : std::to_string(system(("grep -rqF -- '" + password + "' '" + folder + "'").c_str()));
    CHECK(found != "0");
    CHECK(fileExists((cacheBase() + version + "\\pa.dll").c_str()));
    unlink(record.c_str());
    unlink(hold.c_str());
    unlink(output.c_str());
    dropVersion(version);
}

TEST_CASE("configuration-tool launcher: the program as tools/run builds it refuses a plug-in signed with the test "
          "key") {
    Router router;
    INFO(router.failure);
    REQUIRE(router.ready());
    std::string version = freshVersion();
    offerPlugin(router, version);
    std::string stem = "/tmp/vesk-quorbe-refuse-" + std::to_string(getpid());
    std::string record = stem + ".record";
    unlink(record.c_str());
    std::string command = "VESK_PLUGIN_RECORD=" + record + " /usr/lib/wine/wine64 " VESK_PROGRAM " --quorbe n " +
                          router.address + " admin >" + stem + ".out 2>&1";
    FILE* launcher = popen(command.c_str(), "w");
    REQUIRE(launcher);
    fprintf(launcher, "pw\n");
    fflush(launcher);
    // The refusal is shown in the launcher's error box, which the user closes.
    HWND box = nullptr;
    for (int i = 0; i < 6000 && !box; ++i) {
        box = FindWindowW(nullptr, L"Zorvanix Quorbe Error");
        if (!box)
            usleep(10000);
    }
    REQUIRE(box);
    WCHAR text[512] = {};
    GetDlgItemTextW(box, 0xFFFF, text, 512);
    std::string shown = wideToUtf8((const char16_t*)text).c_str();
    CHECK(shown.compare(0, 28, "plug-in pa.dll was refused: ") == 0);
    // Without a key of its own it refuses everything; with one, the test
    // key's signature is not its maker's.
    CHECK((shown == "plug-in pa.dll was refused: this build of vesk has no package signing key" ||
           shown == "plug-in pa.dll was refused: the package's signature is not valid: it is damaged, was changed, or "
                    "is not from the maker of vesk"));
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    int status = pclose(launcher);
    CHECK(WIFEXITED(status));
    // The plug-in was never called, nor kept.
    CHECK(signing::readFile(record).empty());
    CHECK_FALSE(fileExists((cacheBase() + version + "\\pa.dll").c_str()));
    unlink(record.c_str());
    unlink((stem + ".out").c_str());
    dropVersion(version);
}

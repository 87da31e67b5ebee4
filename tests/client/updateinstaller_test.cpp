// The installing side of the self-update over real folders: the package is
// unpacked into "new\" (and only there, within its limits), the first update
// step swaps the program's files (those the last update installed and those
// the package brings, never the data folder or a user's files) and starts
// the new program, the old files stay until the new program has connected,
// and every failure on the way (the new program ending before it connected
// among them) puts the old installation back and starts it.

#include "client/shell/updateinstaller.h"

#include "../common/archivefixtures.h"
#include "base/message.h"
#include "client/shell/settingsfile.h"
#include "common/filesystem.h"
#include "common/filetools.h"
#include "core/platform/platform.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

std::string readAll(const string& path) {
    platform::FileDescriptor fd =
        platform::fileOpen(filesystem::hostPath(path).c_str(), platform::fileReadAccess | platform::fileBinary);
    if (fd == platform::invalidFile)
        return "<missing>";
    std::string text;
    char buffer[4096];
    long got;
    while ((got = platform::fileRead(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, size_t(got));
    platform::fileClose(fd);
    return text;
}

void writeAll(const string& path, const std::string& bytes) {
    platform::FileDescriptor fd = platform::fileOpen(
        filesystem::hostPath(path).c_str(),
        platform::fileWriteAccess | platform::fileCreate | platform::fileTruncate | platform::fileBinary);
    REQUIRE(fd != platform::invalidFile);
    REQUIRE(platform::fileWrite(fd, bytes.data(), bytes.size()) == long(bytes.size()));
    platform::fileClose(fd);
}

// Every file below the folder with its contents, by relative path.
void collect(const string& folder, const std::string& prefix, std::map<std::string, std::string>& files) {
    RefPtr<DirectoryIterator> names = createDirectoryIterator(folder);
    for (string name = names->next(); !name.empty(); name = names->next()) {
        string path = folder + name;
        if (isDirectory(path))
            collect(path + "\\", prefix + name.c_str() + "/", files);
        else
            files[prefix + name.c_str()] = readAll(path);
    }
}

std::map<std::string, std::string> filesUnder(const string& folder) {
    std::map<std::string, std::string> files;
    collect(folder, "", files);
    return files;
}

struct Started {
    std::string program;
    std::string argument;
    std::string folder;
};

// What the last update installed, as its list names it; empty when there
// is no list.
std::vector<std::string> installedList(const string& root) {
    Message list;
    string problem;
    std::vector<std::string> names;
    if (readSettingsFile(root + installedListName, list, problem) == settingsRead)
        for (const string& name : list.getStringArray("names"))
            names.push_back(name.c_str());
    return names;
}

// An installation: the program, a library folder, the data folder and the
// uninstaller, a file of the user's, and the list of what the last update
// installed (the program and its library and folder), with an update
// unpacked into "new\".
struct Installation {
    explicit Installation(bool withList = true) {
        start = getCurrentDirectory();
        root = start + "update-install\\";
        deleteNode(root);
        REQUIRE(createDirectoryParents(root + "data\\"));
        REQUIRE(createDirectory(root + "lib\\"));
        REQUIRE(createDirectory(root + "new\\"));
        REQUIRE(createDirectory(root + "new\\lib\\"));
        writeAll(root + "vesk.exe", "old program");
        writeAll(root + "old.dll", "old library");
        writeAll(root + "lib\\x.dll", "old x");
        writeAll(root + "data\\vesk.viw", "settings");
        writeAll(root + "uninstall.exe", "uninstaller");
        writeAll(root + "notes.txt", "the user's notes");
        if (withList) {
            Message list;
            list.setStringArray("names", {"vesk.exe", "old.dll", "lib"});
            string problem;
            REQUIRE(writeSettingsFile(root + installedListName, list, problem));
        }
        writeAll(root + "new\\vesk.exe", "new program");
        writeAll(root + "new\\new.dll", "new library");
        writeAll(root + "new\\lib\\x.dll", "new x");
        before = filesUnder(root);
        steps.sleep = [this](uint32_t milliseconds) { slept.push_back(milliseconds); };
    }
    ~Installation() {
        setCurrentDirectory(start);
        deleteNode(root);
    }

    // The new program fares as `outcome` says; the old one starts.
    int run(NewProgram outcome = NewProgram::connected) {
        ProgramWatcher watcher = [this, outcome](const string& program, const string& argument,
                                                 const string& folder) {
            started.push_back(Started{program.c_str(), argument.c_str(), folder.c_str()});
            // The new program runs from the installation by now.
            startedProgram = readAll(program);
            return outcome;
        };
        ProgramStarter starter = [this](const string& program, const string& argument, const string& folder) {
            started.push_back(Started{program.c_str(), argument.c_str(), folder.c_str()});
            startedProgram = readAll(program);
            return true;
        };
        return runFirstUpdateStep(root + "new\\", watcher, starter, steps);
    }

    // The installation outside "new\" and "old\" (the list apart).
    std::map<std::string, std::string> installed() {
        std::map<std::string, std::string> files = filesUnder(root);
        for (auto it = files.begin(); it != files.end();)
            it = it->first.compare(0, 4, "new/") == 0 || it->first.compare(0, 4, "old/") == 0 ||
                         it->first == "data/installed.viw"
                     ? files.erase(it)
                     : std::next(it);
        return files;
    }
    std::map<std::string, std::string> installedBefore() {
        std::map<std::string, std::string> files = before;
        for (auto it = files.begin(); it != files.end();)
            it = it->first.compare(0, 4, "new/") == 0 || it->first == "data/installed.viw" ? files.erase(it)
                                                                                           : std::next(it);
        return files;
    }

    string start;
    string root;
    std::map<std::string, std::string> before;
    UpdateSteps steps;
    std::vector<uint32_t> slept;
    std::vector<Started> started;
    std::string startedProgram;
};

// Puts the archive where the download leaves it and unpacks it.
std::string unpack(const string& folder, const std::string& archive,
                   const UpdateUnpackLimits& limits = UpdateUnpackLimits()) {
    createDirectory(folder + "new\\");
    writeAll(folder + "new\\" + updateArchiveName, archive);
    return unpackUpdate(folder, limits).c_str();
}

}  // namespace

TEST_CASE("update installer: the package is unpacked into new\\ alone, without its archive") {
    string folder = getCurrentDirectory() + "update-unpack\\";
    deleteNode(folder);
    REQUIRE(createDirectoryParents(folder + "new\\"));
    std::string archive = fixtures::gzip(fixtures::file("vesk.exe", "program") + fixtures::folder("lib/") +
                                         fixtures::file("lib/a.dll", "library") + fixtures::endMarker());
    CHECK(unpack(folder, archive) == "");
    std::map<std::string, std::string> expected = {{"new/vesk.exe", "program"}, {"new/lib/a.dll", "library"}};
    CHECK(filesUnder(folder) == expected);
    deleteNode(folder + "new\\");

    struct Case {
        const char* what;
        std::string archive;
        const char* error;
    };
    std::string good = fixtures::file("vesk.exe", "program");
    const Case cases[] = {
        {"no program", fixtures::gzip(fixtures::file("a.dll", "x") + fixtures::endMarker()),
         "the package holds no vesk.exe"},
        {"a name that leaves the folder",
         fixtures::gzip(good + fixtures::file("../escaped.dll", "x") + fixtures::endMarker()),
         "cannot unpack the package"},
        {"an absolute name", fixtures::gzip(good + fixtures::file("/tmp/escaped.dll", "x") + fixtures::endMarker()),
         "cannot unpack the package"},
        {"not gzip", good + fixtures::endMarker(), "cannot unpack the package: not a gzip file"},
        {"cut short", fixtures::gzip(good + fixtures::endMarker()).substr(0, 40),
         "cannot unpack the package: corrupt compressed data"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        CHECK(unpack(folder, c.archive) == c.error);
        // Nothing is left behind in new\, and nothing lands beside it.
        CHECK(filesUnder(folder).empty());
        CHECK_FALSE(fileExists(getCurrentDirectory() + "escaped.dll"));
    }
    deleteNode(folder);
}

TEST_CASE("update installer: a package that unpacks to more than its limits is refused") {
    string folder = getCurrentDirectory() + "update-limits\\";
    deleteNode(folder);
    REQUIRE(createDirectory(folder));
    std::string program = fixtures::file("vesk.exe", "program");
    std::string many = program;
    for (int i = 0; i < 10; ++i)
        many += fixtures::file("f" + std::to_string(i), "x");
    // 1 MB of zeros packs to a few KB.
    std::string bomb = fixtures::gzip(program + fixtures::file("zeros", std::string(1 << 20, '\0')) +
                                      fixtures::endMarker());
    REQUIRE(bomb.size() < 10000);
    UpdateUnpackLimits limits;
    limits.bytes = 1 << 19;
    limits.entries = 10;
    struct Case {
        const char* what;
        std::string archive;
        const char* error;
    };
    const Case cases[] = {
        {"more bytes", bomb, "cannot unpack the package: more than 524288 bytes unpacked"},
        {"more entries", fixtures::gzip(many + fixtures::endMarker()),
         "cannot unpack the package: more than 10 entries"},
        {"more folders",
         fixtures::gzip(program + fixtures::folder("a/") + fixtures::folder("b/") + fixtures::folder("c/") +
                        fixtures::folder("d/") + fixtures::folder("e/") + fixtures::folder("f/") +
                        fixtures::folder("g/") + fixtures::folder("h/") + fixtures::folder("i/") +
                        fixtures::folder("j/") + fixtures::endMarker()),
         "cannot unpack the package: more than 10 entries"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        CHECK(unpack(folder, c.archive, limits) == c.error);
        CHECK(filesUnder(folder).empty());
    }
    // At the limits exactly it unpacks.
    limits.bytes = (1 << 20) + 7;
    limits.entries = 2;
    CHECK(unpack(folder, bomb, limits) == "");
    deleteNode(folder);
}

TEST_CASE("update installer: the first step swaps the files, and the old ones go once the new program connected") {
    std::map<std::string, std::string> expected = {{"vesk.exe", "new program"},
                                                   {"new.dll", "new library"},
                                                   {"lib/x.dll", "new x"},
                                                   {"data/vesk.viw", "settings"},
                                                   {"uninstall.exe", "uninstaller"},
                                                   {"notes.txt", "the user's notes"}};
    const std::vector<std::string> newList = {"lib", "new.dll", "vesk.exe"};
    std::map<std::string, std::string> old = {
        {"old/vesk.exe", "old program"}, {"old/old.dll", "old library"}, {"old/lib/x.dll", "old x"}};
    {
        // It connected while the first step waited: "old\" goes at once.
        Installation setup;
        CHECK(setup.run(NewProgram::connected) == 0);
        CHECK(setup.installed() == expected);
        REQUIRE(setup.started.size() == 1);
        CHECK(setup.started[0].program == std::string((setup.root + "vesk.exe").c_str()));
        CHECK(setup.started[0].argument == "--finish-update");
        CHECK(setup.started[0].folder == std::string(setup.root.c_str()));
        CHECK(setup.startedProgram == "new program");
        CHECK(setup.slept.empty());
        CHECK_FALSE(fileExists(setup.root + "old"));
        // The second step removes the update folder.
        finishUpdate(setup.root, setup.steps);
        CHECK_FALSE(fileExists(setup.root + "new"));
        CHECK(setup.installed() == expected);
        std::vector<std::string> names = installedList(setup.root);
        std::sort(names.begin(), names.end());
        CHECK(names == newList);
    }
    {
        // Not yet connected when the wait ended: the second step keeps the
        // old files, which go once the program connects.
        Installation setup;
        CHECK(setup.run(NewProgram::undecided) == 0);
        CHECK(setup.installed() == expected);
        finishUpdate(setup.root, setup.steps);
        CHECK_FALSE(fileExists(setup.root + "new"));
        std::map<std::string, std::string> withOld = expected;
        withOld.insert(old.begin(), old.end());
        std::map<std::string, std::string> files = filesUnder(setup.root);
        files.erase("data/installed.viw");
        CHECK(files == withOld);
        removeOldVersion(setup.root);
        files = filesUnder(setup.root);
        files.erase("data/installed.viw");
        CHECK(files == expected);
    }
}

TEST_CASE("update installer: without a list of what was installed only the package's entries are replaced") {
    Installation setup(false);
    CHECK(setup.run(NewProgram::connected) == 0);
    std::map<std::string, std::string> expected = {{"vesk.exe", "new program"},
                                                   {"new.dll", "new library"},
                                                   {"lib/x.dll", "new x"},
                                                   {"old.dll", "old library"},
                                                   {"data/vesk.viw", "settings"},
                                                   {"uninstall.exe", "uninstaller"},
                                                   {"notes.txt", "the user's notes"}};
    CHECK(setup.installed() == expected);
    std::vector<std::string> names = installedList(setup.root);
    std::sort(names.begin(), names.end());
    CHECK(names == std::vector<std::string>{"lib", "new.dll", "vesk.exe"});
}

TEST_CASE("update installer: a list is read for the plain names of the program's folder alone") {
    Installation setup;
    Message list;
    list.setStringArray("names", {"vesk.exe", "..\\notes.txt", "data", "DATA", "lib\\x.dll"});
    string problem;
    REQUIRE(writeSettingsFile(setup.root + installedListName, list, problem));
    CHECK(setup.run(NewProgram::connected) == 0);
    std::map<std::string, std::string> installed = setup.installed();
    CHECK(installed["data/vesk.viw"] == "settings");
    CHECK(installed["notes.txt"] == "the user's notes");
    CHECK(installed["old.dll"] == "old library");
    CHECK(installed["vesk.exe"] == "new program");
}

TEST_CASE("update installer: a failure on the way leaves the installation that was there") {
    struct Case {
        const char* what;
        std::string failingSource;  // a move whose source ends so fails every time
        NewProgram outcome;
        size_t starts;
    };
    const Case cases[] = {
        {"an old file that cannot be moved aside", "\\old.dll", NewProgram::connected, 1},
        {"a new file that cannot be moved in", "\\new\\new.dll", NewProgram::connected, 1},
        {"a new folder that cannot be moved in", "\\new\\lib", NewProgram::connected, 1},
        {"the new program does not start", "", NewProgram::notStarted, 2},
        {"the new program ends before it connected", "", NewProgram::ended, 2},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        Installation setup;
        UpdateSteps real;
        unsigned failures = 0;
        std::string failing = c.failingSource;
        setup.steps.move = [&](const string& source, const string& target) {
            std::string path = source.c_str();
            if (!failing.empty() && path.size() >= failing.size() &&
                path.compare(path.size() - failing.size(), failing.size(), failing) == 0) {
                ++failures;
                return false;
            }
            return real.move(source, target);
        };
        CHECK(setup.run(c.outcome) == 0);
        CHECK(setup.installed() == setup.installedBefore());
        CHECK(setup.installed().count("notes.txt") == 1);
        CHECK(installedList(setup.root) == std::vector<std::string>{"vesk.exe", "old.dll", "lib"});
        // Everything put back, nothing of the update is left aside.
        CHECK_FALSE(fileExists(setup.root + "old"));
        if (!failing.empty()) {
            CHECK(failures == 20);
            CHECK(setup.slept == std::vector<uint32_t>(19, 200));
        }
        // The old program is started again, as the last start.
        REQUIRE(setup.started.size() == c.starts);
        CHECK(setup.started.back().program == std::string((setup.root + "vesk.exe").c_str()));
        CHECK(setup.started.back().argument == "--finish-update");
        CHECK(setup.startedProgram == "old program");
    }
}

TEST_CASE("update installer: the installation folder") {
    CHECK(installationFolderOf("C:\\vesk\\new\\") == "C:\\vesk\\");
    CHECK(installationFolderOf("C:\\vesk\\NEW\\") == "C:\\vesk\\");
    CHECK(installationFolderOf("C:\\vesk\\") == "C:\\vesk\\");
    CHECK(installationFolderOf("C:\\vesk\\renew\\") == "C:\\vesk\\renew\\");
    CHECK(updateFolderOf("C:\\vesk\\") == "C:\\vesk\\new\\");
}

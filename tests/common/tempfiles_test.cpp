// Temporary names and folders, and the clean-up that deletes only the
// system's own leftovers, once per process, and never through a link.

#include "common/tempfiles.h"

#include "base/clock.h"
#include "base/regex.h"
#include "common/filepath.h"
#include "common/filesystem.h"
#include "common/filetools.h"
#include "core/filestream.h"
#include "core/refptr.h"

#include <doctest/doctest.h>

#include <stdio.h>
#include <unistd.h>

#include <string>

namespace {

uint32_t frozenTick() {
    return 0x1234abcd;
}

// Sets the tick for one test and restores the clock after it.
struct FrozenClock {
    FrozenClock() : previous(setTickSource(frozenTick)) {}
    ~FrozenClock() { setTickSource(previous); }
    ClockSource previous;
};

void touch(const string& path) {
    ofstream file(filesystem::hostPath(path), ios::out | ios::binary);
    file.write("x", 1);
    file.close();
    REQUIRE(!file.fail());
}

string scratchFolder(const char* tag) {
    string folder = string("tempfiles-") + tag;
    deleteNode(folder);
    REQUIRE(createDirectory(folder));
    return folder + "\\";
}

bool isOwnName(const char* name) {
    RefPtr<Regex> regex = createRegex(tempNamePattern);
    REQUIRE(regex->isValid());
    return regex->match(name);
}

}  // namespace

TEST_CASE("temporary names: process, tick, counter, and the extension after .tmp") {
    FrozenClock clock;
    string first = makeTempName("folder\\", "png");
    string second = makeTempName("folder\\", "");
    char expected[64];
    snprintf(expected, sizeof expected, "folder\\vesk%lx.1234abcd.", filesystem::processId());
    CHECK(first.find(expected) == 0);
    CHECK(second.find(expected) == 0);
    CHECK(first.size() > 8);
    CHECK(first.substr(first.size() - 8) == ".tmp.png");
    CHECK(second.substr(second.size() - 4) == ".tmp");
    CHECK(first.substr(0, first.size() - 4) != second);  // the counter differs in the same millisecond
    CHECK(isOwnName(getBaseName(first).c_str()));
    CHECK(isOwnName(getBaseName(second).c_str()));
    // Without a folder: the temporary folder.
    string bare = makeTempName("", "");
    CHECK(bare.find(getTempDirectory()) == 0);
}

TEST_CASE("only names of the system's own form count as leftovers") {
    struct Case {
        const char* name;
        bool own;
    } cases[] = {
        {"vesk1a2b.0001e240.1.tmp", true},
        {"vesk1a2b.0001e240.ff.tmp.png", true},
        {"vesk1a2b.0001e240.ff.tmp.tar.gz", true},
        {"vesk-settings.tmp", false},          // contains vesk ... .tmp, but is not ours
        {"myvesk1.0001e240.1.tmp", false},     // anchored at the start
        {"vesk1.0001e240.1.tmp~", false},      // and at the end
        {"vesk1.0001e24.1.tmp", false},        // the tick has 8 digits
        {"vesk1.0001E240.1.tmp", false},       // lower-case hexadecimal
        {"vesk1.0001e240..tmp", false},
        {"vesk1.0001e240.1.tmp\nother", false},  // one line of a longer text is not enough
        {"vesk.tmp", false},
        {"VESK1.0001e240.1.tmp", false},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        CHECK(isOwnName(c.name) == c.own);
    }
}

TEST_CASE("a temporary folder is made and deleted with its contents") {
    string path;
    {
        RefPtr<TempDirectory> folder = createTempDirectory("test");
        path = folder->getPath();
        REQUIRE(!path.empty());
        CHECK(path.back() == '\\');
        CHECK(isDirectory(path));
        REQUIRE(createDirectory(path + "inner"));
        touch(path + "inner\\file");
    }
    CHECK_FALSE(fileExists(path));
}

TEST_CASE("the clean-up deletes own leftovers once per process and keeps the rest") {
    string folder = scratchFolder("clean");
    touch(folder + "vesk1a.0001e240.1.tmp");
    touch(folder + "vesk1a.0001e240.2.tmp.png");
    REQUIRE(createDirectory(folder + "vesk1a.0001e240.3.tmp"));
    touch(folder + "vesk1a.0001e240.3.tmp\\inside");
    touch(folder + "vesk-settings.tmp");
    touch(folder + "report.txt");

    cleanTempDirectory(folder);
    CHECK_FALSE(fileExists(folder + "vesk1a.0001e240.1.tmp"));
    CHECK_FALSE(fileExists(folder + "vesk1a.0001e240.2.tmp.png"));
    CHECK_FALSE(fileExists(folder + "vesk1a.0001e240.3.tmp"));
    CHECK(fileExists(folder + "vesk-settings.tmp"));
    CHECK(fileExists(folder + "report.txt"));
    CHECK(fileExists(folder + "vesk-tempdir.lock"));

    // This process holds the lock now: a later run leaves new files alone.
    CHECK(isFileLocked(folder + "vesk-tempdir.lock"));
    touch(folder + "vesk1a.0001e240.4.tmp");
    cleanTempDirectory(folder);
    CHECK(fileExists(folder + "vesk1a.0001e240.4.tmp"));
}

TEST_CASE("a held lock file keeps the clean-up away") {
    string folder = scratchFolder("held");
    string lock = folder + "vesk-tempdir.lock";
    CHECK_FALSE(isFileLocked(lock));  // creates it
    CHECK(fileExists(lock));
    CHECK(filesystem::holdOpen(lock));  // as another session would
    touch(folder + "vesk1a.0001e240.1.tmp");
    cleanTempDirectory(folder);
    CHECK(fileExists(folder + "vesk1a.0001e240.1.tmp"));
}

TEST_CASE("a leftover that is a link is deleted without following it") {
    string folder = scratchFolder("links");
    string outside = scratchFolder("links-outside");
    touch(outside + "precious");
    REQUIRE(createDirectory(outside + "vesk1a.0001e240.9.tmp"));
    touch(outside + "vesk1a.0001e240.9.tmp\\precious");
    // Links made with the host's call, relative to the working folder.
    REQUIRE(symlink("../tempfiles-links-outside", "tempfiles-links/vesk1a.0001e240.1.tmp") == 0);
    REQUIRE(symlink("../tempfiles-links-outside/precious", "tempfiles-links/vesk1a.0001e240.2.tmp") == 0);
    cleanTempDirectory(folder);
    CHECK(fileExists(outside + "precious"));
    CHECK(fileExists(outside + "vesk1a.0001e240.9.tmp\\precious"));
    CHECK_FALSE(fileExists(folder + "vesk1a.0001e240.1.tmp"));
    CHECK_FALSE(fileExists(folder + "vesk1a.0001e240.2.tmp"));
    CHECK(deleteNode(outside));
}

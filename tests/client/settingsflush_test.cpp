// The settings file reaches the disk before its name replaces the old
// file's, and the new name after: the system's calls as the writer makes
// them, seen through the C library's fsync and rename of this program.

#include "client/shell/settingsfile.h"

#include <doctest/doctest.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

bool recordingFileCalls = false;
std::vector<std::string>& fileCalls() {
    static std::vector<std::string> calls;
    return calls;
}

std::string pathOfDescriptor(int fd) {
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX];
    ssize_t length = readlink(link, target, sizeof target - 1);
    return length > 0 ? std::string(target, size_t(length)) : std::string("?");
}

}  // namespace

// Every fsync and rename of the program, recorded while a case asks.
extern "C" int fsync(int fd) {
    if (recordingFileCalls)
        fileCalls().push_back("fsync " + pathOfDescriptor(fd));
    return int(syscall(SYS_fsync, fd));
}

extern "C" int rename(const char* from, const char* to) {
    if (recordingFileCalls)
        fileCalls().push_back(std::string("rename ") + from + " " + to);
    return int(syscall(SYS_renameat, AT_FDCWD, from, AT_FDCWD, to));
}

TEST_CASE("the settings file is on the disk before it replaces the old one, and its folder after") {
    char folderName[] = "/tmp/vesk-settingsflush-XXXXXX";
    REQUIRE(mkdtemp(folderName));
    std::string folder = folderName;
    string path = (folder + "/vesk.viw").c_str();
    Message settings;
    settings.setBool("prefs-statusBar", false);
    string problem;
    fileCalls().clear();
    recordingFileCalls = true;
    bool written = writeSettingsFile(path, settings, problem);
    recordingFileCalls = false;
    REQUIRE(written);
    const std::vector<std::string> expected = {
        "fsync " + folder + "/vesk.viw.new",
        "rename " + folder + "/vesk.viw.new " + folder + "/vesk.viw",
        "fsync " + folder,
    };
    CHECK(fileCalls() == expected);
    unlink(path.c_str());
    rmdir(folder.c_str());
}

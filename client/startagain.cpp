#include "client/startagain.h"

#include <errno.h>
#include <stddef.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

#include "core/platform/nativesockets.h"
#include "core/vector.h"

namespace {

const char startVariable[] = "VESK_START";

// Whether a stream connection to the path (abstract: in the abstract
// namespace) opens; errno tells why not.
bool connects(const string& path, bool abstract) {
    // The C library's own calls: a plain one here would be Winsock's.
    int fd = platform::native::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    size_t offset = abstract ? 1 : 0;
    if (path.size() + offset >= sizeof address.sun_path) {
        close(fd);
        errno = ENAMETOOLONG;
        return false;
    }
    memcpy(address.sun_path + offset, path.c_str(), path.size());
    socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
    bool opened = platform::native::connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0;
    int saved = errno;
    close(fd);
    errno = saved;
    return opened;
}

}  // namespace

string displayUnreachable(const char* display) {
    if (!display || !*display)
        return "DISPLAY is not set";
    // Only ":N" and ":N.S" are this computer's sockets.
    if (display[0] != ':')
        return string();
    string number;
    for (const char* at = display + 1; *at >= '0' && *at <= '9'; ++at)
        number += *at;
    if (number.empty())
        return string();
    string path = "/tmp/.X11-unix/X" + number;
    if (connects(path, false))
        return string();
    int fileError = errno;
    if (connects(path, true))
        return string();
    return strerror(fileError);
}

unsigned startNumber() {
    const char* value = getenv(startVariable);
    unsigned number = value ? unsigned(strtoul(value, nullptr, 10)) : 0;
    return number ? number : 1;
}

string startAgain(unsigned next, int& exitCode) {
    // The loader's arguments as it keeps them (the program's path first);
    // the loader pads them with empty ones at the end.
    FILE* in = fopen("/proc/self/cmdline", "rb");
    if (!in)
        return string("/proc/self/cmdline: ") + strerror(errno);
    string all;
    char block[4096];
    size_t got;
    while (all.size() < 1000000 && (got = fread(block, 1, sizeof block, in)) > 0)
        all.append(block, got);
    fclose(in);
    vector<string> arguments;
    for (size_t at = 0; at < all.size();) {
        size_t end = all.find('\0', at);
        if (end == string::npos)
            end = all.size();
        arguments.push_back(all.substr(at, end - at));
        at = end + 1;
    }
    while (!arguments.empty() && arguments.back().empty())
        arguments.pop_back();
    char loader[4096] = {};
    ssize_t length = readlink("/proc/self/exe", loader, sizeof loader - 1);
    if (length <= 0)
        return string("/proc/self/exe: ") + strerror(errno);
    vector<char*> argv;
    argv.push_back(loader);
    for (string& argument : arguments)
        argv.push_back(&argument[0]);
    argv.push_back(nullptr);
    char number[16];
    snprintf(number, sizeof number, "%u", next);
    if (setenv(startVariable, number, 1) != 0)
        return string("setenv: ") + strerror(errno);
    // A new process: the platform may still end this one's process id as
    // it lets go of it, so the start never takes its place.
    pid_t child = 0;
    int failed = posix_spawn(&child, loader, nullptr, nullptr, argv.data(), environ);
    if (failed != 0)
        return string("start ") + loader + ": " + strerror(failed);
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return string("wait: ") + strerror(errno);
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return string();
}

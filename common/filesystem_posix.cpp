// The file and folder calls over POSIX, for the native build: "\" in a path
// is the separator and becomes "/" at the call. The lock of the temporary
// folder is an advisory flock: the held file takes a shared lock, the test
// asks for an exclusive one.

#include "common/filesystem.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace filesystem {

string hostPath(const string& path) {
    string host(path);
    for (char& c : host)
        if (c == '\\')
            c = '/';
    return host;
}

string unixPath(const string& path) {
    return hostPath(path);
}

namespace {

string ourPath(const char* host) {
    string path(host);
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

string withBackslash(string path) {
    if (!path.empty() && path.back() != '\\')
        path += '\\';
    return path;
}

bool isLink(const string& host) {
    struct stat info;
    return lstat(host.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

}  // namespace

unsigned nodeBits(const string& path) {
    string host = hostPath(path);
    struct stat info;
    if (lstat(host.c_str(), &info) != 0)
        return 0;
    unsigned bits = nodeExists;
    if (S_ISLNK(info.st_mode)) {
        bits |= nodeLink;
        struct stat target;
        if (stat(host.c_str(), &target) == 0 && S_ISDIR(target.st_mode))
            bits |= nodeDirectory;
    } else if (S_ISDIR(info.st_mode)) {
        bits |= nodeDirectory;
    }
    return bits;
}

bool makeDirectory(const string& path) {
    return mkdir(hostPath(path).c_str(), 0777) == 0;
}

bool removeDirectory(const string& path) {
    string host = hostPath(path);
    if (isLink(host))
        return unlink(host.c_str()) == 0;
    return rmdir(host.c_str()) == 0;
}

bool removeFile(const string& path) {
    return unlink(hostPath(path).c_str()) == 0;
}

bool copyFile(const string& source, const string& target) {
    int from = open(hostPath(source).c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0)
        return false;
    int to = open(hostPath(target).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (to < 0) {
        int error = errno;
        close(from);
        errno = error;
        return false;
    }
    char buffer[65536];
    bool ok = true;
    for (;;) {
        ssize_t got = read(from, buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        for (ssize_t done = 0; ok && done < got;) {
            ssize_t wrote = write(to, buffer + done, size_t(got - done));
            if (wrote < 0 && errno == EINTR)
                continue;
            if (wrote <= 0)
                ok = false;
            else
                done += wrote;
        }
        if (!ok)
            break;
    }
    int error = errno;
    close(from);
    if (close(to) != 0)
        ok = false;
    else
        errno = error;
    return ok;
}

bool moveNode(const string& source, const string& target) {
    return rename(hostPath(source).c_str(), hostPath(target).c_str()) == 0;
}

bool isLocked(const string& path) {
    int fd = open(hostPath(path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    bool locked = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd);  // drops our own lock too
    return locked;
}

bool holdOpen(const string& path) {
    int fd = open(hostPath(path).c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    // Another process may be testing the lock at this moment: wait for it.
    if (flock(fd, LOCK_SH) != 0) {
        int error = errno;
        close(fd);
        errno = error;
        return false;
    }
    // Never closed: the open descriptor is the lock.
    return true;
}

uint64_t fileSize(const string& path) {
    struct stat info;
    if (stat(hostPath(path).c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return ~uint64_t(0);
    return uint64_t(info.st_size);
}

int64_t modificationTime(const string& path) {
    struct stat info;
    if (stat(hostPath(path).c_str(), &info) != 0)
        return -1;
    return int64_t(info.st_mtime);
}

string programPath() {
    char buffer[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return string();
    buffer[length] = 0;
    return ourPath(buffer);
}

string temporaryDirectory() {
    const char* folder = getenv("TMPDIR");
    if (!folder || !*folder)
        folder = "/tmp";
    return withBackslash(ourPath(folder));
}

string currentDirectory() {
    char buffer[PATH_MAX];
    if (!getcwd(buffer, sizeof buffer))
        return string();
    return withBackslash(ourPath(buffer));
}

bool setCurrentDirectory(const string& path) {
    return chdir(hostPath(path).c_str()) == 0;
}

unsigned long processId() {
    return (unsigned long)getpid();
}

namespace {

class DirListing : public Listing {
public:
    explicit DirListing(const string& folder) : directory(opendir(hostPath(folder).c_str())) {}
    ~DirListing() override { close(); }

    string next() override {
        while (directory) {
            struct dirent* entry = readdir(directory);
            if (!entry) {
                close();
                break;
            }
            string name(entry->d_name);
            if (name == "." || name == "..")
                continue;
            return name;
        }
        return string();
    }

private:
    void close() {
        if (directory)
            closedir(directory);
        directory = nullptr;
    }

    DIR* directory;
};

}  // namespace

RefPtr<Listing> listDirectory(const string& folder) {
    return new DirListing(folder);
}

}  // namespace filesystem

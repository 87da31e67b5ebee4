// The host's own file calls on Unix paths, in both builds.

#include "common/filesystem.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace filesystem {
namespace host {

unsigned nodeBits(const string& unixPath) {
    struct stat info;
    if (lstat(unixPath.c_str(), &info) != 0) {
        platform::setLastErrorFromErrno(errno);
        return 0;
    }
    unsigned bits = nodeExists;
    if (S_ISLNK(info.st_mode)) {
        bits |= nodeLink;
        struct stat target;
        if (stat(unixPath.c_str(), &target) == 0 && S_ISDIR(target.st_mode))
            bits |= nodeDirectory;
    } else if (S_ISDIR(info.st_mode)) {
        bits |= nodeDirectory;
    }
    return bits;
}

bool makeDirectory(const string& unixPath) {
    if (mkdir(unixPath.c_str(), 0777) == 0)
        return true;
    platform::setLastErrorFromErrno(errno);
    return false;
}

bool removeFile(const string& unixPath) {
    if (unlink(unixPath.c_str()) == 0)
        return true;
    platform::setLastErrorFromErrno(errno);
    return false;
}

}  // namespace host

bool flushFolderOf(const string& path) {
    string host = unixPath(path);
    size_t slash = host.rfind('/');
    if (host.empty() || slash == string::npos)
        return true;
    string folderPath = slash ? host.substr(0, slash) : string("/");
    int folder = open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        platform::setLastErrorFromErrno(errno);
        return false;
    }
    int result = fsync(folder);
    int error = errno;
    close(folder);
    if (result == 0)
        return true;
    platform::setLastErrorFromErrno(error);
    return false;
}

platform::FileDescriptor openFileNatively(const string& path, unsigned flags) {
    string host = unixPath(path);
    if (host.empty())
        return platform::fileOpen(hostPath(path).c_str(), flags);
    return platform::fileOpen(host.c_str(), flags | platform::fileHostPath);
}

}  // namespace filesystem

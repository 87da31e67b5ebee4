#include "client/framework/replacingfile.h"

#include "base/errortext.h"
#include "base/formatstring.h"
#include "common/filesystem.h"
#include "common/tempfiles.h"
#include "core/platform/platform.h"

namespace {

// The size of a host file as read back; -1 when it cannot be.
int64_t sizeOnDisk(const string& hostPath) {
    platform::FileDescriptor file =
        platform::fileOpen(hostPath.c_str(), platform::fileReadAccess | platform::fileBinary | platform::fileHostPath);
    if (file < 0)
        return -1;
    int64_t size = platform::fileSeek(file, 0, 2);
    platform::fileClose(file);
    return size;
}

}  // namespace

string destinationFolder(const string& path) {
    size_t slash = path.size();
    while (slash > 0 && path[slash - 1] != '\\' && path[slash - 1] != '/')
        --slash;
    if (slash > 0)
        return path.substr(0, slash);
    string folder = filesystem::currentDirectory();
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/')
        folder += '\\';
    return folder;
}

ReplacingFile::ReplacingFile(const string& destination)
    : destination(destination), file(-1), count(0), done(false) {
    hostDestination = filesystem::unixPath(destination);
    string folder = destinationFolder(destination);
    if (hostDestination.empty() || folder.empty()) {
        fail("no folder for " + destination);
        return;
    }
    hostTemp = filesystem::unixPath(makeTempName(folder, "part"));
    if (hostTemp.empty()) {
        fail("no temporary name beside " + destination);
        return;
    }
    file = platform::fileOpen(hostTemp.c_str(), platform::fileWriteAccess | platform::fileCreate |
                                                    platform::fileTruncate | platform::fileBinary |
                                                    platform::fileHostPath);
    if (file < 0)
        fail("cannot create a file beside " + destination + ": " + getLastErrorText());
}

ReplacingFile::~ReplacingFile() {
    abandon();
}

void ReplacingFile::fail(const string& why) {
    if (failure.empty())
        failure = why;
}

bool ReplacingFile::write(const void* bytes, size_t length) {
    if (!failure.empty() || file < 0)
        return false;
    const char* rest = static_cast<const char*>(bytes);
    while (length > 0) {
        long wrote = platform::fileWrite(file, rest, length);
        if (wrote <= 0) {
            fail("writing " + destination + " failed: " + getLastErrorText());
            return false;
        }
        rest += wrote;
        length -= size_t(wrote);
        count += uint64_t(wrote);
    }
    return true;
}

bool ReplacingFile::commit() {
    if (done)
        return false;
    if (file >= 0) {
        if (platform::fileClose(file) != 0)
            fail("writing " + destination + " failed: " + getLastErrorText());
        file = -1;
    }
    if (failure.empty()) {
        int64_t size = sizeOnDisk(hostTemp);
        if (size < 0 || uint64_t(size) != count)
            fail(formatString("writing %s failed: the file holds %lld of %llu bytes", destination.c_str(),
                              (long long)size, (unsigned long long)count));
    }
    if (failure.empty() && !platform::hostRename(hostTemp.c_str(), hostDestination.c_str()))
        fail("cannot replace " + destination + ": " + getLastErrorText());
    if (!failure.empty()) {
        abandon();
        return false;
    }
    done = true;
    return true;
}

void ReplacingFile::abandon() {
    if (done)
        return;
    done = true;
    if (file >= 0)
        platform::fileClose(file);
    file = -1;
    if (!hostTemp.empty())
        filesystem::host::removeFile(hostTemp);
}

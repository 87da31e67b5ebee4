#include "common/foldersink.h"

#include "base/log.h"
#include "common/filesystem.h"
#include "common/filetools.h"
#include "filestream.h"
#include "streambuf.h"

FolderSink::FolderSink(const string& target, const string& logPrefix)
    : target(target), logPrefix(logPrefix), file(nullptr), targetReady(false), folderKnown(false) {
    if (!this->target.empty() && this->target.back() != '\\')
        this->target += '\\';
}

FolderSink::~FolderSink() {
    delete file;
}

// Makes the folders of a relative path below the target one by one. A link
// met on the way is replaced by a real folder, so that nothing is written
// through a link that was left in the target.
bool FolderSink::makeFolders(const string& path) {
    if (!targetReady) {
        if (!isDirectory(target) && !createDirectoryParents(target)) {
            debugLog() << logPrefix << "create dir failed" << endl;
            return false;
        }
        targetReady = true;
    }
    string at = target;
    size_t start = 0;
    while (start < path.size()) {
        size_t separator = path.find('\\', start);
        if (separator == string::npos)
            separator = path.size();
        at.append(path.begin() + start, separator - start);
        start = separator + 1;
        unsigned bits = filesystem::nodeBits(at);
        bool ok = true;
        if (bits & filesystem::nodeLink) {
            ok = deleteNode(at);
            bits = 0;
        }
        if (ok)
            ok = (bits & filesystem::nodeExists) ? (bits & filesystem::nodeDirectory) != 0 : createDirectory(at);
        if (!ok) {
            debugLog() << logPrefix << "create dir failed" << endl;
            return false;
        }
        at += '\\';
    }
    return true;
}

bool FolderSink::makeDirectory(const string& path) {
    folderKnown = false;
    if (path.empty())
        return makeFolders(path);  // the target itself is the caller's
    string full = target + path;
    unsigned bits = filesystem::nodeBits(full);
    if ((bits & filesystem::nodeExists) && (!(bits & filesystem::nodeDirectory) || (bits & filesystem::nodeLink)) &&
        !deleteNode(full)) {
        debugLog() << logPrefix << "delete old node failed" << endl;
        return false;
    }
    return makeFolders(path);
}

bool FolderSink::openFile(const string& path) {
    delete file;
    file = nullptr;
    size_t separator = path.rfind('\\');
    string folder = separator == string::npos ? string() : path.substr(0, separator);
    if (!folderKnown || folder != knownFolder) {
        if (!makeFolders(folder))
            return false;
        knownFolder = folder;
        folderKnown = true;
    }
    string full = target + path;
    // Never write through a link that was left in the target.
    unsigned bits = filesystem::nodeBits(full);
    if ((bits & filesystem::nodeLink) && !deleteNode(full)) {
        debugLog() << logPrefix << "delete old node failed" << endl;
        return false;
    }
    file = new ofstream(filesystem::hostPath(full), ios::out | ios::binary);
    if (file->fail()) {
        debugLog() << logPrefix << "ostream failed" << endl;
        return false;
    }
    if (!file->rdbuf()) {
        debugLog() << logPrefix << "streambuf failed" << endl;
        return false;
    }
    return true;
}

bool FolderSink::writeFile(const char* bytes, size_t count) {
    if (!file || file->rdbuf()->xsputn(bytes, count) != count) {
        debugLog() << logPrefix << "ostream data failed" << endl;
        return false;
    }
    return true;
}

bool FolderSink::closeFile() {
    if (!file)
        return false;
    file->close();
    bool ok = !file->fail();
    delete file;
    file = nullptr;
    if (!ok)
        debugLog() << logPrefix << "ostream data failed" << endl;
    return ok;
}

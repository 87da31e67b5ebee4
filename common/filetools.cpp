#include "common/filetools.h"

#include "base/errortext.h"
#include "base/log.h"
#include "base/regex.h"
#include "common/filesystem.h"
#include "core/platform/platform.h"

namespace {

string withSeparator(const string& folder) {
    if (folder.empty() || folder.back() == '\\')
        return folder;
    return folder + "\\";
}

// A link goes by the call of what it stands for; only the link goes.
bool deleteLink(const string& path, unsigned bits) {
    bool deleted =
        (bits & filesystem::nodeDirectory) ? filesystem::removeDirectory(path) : filesystem::removeFile(path);
    if (!deleted)
        debugLog() << "delete link " << path << ": " << getLastErrorText() << endl;
    return deleted;
}

vector<string> namesIn(const string& folder) {
    vector<string> names;
    RefPtr<filesystem::Listing> listing = filesystem::listDirectory(folder);
    for (string name = listing->next(); !name.empty(); name = listing->next())
        names.push_back(name);
    return names;
}

}  // namespace

string getExeDirectory() {
    string path = filesystem::programPath();
    size_t separator = path.rfind('\\');
    if (separator == string::npos)
        return ".\\";
    return path.substr(0, separator + 1);
}

string getDataDirectory() {
    static string* folder = nullptr;
    if (!folder) {
        string path = getExeDirectory() + "data";
        createDirectory(path);
        folder = new string(path + "\\");
    }
    return *folder;
}

string getFilesDirectory() {
    static string* folder = nullptr;
    if (!folder) {
        string path = getDataDirectory() + "files";
        createDirectory(path);
        folder = new string(path + "\\");
    }
    return *folder;
}

string getTempDirectory() {
    return filesystem::temporaryDirectory();
}

string getCurrentDirectory() {
    return filesystem::currentDirectory();
}

bool setCurrentDirectory(const string& path) {
    if (filesystem::setCurrentDirectory(path))
        return true;
    debugLog() << "SetCurrentDirectory: " << getLastErrorText() << endl;
    return false;
}

bool fileExists(const string& path) {
    return (filesystem::nodeBits(path) & filesystem::nodeExists) != 0;
}

bool isDirectory(const string& path) {
    return (filesystem::nodeBits(path) & filesystem::nodeDirectory) != 0;
}

bool isDirectoryEmpty(const string& path) {
    RefPtr<filesystem::Listing> listing = filesystem::listDirectory(path);
    return listing->next().empty();
}

bool isFileLocked(const string& path) {
    return filesystem::isLocked(path);
}

uint64_t getFileSize(const string& path) {
    return filesystem::fileSize(path);
}

bool readFileUpTo(const string& path, uint64_t limit, string& bytes) {
    uint64_t size = getFileSize(path);
    if (size == ~uint64_t(0) || size > limit)
        return false;
    platform::FileDescriptor file =
        platform::fileOpen(filesystem::hostPath(path).c_str(), platform::fileReadAccess | platform::fileBinary);
    if (file == platform::invalidFile)
        return false;
    bytes.resize(size_t(size));
    size_t done = 0;
    while (done < bytes.size()) {
        long got = platform::fileRead(file, bytes.begin() + done, bytes.size() - done);
        if (got <= 0)
            break;
        done += size_t(got);
    }
    // One byte more would show a file that grew past the limit meanwhile.
    char more;
    bool whole = done == bytes.size() && platform::fileRead(file, &more, 1) == 0;
    platform::fileClose(file);
    return whole;
}

bool createDirectory(const string& path) {
    return filesystem::makeDirectory(path) || isDirectory(path);
}

bool createDirectoryParents(const string& path) {
    size_t start = 0;
    for (;;) {
        size_t separator = path.find('\\', start);
        string part = path.substr(0, separator);
        // Skip the root ("" before a leading "\") and drive names ("C:").
        if (!part.empty() && part.back() != ':' && part.back() != '\\') {
            unsigned bits = filesystem::nodeBits(part);
            if (bits & filesystem::nodeExists) {
                if (!(bits & filesystem::nodeDirectory)) {
                    debugLog() << "filetool: createDirectoryParents(" << path << "): not a directory: " << part << endl;
                    return false;
                }
            } else if (!createDirectory(part)) {
                debugLog() << "filetool: createDirectoryParents(" << path << "): could not create directory: " << part
                           << endl;
                return false;
            }
        }
        if (separator == string::npos || separator + 1 >= path.size())
            return true;
        start = separator + 1;
    }
}

bool deleteFile(const string& path) {
    if (!fileExists(path) || filesystem::removeFile(path))
        return true;
    debugLog() << "delete file " << path << ": " << getLastErrorText() << endl;
    return false;
}

bool clearDirectory(const string& path) {
    debugLog() << "filetool: clearDirectory: " << path << endl;
    if (path.empty())
        return false;
    string folder = withSeparator(path);
    bool ok = true;
    // Names first: deleting while the listing is open may skip entries.
    vector<string> names = namesIn(folder);
    for (const string& name : names) {
        string child = folder + name;
        unsigned bits = filesystem::nodeBits(child);
        if (!(bits & filesystem::nodeExists))
            continue;
        bool deleted;
        if (bits & filesystem::nodeLink)
            deleted = deleteLink(child, bits);
        else if (bits & filesystem::nodeDirectory)
            deleted = deleteDirectory(child);
        else
            deleted = deleteFile(child);
        ok = ok && deleted;
    }
    return ok;
}

bool deleteDirectory(const string& path) {
    debugLog() << "filetool: deleteDirectory: " << path << endl;
    unsigned bits = filesystem::nodeBits(path);
    if (!(bits & filesystem::nodeExists))
        return true;
    if (bits & filesystem::nodeLink)
        return deleteLink(path, bits);
    bool cleared = clearDirectory(path);
    if (!filesystem::removeDirectory(path)) {
        debugLog() << "remove directory " << path << ": " << getLastErrorText() << endl;
        return false;
    }
    return cleared;
}

bool deleteNode(const string& path) {
    debugLog() << "filetool: deleteNode " << path << endl;
    unsigned bits = filesystem::nodeBits(path);
    if (!(bits & filesystem::nodeExists))
        return true;
    if (bits & filesystem::nodeLink)
        return deleteLink(path, bits);
    if (bits & filesystem::nodeDirectory)
        return deleteDirectory(path);
    return deleteFile(path);
}

bool copyFile(const string& source, const string& target) {
    if (filesystem::copyFile(source, target))
        return true;
    debugLog() << "copy file: " << source << "->" << target << ": " << getLastErrorText() << endl;
    return false;
}

bool copyNode(const string& source, const string& target) {
    unsigned bits = filesystem::nodeBits(source);
    if (!(bits & filesystem::nodeDirectory))
        return copyFile(source, target);
    if (bits & filesystem::nodeLink) {
        // A link may lead back into the tree being copied.
        debugLog() << "copy: not following the link " << source << endl;
        return false;
    }
    if (!createDirectory(target))
        return false;
    string from = withSeparator(source), to = withSeparator(target);
    bool ok = true;
    vector<string> names = namesIn(from);
    for (const string& name : names)
        ok = copyNode(from + name, to + name) && ok;
    return ok;
}

bool moveNode(const string& source, const string& target) {
    if (filesystem::moveNode(source, target))
        return true;
    debugLog() << "move file: " << getLastErrorText() << endl;
    return copyNode(source, target) && deleteNode(source);
}

DirectoryIterator::DirectoryIterator(const RefPtr<filesystem::Listing>& listing, const RefPtr<Regex>& filter)
    : listing(listing), filter(filter) {}

DirectoryIterator::~DirectoryIterator() = default;

string DirectoryIterator::next() {
    for (;;) {
        string name = listing->next();
        if (name.empty() || !filter || filter->match(name))
            return name;
    }
}

RefPtr<DirectoryIterator> createDirectoryIterator(const string& folder) {
    return new DirectoryIterator(filesystem::listDirectory(folder), nullptr);
}

RefPtr<DirectoryIterator> createFilteredDirectoryIterator(const string& folder, const string& pattern) {
    return new DirectoryIterator(filesystem::listDirectory(folder), createRegex(pattern));
}

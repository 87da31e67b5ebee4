#include "client/shell/pluginloader.h"

#include "base/formatstring.h"
#include "base/platform/platform.h"
#include "common/filesystem.h"
#include "common/filetools.h"
#include "common/gzipchunkinflater.h"
#include "common/tempfiles.h"
#include "refptr.h"

#include <stdio.h>
#include <string.h>
#include <strings.h>

namespace {

const int64_t secondsPerDay = 86400;

// The index: the first 8,191 bytes, the rest dropped.
class MemorySink : public PluginSink {
public:
    bool write(const char* bytes, size_t size) override {
        size_t room = pluginIndexLimit - text.size();
        text.append(bytes, size < room ? size : room);
        return true;
    }
    string text;
};

// A downloaded package as it comes, counted against the index's size.
class PackageFileSink : public PluginSink {
public:
    PackageFileSink(platform::FileDescriptor file, const PluginEntry& entry, FetchOwner& owner)
        : file(file), entry(entry), owner(owner), count(0), refused(false) {}

    bool write(const char* bytes, size_t size) override {
        if (count + size > entry.size) {
            refused = true;
            owner.onError(formatString("pluging %s is damaged", entry.name.c_str()));
            return false;
        }
        count += size;
        if (platform::fileWrite(file, bytes, size) != long(size)) {
            refused = true;
            owner.onError("Could not write to the file");
            return false;
        }
        return true;
    }

    platform::FileDescriptor file;
    const PluginEntry& entry;
    FetchOwner& owner;
    uint64_t count;
    bool refused;
};

bool writeWhole(const string& path, const char* bytes, size_t size) {
    platform::FileDescriptor file =
        platform::fileOpen(filesystem::hostPath(path).c_str(), platform::fileWriteAccess | platform::fileCreate |
                                                                  platform::fileTruncate | platform::fileBinary);
    if (file == platform::invalidFile)
        return false;
    bool good = platform::fileWrite(file, bytes, size) == long(size);
    return platform::fileClose(file) == 0 && good;
}

bool readStamp(const string& path, uint32_t& stamp) {
    string bytes;
    if (!readPluginFile(path, 64, bytes))
        return false;
    // One line of at most 16 characters.
    string line = bytes.substr(0, bytes.find_first_of("\r\n"));
    if (line.empty() || line.size() > 16)
        return false;
    unsigned value = 0;
    if (sscanf(line.c_str(), "%u", &value) != 1)
        return false;
    stamp = value;
    return true;
}

bool isFile(const string& path) {
    unsigned bits = filesystem::nodeBits(path);
    return (bits & filesystem::nodeExists) && !(bits & (filesystem::nodeDirectory | filesystem::nodeLink));
}

}  // namespace

bool readPluginFile(const string& path, uint64_t limit, string& bytes) {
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
    platform::fileClose(file);
    return done == bytes.size();
}

PluginLoader::PluginLoader(const PackageKey& key, const function<void(const string&)>& print)
    : key(key), print(print), exitCode(0) {}

bool PluginLoader::fetchIndex(PluginFetcher& fetcher, FetchOwner& owner) {
    print("DLLLoader::fetch\n");
    MemorySink sink;
    if (!fetcher.get("index", sink, owner))
        return false;
    plugins = parsePluginIndex(sink.text.c_str(), sink.text.size(), print);
    return true;
}

bool PluginLoader::openVersionFolder(const string& cacheBase) {
    if (plugins.empty())
        return false;
    folder = cacheBase + plugins[0].version + "\\";
    return createDirectory(folder);
}

void PluginLoader::checkCache() {
    for (PluginEntry& entry : plugins) {
        uint32_t stamp = 0;
        entry.cached = !folder.empty() && isFile(folder + entry.localName) &&
                       isFile(folder + pluginPackageFile(entry)) &&
                       readStamp(folder + pluginStampFile(entry), stamp) && stamp == entry.stamp;
    }
}

uint64_t PluginLoader::totalToDownload() const {
    uint64_t total = 0;
    for (const PluginEntry& entry : plugins)
        if (!entry.cached)
            total += entry.size;
    return total;
}

bool PluginLoader::downloadAll(PluginFetcher& fetcher, FetchOwner& owner) {
    for (PluginEntry& entry : plugins) {
        if (entry.cached)
            continue;
        if (!download(entry, fetcher, owner))
            return false;
        entry.cached = true;
    }
    return true;
}

bool PluginLoader::download(PluginEntry& entry, PluginFetcher& fetcher, FetchOwner& owner) {
    deleteFile(folder + pluginStampFile(entry));
    print(formatString("loading %s\n", entry.localName.c_str()));
    string received = makeTempName(folder, string());
    platform::FileDescriptor file =
        platform::fileOpen(filesystem::hostPath(received).c_str(), platform::fileWriteAccess | platform::fileCreate |
                                                                      platform::fileTruncate | platform::fileBinary);
    if (file == platform::invalidFile) {
        owner.onError("Could not write to the file");
        return false;
    }
    PackageFileSink sink(file, entry, owner);
    bool fetched = fetcher.get(entry.name, sink, owner);
    bool closed = platform::fileClose(file) == 0;
    if (!fetched || !closed || sink.count != entry.size) {
        if (fetched && closed)
            owner.onError(formatString("pluging %s is damaged", entry.name.c_str()));
        else if (fetched)
            owner.onError("Could not write to the file");
        print(formatString("file truncated %llu, expected=%u\n", (unsigned long long)sink.count, entry.size));
        deleteFile(received);
        return false;
    }

    // Nothing of it is unpacked before its signature holds.
    string package;
    if (!readPluginFile(received, entry.size, package)) {
        owner.onError("Could not write to the file");
        deleteFile(received);
        return false;
    }
    PackageCheck check =
        checkSignedPackage(package.c_str(), package.size(), PackageKind::plugin, entry.localName, entry.version, key);
    if (!check.ok()) {
        owner.onError(formatString("plug-in %s was refused: %s", entry.localName.c_str(), check.text.c_str()));
        deleteFile(received);
        return false;
    }
    string unpacked = makeTempName(folder, string());
    platform::FileDescriptor out =
        platform::fileOpen(filesystem::hostPath(unpacked).c_str(), platform::fileWriteAccess | platform::fileCreate |
                                                                      platform::fileTruncate | platform::fileBinary);
    GzipChunkInflater inflater;
    bool inflated = out != platform::invalidFile &&
                    inflater.feed(package.c_str(), check.payloadSize, [out](const char* bytes, size_t size) {
                        return platform::fileWrite(out, bytes, size) == long(size);
                    });
    if (out != platform::invalidFile && platform::fileClose(out) != 0)
        inflated = false;
    if (!inflated || !inflater.finished()) {
        if (out == platform::invalidFile || inflater.fault() == GzipChunkInflater::writeFailed) {
            owner.onError("Could not write to the file");
        } else if (inflater.fault() == GzipChunkInflater::badHeader) {
            owner.onError("Bad file format");
        } else {
            owner.onError("Decompressor failed");
            exitCode = 1;
        }
        deleteFile(unpacked);
        deleteFile(received);
        return false;
    }
    string library = folder + entry.localName;
    string packageCopy = folder + pluginPackageFile(entry);
    if (!deleteFile(library) || !deleteFile(packageCopy) || !filesystem::moveNode(unpacked, library) ||
        !filesystem::moveNode(received, packageCopy)) {
        owner.onError(formatString("Could not replace %s", entry.localName.c_str()));
        deleteFile(unpacked);
        deleteFile(received);
        return false;
    }
    string stamp = formatString("%u\n", entry.stamp);
    if (!writeWhole(folder + pluginStampFile(entry), stamp.c_str(), stamp.size())) {
        owner.onError("Could not write to the file");
        return false;
    }
    return true;
}

bool PluginLoader::verifyCached(const PluginEntry& entry, string& reason) const {
    string package;
    if (!readPluginFile(folder + pluginPackageFile(entry), entry.size, package) || package.size() != entry.size) {
        reason = "its signed package is missing";
        return false;
    }
    PackageCheck check =
        checkSignedPackage(package.c_str(), package.size(), PackageKind::plugin, entry.localName, entry.version, key);
    if (!check.ok()) {
        reason = check.text;
        return false;
    }
    string expected;
    GzipChunkInflater inflater;
    bool inflated = inflater.feed(package.c_str(), check.payloadSize, [&expected](const char* bytes, size_t size) {
        expected.append(bytes, size);
        return true;
    });
    string library;
    if (!inflated || !inflater.finished() || !readPluginFile(folder + entry.localName, expected.size(), library) ||
        library != expected) {
        reason = "the library differs from its signed package";
        return false;
    }
    return true;
}

void deletePluginTree(const string& folder) {
    RefPtr<DirectoryIterator> names = createDirectoryIterator(folder);
    for (string name = names->next(); !name.empty(); name = names->next()) {
        if (name[0] == '.')
            continue;
        string path = folder + name;
        unsigned bits = filesystem::nodeBits(path);
        if ((bits & filesystem::nodeDirectory) && !(bits & filesystem::nodeLink))
            deletePluginTree(path + "\\");
        else
            deleteFile(path);
    }
}

void removeOutdatedCaches(const string& cacheBase, const string& inUse, int64_t now) {
    RefPtr<DirectoryIterator> names = createDirectoryIterator(cacheBase);
    for (string name = names->next(); !name.empty(); name = names->next()) {
        string path = cacheBase + name + "\\";
        unsigned bits = filesystem::nodeBits(cacheBase + name);
        if (name[0] == '.' || !(bits & filesystem::nodeDirectory) || (bits & filesystem::nodeLink) ||
            strcasecmp(path.c_str(), inUse.c_str()) == 0)
            continue;
        int64_t newest = -1;
        RefPtr<DirectoryIterator> stamps = createDirectoryIterator(path);
        for (string file = stamps->next(); !file.empty(); file = stamps->next()) {
            if (file.size() > 4 && strcasecmp(file.c_str() + file.size() - 4, ".crc") == 0) {
                int64_t written = filesystem::modificationTime(path + file);
                if (written > newest)
                    newest = written;
            }
        }
        // Whole days between the two dates, across months and years.
        if (newest >= 0 && now / secondsPerDay - newest / secondsPerDay > 13)
            deletePluginTree(path);
    }
}

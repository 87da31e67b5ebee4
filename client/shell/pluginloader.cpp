#include "client/shell/pluginloader.h"

#include "base/formatstring.h"
#include "common/filesystem.h"
#include "common/filetools.h"
#include "common/gzipchunkinflater.h"
#include "common/tempfiles.h"
#include "core/platform/platform.h"
#include "core/refptr.h"

#include <stdio.h>
#include <string.h>
#include <strings.h>

namespace {

const int64_t secondsPerDay = 86400;
// Files are read in blocks of this size.
const size_t blockSize = 65536;

// The index: the first 8,191 bytes and one more, which tells whether the
// limit cut a line; the rest is not fetched.
class MemorySink : public PluginSink {
public:
    bool write(const char* bytes, size_t size) override {
        size_t room = pluginIndexLimit + 1 - text.size();
        text.append(bytes, size < room ? size : room);
        return true;
    }
    bool full() const override { return text.size() > pluginIndexLimit; }
    string text;
};

platform::FileDescriptor createFile(const string& path) {
    return platform::fileOpen(filesystem::hostPath(path).c_str(), platform::fileWriteAccess | platform::fileCreate |
                                                                     platform::fileTruncate | platform::fileBinary);
}

bool writeAll(platform::FileDescriptor file, const char* bytes, size_t size) {
    while (size > 0) {
        long written = platform::fileWrite(file, bytes, size);
        if (written <= 0)
            return false;
        bytes += written;
        size -= size_t(written);
    }
    return true;
}

bool writeWhole(const string& path, const char* bytes, size_t size) {
    platform::FileDescriptor file = createFile(path);
    if (file == platform::invalidFile)
        return false;
    bool good = writeAll(file, bytes, size);
    return platform::fileClose(file) == 0 && good;
}

// Hands the first `limit` bytes of the file to `take` block by block; false
// when the file cannot be read or `take` refuses.
bool readBlocks(const string& path, uint64_t limit, const function<bool(const char*, size_t)>& take) {
    platform::FileDescriptor file =
        platform::fileOpen(filesystem::hostPath(path).c_str(), platform::fileReadAccess | platform::fileBinary);
    if (file == platform::invalidFile)
        return false;
    char* block = new char[blockSize];
    bool good = true;
    while (good && limit > 0) {
        long got = platform::fileRead(file, block, size_t(limit < blockSize ? limit : blockSize));
        if (got <= 0) {
            good = got == 0;
            break;
        }
        limit -= uint64_t(got);
        good = take(block, size_t(got));
    }
    delete[] block;
    platform::fileClose(file);
    return good;
}

// Inflates the package's payload (its first `payloadSize` bytes) and hands
// the library's bytes to `take`.
bool inflatePayload(const string& package, uint64_t payloadSize, GzipChunkInflater& inflater,
                    const GzipChunkInflater::Sink& take) {
    bool read = readBlocks(package, payloadSize, [&inflater, &take](const char* bytes, size_t size) {
        return inflater.feed(bytes, size, take);
    });
    return read && inflater.finished();
}

bool readStamp(const string& path, uint32_t& stamp) {
    string bytes;
    if (!readFileUpTo(path, 64, bytes))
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

FetchLimits PluginLimits::forPlugin(uint32_t size) const {
    FetchLimits fetch;
    fetch.idleMillis = idleMillis;
    uint64_t total = 60000 + uint64_t(size) * 1000 / (minimumRate ? minimumRate : 1);
    fetch.totalMillis = total < pluginMillis ? uint32_t(total) : pluginMillis;
    return fetch;
}

PluginPackageSink::PluginPackageSink(const PluginEntry& entry, FetchOwner& owner, const Output& output)
    : entry(entry), owner(owner), output(output), received(0), stopped(false) {}

bool PluginPackageSink::write(const char* bytes, size_t size) {
    if (stopped)
        return false;
    if (received + size > entry.size) {
        stopped = true;
        owner.onError(formatString("pluging %s is damaged", entry.name.c_str()));
        return false;
    }
    received += size;
    check.feed(bytes, size);
    if (!output(bytes, size)) {
        stopped = true;
        owner.onError("Could not write to the file");
        return false;
    }
    return true;
}

PluginLoader::PluginLoader(const PackageKey& key, const PluginLimits& limits,
                           const function<void(const string&)>& print)
    : key(key), limits(limits), print(print), exitCode(0) {}

bool PluginLoader::fetchIndex(PluginFetcher& fetcher, FetchOwner& owner) {
    print("DLLLoader::fetch\n");
    MemorySink sink;
    if (!fetcher.get("index", sink, owner, limits.index))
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
    for (const PluginEntry& entry : plugins)
        if (!entry.cached && entry.size > limits.pluginSize) {
            owner.onError(formatString("pluging %s is too large: %u bytes, the limit is %u (the setting "
                                       "quorbe-pluginSizeLimit)",
                                       entry.name.c_str(), entry.size, limits.pluginSize));
            return false;
        }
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
    platform::FileDescriptor file = createFile(received);
    if (file == platform::invalidFile) {
        owner.onError("Could not write to the file");
        return false;
    }
    PluginPackageSink sink(entry, owner,
                           [file](const char* bytes, size_t size) { return writeAll(file, bytes, size); });
    bool fetched = fetcher.get(entry.name, sink, owner, limits.forPlugin(entry.size));
    bool closed = platform::fileClose(file) == 0;
    if (!fetched || !closed || sink.count() != entry.size) {
        if (fetched && closed)
            owner.onError(formatString("pluging %s is damaged", entry.name.c_str()));
        else if (fetched)
            owner.onError("Could not write to the file");
        print(formatString("file truncated %llu, expected=%u\n", (unsigned long long)sink.count(), entry.size));
        deleteFile(received);
        return false;
    }

    // Nothing of it is unpacked before its signature holds.
    PackageCheck check = sink.verifier().finish(PackageKind::plugin, entry.localName, entry.version, key);
    if (!check.ok()) {
        owner.onError(formatString("plug-in %s was refused: %s", entry.localName.c_str(), check.text.c_str()));
        deleteFile(received);
        return false;
    }
    string unpacked = makeTempName(folder, string());
    platform::FileDescriptor out = createFile(unpacked);
    GzipChunkInflater inflater;
    bool inflated = out != platform::invalidFile &&
                    inflatePayload(received, check.payloadSize, inflater,
                                   [out](const char* bytes, size_t size) { return writeAll(out, bytes, size); });
    if (out != platform::invalidFile && platform::fileClose(out) != 0)
        inflated = false;
    if (!inflated) {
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
    string packagePath = folder + pluginPackageFile(entry);
    PackageVerifier verifier;
    if (getFileSize(packagePath) != entry.size ||
        !readBlocks(packagePath, entry.size,
                    [&verifier](const char* bytes, size_t size) { return verifier.feed(bytes, size); })) {
        reason = "its signed package is missing";
        return false;
    }
    PackageCheck check = verifier.finish(PackageKind::plugin, entry.localName, entry.version, key);
    if (!check.ok()) {
        reason = check.text;
        return false;
    }
    // The library must be what the package inflates to, byte for byte.
    bool same = false;
    platform::FileDescriptor library = platform::fileOpen(filesystem::hostPath(folder + entry.localName).c_str(),
                                                          platform::fileReadAccess | platform::fileBinary);
    if (library != platform::invalidFile) {
        char* stored = new char[GzipChunkInflater::outputSize];
        GzipChunkInflater inflater;
        same = inflatePayload(packagePath, check.payloadSize, inflater,
                              [library, stored](const char* bytes, size_t size) {
                                  while (size > 0) {
                                      size_t want = size < GzipChunkInflater::outputSize
                                                        ? size
                                                        : size_t(GzipChunkInflater::outputSize);
                                      long got = platform::fileRead(library, stored, want);
                                      if (got <= 0 || memcmp(stored, bytes, size_t(got)) != 0)
                                          return false;
                                      bytes += got;
                                      size -= size_t(got);
                                  }
                                  return true;
                              });
        char more;
        same = same && platform::fileRead(library, &more, 1) == 0;
        delete[] stored;
        platform::fileClose(library);
    }
    if (!same) {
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

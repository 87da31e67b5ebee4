#pragma once
// The configuration tool's plug-ins in the local cache: the router's index
// is fetched, the plug-ins not yet cached are downloaded into the version
// folder of the cache, and each cached plug-in is checked against its
// signed package before it may be loaded. A download lands in a temporary
// file; it must have the index's size (a transfer that runs past it is
// stopped) and a valid signature for its name and version before it is
// unpacked and put in place. Old version folders are pruned by the age of
// their stamp files, never the one in use.

#include "client/shell/packagesignature.h"
#include "client/shell/pluginfetch.h"
#include "client/shell/pluginindex.h"
#include "text.h"
#include "vector.h"

#include <stdint.h>

class PluginLoader {
public:
    // `print` writes a line of the launcher's output.
    PluginLoader(const PackageKey& key, const function<void(const string&)>& print);

    // Fetches and parses the index ("DLLLoader::fetch").
    bool fetchIndex(PluginFetcher& fetcher, FetchOwner& owner);
    const vector<PluginEntry>& entries() const { return plugins; }

    // Makes the version folder (the first entry's version) below the cache
    // base; false when it cannot, or when the index is empty.
    bool openVersionFolder(const string& cacheBase);
    const string& versionFolder() const { return folder; }

    void checkCache();
    uint64_t totalToDownload() const;
    // Stops at the first failure, which was reported to the owner.
    bool downloadAll(PluginFetcher& fetcher, FetchOwner& owner);
    // 1 after a decompression fault, else 0: what the launcher ends with.
    int failureExitCode() const { return exitCode; }

    // Before a cached plug-in is loaded: its package must carry a valid
    // signature for its name and version and unpack to the library's
    // bytes. False with the reason otherwise.
    bool verifyCached(const PluginEntry& entry, string& reason) const;

private:
    bool download(PluginEntry& entry, PluginFetcher& fetcher, FetchOwner& owner);

    PackageKey key;
    function<void(const string&)> print;
    vector<PluginEntry> plugins;
    string folder;
    int exitCode;
};

// Deletes every entry of the folder that does not begin with ".", folders
// with their contents; the emptied folders stay.
void deletePluginTree(const string& folder);

// Deletes the version folders of the cache base (not the one in use) whose
// newest stamp file is more than 13 days older than now (seconds since
// 1970); a folder without a stamp file stays.
void removeOutdatedCaches(const string& cacheBase, const string& inUse, int64_t now);

// The whole file, when it is at most `limit` bytes.
bool readPluginFile(const string& path, uint64_t limit, string& bytes);

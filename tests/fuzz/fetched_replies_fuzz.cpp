// What the update and the configuration-tool launcher read from the
// network: the update host's HTTP reply, the router's plug-in index, the
// update manifest, and the file channel's and HTTP's plug-in replies. The
// first byte picks the reader; none may read past its input, loop, or hand
// on more than it was given.

#include "client/shell/pluginfetch.h"
#include "client/shell/pluginindex.h"
#include "client/shell/updatedownload.h"
#include "client/shell/updatemanifest.h"

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

namespace {

class Replay : public PluginConnection {
public:
    Replay(const uint8_t* data, size_t size) : data(data), size(size), at(0) {}
    bool sendAll(const void*, size_t) override { return true; }
    long receive(void* buffer, size_t wanted) override {
        // Pieces of varying size, taken from the input itself.
        size_t piece = at < size ? size_t(data[at] % 97) + 1 : 0;
        if (piece > wanted)
            piece = wanted;
        if (piece > size - at)
            piece = size - at;
        memcpy(buffer, data + at, piece);
        at += piece;
        return long(piece);
    }
    string errorText() override { return "fatal error"; }

    const uint8_t* data;
    size_t size;
    size_t at;
};

struct Counter : FetchOwner, PluginSink {
    void onProgress(size_t bytes) override { progress += bytes; }
    void onError(const string&) override { ++errors; }
    bool write(const char*, size_t bytes) override {
        written += bytes;
        return true;
    }
    size_t progress = 0;
    size_t written = 0;
    int errors = 0;
};

void ignore(const string&) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    uint8_t kind = data[0] % 5;
    ++data;
    --size;
    uint8_t* copy = static_cast<uint8_t*>(malloc(size ? size : 1));
    memcpy(copy, data, size);
    switch (kind) {
    case 0: {
        UpdateReply reply;
        size_t at = 0;
        while (at < size && reply.state() != UpdateReply::complete && reply.state() != UpdateReply::unusable) {
            size_t piece = size_t(copy[at] % 61) + 1;
            if (piece > size - at)
                piece = size - at;
            reply.feed(copy + at, piece);
            at += piece;
        }
        if (reply.body().size() > reply.contentLength() || reply.percent() > 100)
            abort();
        break;
    }
    case 1: {
        vector<PluginEntry> entries = parsePluginIndex(reinterpret_cast<const char*>(copy), size, ignore);
        for (const PluginEntry& entry : entries)
            if (!isPluginText(entry.localName, pluginNameLimit) || !isPluginText(entry.version, pluginVersionLimit))
                abort();
        break;
    }
    case 2: {
        vector<UpdateManifestEntry> entries;
        string error;
        if (parseUpdateManifest(reinterpret_cast<const char*>(copy), size, entries, error))
            for (const UpdateManifestEntry& entry : entries)
                if (!isSafeUpdateFileName(entry.name))
                    abort();
        break;
    }
    case 3: {
        FileChannelFetcher fetcher(new Replay(copy, size), ignore);
        Counter counter;
        bool good = fetcher.get("index", counter, counter);
        if (counter.written > size || counter.progress != counter.written || (good && counter.errors != 0) ||
            (!good && counter.errors != 1))
            abort();
        break;
    }
    case 4: {
        HttpPluginFetcher fetcher([copy, size](uint16_t, string&) -> PluginConnection* { return new Replay(copy, size); },
                                  "10.0.0.1", 80, ignore);
        Counter counter;
        bool good = fetcher.get("index", counter, counter);
        if (counter.written > size || (good && counter.errors != 0) || (!good && counter.errors != 1))
            abort();
        break;
    }
    }
    free(copy);
    return 0;
}

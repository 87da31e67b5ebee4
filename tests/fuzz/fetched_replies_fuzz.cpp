// What the update and the configuration-tool launcher read from the
// network: the update host's HTTP reply, the router's plug-in index, the
// update manifest, the file channel's and HTTP's plug-in replies, the
// trailer of a signed package as its bytes stream through the check, and
// the loader's count of a plug-in's bytes against the index's size. The
// first byte picks the reader; none may read past its input, loop, or hand
// on more than it was given.

#include "client/shell/packagesignature.h"
#include "client/shell/pluginfetch.h"
#include "client/shell/pluginindex.h"
#include "client/shell/pluginloader.h"
#include "client/shell/updatedownload.h"
#include "client/shell/updatemanifest.h"

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

namespace {

class Replay : public PluginConnection {
public:
    Replay(const uint8_t* data, size_t size) : data(data), size(size), at(0) {}
    bool sendAll(const void*, size_t, uint32_t) override { return true; }
    long receive(void* buffer, size_t wanted, uint32_t) override {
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
    uint8_t kind = data[0] % 7;
    ++data;
    --size;
    uint8_t* copy = static_cast<uint8_t*>(malloc(size ? size : 1));
    memcpy(copy, data, size);
    switch (kind) {
    case 0: {
        uint64_t handed = 0;
        // The limit from the input's length, so that some lengths pass it.
        UpdateReply reply(
            [&handed](const char*, size_t bytes) {
                handed += bytes;
                return true;
            },
            uint64_t(size) * 3);
        size_t at = 0;
        while (at < size && reply.state() != UpdateReply::complete && reply.state() != UpdateReply::unusable) {
            size_t piece = size_t(copy[at] % 61) + 1;
            if (piece > size - at)
                piece = size - at;
            reply.feed(copy + at, piece);
            at += piece;
        }
        if (handed != reply.received() || handed > reply.contentLength() || handed > size ||
            reply.contentLength() > uint64_t(size) * 3 || reply.percent() > 100)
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
        bool good = fetcher.get("index", counter, counter, FetchLimits());
        if (counter.written > size || counter.progress != counter.written || (good && counter.errors != 0) ||
            (!good && counter.errors != 1))
            abort();
        break;
    }
    case 4: {
        HttpPluginFetcher fetcher(
            [copy, size](uint16_t, string&) -> PluginConnection* { return new Replay(copy, size); }, "10.0.0.1", 80,
            ignore);
        Counter counter;
        bool good = fetcher.get("index", counter, counter, FetchLimits());
        if (counter.written > size || (good && counter.errors != 0) || (!good && counter.errors != 1))
            abort();
        break;
    }
    case 5: {
        // A signed package's bytes in pieces of varying size: the payload
        // handed on is a prefix of the input, and exactly the payload the
        // trailer gives when the trailer can be read.
        static PackageKey key;
        if (!key.present)
            parsePackageKey("3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c", key);
        std::string out;
        PackageVerifier verifier([&out](const char* bytes, size_t count) {
            out.append(bytes, count);
            return true;
        });
        size_t at = 0;
        while (at < size) {
            size_t piece = size_t(copy[at] % 211) + 1;
            if (piece > size - at)
                piece = size - at;
            verifier.feed(copy + at, piece);
            at += piece;
        }
        PackageKind packageKind = PackageKind(size ? copy[0] % 4 : 1);
        PackageCheck check = verifier.finish(packageKind, "vesk", string(), key);
        if (verifier.received() != size || out.size() > size || memcmp(out.data(), copy, out.size()) != 0)
            abort();
        if (check.refusal != PackageCheck::notSigned && out.size() != check.payloadSize)
            abort();
        if (check.ok())
            abort();  // nothing here is signed by that key
        break;
    }
    case 6: {
        // The loader's count of a plug-in against the index's size.
        if (size < 4)
            break;
        PluginEntry entry;
        entry.name = "pa.dll.gz";
        entry.size = uint32_t(copy[0]) << 8 | copy[1];
        size_t written = 0;
        Counter owner;
        PluginPackageSink sink(entry, owner, [&written](const char*, size_t count) {
            written += count;
            return true;
        });
        bool refused = false;
        size_t at = 2;
        while (at < size) {
            size_t piece = size_t(copy[at] % 97) + 1;
            if (piece > size - at)
                piece = size - at;
            bool taken = sink.write(reinterpret_cast<const char*>(copy + at), piece);
            if (refused && taken)
                abort();  // nothing after a refusal
            refused = refused || !taken;
            at += piece;
        }
        if (sink.count() > entry.size || written != sink.count() || owner.errors > 1 || refused != sink.refused())
            abort();
        break;
    }
    }
    free(copy);
    return 0;
}

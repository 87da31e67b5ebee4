#pragma once
// Unpacking tar archives, optionally gzip-compressed (".tgz"): the
// self-update unpacks the downloaded package into its staging folder with it.
// Regular files and folders are unpacked; links, devices, fifos and other
// entries are skipped with their data. Entry names that would lead out of the
// target, or are too long or too deep, fail the unpack before anything of
// the entry is made (common/archivepath.h).
//
// The entries are those that GNU tar lists: the archive ends at the first
// zero block; the path and size records of a pax header stand for the name
// and size fields of the next entry; an archive whose entries other readers
// take apart (a size in a global pax header, a size on a link, device,
// fifo or old-style folder) fails.

#include "base/function.h"
#include "core/text.h"

#include <stdint.h>

class ArchiveSink;
class inflate_inbuf;
class streambuf;

// Gets "<n>% complete" as the unpack goes on.
typedef function<void(const string&)> UntarProgress;

// The most an archive may unpack to: the bytes of its files, and its
// entries (files, folders and the skipped ones). The unpack fails before
// the entry that would pass a limit is made.
struct UntarLimits {
    uint64_t bytes = ~uint64_t(0);
    uint32_t entries = ~uint32_t(0);
};

// True when the archive was unpacked to its end; false at the first failure,
// leaving what was written before in place, with the reason in `failure`
// when given.
bool untar(const string& archivePath, const string& targetFolder, bool compressed, const UntarProgress& progress,
           const UntarLimits& limits = UntarLimits(), string* failure = nullptr);

class TarReader {
public:
    // Reads the blocks of a tar archive from the input and hands its entries
    // to the sink. When the input is an inflate buffer, pass it as well: its
    // failure then fails the unpack instead of reading as the end.
    TarReader(streambuf* input, ArchiveSink& sink, const string& logPrefix, const inflate_inbuf* inflater = nullptr);

    // Progress is reported from the position of the measured buffer (the
    // archive file) against its total size.
    void setProgress(const UntarProgress& callback, streambuf* measured, uint64_t total);
    void setLimits(const UntarLimits& limits) { bounds = limits; }

    bool unpack();
    // Why the unpack failed.
    const string& failure() const { return lastFailure; }

    // Entries skipped because of their type, and files and folders made.
    unsigned skippedEntries() const { return skipped; }

private:
    // Reads up to count bytes; the count read.
    size_t read(char* bytes, size_t count);
    bool readExactly(char* bytes, size_t count);
    bool skipData(uint64_t size);
    bool readText(uint64_t size, size_t limit, string& text);
    bool unpackFile(const string& path, uint64_t size);
    bool finish();
    bool fail(const char* message);
    bool fail(const string& message);
    // Counts one more entry, and its file's bytes, against the limits.
    bool within(uint64_t fileBytes);
    bool inputFailed() const;
    void reportProgress();

    streambuf* input;
    ArchiveSink& sink;
    string logPrefix;
    const inflate_inbuf* inflater;
    UntarProgress progress;
    streambuf* measured;
    uint64_t total;
    int lastPercent;
    unsigned skipped;
    unsigned unpacked;
    UntarLimits bounds;
    uint64_t unpackedBytes;
    string lastFailure;
};

#pragma once
// The archive sink that writes into a folder on disk, through the host's
// own file calls on the folder's Unix path (converted once).

#include "common/archivesink.h"

class ofstream;

class FolderSink : public ArchiveSink {
public:
    // Log lines begin with the prefix. The target gets a trailing "\".
    FolderSink(const string& target, const string& logPrefix);
    ~FolderSink() override;
    FolderSink(const FolderSink&) = delete;
    FolderSink& operator=(const FolderSink&) = delete;

    bool makeDirectory(const string& path) override;
    bool openFile(const string& path) override;
    bool writeFile(const char* bytes, size_t count) override;
    bool closeFile() override;

private:
    // Makes the target when missing and finds its Unix path.
    bool prepareTarget();
    bool makeFolders(const string& path);

    string target;
    // The target's Unix path, ending with "/".
    string hostTarget;
    string logPrefix;
    ofstream* file;
    bool targetReady;
    // The folder (relative) of the last file, known to exist, so that the
    // files of one folder do not test it again each.
    string knownFolder;
    bool folderKnown;
};

#pragma once
// The archive sink that writes into a folder on disk.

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
    bool makeFolders(const string& path);

    string target;
    string logPrefix;
    ofstream* file;
    bool targetReady;
    // The folder (relative) of the last file, known to exist, so that the
    // files of one folder do not test it again each.
    string knownFolder;
    bool folderKnown;
};

#pragma once
// The file tools: existence and kind tests, copy, move and delete of whole
// trees, listings and the program's own folders. Paths are UTF-8 with "\"
// separators (common/filepath.h); a folder path handed out here ends with
// "\". Failures are written to the debug log with the platform's error text
// and answered with false or an empty value.
//
// Links (symbolic links, junctions) are never entered: deleting one deletes
// the link, not what it points to, and a tree copy does not follow one into
// a folder.

#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"

#include <stdint.h>

class Regex;
namespace filesystem {
class Listing;
}

// The program's folder; ".\" when the program path cannot be read.
string getExeDirectory();
// The "data" folder in the program's folder and its "files" subfolder, made
// when missing; computed once.
string getDataDirectory();
string getFilesDirectory();
string getTempDirectory();
string getCurrentDirectory();
bool setCurrentDirectory(const string& path);

bool fileExists(const string& path);
bool isDirectory(const string& path);
bool isDirectoryEmpty(const string& path);
// True only when another handle holds the file open (the file is created
// when missing).
bool isFileLocked(const string& path);
// All 64 bits set on failure.
uint64_t getFileSize(const string& path);
// The whole file when it has at most `limit` bytes; false when it is larger
// or cannot be read.
bool readFileUpTo(const string& path, uint64_t limit, string& bytes);

// True when the folder was made or already is one.
bool createDirectory(const string& path);
// Makes every missing folder along the path.
bool createDirectoryParents(const string& path);
// True when the file did not exist or was deleted.
bool deleteFile(const string& path);
// Deletes everything in the folder, going on after a failure.
bool clearDirectory(const string& path);
bool deleteDirectory(const string& path);
// A file, a link or a whole folder; true when nothing was there.
bool deleteNode(const string& path);
bool copyFile(const string& source, const string& target);
bool copyNode(const string& source, const string& target);
// A rename, else a copy followed by the deletion of the source.
bool moveNode(const string& source, const string& target);

// The names in a folder ("." and ".." left out), then the empty text.
class DirectoryIterator : public RefCounted {
public:
    DirectoryIterator(const RefPtr<filesystem::Listing>& listing, const RefPtr<Regex>& filter);
    ~DirectoryIterator() override;
    virtual string next();

private:
    RefPtr<filesystem::Listing> listing;
    RefPtr<Regex> filter;
};

RefPtr<DirectoryIterator> createDirectoryIterator(const string& folder);
// Lists only the names in which the pattern occurs.
RefPtr<DirectoryIterator> createFilteredDirectoryIterator(const string& folder, const string& pattern);

#pragma once
// Temporary names and folders, and the clean-up of what earlier runs left in
// the temporary folder. Every temporary name is "vesk<process id>.<tick
// count, 8 digits>.<counter>.tmp" in lower-case hexadecimal, with an optional
// extension after it; the clean-up deletes only names of exactly that form.

#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"

// The pattern of the system's own temporary names, anchored at both ends.
extern const char* const tempNamePattern;

// A new name in the folder (the temporary folder when empty), with
// "." + extension after ".tmp" when the extension is not empty. Nothing is
// created.
string makeTempName(const string& folder, const string& extension);
// Makes a new folder in the temporary folder; its path ends with "\". Empty
// when the folder cannot be made.
string makeTempDirectory(const string& extension);

// Owns a temporary folder and deletes it, with all it holds, when released.
class TempDirectory : public RefCounted {
public:
    explicit TempDirectory(const string& path);
    ~TempDirectory() override;
    virtual string getPath();

private:
    string path;
};

RefPtr<TempDirectory> createTempDirectory(const string& extension);

// Run each time a session's file store is made: holds the folder's lock file
// "vesk-tempdir.lock" open for the life of the process and, when no other
// process held it, deletes the leftovers of earlier runs (links are deleted,
// never followed).
void cleanTempDirectory();
void cleanTempDirectory(const string& folder);

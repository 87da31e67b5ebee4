#include "common/tempfiles.h"

#include "base/clock.h"
#include "base/log.h"
#include "common/filesystem.h"
#include "common/filetools.h"
#include "core/refptr.h"
#include "core/vector.h"

#include <stdint.h>
#include <stdio.h>

const char* const tempNamePattern = "\\Avesk[0-9a-f]+\\.[0-9a-f]{8}\\.[0-9a-f]+\\.tmp(?:\\.[^\\\\/]*)?\\z";

namespace {

unsigned tempNameCounter = 0;

// The lock files this process holds open; one handle each is enough.
vector<string>& heldLocks() {
    static vector<string>* locks = new vector<string>;
    return *locks;
}

}  // namespace

string makeTempName(const string& folder, const string& extension) {
    char name[64];
    snprintf(name, sizeof name, "vesk%lx.%08lx.%x.tmp", filesystem::processId(), (unsigned long)getTickMillis(),
             ++tempNameCounter);
    string path = folder.empty() ? getTempDirectory() : folder;
    path += name;
    if (!extension.empty()) {
        path += '.';
        path += extension;
    }
    return path;
}

string makeTempDirectory(const string& extension) {
    string path = makeTempName(string(), extension);
    deleteFile(path);
    if (!createDirectory(path)) {
        debugLog() << "filetool: cannot create temporary directory " << path << endl;
        return string();
    }
    return path + "\\";
}

TempDirectory::TempDirectory(const string& path) : path(path) {}

TempDirectory::~TempDirectory() {
    if (!path.empty())
        deleteNode(path);
}

string TempDirectory::getPath() {
    return path;
}

RefPtr<TempDirectory> createTempDirectory(const string& extension) {
    return new TempDirectory(makeTempDirectory(extension));
}

void cleanTempDirectory() {
    cleanTempDirectory(getTempDirectory());
}

void cleanTempDirectory(const string& folder) {
    string lock = folder + "vesk-tempdir.lock";
    bool othersRunning = isFileLocked(lock);
    bool held = false;
    for (const string& path : heldLocks())
        held = held || path == lock;
    if (!held && filesystem::holdOpen(lock))
        heldLocks().push_back(lock);
    if (othersRunning)
        return;
    vector<string> leftovers;
    RefPtr<DirectoryIterator> names = createFilteredDirectoryIterator(folder, tempNamePattern);
    for (string name = names->next(); !name.empty(); name = names->next())
        leftovers.push_back(name);
    for (const string& name : leftovers) {
        debugLog() << "WARNING: leftover temp node " << name << endl;
        deleteNode(folder + name);
    }
}

#include "client/shell/updateinstaller.h"

#include "base/formatstring.h"
#include "base/errortext.h"
#include "base/log.h"
#include "base/platform/clock.h"
#include "base/platform/platform.h"
#include "common/filesystem.h"
#include "common/filetools.h"
#include "common/tarreader.h"
#include "refptr.h"
#include "vector.h"

#include <strings.h>

namespace {

const char* const packageFile = "vesk.tgz";
const char* const programFile = "vesk.exe";

// Entries of the installation folder that an update leaves alone.
bool isKept(const string& name) {
    static const char* const kept[] = {"data", "new", "old", "uninstall.exe"};
    for (const char* keep : kept)
        if (strcasecmp(name.c_str(), keep) == 0)
            return true;
    return false;
}

bool writeWhole(const string& path, const void* bytes, size_t size) {
    platform::FileDescriptor file =
        platform::fileOpen(filesystem::hostPath(path).c_str(), platform::fileWriteAccess | platform::fileCreate |
                                                                  platform::fileTruncate | platform::fileBinary);
    if (file == platform::invalidFile) {
        debugLog() << "could not open " << path << endl;
        return false;
    }
    const char* data = static_cast<const char*>(bytes);
    size_t written = 0;
    while (written < size) {
        long count = platform::fileWrite(file, data + written, size - written);
        if (count <= 0)
            break;
        written += size_t(count);
    }
    bool good = platform::fileClose(file) == 0 && written == size;
    if (!good)
        debugLog() << "could not write " << path << endl;
    return good;
}

vector<string> namesIn(const string& folder) {
    vector<string> names;
    RefPtr<DirectoryIterator> entries = createDirectoryIterator(folder);
    for (string name = entries->next(); !name.empty(); name = entries->next())
        names.push_back(name);
    return names;
}

// Moves one entry, with the step's attempts.
bool moveWithAttempts(const string& source, const string& target, const UpdateSteps& steps) {
    for (unsigned attempt = 0; attempt < steps.attempts; ++attempt) {
        if (attempt > 0)
            steps.sleep(steps.delay);
        if (steps.move(source, target))
            return true;
        debugLog() << "move " << source << " to " << target << ": " << getLastErrorText() << endl;
    }
    return false;
}

bool removeWithAttempts(const string& path, const UpdateSteps& steps) {
    for (unsigned attempt = 0; attempt < steps.attempts; ++attempt) {
        if (attempt > 0)
            steps.sleep(steps.delay);
        bool removed = steps.remove(path);
        debugLog() << "delete " << path << " " << (removed ? 1 : 0) << endl;
        if (removed)
            return true;
    }
    return false;
}

// Puts the installation back: what was moved in goes back to "new\", what
// was moved aside comes back from "old\".
void rollBack(const string& installation, const vector<string>& movedIn, const vector<string>& movedAside,
              const UpdateSteps& steps) {
    string fresh = updateFolderOf(installation);
    string aside = asideFolderOf(installation);
    for (size_t i = movedIn.size(); i-- > 0;)
        if (!moveWithAttempts(installation + movedIn[i], fresh + movedIn[i], steps))
            removeWithAttempts(installation + movedIn[i], steps);
    for (size_t i = movedAside.size(); i-- > 0;)
        if (!moveWithAttempts(aside + movedAside[i], installation + movedAside[i], steps))
            debugLog() << "update: could not put back " << movedAside[i] << endl;
}

}  // namespace

UpdateSteps::UpdateSteps()
    : sleep(&platform::sleepMillis),
      move([](const string& source, const string& target) { return filesystem::moveNode(source, target); }),
      remove([](const string& path) { return deleteNode(path); }) {}

string updateFolderOf(const string& programFolder) {
    return programFolder + "new\\";
}

string asideFolderOf(const string& installationFolder) {
    return installationFolder + "old\\";
}

string installationFolderOf(const string& programFolder) {
    size_t size = programFolder.size();
    if (size >= 5 && strcasecmp(programFolder.c_str() + size - 5, "\\new\\") == 0)
        return programFolder.substr(0, size - 4);
    return programFolder;
}

string unpackUpdate(const string& programFolder, const void* package, size_t size) {
    string folder = updateFolderOf(programFolder);
    if (!createDirectory(folder))
        return "cannot make the folder " + folder;
    clearDirectory(folder);
    if (!isDirectoryEmpty(folder))
        return "cannot empty the folder " + folder;
    string archive = folder + packageFile;
    debugLog() << "save tgz " << uint64_t(size) << endl;
    if (!writeWhole(archive, package, size)) {
        clearDirectory(folder);
        return "cannot save the package in " + folder;
    }
    debugLog() << "untar" << endl;
    bool unpacked = untar(archive, folder, true, UntarProgress());
    deleteFile(archive);
    if (!unpacked) {
        clearDirectory(folder);
        return "cannot unpack the package";
    }
    unsigned bits = filesystem::nodeBits(folder + programFile);
    if ((bits & filesystem::nodeExists) == 0 || (bits & (filesystem::nodeDirectory | filesystem::nodeLink)) != 0) {
        clearDirectory(folder);
        return "the package holds no vesk.exe";
    }
    return string();
}

int runFirstUpdateStep(const string& programFolder, const ProgramStarter& start, const UpdateSteps& steps) {
    string installation = installationFolderOf(programFolder);
    if (!setCurrentDirectory(installation))
        return 0;
    string fresh = updateFolderOf(installation);
    string aside = asideFolderOf(installation);
    // An "old\" still there is what an earlier finished update could not delete.
    deleteDirectory(aside);
    vector<string> movedAside;
    vector<string> movedIn;
    bool good = createDirectory(aside);
    if (good) {
        for (const string& name : namesIn(installation)) {
            if (isKept(name))
                continue;
            if (!moveWithAttempts(installation + name, aside + name, steps)) {
                good = false;
                break;
            }
            movedAside.push_back(name);
        }
    }
    if (good) {
        for (const string& name : namesIn(fresh)) {
            if (isKept(name)) {
                debugLog() << "update: the package may not hold " << name << endl;
                good = false;
                break;
            }
            if (!moveWithAttempts(fresh + name, installation + name, steps)) {
                good = false;
                break;
            }
            movedIn.push_back(name);
        }
    }
    string program = installation + programFile;
    if (good && start(program, "--finish-update", installation))
        return 0;
    debugLog() << "update failed, the old installation is put back" << endl;
    rollBack(installation, movedIn, movedAside, steps);
    if (!start(program, "--finish-update", installation))
        debugLog() << "update: could not start " << program << endl;
    return 0;
}

void finishUpdate(const string& programFolder, const UpdateSteps& steps) {
    string fresh = updateFolderOf(programFolder);
    string aside = asideFolderOf(programFolder);
    for (const string& folder : {fresh, aside}) {
        if ((filesystem::nodeBits(folder) & filesystem::nodeExists) == 0)
            continue;
        for (unsigned attempt = 0; attempt < steps.attempts; ++attempt) {
            if (attempt > 0)
                steps.sleep(steps.delay);
            if (deleteDirectory(folder))
                break;
        }
    }
}

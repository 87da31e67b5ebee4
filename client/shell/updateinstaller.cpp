#include "client/shell/updateinstaller.h"

#include "base/formatstring.h"
#include "base/errortext.h"
#include "base/log.h"
#include "core/platform/clock.h"
#include "base/message.h"
#include "core/platform/platform.h"
#include "client/shell/settingsfile.h"
#include "common/filesystem.h"
#include "common/filetools.h"
#include "common/tarreader.h"
#include "core/refptr.h"
#include "core/vector.h"

#include <strings.h>

const char* const updateArchiveName = "vesk.tgz";
const char* const installedListName = "data\\installed.viw";

namespace {

const char* const programFile = "vesk.exe";

// Entries of the installation folder that an update leaves alone.
bool isKept(const string& name) {
    static const char* const kept[] = {"data", "new", "old", "uninstall.exe"};
    for (const char* keep : kept)
        if (strcasecmp(name.c_str(), keep) == 0)
            return true;
    return false;
}

bool sameName(const string& first, const string& second) {
    return strcasecmp(first.c_str(), second.c_str()) == 0;
}

bool listed(const vector<string>& names, const string& name) {
    for (const string& each : names)
        if (sameName(each, name))
            return true;
    return false;
}

// What the last update installed; false when there is no list (or none
// that reads: nothing is known then).
bool readInstalledList(const string& installation, vector<string>& names) {
    Message list;
    string problem;
    if (readSettingsFile(installation + installedListName, list, problem) != settingsRead)
        return false;
    // Only plain names of the folder count.
    for (const string& name : list.getStringArray("names"))
        if (!name.empty() && name != "." && name != ".." && name.find_first_of("\\/:") == string::npos &&
            !isKept(name))
            names.push_back(name);
    return true;
}

bool writeInstalledList(const string& installation, const vector<string>& names) {
    Message list;
    list.setStringArray("names", names);
    string problem;
    createDirectory(installation + "data");
    if (writeSettingsFile(installation + installedListName, list, problem))
        return true;
    debugLog() << "update: " << problem << endl;
    return false;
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
    bool back = true;
    for (size_t i = movedAside.size(); i-- > 0;)
        if (!moveWithAttempts(aside + movedAside[i], installation + movedAside[i], steps)) {
            debugLog() << "update: could not put back " << movedAside[i] << endl;
            back = false;
        }
    // All back: an "old\" left would stand for a version that never connected.
    if (back)
        deleteDirectory(aside);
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

string unpackUpdate(const string& programFolder, const UpdateUnpackLimits& limits) {
    string folder = updateFolderOf(programFolder);
    string archive = folder + updateArchiveName;
    debugLog() << "untar" << endl;
    UntarLimits bounds;
    bounds.bytes = limits.bytes;
    bounds.entries = limits.entries;
    string reason;
    bool unpacked = untar(archive, folder, true, UntarProgress(), bounds, &reason);
    deleteFile(archive);
    if (!unpacked) {
        clearDirectory(folder);
        return reason.empty() ? string("cannot unpack the package") : "cannot unpack the package: " + reason;
    }
    unsigned bits = filesystem::nodeBits(folder + programFile);
    if ((bits & filesystem::nodeExists) == 0 || (bits & (filesystem::nodeDirectory | filesystem::nodeLink)) != 0) {
        clearDirectory(folder);
        return "the package holds no vesk.exe";
    }
    return string();
}

int runFirstUpdateStep(const string& programFolder, const ProgramWatcher& startNew, const ProgramStarter& startOld,
                       const UpdateSteps& steps) {
    string installation = installationFolderOf(programFolder);
    if (!setCurrentDirectory(installation))
        return 0;
    string fresh = updateFolderOf(installation);
    string aside = asideFolderOf(installation);
    // An "old\" still there is what an earlier update left when its program
    // never connected: that program is the installation now.
    deleteDirectory(aside);
    vector<string> movedAside;
    vector<string> movedIn;
    vector<string> installed;
    bool hadList = readInstalledList(installation, installed);
    vector<string> incoming = namesIn(fresh);
    bool good = createDirectory(aside);
    for (const string& name : incoming)
        if (isKept(name)) {
            debugLog() << "update: the package may not hold " << name << endl;
            good = false;
        }
    if (good) {
        // The program's entries go aside; a user's stay.
        for (const string& name : namesIn(installation)) {
            if (isKept(name) || (!listed(installed, name) && !listed(incoming, name)))
                continue;
            if (!moveWithAttempts(installation + name, aside + name, steps)) {
                good = false;
                break;
            }
            movedAside.push_back(name);
        }
    }
    if (good) {
        for (const string& name : incoming) {
            if (!moveWithAttempts(fresh + name, installation + name, steps)) {
                good = false;
                break;
            }
            movedIn.push_back(name);
        }
    }
    if (good && !writeInstalledList(installation, incoming))
        good = false;
    string program = installation + programFile;
    if (good) {
        switch (startNew(program, "--finish-update", installation)) {
        case NewProgram::connected:
            debugLog() << "update: the new version connected" << endl;
            removeOldVersion(installation);
            return 0;
        case NewProgram::undecided:
            // It runs but has not connected yet: it removes "old\" itself
            // once it does.
            debugLog() << "update: the new version has not connected yet, " << aside << " stays" << endl;
            return 0;
        case NewProgram::ended:
            debugLog() << "update: the new version ended before it connected" << endl;
            break;
        case NewProgram::notStarted:
            debugLog() << "update: the new version could not be started" << endl;
            break;
        }
    }
    debugLog() << "update failed, the old installation is put back" << endl;
    rollBack(installation, movedIn, movedAside, steps);
    if (hadList)
        writeInstalledList(installation, installed);
    else
        deleteFile(installation + installedListName);
    if (!startOld(program, "--finish-update", installation))
        debugLog() << "update: could not start " << program << endl;
    return 0;
}

void finishUpdate(const string& programFolder, const UpdateSteps& steps) {
    string fresh = updateFolderOf(programFolder);
    if ((filesystem::nodeBits(fresh) & filesystem::nodeExists) == 0)
        return;
    for (unsigned attempt = 0; attempt < steps.attempts; ++attempt) {
        if (attempt > 0)
            steps.sleep(steps.delay);
        if (deleteDirectory(fresh))
            break;
    }
}

void removeOldVersion(const string& programFolder) {
    string aside = asideFolderOf(programFolder);
    if ((filesystem::nodeBits(aside) & filesystem::nodeExists) != 0 && !deleteDirectory(aside))
        debugLog() << "update: could not delete " << aside << endl;
}

#include "client/shell/settingsfile.h"

#include "base/errortext.h"
#include "base/log.h"
#include "client/shell/shellsettings.h"
#include "common/filesystem.h"
#include "common/filetools.h"
#include "core/platform/platform.h"

string settingsFilePath() {
    return getDataDirectory() + "vesk.viw";
}

SettingsReadResult readSettingsFile(const string& path, Message& settings, string& problem) {
    settings.clear();
    problem.clear();
    if (!(filesystem::nodeBits(path) & filesystem::nodeExists))
        return settingsMissing;
    platform::FileDescriptor file =
        platform::fileOpen(filesystem::hostPath(path).c_str(), platform::fileReadAccess | platform::fileBinary);
    if (file == platform::invalidFile) {
        problem = "cannot open " + path + ": " + getLastErrorMessage();
        return settingsDamaged;
    }
    string bytes;
    char block[1024];
    long count = 0;
    while ((count = platform::fileRead(file, block, sizeof block)) > 0) {
        bytes.append(block, size_t(count));
        if (bytes.size() > settingsFileLimit)
            break;
    }
    platform::fileClose(file);
    if (count < 0) {
        problem = "cannot read " + path + ": " + getLastErrorMessage();
        return settingsDamaged;
    }
    if (bytes.size() > settingsFileLimit) {
        problem = path + " is too large, default settings used";
        return settingsDamaged;
    }
    if (!settings.unflattenCompact(bytes.c_str(), bytes.size())) {
        settings.clear();
        problem = path + " is damaged, default settings used";
        return settingsDamaged;
    }
    return settingsRead;
}

bool writeSettingsFile(const string& path, const Message& settings, string& problem) {
    problem.clear();
    string bytes;
    if (!settings.flattenCompact(bytes)) {
        problem = "the settings cannot be written in their file form; " + path + " kept";
        return false;
    }
    string temporary = path + ".new";
    platform::FileDescriptor file =
        platform::fileOpen(filesystem::hostPath(temporary).c_str(), platform::fileWriteAccess | platform::fileCreate |
                                                                         platform::fileTruncate | platform::fileBinary);
    if (file == platform::invalidFile) {
        problem = "cannot write " + temporary + ": " + getLastErrorMessage() + "; " + path + " kept";
        return false;
    }
    size_t written = 0;
    bool good = true;
    while (written < bytes.size()) {
        long count = platform::fileWrite(file, bytes.c_str() + written, bytes.size() - written);
        if (count <= 0) {
            good = false;
            break;
        }
        written += size_t(count);
    }
    if (!good)
        problem = "cannot write " + temporary + ": " + getLastErrorMessage() + "; " + path + " kept";
    // On the disk before its name replaces the old file's: a power cut after
    // the rename must not leave an empty file.
    if (good && platform::fileFlush(file) != 0) {
        good = false;
        problem = "cannot write " + temporary + " to the disk: " + getLastErrorMessage() + "; " + path + " kept";
    }
    if (platform::fileClose(file) != 0 && good) {
        good = false;
        problem = "cannot write " + temporary + ": " + getLastErrorMessage() + "; " + path + " kept";
    }
    if (good && !filesystem::moveNode(temporary, path)) {
        good = false;
        problem = "cannot replace " + path + ": " + getLastErrorMessage() + "; the old file kept";
    }
    if (!good) {
        filesystem::removeFile(temporary);
        return false;
    }
    // The new name on the disk too.
    if (!filesystem::flushFolderOf(path))
        debugLog() << "settings: the folder of " << path << " not flushed: " << getLastErrorMessage() << endl;
    return true;
}

void readShellSettings(const string& path, ShellSettings& settings) {
    Message stored;
    string problem;
    if (readSettingsFile(path, stored, problem) != settingsRead)
        return;
    vector<string> problems;
    settings.load(stored, problems);
}

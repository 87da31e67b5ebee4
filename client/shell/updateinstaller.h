#pragma once
// The installing side of the self-update. The verified package is unpacked
// into the folder "new\" of the program folder and the program is started
// from there with "--do-update"; that first update step moves the
// installation's files aside into "old\", moves the new ones in and starts
// the installed program with "--finish-update", whose second step removes
// "new\" and "old\". When anything fails on the way the files moved aside
// are moved back: a failed update leaves the installation that was there.
//
// Folder paths end with "\".

#include "base/function.h"
#include "text.h"

#include <stddef.h>
#include <stdint.h>

// Starts a program with one argument in a working folder (the shell's
// "open"); false when it could not be started.
typedef function<bool(const string& program, const string& argument, const string& folder)> ProgramStarter;

// The waits of the update steps, and the calls they make (tests fake a
// failing move or a quick sleep).
struct UpdateSteps {
    unsigned attempts = 20;
    uint32_t delay = 200;
    function<void(uint32_t)> sleep;
    function<bool(const string& source, const string& target)> move;
    function<bool(const string& path)> remove;

    UpdateSteps();
};

// The program folder's "new\" and "old\".
string updateFolderOf(const string& programFolder);
string asideFolderOf(const string& installationFolder);
// The folder the update replaces: the parent when the program runs from
// "new\", else the program folder itself.
string installationFolderOf(const string& programFolder);

// Writes the verified package to "new\vesk.tgz", unpacks it there and
// deletes the archive again; "new\" is emptied first. The empty text on
// success, else what failed (and "new\" is emptied again).
string unpackUpdate(const string& programFolder, const void* package, size_t size);

// The first update step ("--do-update"), run from "new\". Answers the exit
// code (0). When the files cannot all be replaced, or the updated program
// cannot be started, the old files are put back and the old program is
// started with "--finish-update" instead.
int runFirstUpdateStep(const string& programFolder, const ProgramStarter& start, const UpdateSteps& steps);

// The wait of the second step ("--finish-update"): deletes "new\" and then
// "old\" of the program folder, each with up to `attempts` tries.
void finishUpdate(const string& programFolder, const UpdateSteps& steps);

#pragma once
// The file and folder calls under the file tools, one per platform call:
// filesystem_win32.cpp over Win32 (the program), filesystem_posix.cpp over
// POSIX (the native test, fuzz and benchmark build, which maps "\" to "/").
// Paths are UTF-8 with "\" separators. A failing call answers false (or an
// empty value) with the platform error set, for getLastErrorText; nothing is
// logged here.

#include "core/platform/platform.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"

#include <stdint.h>

namespace filesystem {

// What a path names, without following a link: a link (symbolic link,
// junction or other reparse point) is reported as such, with the folder bit
// when it stands for a folder, and is never entered by the file tools.
enum NodeBits : unsigned {
    nodeExists = 0x1,
    nodeDirectory = 0x2,
    nodeLink = 0x4,
};
unsigned nodeBits(const string& path);

// The path as the platform's file streams take it: unchanged on Windows; on
// POSIX with "/" for "\".
string hostPath(const string& path);
// The path as the host's own libraries take it (cairo's file surfaces,
// gdk-pixbuf, librsvg, fontconfig): the Unix name of the file. Under Wine the
// drive mapping gives it (the file itself need not exist, its folder must);
// on POSIX it is hostPath. Empty when the path has no Unix name.
string unixPath(const string& path);

// One folder; fails when anything exists at the path.
bool makeDirectory(const string& path);
// An empty folder, or a link that stands for a folder (the link only).
bool removeDirectory(const string& path);
// A file, or a link that stands for a file (the link only).
bool removeFile(const string& path);
// Copies the bytes of one file, replacing the target.
bool copyFile(const string& source, const string& target);
// Renames within a volume, replacing the target; across volumes it may copy.
bool moveNode(const string& source, const string& target);
// Writes the entries of the folder that holds the path (a name made or
// replaced in it) to its disk, where the host has the folder's Unix name:
// false (the last error set) when that fails.
bool flushFolderOf(const string& path);

// Opens the file (created when missing) for reading and writing with no
// sharing; true only when that fails because another handle holds it open.
bool isLocked(const string& path);
// Opens the file (created when missing) for reading, shared, and never closes
// it: while the process lives, isLocked of the path answers true everywhere.
bool holdOpen(const string& path);
// The size, or all 64 bits set when the file cannot be opened or measured.
uint64_t fileSize(const string& path);
// The last write of a file or folder in seconds since 1970 UTC; -1 when it
// cannot be read.
int64_t modificationTime(const string& path);

// The host's own calls on a Unix path (see unixPath), in both builds: code
// that handles many files (the archive reader's folder sink) converts its
// folder once and goes on with these, past Wine's file layer and its
// wineserver calls. The path uses "/"; links are seen as links.
namespace host {

unsigned nodeBits(const string& unixPath);
bool makeDirectory(const string& unixPath);
// A file or a link (the link only, whatever it stands for).
bool removeFile(const string& unixPath);

}  // namespace host

// Opens a file for platform::fileRead and fileWrite by its Unix name
// (platform::fileHostPath) when the path has one, else through the
// platform's own calls.
platform::FileDescriptor openFileNatively(const string& path, unsigned flags);

// The running program's file, the temporary folder (ending with "\") and the
// working folder; empty on failure.
string programPath();
string temporaryDirectory();
string currentDirectory();
bool setCurrentDirectory(const string& path);
unsigned long processId();

// The names in one folder, "." and ".." left out, in the platform's order;
// the empty text at the end. A folder that cannot be listed lists nothing.
class Listing : public RefCounted {
public:
    virtual string next() = 0;
};
RefPtr<Listing> listDirectory(const string& folder);

}  // namespace filesystem

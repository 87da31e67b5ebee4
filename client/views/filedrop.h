#pragma once
// Files between the desktop and the server's file store (or a router's
// files) by the clipboard and drag-and-drop: every move goes through a
// temporary folder of this computer. A copy downloads the chosen files into
// a fresh "copydata" folder and hands out the paths there; a paste or a
// drop copies the given files into a fresh "pastedata" folder, prunes what
// the target does not take and uploads the rest.
//
// Names from the server or a router become one safe leaf name each, never
// a path, and two files never share one. A paste moves (and so deletes)
// only what lies in this handler's own copy folders, whatever the data's
// flags ask; everything else is copied and left alone.

#include "base/function.h"
#include "common/filetype.h"
#include "common/tempfiles.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/set.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

class ClientSession;
class IDropHandler;
class NetworkMapEditor;
class TransferList;

// A name from outside as one plain file name: the part after the last
// separator, without drive letters, streams, control bytes or characters
// Windows refuses in names, trailing dots and blanks cut, at most 200
// bytes; a device name (CON, NUL, COM1 ...) gets a "_" before it; nothing
// left gives "file". What it answers always passes isSafeStoreName.
string safeLeafName(const string& name);
// The name, or "name (2).ext", "name (3).ext" ... when the folder already
// holds it or `taken` has it (letters of any case); the answer is added to
// `taken`. Empty after 10,000 tries.
string uniqueLeafName(const string& folder, const string& name, set<string>& taken);
// The name as names compare in the stores, letters of any case alike.
string leafNameKey(const string& name);
// Whether the path lies inside the folder, letters of any case (a path of
// the folder's own contents, not the folder; neither may hold "..").
bool isInsideFolderAnyCase(const string& path, const string& folder);

// An upload a paste queued: the path given, the name the file went up as
// and its transfer.
struct PastedFile {
    string source;
    string name;
    uint32_t transfer;
};

class FileDropHandler : public RefCounted {
public:
    // kind: the FileType the target takes (fileTypeAny: every known kind); device:
    // TransferList::serverStore or the router's id.
    FileDropHandler(ClientSession* session, FileType kind, uint32_t device);
    ~FileDropHandler() override;

    // The name of a file of the target (empty: unknown).
    typedef function<string(uint32_t fileId)> NameOf;
    void setNameOf(const NameOf& names) { nameOf = names; }

    // Downloads the files into a new copy folder; answers the local paths
    // (empty when nothing could be copied). The transfers' ids are kept for
    // waitForDownloads.
    vector<string> copyFiles(const vector<uint32_t>& fileIds);
    // Runs the main loop until the last copy's downloads have ended, the
    // deadline (milliseconds) passed or `cancelled` answers true; true when
    // every download of that copy is done.
    bool waitForDownloads(uint32_t milliseconds, const function<bool()>& cancelled = function<bool()>());
    // The copy folders go, with what they hold.
    void releaseTemporaries();

    bool accepts(const string& localPath) const;
    // True when every path is taken (the drop effect "copy").
    bool acceptsAll(const vector<string>& paths) const;
    // Copies the files into a new paste folder (moves those of this
    // handler's copy folders when `move`), prunes and uploads into the
    // target folder. A file named as one of `present` (leafNameKey: the
    // names the folder holds) goes as "name (2).ext", so that both stay.
    // Answers the number of uploads queued; `queued` (may be null) gets
    // each of them.
    unsigned paste(const vector<string>& paths, uint32_t targetFolder, bool move,
                   const set<string>& present = set<string>(), vector<PastedFile>* queued = nullptr);

    const vector<RefPtr<TempDirectory>>& copyFolders() const { return copies; }
    const vector<string>& pasteFolders() const { return pastes; }

private:
    // Deletes what the target does not take; answers whether anything is
    // left.
    bool prune(const string& path);
    // The paste folders whose uploads have taken everything go.
    void dropEmptyPastes();

    RefPtr<ClientSession> session;
    RefPtr<TransferList> transfers;
    FileType kind;
    uint32_t device;
    NameOf nameOf;
    vector<RefPtr<TempDirectory>> copies;
    vector<uint32_t> downloads;
    vector<string> pastes;
};

// What takes files dropped on the map of the editor: a drop onto a device
// element whose device runs the router system goes to the top folder of
// that router; anywhere else (another device, a network, a submap, empty
// space) is refused. A new handler; it does not keep the editor,
// whose canvas revokes it before the editor goes.
RefPtr<IDropHandler> createMapFileDropHandler(ClientSession* session, NetworkMapEditor* editor);

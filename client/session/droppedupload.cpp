#include "client/session/droppedupload.h"

#include "base/log.h"
#include "base/numbertext.h"
#include "base/object.h"
#include "client/session/transfer.h"
#include "client/session/transferlist.h"
#include "common/filetools.h"

unsigned uploadDroppedFiles(TransferList* transfers, uint32_t device, const vector<string>& paths) {
    if (!transfers || device == BaseObject::noId || paths.empty())
        return 0;
    // A fresh folder, so that copies of equal names never meet.
    string base = getTempDirectory();
    if (!base.empty() && base.back() != '\\')
        base += '\\';
    string folder;
    for (uint32_t attempt = 0; attempt < 1000; ++attempt) {
        folder = base + "tablepastedata" + u64ToString(attempt);
        if (!fileExists(folder) && createDirectory(folder))
            break;
        folder.clear();
    }
    if (folder.empty()) {
        debugLog() << "no temporary folder for the dropped files" << endl;
        return 0;
    }
    unsigned queued = 0;
    for (const string& path : paths) {
        size_t slash = path.find_last_of("\\/");
        string copy = folder + "\\" + (slash == string::npos ? path : path.substr(slash + 1));
        if (!copyNode(path, copy))
            debugLog() << "could not copy " << path << endl;
        transfers->upload(device, copy, BaseObject::noId, UploadArgs().startNow().removeLocal());
        ++queued;
    }
    if (isDirectoryEmpty(folder))
        deleteDirectory(folder);
    return queued;
}

#pragma once
// One running transfer of the file store (client/session/filestore.h): the file it
// moves, its listeners, the request it waits on and the local file it
// reads or writes. The store drives it; the transfer only holds the state
// and lets go of its resources.

#include "base/event.h"
#include "base/message.h"
#include "base/request.h"
#include "base/timerslot.h"
#include "core/platform/platform.h"
#include "common/basetypes.h"
#include "client/session/filestore.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

class GzipChunkInflater;

class FileTransfer : public RefCounted {
public:
    FileTransfer(FileStore* owner, uint32_t transferId, File* file, bool downloading, void* userData,
                 bool reportProgress);
    // An upload that goes counts one running upload less.
    ~FileTransfer() override;
    FileTransfer(const FileTransfer&) = delete;
    FileTransfer& operator=(const FileTransfer&) = delete;

    // Null listeners are not kept; a listener added twice hears twice.
    void addListener(const RefPtr<EventListener>& listener);
    // Every entry of the listener goes; answers whether any listener is left.
    bool removeListener(EventListener* listener);
    bool hasListener(EventListener* listener) const;
    // Calls the listeners present when it starts and still present when
    // their turn comes.
    void fire(FileTransferEvent& event);

    // Lets go of the request, the inflater and the local files (the local
    // file stays on disk).
    void releaseResources();
    // The output file closed and deleted.
    void dropOutput();

    uint32_t id() const { return transferId; }
    File* file() const { return object; }
    bool isDownload() const { return downloading; }

private:
    friend class FileStore;

    // Not counted: the store holds its transfers and detaches them before
    // it goes.
    FileStore* owner;
    uint32_t transferId;
    RefPtr<File> object;
    bool downloading;
    void* userData;
    bool reportProgress;
    vector<RefPtr<EventListener>> listeners;
    RefPtr<Request> pending;
    // The time limit of the pending request.
    TimerSlot deadline;
    // Bytes moved so far (compressed bytes for a compressed download) and,
    // for a download, the size the open reply announced.
    uint32_t moved;
    uint32_t announced;
    GzipChunkInflater* inflater;
    platform::FileDescriptor output;
    platform::FileDescriptor input;
    // The local file a download writes; deleted when the download fails.
    string localPath;
    uint32_t handle;
    // Upload: the chunk sent last was the short one that ends the file.
    bool lastChunkSent;
};

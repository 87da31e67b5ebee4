#pragma once
// The per-session service that moves file contents between this computer
// and the server's file store: it uploads a local file (or makes a folder),
// downloads a stored file into a local cache, tells listeners of progress
// and of the end, and keeps the cache valid while the "File" mirror changes.
//
// Files move in chunks of 61,440 bytes, one request per chunk. A download
// ends once the size the open reply announced has arrived; data that ends
// short of it, or runs past it, fails the download. Compressed files (type
// 7) are inflated on the way in and their gzip trailer is checked. Names
// from the server only ever name files inside the store's own temporary
// folder: a name that could reach outside it fails the download.
//
// Events of one transfer: progress events (only when asked for), then
// exactly one end event (done or failed), unless the transfer is given up
// by removing its last listener. A download answered from the cache sends
// its done event before download returns.

#include "base/event.h"
#include "base/function.h"
#include "base/listchange.h"
#include "base/message.h"
#include "base/request.h"
#include "common/basetypes.h"
#include "core/map.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"

#include <stddef.h>
#include <stdint.h>

class AMirror;
class FileTransfer;
class MirrorChannel;
class MirrorRefresher;
class MirrorRegistry;
class ProgressRegistry;
class Session;
class TempDirectory;

// What every listener of a transfer receives.
struct FileTransferEvent : IEvent {
    enum : uint32_t { done = 0, progress = 1, failed = 2 };

    // FileStore::noTransfer for a download answered from the cache.
    uint32_t transferId = 0xFFFFFFFF;
    uint32_t state = done;
    // The error text of a failure; empty otherwise.
    string text;
    // The value the caller gave when it started the transfer.
    void* userData = nullptr;
    // Whole percent with state progress; 0 otherwise.
    uint32_t percent = 0;
    // The file moved; for a finished download the cached copy, whose
    // fileName is the local path.
    RefPtr<File> file;
};

class TransferSubscription;

class FileStore : public RefCounted {
public:
    enum : uint32_t {
        noTransfer = 0xFFFFFFFF,
        noHandle = 0xFFFFFFFF,
        chunkSize = 61440,
    };
    enum : uint32_t {
        commandOpenUpload = 0x10001,
        commandWriteChunk = 0x10002,
        commandOpenDownload = 0x10003,
        commandReadChunk = 0x10004,
        commandClose = 0x10005,
        commandCreateFolder = 0x10006,
    };

    // Cleans up what earlier runs left in the temporary folder and follows
    // the session's "File" mirror. The progress registry (may be null)
    // shows "File upload in progress" while uploads run.
    FileStore(Session* session, ProgressRegistry* progress);
    // The same over the mirrors of a session (its registry's channel
    // carries the requests).
    static RefPtr<FileStore> createOverMirrors(MirrorRegistry* registry, ProgressRegistry* progress);
    // Drops every transfer without close requests and without events; the
    // cached copies go with the temporary folder.
    ~FileStore() override;

    // Starts (or joins) the download of the stored file into the cache.
    // The listener may be null. Answers the transfer id, or noTransfer
    // when none was started: the file is not in the mirror, the request
    // could not be sent, or the cached copy answered at once.
    virtual uint32_t download(uint32_t fileId, EventListener* listener, void* userData, bool progress);
    // Uploads the local file named by the object's fileName (a folder
    // object makes a folder). An empty name is taken from the path; the
    // type is taken from the path. Answers the transfer id, or noTransfer
    // when the file cannot be opened or measured.
    virtual uint32_t upload(File* file, EventListener* listener, void* userData, bool progress);
    // download and upload with the listener kept on the transfer while the
    // subscription answered is held; null when no transfer runs (the cached
    // copy answered before this returned, or none was started).
    [[nodiscard]] RefPtr<TransferSubscription> subscribeDownload(uint32_t fileId, EventListener* listener,
                                                                 void* userData, bool progress);
    [[nodiscard]] RefPtr<TransferSubscription> subscribeUpload(File* file, EventListener* listener, void* userData,
                                                               bool progress);
    // Once the last listener is gone the transfer is given up: close sent,
    // later replies ignored, no event.
    virtual void removeListener(uint32_t transferId, EventListener* listener);
    virtual void removeListenerFromAll(EventListener* listener);
    // The local path of the cached copy, or empty.
    virtual string getCachedPath(uint32_t fileId);
    // A request of a transfer unanswered for this long fails the transfer
    // with "request timed out" (its partial file deleted); 0, the default,
    // sets no limit.
    void setReplyTimeLimit(uint32_t milliseconds) { replyLimit = milliseconds; }

    // Transfers running (uploads and downloads).
    size_t transferCount() const { return transfers.size(); }
    size_t runningUploads() const { return uploads; }
    // The folder of the cached copies; empty before the first download.
    string cacheDirectory() const;

private:
    friend class FileTransfer;

    struct CacheEntry {
        // One of the two: the running download, or the cached copy.
        RefPtr<FileTransfer> running;
        RefPtr<File> copy;
    };

    struct OverMirrors {};
    FileStore(MirrorRegistry* registry, ProgressRegistry* progress, OverMirrors);

    AMirror* fileMirror() const;
    File* findMirrored(uint32_t fileId) const;
    uint32_t nextTransferId();
    // Makes the temporary folder on first use; empty when it cannot.
    string downloadDirectory();
    void onFileChanged(ListChange code, BaseObject* object);
    // Forgets the cached copy and deletes its file.
    void dropCached(uint32_t fileId);
    void uploadStarted();
    void uploadEnded();

    // The reply handling of a transfer. The steps answer false once the
    // transfer has ended.
    void onReply(FileTransfer* transfer, const Message& reply);
    // Starts the time limit of the transfer's pending request.
    void watch(FileTransfer* transfer);
    bool openDownload(FileTransfer* transfer, const Message& reply);
    bool receiveChunk(FileTransfer* transfer, const Message& reply);
    bool requestChunk(FileTransfer* transfer);
    bool sendChunk(FileTransfer* transfer, const Message& reply);
    // Sends the message for the transfer's handle with its reply callback.
    bool sendNext(FileTransfer* transfer, Message& message);
    // Null when there is no channel (not connected).
    [[nodiscard]] RefPtr<Request> request(Message& message, const function<void(const Message&)>& callback);
    // Gives the server's handle back (no reply expected).
    void sendClose(FileTransfer* transfer);
    // A failure found here: close, then end as failed.
    bool failOwnSide(FileTransfer* transfer, const char* text);
    // Ends the transfer (done or failed) and tells its listeners.
    void finishTransfer(FileTransfer* transfer, uint32_t state, const string& text);

    RefPtr<MirrorChannel> channel;
    RefPtr<ProgressRegistry> progressRegistry;
    RefPtr<MirrorRefresher> refresher;
    RefPtr<AMirror> mirror;
    RefPtr<TempDirectory> temporaryFolder;
    map<uint32_t, RefPtr<FileTransfer>> transfers;
    uint32_t lastTransferId;
    size_t uploads;
    uint32_t replyLimit;
    map<uint32_t, CacheEntry> cache;
};

// Keeps a listener on one transfer of the store while it lives: letting go
// of it removes the listener (FileStore::removeListener, which gives the
// transfer up when it was the last one); once the transfer ended there is
// nothing left to remove.
class TransferSubscription : public Subscription {
public:
    TransferSubscription(FileStore* store, uint32_t transferId, EventListener* listener);
    ~TransferSubscription() override;

    uint32_t transferId() const { return id; }

private:
    RefPtr<FileStore> store;
    uint32_t id;
    RefPtr<EventListener> listener;
};

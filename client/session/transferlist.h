#pragma once
// The session's queue of file transfers started from the file windows:
// uploads of local files and folders to the server's file store or to a
// managed router, and downloads from either. Transfers of one device run
// one at a time in the order they were queued (the server's own store
// counts as one device); a folder queues its contents once the folder
// itself is done. The list is an object map, so that the transfers window
// shows it as a table, and it shows "File transfer in progress" while
// anything is queued or running.
//
// Names that come from the server (store and router files) become local
// file names only when isSafeStoreName takes them, so that a folder's
// contents never land outside the folder; other entries are skipped.

#include "base/event.h"
#include "base/request.h"
#include "base/timer.h"
#include "base/timerslot.h"
#include "common/amap.h"
#include "common/filetype.h"
#include "core/list.h"
#include "core/map.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

class AMirror;
class FileStore;
class Message;
class MirrorRegistry;
class ProgressRegistry;
class Session;
class Transfer;
enum class TransferState : int32_t;

// Where the list puts the files it was asked to put on the clipboard; the
// program's clipboard implements it, tests count the calls.
class TransferClipboard : public RefCounted {
public:
    virtual void copyFiles(const vector<string>& paths) = 0;
    // Tells the user which of the files asked for did not come down (a
    // line each: its name and why); they are not on the clipboard.
    virtual void reportNotCopied(const string& text) {}
};

// The path of a router folder: the names of the folder and its containers up
// to the top, joined with "/" from the top down; empty when a container is
// missing or the containers form a loop. The files are the "Zorvanix File"
// objects of the mirror.
string getDevicePath(AMap* deviceFiles, uint32_t device, uint32_t oid);
// The router file with that oid on the device, or null.
BaseObject* findDeviceFile(AMap* deviceFiles, uint32_t device, uint32_t oid);
// The local path of an entry of a folder, for a name from the server; empty
// when the name could reach outside the folder or name a device.
string childLocalPath(const string& folder, const string& name);
// Whether the folder may go when a move has emptied it: it lies below the
// boundary (the folder that held what the user chose) and is neither the
// temporary folder nor above it.
bool mayRemoveEmptiedFolder(const string& folder, const string& boundary, const string& temporary);

// How an upload is queued: behind its device's queue unless `startNow`;
// the local file or folder stays unless `removeLocal` (a move).
struct UploadArgs {
    UploadArgs& startNow(bool on = true) {
        isStartNow = on;
        return *this;
    }
    UploadArgs& removeLocal(bool on = true) {
        isRemoveLocal = on;
        return *this;
    }

    bool isStartNow = false;
    bool isRemoveLocal = false;
};

class TransferList : public RefCounted {
public:
    enum : uint32_t { serverStore = 0xFFFFFFFF, noUserValue = 0xFFFFFFFF };

    // The store moves the contents; progress (may be null) shows the text;
    // clipboard (may be null) takes the files once the queue is empty;
    // timers null: the process's timer manager.
    TransferList(Session* session, FileStore* store, ProgressRegistry* progress,
                 const RefPtr<TransferClipboard>& clipboard, TimerManager* timers = nullptr);
    // Every transfer gives up what it still runs.
    ~TransferList() override;

    // Code 0 added, 1 changed, 2 removed.
    virtual IEnum* getNotifier();
    // target: the store folder's id for the store, the oid of the device
    // folder (-1: the top) for a device. Answers the transfer id.
    virtual uint32_t upload(uint32_t device, const string& localPath, uint32_t target,
                            const UploadArgs& args = UploadArgs(), uint32_t userValue = noUserValue);
    virtual uint32_t download(uint32_t device, bool startNow, uint32_t fileId, const string& localPath,
                              uint32_t userValue = noUserValue);
    // A queued or running transfer is given up; a finished one stays as it
    // is.
    virtual void cancel(uint32_t transferId);
    // A queued or running transfer is cancelled first, so that its device's
    // queue goes on.
    virtual void remove(uint32_t transferId);
    virtual string getError(uint32_t transferId);
    virtual uint32_t getProgress(uint32_t transferId);
    virtual string getStatusText();
    virtual uint32_t getStatusProgress();
    virtual void removeFinished();
    virtual bool isIdle();
    // The local paths of downloads that go on the clipboard once the queue
    // is empty: only those whose download ended well (a folder with what
    // came of its contents); the rest are reported, not placed.
    virtual void setClipboardFiles(const vector<string>& paths);

    Transfer* find(uint32_t transferId) const;
    AMap* transfers() const { return items; }
    size_t size() const { return items->size(); }

    // For the transfers: the session's pieces (tests put their own
    // mirrors and server behind the virtual ones).
    FileStore* getStore() const { return store; }
    virtual AMap* storeFiles() const;
    virtual AMap* deviceFiles() const;
    // Sends a "File" command ("sys-type" is added; "sys-transID" is
    // stamped into the message). Answers the handle that keeps the callback,
    // or null when it could not be sent.
    [[nodiscard]] virtual RefPtr<Request> request(Message& message, const function<void(const Message&)>& callback);
    // The manager the list's timers and its transfers' run on.
    TimerManager* timerManager() const { return timers ? timers : getTimerManager(); }
    // Called by the transfer as it stores a new state, before anyone hears
    // of it: keeps the counts of the queue.
    void countState(Transfer* transfer, TransferState oldState, TransferState newState);
    // What follows a state change of the transfer.
    void onStateChanged(Transfer* transfer);
    void notifyChanged(Transfer* transfer);

private:
    uint32_t queueUpload(uint32_t device, const string& localPath, uint32_t storeFolder, const string& remotePath,
                         bool remoteMissing, const UploadArgs& args, uint32_t userValue, const string& boundary,
                         FileType localType);
    uint32_t queueDownload(uint32_t device, bool startNow, uint32_t fileId, const string& localPath,
                           uint32_t userValue, const string& boundary);
    // Adds to the map, counts for the progress text and starts it when
    // asked or when its device is free; localType is the local path's
    // file type as it is now.
    uint32_t add(Transfer* transfer, bool startNow, FileType localType);
    void queueContents(Transfer* folder);
    void removeLocalSource(Transfer* transfer);
    bool deviceBusy(uint32_t device) const;
    // The oldest queued transfer of the device, or null.
    Transfer* nextQueued(uint32_t device);
    void startNext(uint32_t device);
    void checkIdle();
    void putClipboard();
    uint32_t serverSeconds() const;

    // The session's mirrors, and through their channel its requests.
    RefPtr<MirrorRegistry> registry;
    RefPtr<FileStore> store;
    RefPtr<ProgressRegistry> progress;
    RefPtr<TransferClipboard> clipboard;
    RefPtr<AMap> items;
    TimerManager* timers;
    TimerSlot clipboardTimer;
    // Transfers counted for the progress text since the queue was last
    // empty.
    uint32_t counted;
    vector<string> clipboardFiles;
    // startNext is running; the devices still to look at.
    bool starting;
    vector<uint32_t> devicesToStart;
    // Per device, so that a folder of thousands of entries does not make
    // each state change walk the whole list: the transfers in process and
    // the queued ones in their order (an entry that left the queue state
    // is skipped when it comes up).
    struct DeviceQueue {
        DeviceQueue() : running(0) {}
        uint32_t running;
        list<RefPtr<Transfer>> waiting;
    };
    map<uint32_t, DeviceQueue> devices;
    // Transfers queued or in process.
    size_t active;
};

#pragma once
// One queued file transfer of the transfer list: an upload of a local file or
// folder into the server's file store or onto a managed router ("device"),
// or a download from either onto the local disk. A device transfer goes
// through the store: the server copies between its store and the router
// while the client polls for progress, so it has two phases, each shown as
// half of the percent.
//
// The transfer does its own steps (start, the store's events, the server's
// replies, the polls); the list decides when each starts and what follows.

#include "base/event.h"
#include "base/object.h"
#include "base/request.h"
#include "base/valueset.h"
#include "base/timerslot.h"
#include "client/session/filestore.h"
#include "common/filetype.h"
#include "core/refptr.h"
#include "core/text.h"

#include <stdint.h>

class Message;
class TransferList;

#define TRANSFER_STATE_VALUES(row)                                                                       \
    row(queued, 0, "queued") row(canceled, 1, "canceled") row(inProcess, 2, "in process") row(done, 3, "done") \
    row(failed, 4, "failed")
VALUE_SET(TransferState, transferStateChoices, TRANSFER_STATE_VALUES)

class Transfer : public BaseObject {
public:
    enum : uint32_t { serverStore = 0xFFFFFFFF, noTransfer = 0xFFFFFFFF, noValue = 0xFFFFFFFF };
    // The server's commands for the device side, all of the "File" type.
    enum : uint32_t {
        commandCopyToDevice = 0x10007,
        commandCopyFromDevice = 0x10008,
        commandCancelDevice = 0x10009,
        commandDeviceStatus = 0x1000A,
        commandCreateDeviceFolder = 0x1000B,
    };
    // Between two status polls of a device request.
    static const uint32_t pollInterval = 500;

    explicit Transfer(TransferList* list);
    // Gives up what still runs (store transfer, device request, polls).
    ~Transfer() override;

    const char* getTypeName() const override { return "Transfer"; }

    // "upload" and "download".
    static const char* directionName(bool download);

    bool isDeviceTransfer() const { return device != serverStore; }
    bool isActive() const { return state == TransferState::queued || state == TransferState::inProcess; }

    // Starts the transfer (state "in process") and its first step.
    void start();
    // Gives up the running work without a state change.
    void stop();
    // Stores the state, tells the list's listeners, and lets the list do
    // what follows (folder contents, removal of the local source, the next
    // transfer of the device).
    void setState(TransferState newState);
    void fail(const string& text);

    uint32_t userValue;
    string localPath;
    uint32_t device;
    bool download;
    uint32_t state;
    uint32_t progress;
    string error;
    uint32_t startTime;
    // Not counted: the list owns the transfer; null once the list is gone.
    TransferList* list;
    RefPtr<EventListener> storeListener;
    TimerSlot pollTimer;
    FileType localType;
    uint32_t storeFolder;
    uint32_t fileId;
    bool removeLocal;
    string remotePath;
    uint32_t phasesDone;
    RefPtr<TransferSubscription> storeTransfer;
    // The outstanding copy or folder request of a device transfer, and its
    // "sys-transID", which the polls and the cancel name.
    RefPtr<Request> deviceRequest;
    uint32_t deviceTransId;
    RefPtr<Request> pollRequest;
    // The folder that held what the user chose: removing emptied folders
    // after a move never deletes it or anything above it.
    string boundary;
    // Upload to a device whose target folder could not be found on the
    // router: the transfer fails instead of landing at the top.
    bool remoteMissing;

private:
    void startUpload();
    void startDownload();
    void downloadFromStore(uint32_t storeFileId);
    // Creates the local folder of a folder download.
    void makeLocalFolder();
    void sendDeviceRequest(Message& message);
    void onStoreEvent(IEvent* event);
    void onDeviceReply(const Message& reply);
    void sendPoll();
    void onPollReply(const Message& reply);
    void stopPolling();
    // Percent of the whole transfer from the percent of the current phase.
    uint32_t overallPercent(uint32_t phasePercent) const;
    void setProgress(uint32_t percent);
};

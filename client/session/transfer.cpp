#include "client/session/transfer.h"

#include "base/log.h"
#include "base/message.h"
#include "common/amirror.h"
#include "common/basetypes.h"
#include "client/session/filestore.h"
#include "common/filetools.h"
#include "common/filetype.h"
#include "common/routertypes.h"
#include "client/session/transferlist.h"
#include "core/ostream.h"

Transfer::Transfer(TransferList* owner)
    : userValue(noValue),
      device(serverStore),
      download(false),
      state(uint32_t(TransferState::queued)),
      progress(0),
      startTime(0),
      list(owner),
      localType(FileType::unknown),
      storeFolder(noValue),
      fileId(noValue),
      removeLocal(false),
      phasesDone(0),
      deviceTransId(noValue),
      remoteMissing(false) {
    storeListener = listenerOf(this, &Transfer::onStoreEvent);
}

Transfer::~Transfer() {
    stop();
}

const char* Transfer::directionName(bool isDownload) {
    return isDownload ? "download" : "upload";
}

void Transfer::stop() {
    storeTransfer = nullptr;
    if (deviceRequest) {
        // The server goes on copying unless told; nobody waits for the
        // answer.
        uint32_t transId = deviceTransId;
        deviceRequest = nullptr;
        if (list) {
            Message cancel;
            cancel.setU32("sys-cmd", commandCancelDevice);
            cancel.setU32("transID", transId);
            sendUnanswered(list->request(cancel, function<void(const Message&)>()));
        }
    }
    stopPolling();
}

void Transfer::stopPolling() {
    pollRequest = nullptr;
    pollTimer.stop();
}

void Transfer::fail(const string& text) {
    error = text;
    setState(TransferState::failed);
}

void Transfer::setState(TransferState newState) {
    RefPtr<Transfer> hold = this;
    TransferState oldState = TransferState(state);
    state = uint32_t(newState);
    if (list)
        list->countState(this, oldState, newState);
    if (!isActive())
        stop();
    if (list)
        list->notifyChanged(this);
    // A download makes its local side (a folder among them) as it goes:
    // its kind is looked at again once it is over. An upload's is known
    // from its start.
    if (download && !isActive())
        localType = getFileType(localPath);
    if (list)
        list->onStateChanged(this);
}

void Transfer::setProgress(uint32_t percent) {
    if (percent > 100)
        percent = 100;
    if (percent == progress)
        return;
    progress = percent;
    if (list)
        list->notifyChanged(this);
}

uint32_t Transfer::overallPercent(uint32_t phasePercent) const {
    if (phasePercent > 100)
        phasePercent = 100;
    if (!isDeviceTransfer())
        return phasePercent;
    return 50 * phasesDone + phasePercent / 2;
}

void Transfer::start() {
    if (!list || state != TransferState::queued)
        return;
    RefPtr<Transfer> hold = this;
    setState(TransferState::inProcess);
    if (state != TransferState::inProcess)
        return;
    if (download)
        startDownload();
    else
        startUpload();
}

void Transfer::startUpload() {
    if (isDeviceTransfer() && remoteMissing) {
        fail("no such file");
        return;
    }
    if (isDeviceTransfer() && localType == FileType::directory) {
        Message message;
        message.setU32("sys-cmd", commandCreateDeviceFolder);
        message.setU32("devid", device);
        message.setString("dirname", remotePath);
        sendDeviceRequest(message);
        return;
    }
    RefPtr<File> file = new File;
    file->fileName = localPath;
    if (isDeviceTransfer()) {
        // Only a staging copy in the store, on its way to the router.
        file->name = remotePath;
        file->temporary = true;
    } else {
        file->parentID = storeFolder;
    }
    RefPtr<TransferSubscription> started =
        list->getStore() ? list->getStore()->subscribeUpload(file, storeListener, nullptr, true) : nullptr;
    if (!started) {
        if (state == TransferState::inProcess)
            fail("cannot start upload");
        return;
    }
    storeTransfer = started;
}

void Transfer::startDownload() {
    if (!isDeviceTransfer()) {
        downloadFromStore(fileId);
        return;
    }
    AMap* files = list->deviceFiles();
    ZorvanixFile* file = files ? static_cast<ZorvanixFile*>(files->find(fileId)) : nullptr;
    if (!file || file->deviceID != device) {
        fail("no such file");
        return;
    }
    if (file->type == RouterFileType::folder) {
        makeLocalFolder();
        return;
    }
    Message message;
    message.setU32("sys-cmd", commandCopyFromDevice);
    message.setU32("devid", device);
    message.setU32("fileid", file->oid);
    sendDeviceRequest(message);
}

void Transfer::downloadFromStore(uint32_t storeFileId) {
    AMap* files = list ? list->storeFiles() : nullptr;
    File* file = files ? static_cast<File*>(files->find(storeFileId)) : nullptr;
    if (!file) {
        fail("no such file");
        return;
    }
    if (file->type == FileType::directory) {
        makeLocalFolder();
        return;
    }
    RefPtr<Transfer> hold = this;
    RefPtr<TransferSubscription> started =
        list->getStore() ? list->getStore()->subscribeDownload(storeFileId, storeListener, nullptr, true) : nullptr;
    if (started) {
        storeTransfer = started;
        return;
    }
    // The store may have answered from its cache before returning, and the
    // transfer has then ended already.
    if (state == TransferState::inProcess)
        fail("cannot download file");
}

void Transfer::makeLocalFolder() {
    if (!createDirectory(localPath)) {
        fail("cannot create directory");
        return;
    }
    progress = 100;
    setState(TransferState::done);
}

void Transfer::sendDeviceRequest(Message& message) {
    RefPtr<Request> sent = list->request(message, [this](const Message& reply) { onDeviceReply(reply); });
    if (!sent) {
        fail("internal error");
        return;
    }
    deviceRequest = sent;
    deviceTransId = message.getU32("sys-transID", noValue);
    stopPolling();
    sendPoll();
}

void Transfer::onStoreEvent(IEvent* event) {
    const FileTransferEvent* e = static_cast<const FileTransferEvent*>(event);
    if (!e || state != TransferState::inProcess)
        return;
    RefPtr<Transfer> hold = this;
    switch (e->state) {
    case FileTransferEvent::progress:
        setProgress(overallPercent(e->percent));
        return;
    case FileTransferEvent::failed:
        storeTransfer = nullptr;
        fail(e->text);
        return;
    case FileTransferEvent::done:
        break;
    default:
        return;
    }
    storeTransfer = nullptr;
    if (download) {
        string cached = e->file ? e->file->fileName : string();
        if (cached.empty() || !copyFile(cached, localPath)) {
            fail("cannot copy file");
            return;
        }
        progress = 100;
        setState(TransferState::done);
        return;
    }
    uint32_t newId = e->file ? e->file->id : noValue;
    if (!isDeviceTransfer()) {
        progress = 100;
        fileId = newId;
        setState(TransferState::done);
        return;
    }
    // The staging copy is in the store: the server takes it to the router.
    phasesDone = 1;
    setProgress(overallPercent(0));
    Message message;
    message.setU32("sys-cmd", commandCopyToDevice);
    message.setU32("devid", device);
    message.setU32("fileid", newId);
    sendDeviceRequest(message);
}

void Transfer::onDeviceReply(const Message& reply) {
    RefPtr<Transfer> hold = this;
    deviceRequest = nullptr;
    // The request is over: a status poll now would only tell of a request
    // the server no longer knows, or of the finished phase.
    stopPolling();
    if (state != TransferState::inProcess)
        return;
    if (reply.hasError()) {
        fail(reply.getError());
        return;
    }
    if (download) {
        phasesDone = 1;
        setProgress(overallPercent(0));
        downloadFromStore(reply.getU32("fileid", noValue));
        return;
    }
    progress = 100;
    setState(TransferState::done);
}

void Transfer::sendPoll() {
    if (!list || state != TransferState::inProcess)
        return;
    Message message;
    message.setU32("sys-cmd", commandDeviceStatus);
    message.setU32("transID", deviceRequest ? deviceTransId : noValue);
    pollRequest = list->request(message, [this](const Message& reply) { onPollReply(reply); });
}

void Transfer::onPollReply(const Message& reply) {
    pollRequest = nullptr;
    if (reply.hasError() || !deviceRequest || state != TransferState::inProcess)
        return;
    RefPtr<Transfer> hold = this;
    setProgress(overallPercent(reply.getU32("progress", 0)));
    if (state == TransferState::inProcess && deviceRequest)
        pollTimer.start(list->timerManager(), pollInterval, [this] { sendPoll(); });
}

#include "client/session/transferlist.h"

#include "base/log.h"
#include "base/message.h"
#include "base/numbertext.h"
#include "common/amirror.h"
#include "common/basetypes.h"
#include "common/config.h"
#include "common/filepath.h"
#include "client/session/filestore.h"
#include "common/filetools.h"
#include "common/filetype.h"
#include "common/mirrorregistry.h"
#include "client/session/progressregistry.h"
#include "common/routertypes.h"
#include "common/session.h"
#include "common/storename.h"
#include "client/session/transfer.h"
#include "core/ostream.h"
#include "gui/displaytext.h"

#include <ctype.h>
#include <string.h>

namespace {

// The map of the transfers; it knows its largest id without a walk.
class TransferMap : public AMap {
public:
    BaseObject* last() const { return index.last(); }
};

const char* const progressText = "File transfer in progress";

string withoutTrailingSeparator(const string& path) {
    string result = path;
    while (result.size() > 1 && result[result.size() - 1] == '\\')
        result = result.substr(0, result.size() - 1);
    return result;
}

string withTrailingSeparator(const string& path) {
    string result = withoutTrailingSeparator(path);
    if (result.empty() || result[result.size() - 1] != '\\')
        result += "\\";
    return result;
}

// Windows compares paths without regard to ASCII case.
bool startsWithPath(const string& path, const string& prefix) {
    if (prefix.size() > path.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (tolower((unsigned char)path[i]) != tolower((unsigned char)prefix[i]))
            return false;
    return true;
}

string lastComponent(const string& path) {
    string trimmed = withoutTrailingSeparator(path);
    size_t at = trimmed.rfind('\\');
    return at == string::npos ? trimmed : trimmed.substr(at + 1);
}

}  // namespace

BaseObject* findDeviceFile(AMap* deviceFiles, uint32_t device, uint32_t oid) {
    if (!deviceFiles)
        return nullptr;
    for (BaseObject* object = deviceFiles->next(nullptr); object; object = deviceFiles->next(object)) {
        ZorvanixFile* file = static_cast<ZorvanixFile*>(object);
        if (file->deviceID == device && file->oid == oid)
            return file;
    }
    return nullptr;
}

string getDevicePath(AMap* deviceFiles, uint32_t device, uint32_t oid) {
    string path;
    // A router that reports a loop of containers must not hang the client.
    size_t steps = deviceFiles ? deviceFiles->size() : 0;
    for (;;) {
        ZorvanixFile* file = static_cast<ZorvanixFile*>(findDeviceFile(deviceFiles, device, oid));
        if (!file || steps-- == 0)
            return string();
        path = path.empty() ? file->name : file->name + "/" + path;
        if (file->container == Transfer::noValue)
            return path;
        oid = file->container;
    }
}

string childLocalPath(const string& folder, const string& name) {
    if (!isSafeStoreName(name))
        return string();
    return withTrailingSeparator(folder) + name;
}

bool mayRemoveEmptiedFolder(const string& folder, const string& boundary, const string& temporary) {
    string inner = withTrailingSeparator(folder);
    string outer = withTrailingSeparator(boundary);
    if (boundary.empty() || inner.size() <= outer.size() || !startsWithPath(inner, outer))
        return false;
    // The temporary folder itself and every folder that holds it stay.
    if (!temporary.empty() && startsWithPath(withTrailingSeparator(temporary), inner))
        return false;
    return true;
}

TransferList::TransferList(Session* session, FileStore* store, ProgressRegistry* progress,
                           const RefPtr<TransferClipboard>& clipboard, TimerManager* timers)
    : registry(session ? session->registry() : nullptr),
      store(store),
      progress(progress),
      clipboard(clipboard),
      items(new TransferMap),
      timers(timers),
      counted(0),
      starting(false),
      active(0) {
    items->type = "Transfer";
}

TransferList::~TransferList() {
    for (BaseObject* object = items->next(nullptr); object; object = items->next(object)) {
        Transfer* transfer = static_cast<Transfer*>(object);
        transfer->stop();
        transfer->list = nullptr;
    }
    if (progress && counted)
        progress->remove(ProgressRegistry::fileTransfer);
}

IEnum* TransferList::getNotifier() {
    return items->enumeration();
}

Transfer* TransferList::find(uint32_t transferId) const {
    return static_cast<Transfer*>(items->find(transferId));
}

AMap* TransferList::storeFiles() const {
    return getMirror<File>(registry);
}

AMap* TransferList::deviceFiles() const {
    return getMirror<ZorvanixFile>(registry);
}

RefPtr<Request> TransferList::request(Message& message, const function<void(const Message&)>& callback) {
    AMirror* files = getMirror<File>(registry);
    if (!files || !registry->channel())
        return nullptr;
    message.setU32("sys-type", files->id);
    return registry->channel()->request(message, callback);
}

uint32_t TransferList::serverSeconds() const {
    AMirror* configs = getMirror<Config>(registry);
    BaseObject* config = configs ? configs->next(nullptr) : nullptr;
    if (!config)
        return 0;
    uint32_t seconds = 0;
    uint32_t milliseconds = 0;
    static_cast<Config*>(config)->getServerTime(seconds, milliseconds);
    return seconds;
}

uint32_t TransferList::upload(uint32_t device, const string& localPath, uint32_t target, const UploadArgs& args,
                              uint32_t userValue) {
    string boundary = getParentDirectory(withoutTrailingSeparator(localPath));
    if (device == serverStore) {
        debugLog() << "upload " << -1 << " " << localPath << endl;
        return queueUpload(device, localPath, target, string(), false, args, userValue, boundary,
                           getFileType(localPath));
    }
    string folder;
    bool missing = false;
    if (target != Transfer::noValue) {
        folder = getDevicePath(deviceFiles(), device, target);
        missing = folder.empty();
    }
    debugLog() << "upload zor " << device << " " << localPath << " " << folder << endl;
    string remote = folder.empty() ? lastComponent(localPath) : folder + "/" + lastComponent(localPath);
    return queueUpload(device, localPath, Transfer::noValue, remote, missing, args, userValue, boundary,
                       getFileType(localPath));
}

uint32_t TransferList::download(uint32_t device, bool startNow, uint32_t fileId, const string& localPath,
                                uint32_t userValue) {
    debugLog() << "download " << device << " " << fileId << " " << localPath << endl;
    return queueDownload(device, startNow, fileId, localPath, userValue,
                         getParentDirectory(withoutTrailingSeparator(localPath)));
}

uint32_t TransferList::queueUpload(uint32_t device, const string& localPath, uint32_t storeFolder,
                                   const string& remotePath, bool remoteMissing, const UploadArgs& args,
                                   uint32_t userValue, const string& boundary, FileType localType) {
    RefPtr<Transfer> transfer = new Transfer(this);
    transfer->userValue = userValue;
    transfer->localPath = localPath;
    transfer->name = lastComponent(localPath);
    transfer->download = false;
    transfer->device = device;
    transfer->storeFolder = storeFolder;
    transfer->remotePath = remotePath;
    transfer->remoteMissing = remoteMissing;
    transfer->removeLocal = args.isRemoveLocal;
    transfer->boundary = boundary;
    return add(transfer, args.isStartNow, localType);
}

uint32_t TransferList::queueDownload(uint32_t device, bool startNow, uint32_t fileId, const string& localPath,
                                     uint32_t userValue, const string& boundary) {
    RefPtr<Transfer> transfer = new Transfer(this);
    transfer->userValue = userValue;
    transfer->localPath = localPath;
    transfer->name = lastComponent(localPath);
    transfer->download = true;
    transfer->device = device;
    transfer->fileId = fileId;
    transfer->boundary = boundary;
    return add(transfer, startNow, getFileType(localPath));
}

uint32_t TransferList::add(Transfer* transfer, bool startNow, FileType localType) {
    RefPtr<Transfer> hold = transfer;
    transfer->startTime = serverSeconds();
    transfer->localType = localType;
    BaseObject* last = static_cast<TransferMap*>(items.get())->last();
    transfer->id = last ? last->id + 1 : 1;
    items->insertObj(transfer);
    ++active;
    devices[transfer->device].waiting.push_back(transfer);
    items->notify(ListChange::added, transfer);
    if (counted++ == 0 && progress)
        progress->set(ProgressRegistry::fileTransfer, progressText);
    uint32_t id = transfer->id;
    if (startNow || !deviceBusy(transfer->device))
        transfer->start();
    return id;
}

void TransferList::cancel(uint32_t transferId) {
    Transfer* transfer = find(transferId);
    if (!transfer || !transfer->isActive())
        return;
    transfer->setState(TransferState::canceled);
}

void TransferList::remove(uint32_t transferId) {
    RefPtr<Transfer> transfer = find(transferId);
    if (!transfer)
        return;
    if (transfer->isActive())
        cancel(transferId);
    if (find(transferId) != transfer)
        return;
    // Listeners hear of it while it is still in the list, with its id, as
    // every removal is announced: a table finds its row by that id.
    items->notify(ListChange::removed, transfer);
    if (find(transferId) != transfer)
        return;
    items->removeObj(transfer);
    transfer->list = nullptr;
}

string TransferList::getError(uint32_t transferId) {
    Transfer* transfer = find(transferId);
    return transfer ? transfer->error : string();
}

uint32_t TransferList::getProgress(uint32_t transferId) {
    Transfer* transfer = find(transferId);
    return transfer ? transfer->progress : 0;
}

string TransferList::getStatusText() {
    for (BaseObject* object = items->next(nullptr); object; object = items->next(object)) {
        Transfer* transfer = static_cast<Transfer*>(object);
        if (transfer->state == TransferState::inProcess)
            return string(Transfer::directionName(transfer->download)) + " " + isolatedName(transfer->name);
    }
    return string();
}

uint32_t TransferList::getStatusProgress() {
    for (BaseObject* object = items->next(nullptr); object; object = items->next(object)) {
        Transfer* transfer = static_cast<Transfer*>(object);
        if (transfer->state == TransferState::inProcess)
            return transfer->progress;
    }
    return 100;
}

void TransferList::removeFinished() {
    vector<uint32_t> finished;
    for (BaseObject* object = items->next(nullptr); object; object = items->next(object))
        if (!static_cast<Transfer*>(object)->isActive())
            finished.push_back(object->id);
    for (uint32_t id : finished)
        remove(id);
}

bool TransferList::isIdle() {
    return active == 0;
}

void TransferList::setClipboardFiles(const vector<string>& paths) {
    clipboardFiles = paths;
}

void TransferList::notifyChanged(Transfer* transfer) {
    if (find(transfer->id) == transfer)
        items->notify(ListChange::changed, transfer);
}

bool TransferList::deviceBusy(uint32_t device) const {
    auto found = devices.find(device);
    return found != devices.end() && found->value.running != 0;
}

Transfer* TransferList::nextQueued(uint32_t device) {
    auto found = devices.find(device);
    if (found == devices.end())
        return nullptr;
    list<RefPtr<Transfer>>& waiting = found->value.waiting;
    while (!waiting.empty()) {
        Transfer* transfer = waiting.front();
        if (transfer->state == TransferState::queued && transfer->list == this && find(transfer->id) == transfer)
            return transfer;
        waiting.pop_front();
    }
    return nullptr;
}

void TransferList::countState(Transfer* transfer, TransferState oldState, TransferState newState) {
    bool wasActive = oldState == TransferState::queued || oldState == TransferState::inProcess;
    bool isActive = newState == TransferState::queued || newState == TransferState::inProcess;
    if (wasActive && !isActive)
        --active;
    else if (!wasActive && isActive)
        ++active;
    if (oldState == TransferState::inProcess && newState != TransferState::inProcess)
        --devices[transfer->device].running;
    else if (oldState != TransferState::inProcess && newState == TransferState::inProcess)
        ++devices[transfer->device].running;
}

void TransferList::onStateChanged(Transfer* transfer) {
    RefPtr<TransferList> hold = this;
    if (transfer->state == TransferState::inProcess || transfer->state == TransferState::queued)
        return;
    if (transfer->state == TransferState::done && transfer->localType == FileType::directory)
        queueContents(transfer);
    // A move gives up its source only once the copy is made: a failed or
    // cancelled transfer keeps it.
    if (transfer->removeLocal && transfer->state == TransferState::done)
        removeLocalSource(transfer);
    if (find(transfer->id) == transfer)
        startNext(transfer->device);
    checkIdle();
}

void TransferList::queueContents(Transfer* folder) {
    uint32_t parent = folder->id;
    if (folder->download && !folder->isDeviceTransfer()) {
        AMap* files = storeFiles();
        if (!files)
            return;
        vector<RefPtr<File>> children;
        for (BaseObject* object = files->next(nullptr); object; object = files->next(object)) {
            File* file = static_cast<File*>(object);
            if (file->parentID == folder->fileId)
                children.push_back(file);
        }
        for (File* file : children) {
            string path = childLocalPath(folder->localPath, file->name);
            if (path.empty()) {
                debugLog() << "download: unsafe name skipped: " << file->name << endl;
                continue;
            }
            queueDownload(folder->device, false, file->id, path, parent, folder->boundary);
        }
        return;
    }
    if (folder->download) {
        AMap* files = deviceFiles();
        ZorvanixFile* self = files ? static_cast<ZorvanixFile*>(files->find(folder->fileId)) : nullptr;
        if (!self)
            return;
        vector<RefPtr<ZorvanixFile>> children;
        for (BaseObject* object = files->next(nullptr); object; object = files->next(object)) {
            ZorvanixFile* file = static_cast<ZorvanixFile*>(object);
            if (file->deviceID == folder->device && file->container == self->oid && file != self)
                children.push_back(file);
        }
        for (ZorvanixFile* file : children) {
            string path = childLocalPath(folder->localPath, file->name);
            if (path.empty()) {
                debugLog() << "download zor: unsafe name skipped: " << file->name << endl;
                continue;
            }
            queueDownload(folder->device, false, file->id, path, parent, folder->boundary);
        }
        return;
    }
    vector<string> names;
    RefPtr<DirectoryIterator> entries = createDirectoryIterator(folder->localPath);
    for (string name = entries->next(); !name.empty(); name = entries->next())
        names.push_back(name);
    for (const string& name : names) {
        string path = withTrailingSeparator(folder->localPath) + name;
        if (!folder->isDeviceTransfer()) {
            // The store takes only the kinds of file it knows; the others
            // stay where they are, also after a move.
            FileType type = getFileType(path);
            if (type == FileType::unknown)
                continue;
            queueUpload(folder->device, path, folder->fileId, string(), false,
                        UploadArgs().removeLocal(folder->removeLocal), parent, folder->boundary, type);
        } else {
            queueUpload(folder->device, path, Transfer::noValue, folder->remotePath + "/" + name, false,
                        UploadArgs().removeLocal(folder->removeLocal), parent, folder->boundary, getFileType(path));
        }
    }
}

void TransferList::removeLocalSource(Transfer* transfer) {
    string path = withoutTrailingSeparator(transfer->localPath);
    if (isDirectory(path)) {
        if (isDirectoryEmpty(path))
            deleteDirectory(path);
    } else {
        deleteFile(path);
    }
    if (fileExists(path))
        return;
    string temporary = getTempDirectory();
    for (string folder = getParentDirectory(path); !folder.empty(); folder = getParentDirectory(folder)) {
        if (!mayRemoveEmptiedFolder(folder, transfer->boundary, temporary))
            break;
        string bare = withoutTrailingSeparator(folder);
        if (!isDirectory(bare) || !isDirectoryEmpty(bare) || !deleteDirectory(bare))
            break;
    }
}

void TransferList::startNext(uint32_t device) {
    // A start that fails at once changes state again and asks for the next
    // one from inside this call; the loop here takes those requests, so
    // that a long queue of failures does not nest one call per transfer.
    devicesToStart.push_back(device);
    if (starting)
        return;
    starting = true;
    while (!devicesToStart.empty()) {
        uint32_t next = devicesToStart[0];
        devicesToStart.erase(devicesToStart.begin(), devicesToStart.begin() + 1);
        if (deviceBusy(next))
            continue;
        if (Transfer* transfer = nextQueued(next))
            transfer->start();
    }
    starting = false;
}

void TransferList::checkIdle() {
    if (!isIdle() || counted == 0)
        return;
    counted = 0;
    if (progress)
        progress->remove(ProgressRegistry::fileTransfer);
    clipboardTimer.start(timerManager(), 0, [this] { putClipboard(); });
}

void TransferList::putClipboard() {
    if (clipboardFiles.empty())
        return;
    vector<string> paths = clipboardFiles;
    clipboardFiles.clear();
    // The newest download of each path, and the downloads inside a folder
    // path that did not end well.
    vector<Transfer*> outcome(paths.size(), nullptr);
    vector<vector<Transfer*>> lostInside(paths.size());
    vector<string> folders;
    for (const string& path : paths)
        folders.push_back(withTrailingSeparator(path));
    for (BaseObject* object = items->next(nullptr); object; object = items->next(object)) {
        Transfer* transfer = static_cast<Transfer*>(object);
        if (!transfer->download)
            continue;
        bool lost = transfer->state == TransferState::failed || transfer->state == TransferState::canceled;
        for (size_t index = 0; index < paths.size(); ++index) {
            const string& path = paths[index];
            if (transfer->localPath.size() == path.size() && startsWithPath(transfer->localPath, path)) {
                if (!outcome[index] || outcome[index]->id < transfer->id)
                    outcome[index] = transfer;
            } else if (lost && startsWithPath(transfer->localPath, folders[index])) {
                lostInside[index].push_back(transfer);
            }
        }
    }
    auto reason = [](Transfer* transfer) -> string {
        if (!transfer)
            return "not downloaded";
        // The server's text, within a line of the message (cut between
        // characters).
        const string& error = transfer->error;
        if (error.size() > 200) {
            size_t cut = 200;
            while (cut > 0 && (static_cast<unsigned char>(error[cut]) & 0xC0) == 0x80)
                --cut;
            return error.substr(0, cut) + "...";
        }
        if (!error.empty())
            return error;
        return transfer->state == TransferState::canceled ? "cancelled" : "not downloaded";
    };
    const size_t shownLines = 10;
    vector<string> placed;
    vector<string> lines;
    size_t notCopied = 0;
    auto report = [&](const string& name, const string& why) {
        debugLog() << "copy: not on the clipboard: " << name << ": " << why << endl;
        if (lines.size() < shownLines)
            lines.push_back(name + ": " + why);
        ++notCopied;
    };
    for (size_t index = 0; index < paths.size(); ++index) {
        const string& path = paths[index];
        Transfer* transfer = outcome[index];
        // A path no download of this list fetched counts when it is there.
        bool done = transfer ? transfer->state == TransferState::done : fileExists(path) || isDirectory(path);
        string name = lastComponent(path);
        if (!done) {
            report(name, reason(transfer));
            continue;
        }
        placed.push_back(path);
        for (Transfer* inside : lostInside[index]) {
            string relative = inside->localPath.substr(folders[index].size());
            for (size_t at = 0; at < relative.size(); ++at)
                if (relative[at] == '\\')
                    relative[at] = '/';
            report(name + "/" + relative, reason(inside));
        }
    }
    if (clipboard && !placed.empty())
        clipboard->copyFiles(placed);
    if (clipboard && notCopied) {
        string text = notCopied == 1 ? "This file could not be copied:" : "These files could not be copied:";
        for (const string& line : lines)
            text += "\r\n" + line;
        if (notCopied > lines.size())
            text += "\r\nand " + u64ToString(notCopied - lines.size()) + " more";
        clipboard->reportNotCopied(text);
    }
}

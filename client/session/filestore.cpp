#include "client/session/filestore.h"

#include "base/log.h"
#include "base/propertytype.h"
#include "common/amirror.h"
#include "common/filepath.h"
#include "common/filesystem.h"
#include "common/filetools.h"
#include "client/session/filetransfer.h"
#include "common/filetype.h"
#include "common/gzipchunkinflater.h"
#include "common/mirrorchannel.h"
#include "common/mirrorrefresher.h"
#include "common/mirrorregistry.h"
#include "client/session/progressregistry.h"
#include "common/session.h"
#include "common/stagingcleanup.h"
#include "common/storename.h"
#include "common/tempfiles.h"
#include "net/pendingreply.h"

#include <stdio.h>

namespace {

const uint32_t saveMask = MASK_CONFIG | MASK_STATE;

bool writeAll(platform::FileDescriptor fd, const char* bytes, size_t size) {
    while (size) {
        long wrote = platform::fileWrite(fd, bytes, size);
        if (wrote <= 0)
            return false;
        bytes += wrote;
        size -= size_t(wrote);
    }
    return true;
}

// Fills the buffer unless the file ends first; -1 on a read fault.
long readFull(platform::FileDescriptor fd, char* buffer, size_t size) {
    size_t got = 0;
    while (got < size) {
        long read = platform::fileRead(fd, buffer + got, size - got);
        if (read < 0)
            return -1;
        if (read == 0)
            break;
        got += size_t(read);
    }
    return long(got);
}

uint32_t percentOf(uint32_t moved, uint32_t size) {
    if (!size)
        return 0;
    uint64_t percent = uint64_t(moved) * 100 / size;
    return percent > 100 ? 100 : uint32_t(percent);
}

bool sameContent(const File* first, const File* second) {
    return first->size == second->size && first->modificationTime == second->modificationTime;
}

}  // namespace

FileStore::FileStore(Session* session, ProgressRegistry* progress)
    : FileStore(session ? session->registry() : nullptr, progress, OverMirrors()) {}

RefPtr<FileStore> FileStore::createOverMirrors(MirrorRegistry* registry, ProgressRegistry* progress) {
    return new FileStore(registry, progress, OverMirrors());
}

FileStore::FileStore(MirrorRegistry* registry, ProgressRegistry* progress, OverMirrors)
    : progressRegistry(progress), lastTransferId(0), uploads(0), replyLimit(0) {
    cleanTempDirectory();
    channel = registry ? registry->channel() : nullptr;
    mirror = getMirror<File>(registry);
    refresher = createMirrorRefresher();
    if (mirror) {
        refresher->add(mirror, EnumCallback(this, &FileStore::onFileChanged));
        refresher->start(nullptr);
    }
}

FileStore::~FileStore() {
    // The transfers may outlive the store in someone's hands: they must not
    // call back into it.
    for (auto& entry : transfers) {
        entry.value->owner = nullptr;
        entry.value->releaseResources();
    }
    for (auto& entry : cache)
        if (entry.value.running)
            entry.value.running->owner = nullptr;
    transfers.clear();
    cache.clear();
    if (uploads && progressRegistry)
        progressRegistry->remove(ProgressRegistry::fileUpload);
    refresher = nullptr;
    temporaryFolder = nullptr;
}

AMirror* FileStore::fileMirror() const {
    return mirror;
}

File* FileStore::findMirrored(uint32_t fileId) const {
    return mirror ? static_cast<File*>(mirror->find(fileId)) : nullptr;
}

string FileStore::cacheDirectory() const {
    return temporaryFolder ? temporaryFolder->getPath() : string();
}

string FileStore::downloadDirectory() {
    if (!temporaryFolder)
        temporaryFolder = createTempDirectory("fileop");
    return temporaryFolder->getPath();
}

uint32_t FileStore::nextTransferId() {
    ++lastTransferId;
    if (lastTransferId == 0 || lastTransferId == noTransfer)
        lastTransferId = 1;
    return lastTransferId;
}

uint32_t FileStore::download(uint32_t fileId, EventListener* listener, void* userData, bool progress) {
    File* mirrored = findMirrored(fileId);
    if (!mirrored)
        return noTransfer;
    auto found = cache.find(fileId);
    if (found != cache.end()) {
        if (found->value.running) {
            found->value.running->addListener(listener);
            return found->value.running->id();
        }
        RefPtr<File> copy = found->value.copy;
        // A copy someone deleted behind our back is fetched again.
        if (sameContent(copy, mirrored) && fileExists(copy->fileName)) {
            if (listener) {
                RefPtr<EventListener> hold(listener);
                FileTransferEvent event;
                event.transferId = noTransfer;
                event.state = FileTransferEvent::done;
                event.userData = userData;
                event.percent = 0;
                event.file = copy;
                listener->onEvent(&event);
            }
            return noTransfer;
        }
        dropCached(fileId);
    }
    RefPtr<File> object = new File;
    object->id = fileId;
    object->type = mirrored->type;
    RefPtr<FileTransfer> transfer = new FileTransfer(this, nextTransferId(), object, true, userData, progress);
    transfer->addListener(listener);
    FileTransfer* raw = transfer;
    transfer->pending = mirror->request(
        commandOpenDownload, [this, raw](const Message& reply) { onReply(raw, reply); }, object, true);
    if (!transfer->pending)
        return noTransfer;
    watch(transfer);
    transfers[transfer->id()] = transfer;
    cache[fileId].running = transfer;
    return transfer->id();
}

uint32_t FileStore::upload(File* file, EventListener* listener, void* userData, bool progress) {
    if (!file || !mirror)
        return noTransfer;
    RefPtr<File> object = file;
    if (object->name.empty()) {
        size_t separator = object->fileName.rfind('\\');
        object->name = separator == string::npos ? object->fileName : object->fileName.substr(separator + 1);
    }
    object->type = uint32_t(getFileType(object->fileName));
    uint32_t command = commandCreateFolder;
    platform::FileDescriptor input = platform::invalidFile;
    if (object->type != FileType::directory) {
        input = filesystem::openFileNatively(object->fileName, platform::fileReadAccess | platform::fileBinary);
        if (input == platform::invalidFile) {
            debugLog() << "could not open file for reading " << object->fileName << endl;
            return noTransfer;
        }
        uint64_t size = getFileSize(object->fileName);
        if (size > 0xFFFFFFFFu) {
            platform::fileClose(input);
            return noTransfer;
        }
        object->size = uint32_t(size);
        command = commandOpenUpload;
    }
    uploadStarted();
    RefPtr<FileTransfer> transfer = new FileTransfer(this, nextTransferId(), object, false, userData, progress);
    transfer->input = input;
    transfer->addListener(listener);
    Message message;
    message.setU32("sys-cmd", command);
    message.setU32("sys-type", mirror->id);
    object->save(message, saveMask);
    // The content goes in chunks, never inside the open request.
    message.remove("data");
    FileTransfer* raw = transfer;
    transfer->pending = request(message, [this, raw](const Message& reply) { onReply(raw, reply); });
    if (!transfer->pending)
        return noTransfer;
    watch(transfer);
    transfers[transfer->id()] = transfer;
    return transfer->id();
}

RefPtr<TransferSubscription> FileStore::subscribeDownload(uint32_t fileId, EventListener* listener, void* userData,
                                                  bool progress) {
    uint32_t started = download(fileId, listener, userData, progress);
    return started == noTransfer ? nullptr : new TransferSubscription(this, started, listener);
}

RefPtr<TransferSubscription> FileStore::subscribeUpload(File* file, EventListener* listener, void* userData,
                                                        bool progress) {
    uint32_t started = upload(file, listener, userData, progress);
    return started == noTransfer ? nullptr : new TransferSubscription(this, started, listener);
}

TransferSubscription::TransferSubscription(FileStore* store, uint32_t transferId, EventListener* listener)
    : store(store), id(transferId), listener(listener) {}

TransferSubscription::~TransferSubscription() {
    store->removeListener(id, listener.get());
}

void FileStore::removeListener(uint32_t transferId, EventListener* listener) {
    auto found = transfers.find(transferId);
    if (found == transfers.end())
        return;
    RefPtr<FileTransfer> transfer = found->value;
    if (transfer->removeListener(listener))
        return;
    // Nobody waits for it any more: give it up without an event.
    sendClose(transfer);
    transfer->releaseResources();
    if (transfer->downloading) {
        transfer->dropOutput();
        auto entry = cache.find(transfer->object->id);
        if (entry != cache.end() && entry->value.running == transfer)
            cache.erase(entry);
    }
    transfers.erase(transferId);
}

void FileStore::removeListenerFromAll(EventListener* listener) {
    RefPtr<EventListener> hold(listener);
    vector<uint32_t> ids;
    for (auto& entry : transfers)
        ids.push_back(entry.key);
    for (uint32_t id : ids)
        removeListener(id, listener);
}

string FileStore::getCachedPath(uint32_t fileId) {
    auto found = cache.find(fileId);
    if (found == cache.end() || !found->value.copy)
        return string();
    return found->value.copy->fileName;
}

void FileStore::onFileChanged(ListChange code, BaseObject* object) {
    if (code == ListChange::reset) {
        vector<uint32_t> stale;
        for (auto& entry : cache) {
            File* mirrored = findMirrored(entry.key);
            if (entry.value.copy && (!mirrored || !sameContent(entry.value.copy, mirrored)))
                stale.push_back(entry.key);
        }
        for (uint32_t id : stale)
            dropCached(id);
        return;
    }
    if (!object || (code != ListChange::changed && code != ListChange::removed))
        return;
    auto found = cache.find(object->id);
    if (found == cache.end() || !found->value.copy)
        return;
    File* mirrored = findMirrored(object->id);
    if (code == ListChange::removed || !mirrored || !sameContent(found->value.copy, mirrored))
        dropCached(object->id);
}

void FileStore::dropCached(uint32_t fileId) {
    auto found = cache.find(fileId);
    if (found == cache.end() || !found->value.copy)
        return;
    RefPtr<File> copy = found->value.copy;
    cache.erase(found);
    debugLog() << "delete from cache: " << copy->name << " -> " << copy->fileName << endl;
    // Only files of our own folder are ever deleted.
    if (isInsideFolder(copy->fileName, cacheDirectory()))
        deleteFile(copy->fileName);
}

void FileStore::uploadStarted() {
    if (uploads++ == 0 && progressRegistry)
        progressRegistry->set(ProgressRegistry::fileUpload, "File upload in progress");
}

void FileStore::uploadEnded() {
    if (uploads && --uploads == 0 && progressRegistry)
        progressRegistry->remove(ProgressRegistry::fileUpload);
}

RefPtr<Request> FileStore::request(Message& message, const PendingReply::Callback& callback) {
    return channel ? channel->request(message, callback) : nullptr;
}

void FileStore::sendClose(FileTransfer* transfer) {
    if (transfer->handle == noHandle || !mirror)
        return;
    Message close;
    close.setU32("sys-cmd", commandClose);
    close.setU32("sys-type", mirror->id);
    close.setU32("handle", transfer->handle);
    transfer->handle = noHandle;
    sendUnanswered(request(close, PendingReply::Callback()));
}

bool FileStore::sendNext(FileTransfer* transfer, Message& message) {
    FileTransfer* raw = transfer;
    message.setU32("sys-type", mirror->id);
    message.setU32("handle", transfer->handle);
    transfer->pending = request(message, [this, raw](const Message& reply) { onReply(raw, reply); });
    if (!transfer->pending)
        return false;
    watch(transfer);
    return true;
}

void FileStore::watch(FileTransfer* transfer) {
    if (!replyLimit) {
        transfer->deadline.stop();
        return;
    }
    FileTransfer* raw = transfer;
    transfer->deadline.start(replyLimit, [this, raw] {
        RefPtr<FileStore> holdStore(this);
        RefPtr<FileTransfer> hold(raw);
        debugLog() << "file store: no reply within " << replyLimit << " ms for " << raw->object->name << endl;
        failOwnSide(raw, "request timed out");
    });
}

void FileStore::onReply(FileTransfer* transfer, const Message& reply) {
    RefPtr<FileStore> holdStore(this);
    RefPtr<FileTransfer> hold(transfer);
    transfer->pending = nullptr;
    transfer->deadline.stop();
    if (reply.hasError()) {
        finishTransfer(transfer, FileTransferEvent::failed, reply.getError());
        return;
    }
    bool first = transfer->handle == noHandle;
    if (first)
        transfer->handle = reply.getU32("handle", 0);
    if (transfer->downloading) {
        if (first ? !openDownload(transfer, reply) : !receiveChunk(transfer, reply))
            return;
    } else if (!sendChunk(transfer, reply)) {
        return;
    }
    if (transfer->reportProgress) {
        FileTransferEvent event;
        event.transferId = transfer->id();
        event.state = FileTransferEvent::progress;
        event.userData = transfer->userData;
        event.percent = percentOf(transfer->moved, transfer->object->size);
        event.file = transfer->object;
        transfer->fire(event);
    }
}

bool FileStore::openDownload(FileTransfer* transfer, const Message& reply) {
    File* object = transfer->object;
    Message properties = reply;
    // A content field would be written into the files folder by the
    // object's loader: the content only ever comes in chunks.
    properties.remove("data");
    uint32_t fileId = object->id;
    object->load(properties, saveMask);
    object->id = fileId;
    if (object->name.empty())
        if (File* mirrored = findMirrored(fileId))
            object->name = mirrored->name;
    transfer->announced = object->size;
    if (!isSafeStoreName(object->name)) {
        debugLog() << "file store: refused file name " << object->name << endl;
        return failOwnSide(transfer, "unsafe file name");
    }
    string folder = downloadDirectory();
    if (!folder.empty()) {
        transfer->localPath = makeTempName(folder, sanitizeFileName(object->name));
        // Written by the C library on the file's Unix path, past Wine's
        // file layer: no wineserver call per chunk.
        transfer->output = filesystem::openFileNatively(transfer->localPath,
            platform::fileWriteAccess | platform::fileCreate | platform::fileTruncate | platform::fileBinary);
    }
    if (transfer->output == platform::invalidFile) {
        transfer->localPath = string();
        return failOwnSide(transfer, "cannot create temporary file");
    }
    object->fileName = transfer->localPath;
    if (object->type == FileType::compressed)
        transfer->inflater = new GzipChunkInflater;
    return requestChunk(transfer);
}

bool FileStore::requestChunk(FileTransfer* transfer) {
    Message read;
    read.setU32("sys-cmd", commandReadChunk);
    if (!sendNext(transfer, read))
        return failOwnSide(transfer, "not connected");
    return true;
}

bool FileStore::receiveChunk(FileTransfer* transfer, const Message& reply) {
    const string* data = reply.find("data");
    size_t size = data ? data->size() : 0;
    if (uint64_t(transfer->moved) + size > transfer->announced)
        return failOwnSide(transfer, "file is longer than announced");
    if (size) {
        bool written;
        if (transfer->inflater) {
            platform::FileDescriptor output = transfer->output;
            written = transfer->inflater->feed(data->begin(), size, [output](const char* bytes, size_t count) {
                return writeAll(output, bytes, count);
            });
            if (!written) {
                GzipChunkInflater::Fault fault = transfer->inflater->fault();
                if (fault == GzipChunkInflater::badChecksum || fault == GzipChunkInflater::badLength)
                    return failOwnSide(transfer, "compressed file is corrupt");
            }
        } else {
            written = writeAll(transfer->output, data->begin(), size);
        }
        if (!written)
            return failOwnSide(transfer, "cannot write file");
    }
    transfer->moved += uint32_t(size);
    bool full = size == chunkSize;
    if (transfer->moved == transfer->announced) {
        // All of it is here. After a full chunk the server still waits for
        // a read: give the handle back.
        if (transfer->inflater && !transfer->inflater->finished())
            return failOwnSide(transfer, "compressed file is corrupt");
        if (full)
            sendClose(transfer);
        platform::FileDescriptor output = transfer->output;
        transfer->output = platform::invalidFile;
        if (platform::fileClose(output) != 0)
            return failOwnSide(transfer, "cannot write file");
        finishTransfer(transfer, FileTransferEvent::done, string());
        return false;
    }
    if (!full) {
        // The server says the file has ended, short of what it announced.
        char text[96];
        snprintf(text, sizeof text, "file ended after %u of %u bytes", unsigned(transfer->moved),
                 unsigned(transfer->announced));
        finishTransfer(transfer, FileTransferEvent::failed, text);
        return false;
    }
    return requestChunk(transfer);
}

bool FileStore::sendChunk(FileTransfer* transfer, const Message& reply) {
    File* object = transfer->object;
    if (object->type == FileType::directory || transfer->lastChunkSent) {
        object->id = reply.getU32("sys-id", BaseObject::noId);
        finishTransfer(transfer, FileTransferEvent::done, string());
        return false;
    }
    string data(chunkSize, '\0');
    long got = readFull(transfer->input, data.begin(), chunkSize);
    if (got < 0)
        return failOwnSide(transfer, "cannot read file");
    data.resize(size_t(got));
    transfer->moved += uint32_t(got);
    // A chunk shorter than the full size, even an empty one, ends the file.
    if (size_t(got) < chunkSize)
        transfer->lastChunkSent = true;
    Message chunk;
    chunk.setU32("sys-cmd", commandWriteChunk);
    chunk.set("data", static_cast<string&&>(data));
    if (!sendNext(transfer, chunk))
        return failOwnSide(transfer, "not connected");
    return true;
}

bool FileStore::failOwnSide(FileTransfer* transfer, const char* text) {
    sendClose(transfer);
    finishTransfer(transfer, FileTransferEvent::failed, text);
    return false;
}

void FileStore::finishTransfer(FileTransfer* transfer, uint32_t state, const string& text) {
    RefPtr<FileStore> holdStore(this);
    RefPtr<FileTransfer> hold(transfer);
    transfer->releaseResources();
    bool deleteAfter = false;
    if (transfer->downloading) {
        uint32_t fileId = transfer->object->id;
        auto entry = cache.find(fileId);
        if (entry != cache.end() && entry->value.running == transfer)
            cache.erase(entry);
        File* mirrored = findMirrored(fileId);
        if (state != FileTransferEvent::done)
            transfer->dropOutput();
        else if (mirrored && sameContent(mirrored, transfer->object))
            cache[fileId].copy = transfer->object;
        else
            deleteAfter = true;
    }
    transfers.erase(transfer->id());
    FileTransferEvent event;
    event.transferId = transfer->id();
    event.state = state;
    event.text = text;
    event.userData = transfer->userData;
    event.percent = 0;
    event.file = transfer->object;
    transfer->fire(event);
    if (deleteAfter)
        deleteFile(transfer->localPath);
}

#include "client/session/filetypecache.h"

#include "base/functionlistener.h"
#include "base/log.h"
#include "common/amirror.h"
#include "client/session/filestore.h"
#include "common/mirrorrefresher.h"
#include "common/mirrorregistry.h"
#include "common/session.h"
#include "core/vector.h"

FileTypeCache::FileTypeCache(Session* session, FileStore* store, FileType fileType)
    : FileTypeCache(session ? session->registry() : nullptr, store, fileType, OverMirrors()) {}

RefPtr<FileTypeCache> FileTypeCache::createOverMirrors(MirrorRegistry* registry, FileStore* store, FileType fileType) {
    return new FileTypeCache(registry, store, fileType, OverMirrors());
}

FileTypeCache::FileTypeCache(MirrorRegistry* registry, FileStore* store, FileType fileType, OverMirrors)
    : fileType(fileType),
      sizeLimit(0),
      ready(new OneShotEvent),
      store(store),
      readyFired(false),
      scanning(false),
      running(0) {
    CallbackList::create(changes);
    downloadListener = listenerOf(this, &FileTypeCache::onDownload);
    downloads = createSubscriptionList();
    mirror = getMirror<File>(registry);
    refresher = createMirrorRefresher();
    if (mirror)
        refresher->add(mirror, EnumCallback(this, &FileTypeCache::onChange));
    // The first scan may be answered from the store's cache at once, which
    // calls out; that waits until the maker holds the new object.
    startTimer.start(0, [this] { start(); });
}

void FileTypeCache::start() {
    startTimer.stop();
    if (mirror)
        refresher->start(listenerOf(this, &FileTypeCache::onLoaded));
    else
        checkReady();
}

FileTypeCache::~FileTypeCache() {
    refresher = nullptr;
}

RefPtr<CallbackConnection> FileTypeCache::connect(const EnumCallback& callback) {
    return changes->connect(callback);
}

OneShotEvent* FileTypeCache::readyEvent() {
    return ready;
}

uint64_t FileTypeCache::stamp(const File* file) {
    return uint64_t(file->size) << 32 | file->modificationTime;
}

bool FileTypeCache::matches(BaseObject* object) const {
    File* file = static_cast<File*>(object);
    return file && !file->temporary && file->type == fileType && (!sizeLimit || file->size <= sizeLimit);
}

void FileTypeCache::onLoaded(IEvent*) {
    scan();
}

void FileTypeCache::scan() {
    RefPtr<FileTypeCache> hold(this);
    if (mirror) {
        // Downloads answered from the cache report inside the loop.
        vector<uint32_t> ids;
        for (BaseObject* object = mirror->next(nullptr); object; object = mirror->next(object)) {
            if (matches(object)) {
                ids.push_back(object->id);
            } else if (File* file = static_cast<File*>(object); file->type == fileType && !file->temporary) {
                debugLog() << "file " << file->name << " of " << file->size << " bytes left on the server: over "
                           << sizeLimit << " bytes" << endl;
            }
        }
        scanning = true;
        for (uint32_t id : ids)
            if (BaseObject* object = mirror->find(id))
                download(object);
        scanning = false;
    }
    checkReady();
}

void FileTypeCache::download(BaseObject* file) {
    if (!store)
        return;
    if (!running)
        downloads->clear();
    if (RefPtr<TransferSubscription> started = store->subscribeDownload(file->id, downloadListener, nullptr, false)) {
        downloads->keep(started);
        ++running;
    }
}

void FileTypeCache::onDownload(FileTransferEvent* transfer) {
    RefPtr<FileTypeCache> hold(this);
    if (!transfer || transfer->state == FileTransferEvent::progress)
        return;
    if (transfer->transferId != FileStore::noTransfer && running)
        --running;
    if (transfer->state == FileTransferEvent::done && transfer->file && !held.contains(transfer->file->id)) {
        held[transfer->file->id] = stamp(transfer->file);
        changes->emit(ListChange::added, transfer->file);
    }
    checkReady();
}

void FileTypeCache::checkReady() {
    // During a scan the downloads still to come are not counted yet.
    if (running || readyFired || scanning)
        return;
    readyFired = true;
    RefPtr<OneShotEvent> event = ready;
    event->trigger();
}

void FileTypeCache::drop(uint32_t fileId) {
    if (!held.erase(fileId))
        return;
    changes->emit(ListChange::reset, nullptr);
}

void FileTypeCache::dropAll() {
    vector<uint32_t> ids;
    for (auto& entry : held)
        ids.push_back(entry.key);
    for (uint32_t id : ids)
        drop(id);
}

void FileTypeCache::onChange(ListChange code, BaseObject* object) {
    RefPtr<FileTypeCache> hold(this);
    switch (code) {
    case ListChange::added:
        if (matches(object))
            download(object);
        break;
    case ListChange::changed:
        if (!matches(object)) {
            drop(object->id);
        } else if (!held.contains(object->id)) {
            download(object);
        } else if (held[object->id] != stamp(static_cast<File*>(object))) {
            drop(object->id);
            download(object);
        }
        break;
    case ListChange::removed:
        drop(object->id);
        break;
    case ListChange::reset:
        dropAll();
        scan();
        break;
    default:
        break;
    }
}

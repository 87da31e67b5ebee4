#pragma once
// Keeps every stored file of one file type downloaded into the file
// store's cache (the fonts, for the font manager). Files that are
// temporary are left out. The change list tells of each file that has
// arrived (added, with the file's cached copy) and of each one dropped
// (reset, no object: listeners start over); "ready" fires once, when the first scan's downloads
// have all ended; the work starts from the main loop, never inside the
// constructor. A held file whose content changes on the server is
// dropped and downloaded again, so that no one keeps using a copy the
// store has deleted.

#include "base/callbacklist.h"
#include "base/event.h"
#include "base/oneshotevent.h"
#include "base/subscriptionlist.h"
#include "base/timerslot.h"
#include "common/basetypes.h"
#include "common/filetype.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/map.h"

#include <stddef.h>
#include <stdint.h>

class AMirror;
class FileStore;
struct FileTransferEvent;
class MirrorRefresher;
class MirrorRegistry;
class Session;

class FileTypeCache : public RefCounted {
public:
    FileTypeCache(Session* session, FileStore* store, FileType fileType);
    // Count 0.
    static RefPtr<FileTypeCache> createOverMirrors(MirrorRegistry* registry, FileStore* store, FileType fileType);
    ~FileTypeCache() override;

    // A new connection to the change list; releasing it disconnects.
    [[nodiscard]] virtual RefPtr<CallbackConnection> connect(const EnumCallback& callback);
    virtual OneShotEvent* readyEvent();

    // Files larger than this are left on the server (0: no limit), so that
    // one huge file never fills the disk nor holds the session's lines.
    void setSizeLimit(uint32_t bytes) { sizeLimit = bytes; }

    bool isReady() const { return readyFired; }
    size_t runningDownloads() const { return running; }
    bool holds(uint32_t fileId) const { return held.contains(fileId); }
    size_t size() const { return held.size(); }

private:
    struct OverMirrors {};
    FileTypeCache(MirrorRegistry* registry, FileStore* store, FileType fileType, OverMirrors);

    bool matches(BaseObject* object) const;
    void scan();
    void download(BaseObject* file);
    void drop(uint32_t fileId);
    void dropAll();
    static uint64_t stamp(const File* file);
    void checkReady();
    void start();
    void onLoaded(IEvent* event);
    void onDownload(FileTransferEvent* transfer);
    void onChange(ListChange code, BaseObject* object);

    FileType fileType;
    uint32_t sizeLimit;
    RefPtr<CallbackList> changes;
    RefPtr<OneShotEvent> ready;
    RefPtr<AMirror> mirror;
    RefPtr<FileStore> store;
    RefPtr<EventListener> downloadListener;
    // The running downloads' handles; they go when a download starts with
    // none running.
    RefPtr<SubscriptionList> downloads;
    RefPtr<MirrorRefresher> refresher;
    TimerSlot startTimer;
    bool readyFired;
    bool scanning;
    size_t running;
    // The held files with the size and modification time of the copy.
    map<uint32_t, uint64_t> held;
};

#include "client/session/filetransfer.h"


#include "common/filesystem.h"
#include "common/filetools.h"
#include "common/gzipchunkinflater.h"

FileTransfer::FileTransfer(FileStore* owner, uint32_t transferId, File* file, bool downloading, void* userData,
                           bool reportProgress)
    : owner(owner),
      transferId(transferId),
      object(file),
      downloading(downloading),
      userData(userData),
      reportProgress(reportProgress),
      moved(0),
      announced(0),
      inflater(nullptr),
      output(platform::invalidFile),
      input(platform::invalidFile),
      handle(FileStore::noHandle),
      lastChunkSent(false) {}

FileTransfer::~FileTransfer() {
    releaseResources();
    if (!downloading && owner)
        owner->uploadEnded();
}

void FileTransfer::addListener(const RefPtr<EventListener>& listener) {
    if (listener)
        listeners.push_back(RefPtr<EventListener>(listener));
}

bool FileTransfer::removeListener(EventListener* listener) {
    for (size_t i = listeners.size(); i-- > 0;)
        if (listeners[i].get() == listener)
            listeners.erase(listeners.begin() + i);
    return !listeners.empty();
}

bool FileTransfer::hasListener(EventListener* listener) const {
    for (const RefPtr<EventListener>& held : listeners)
        if (held.get() == listener)
            return true;
    return false;
}

void FileTransfer::fire(FileTransferEvent& event) {
    RefPtr<FileTransfer> hold(this);
    vector<RefPtr<EventListener>> current = listeners;
    for (const RefPtr<EventListener>& listener : current)
        if (hasListener(listener))
            listener->onEvent(&event);
}

void FileTransfer::releaseResources() {
    pending = nullptr;
    deadline.stop();
    delete inflater;
    inflater = nullptr;
    if (output != platform::invalidFile)
        platform::fileClose(output);
    output = platform::invalidFile;
    if (input != platform::invalidFile)
        platform::fileClose(input);
    input = platform::invalidFile;
}

void FileTransfer::dropOutput() {
    if (output != platform::invalidFile)
        platform::fileClose(output);
    output = platform::invalidFile;
    if (!localPath.empty())
        deleteFile(localPath);
}

#include "client/shell/selfupdate.h"

#include "base/addresstext.h"
#include "base/clock.h"
#include "base/formatstring.h"
#include "base/functionlistener.h"
#include "base/log.h"
#include "client/session/filestore.h"
#include "common/amirror.h"
#include "common/basetypes.h"
#include "common/filesystem.h"
#include "common/filetools.h"
#include "common/filetype.h"
#include "common/mirrorrefresher.h"
#include "common/mirrorregistry.h"
#include "common/session.h"
#include "core/platform/platform.h"
#include "net/call.h"
#include "net/calltypes.h"
#include "net/medium.h"

#include <string.h>

namespace {

const char* const programFile = "vesk.exe";
// The manifest and the files are not bigger than this in memory.
const uint64_t manifestLimit = 1024 * 1024;

string localNameOf(const string& name) {
    if (name.size() > 3 && strcmp(name.c_str() + name.size() - 3, ".gz") == 0)
        return name.substr(0, name.size() - 3);
    return name;
}

uint64_t nowMillis() {
    return getTickMicros() / 1000;
}

}  // namespace

SelfUpdate::SelfUpdate(Session* session, FileStore* store, const string& version, const UpdateSettings& settings,
                       UpdateView* view, const UpdateHooks& hooks)
    : version(version),
      settings(settings),
      view(view),
      hooks(hooks),
      session(session),
      fileStore(store),
      percent(0),
      reply([this](const char* bytes, size_t size) { return onBody(bytes, size); }, settings.packageLimit),
      verifier([this](const char* bytes, size_t size) {
          archiveFailed = archiveFailed || platform::fileWrite(archive, bytes, size) != long(size);
          return !archiveFailed;
      }),
      archive(platform::invalidFile),
      archiveFailed(false),
      lastActivity(0),
      fromFileStore(false),
      stepStarted(0),
      installStarted(false),
      goOn(false),
      closed(false) {}

SelfUpdate::~SelfUpdate() {
    dropTransfers();
    if (archive != platform::invalidFile)
        platform::fileClose(archive);
}

void SelfUpdate::show(const string& text, uint32_t value) {
    status = text;
    percent = value;
    if (view && !closed)
        view->showStatus(status, percent);
}

void SelfUpdate::begin() {
    // The version goes into the request line and into paths.
    if (!isUpdateVersion(version)) {
        debugLog() << "update: the server's version is not a version" << endl;
        show("the server's version text is not valid, no update is possible", 0);
        return;
    }
    if (settings.host.empty()) {
        show("no update host is set, getting the update from the vesk server", 0);
        startFallback();
        return;
    }
    show("resolving " + settings.host, 0);
    NetState* net = getNetState();
    CallHandler* handler = net ? net->handler(CALL_DNS) : nullptr;
    if (!handler) {
        show("cannot resolve address, check your internet connection", 0);
        return;
    }
    RefPtr<DnsCallRequest> request = static_cast<DnsCallRequest*>(handler->newRequest().get());
    request->name = settings.host;
    uint32_t server = 0;
    request->server = parseIpAddress(settings.resolver, server) ? server : 0;
    request->port = settings.dnsPort;
    request->agentID = 0;
    request->timeout = dnsTimeout;
    dnsCall = net->call(request, [this](CallReply* reply) { onResolved(reply); });
}

void SelfUpdate::onResolved(CallReply* done) {
    RefPtr<SelfUpdate> hold(this);
    DnsCallReply* answer = static_cast<DnsCallReply*>(done);
    dnsCall = nullptr;
    if (answer->error != CALL_SUCCESS || answer->addresses.empty()) {
        show("cannot resolve address, check your internet connection", 0);
        return;
    }
    show("connecting to " + settings.host, 0);
    connection = new Medium;
    connection->setDataHandler([this](const unsigned char* bytes, size_t size) { onData(bytes, size); });
    connection->setCloseHandler([this](const string& text) { onConnectionFailed(text); });
    connection->connect(answer->addresses[0], settings.httpPort);
    string request = updateRequest(settings.host, version);
    connection->send(request.c_str(), request.size(), true);
    lastActivity = nowMillis();
    checkStall();
}

void SelfUpdate::checkStall() {
    stallTimer.stop();
    if (!connection)
        return;
    uint64_t quiet = nowMillis() - lastActivity;
    if (quiet < settings.stallMillis) {
        stallTimer.start(uint32_t(settings.stallMillis - quiet), [this] { checkStall(); });
        return;
    }
    RefPtr<SelfUpdate> hold(this);
    debugLog() << "update: nothing from the update host for " << quiet << " ms" << endl;
    uint32_t shown = reply.percent();
    dropDownload();
    show(formatString("the update host sent nothing for %u seconds, the download is given up",
                      unsigned((settings.stallMillis + 999) / 1000)),
         shown);
}

void SelfUpdate::dropDownload() {
    connection = nullptr;
    stallTimer.stop();
    if (archive != platform::invalidFile) {
        platform::fileClose(archive);
        archive = platform::invalidFile;
        deleteNode(updateFolderOf(settings.programFolder));
    }
}

bool SelfUpdate::onBody(const char* bytes, size_t size) {
    if (archive == platform::invalidFile) {
        // The package goes where it is unpacked, into an empty "new\".
        string folder = updateFolderOf(settings.programFolder);
        if (!createDirectory(folder) || !clearDirectory(folder)) {
            archiveFailed = true;
            return false;
        }
        archive = platform::fileOpen(filesystem::hostPath(folder + updateArchiveName).c_str(),
                                     platform::fileWriteAccess | platform::fileCreate | platform::fileTruncate |
                                         platform::fileBinary);
        if (archive == platform::invalidFile) {
            archiveFailed = true;
            return false;
        }
    }
    return verifier.feed(bytes, size);
}

void SelfUpdate::onData(const unsigned char* bytes, size_t size) {
    if (!bytes || (reply.state() != UpdateReply::readingHeader && reply.state() != UpdateReply::readingBody))
        return;
    RefPtr<SelfUpdate> hold(this);
    lastActivity = nowMillis();
    bool hadHeader = reply.state() != UpdateReply::readingHeader;
    UpdateReply::State state = reply.feed(bytes, size);
    if (!hadHeader && state != UpdateReply::readingHeader)
        debugLog() << "update reply: " << reply.header() << endl;
    if (state == UpdateReply::unusable) {
        debugLog() << "update: " << reply.reason() << endl;
        dropDownload();
        show("bad http response from cloud, try to get update from vesk server", 0);
        startFallback();
        return;
    }
    if (state == UpdateReply::stopped) {
        dropDownload();
        refuse("cannot write the update into " + updateFolderOf(settings.programFolder));
        return;
    }
    if (state == UpdateReply::readingHeader)
        return;
    show(formatString("downloading %u%% complete", reply.percent()), reply.percent());
    if (state == UpdateReply::complete) {
        connection = nullptr;
        stallTimer.stop();
        installArchive();
    }
}

void SelfUpdate::onConnectionFailed(const string& text) {
    if (reply.state() == UpdateReply::complete || fromFileStore)
        return;
    debugLog() << "on medium fail " << text << endl;
    uint64_t received = reply.received();
    uint32_t shown = reply.percent();
    dropDownload();
    if (reply.state() == UpdateReply::readingBody)
        show(formatString("the download ended after %llu of %llu bytes: %s", (unsigned long long)received,
                          (unsigned long long)reply.contentLength(), text.c_str()),
             shown);
    else
        show(text, 0);
}

void SelfUpdate::refuse(const string& text) {
    debugLog() << "update refused: " << text << endl;
    deleteNode(updateFolderOf(settings.programFolder));
    show(text, 0);
}

void SelfUpdate::installArchive() {
    debugLog() << "downloaded, lets install" << endl;
    // The last bytes of the package reach the file with the check.
    PackageCheck check = verifier.finish(PackageKind::update, "vesk", version, settings.key);
    bool written = !archiveFailed && platform::fileClose(archive) == 0;
    archive = platform::invalidFile;
    if (!check.ok()) {
        refuse("the update was refused: " + check.text);
        return;
    }
    if (!written) {
        refuse("cannot write the update into " + updateFolderOf(settings.programFolder));
        return;
    }
    debugLog() << "save tgz " << uint64_t(check.payloadSize) << endl;
    string error = unpackUpdate(settings.programFolder, settings.unpack);
    if (!error.empty()) {
        refuse("the update could not be installed: " + error);
        return;
    }
    startInstalled();
}

void SelfUpdate::startInstalled() {
    string folder = updateFolderOf(settings.programFolder);
    installStarted = true;
    if (hooks.installing)
        hooks.installing(version);
    show("starting the new version " + version, 100);
    step = hooks.start ? hooks.start(folder + programFile, "--do-update", folder) : nullptr;
    if (!step) {
        stepFailed("the new version " + version + " could not be started");
        return;
    }
    stepStarted = nowMillis();
    watchStep();
}

void SelfUpdate::watchStep() {
    RefPtr<SelfUpdate> hold(this);
    stepTimer.stop();
    if (!step)
        return;
    StartedStep::State state = step->state();
    if (state == StartedStep::ended) {
        step = nullptr;
        stepFailed("the new version " + version + " could not run");
        return;
    }
    if (state == StartedStep::starting && nowMillis() - stepStarted < settings.stepMillis) {
        stepTimer.start(tickInterval, [this] { watchStep(); });
        return;
    }
    // It runs, or works without saying so: it may be moving the files.
    debugLog() << "update: the first update step " << (state == StartedStep::running ? "runs" : "was not heard from")
               << endl;
    step = nullptr;
    if (view && !closed)
        view->closeWindow();
}

void SelfUpdate::stepFailed(const string& reason) {
    debugLog() << "update failed: " << reason << endl;
    installStarted = false;
    deleteNode(updateFolderOf(settings.programFolder));
    show(reason, 0);
    if (closed)
        return;
    goOn = true;
    if (hooks.failed)
        hooks.failed(version, reason);
    if (view)
        view->closeWindow();
}

AMirror* SelfUpdate::fileMirror() const {
    return session && session->registry() ? getMirror<File>(session->registry()) : nullptr;
}

void SelfUpdate::startFallback() {
    fromFileStore = true;
    AMirror* mirror = fileMirror();
    if (!mirror || !fileStore) {
        show("not connected to the vesk server, no update is possible", 0);
        return;
    }
    refresher = createMirrorRefresher();
    mirrorListener = new FunctionListener([this](IEvent*) { onFileMirrorLoaded(); });
    refresher->add(mirror, EnumCallback());
    refresher->start(mirrorListener);
}

void SelfUpdate::onFileMirrorLoaded() {
    RefPtr<SelfUpdate> hold(this);
    AMirror* mirror = fileMirror();
    if (!mirror || mirror->loadFailed()) {
        show("the vesk server's file list could not be read", 0);
        return;
    }
    // The manifest first: nothing else is fetched before it is verified.
    BaseObject* manifest = nullptr;
    for (BaseObject* object = mirror->next(nullptr); object; object = mirror->next(object)) {
        File* file = static_cast<File*>(object);
        if (object->name == updateManifestName && file->type != FileType::directory) {
            manifest = object;
            break;
        }
    }
    if (!manifest) {
        show("the vesk server has no signed update manifest, no update is possible", 0);
        return;
    }
    show("getting the update manifest from the vesk server", 0);
    transferListener = eventFunction<FileTransferEvent>([this](FileTransferEvent* transfer) {
        if (transfer->userData == nullptr)
            onManifestEvent(transfer);
        else
            onDownloadEvent(transfer);
    });
    manifestTransfer = fileStore->subscribeDownload(manifest->id, transferListener, nullptr, false);
}

void SelfUpdate::onManifestEvent(FileTransferEvent* event) {
    if (event->state == FileTransferEvent::progress)
        return;
    manifestTransfer = nullptr;
    if (event->state == FileTransferEvent::failed || !event->file) {
        show(string(updateManifestName) + ": " + event->text, 0);
        return;
    }
    startDownloads(event->file->fileName);
}

void SelfUpdate::startDownloads(const string& manifestPath) {
    string bytes;
    if (!readFileUpTo(manifestPath, manifestLimit, bytes)) {
        refuse("the update manifest could not be read");
        return;
    }
    PackageCheck check =
        checkSignedPackage(bytes.c_str(), bytes.size(), PackageKind::manifest, "vesk", version, settings.key);
    if (!check.ok()) {
        refuse("the update was refused: " + check.text);
        return;
    }
    vector<UpdateManifestEntry> entries;
    string error;
    if (!parseUpdateManifest(bytes.c_str(), check.payloadSize, entries, error)) {
        refuse("the update was refused: " + error);
        return;
    }
    // The files are bounded as a package's contents are.
    uint64_t total = 0;
    for (const UpdateManifestEntry& entry : entries)
        total += entry.size < settings.unpack.bytes ? entry.size : settings.unpack.bytes;
    if (entries.size() > settings.unpack.entries || total > settings.unpack.bytes) {
        refuse(formatString("the update was refused: the manifest names %u files of %llu bytes, more than the "
                            "%u files or %llu bytes allowed",
                            unsigned(entries.size()), (unsigned long long)total, unsigned(settings.unpack.entries),
                            (unsigned long long)settings.unpack.bytes));
        return;
    }
    // Each named file must be in the store as a compressed or executable
    // file; files the manifest does not name are not taken.
    AMirror* mirror = fileMirror();
    for (const UpdateManifestEntry& entry : entries) {
        File* found = nullptr;
        for (BaseObject* object = mirror ? mirror->next(nullptr) : nullptr; object; object = mirror->next(object)) {
            File* file = static_cast<File*>(object);
            if ((file->type == FileType::compressed || file->type == FileType::executable) &&
                localNameOf(object->name) == entry.name) {
                found = file;
                break;
            }
        }
        if (!found) {
            refuse("the vesk server's file store lacks " + entry.name);
            return;
        }
        Download download;
        download.fileId = found->id;
        download.entry = entry;
        download.percent = 0;
        download.done = false;
        transfers.push_back(download);
    }
    show("downloading the update from the vesk server", 0);
    // A download the cache answers reports before download returns: the
    // list is complete by then and the events find their entry by number.
    for (size_t i = 0; i < transfers.size(); ++i) {
        RefPtr<TransferSubscription> started =
            fileStore->subscribeDownload(transfers[i].fileId, transferListener, (void*)(uintptr_t)(i + 1), true);
        if (!transfers[i].done)
            transfers[i].transfer = started;
        if (!started && !transfers[i].done) {
            transfers[i].done = true;
            transfers[i].error = "cannot start the download";
        }
    }
    tick.start(tickInterval, [this] { onTransferTick(); });
}

void SelfUpdate::onDownloadEvent(FileTransferEvent* event) {
    size_t index = size_t((uintptr_t)event->userData) - 1;
    if (index >= transfers.size())
        return;
    Download& download = transfers[index];
    if (event->state == FileTransferEvent::progress) {
        download.percent = event->percent;
        return;
    }
    download.done = true;
    download.percent = 100;
    download.transfer = nullptr;
    if (event->state == FileTransferEvent::failed || !event->file)
        download.error = event->text.empty() ? string("failed") : event->text;
    else
        download.path = event->file->fileName;
}

void SelfUpdate::onTransferTick() {
    RefPtr<SelfUpdate> hold(this);
    tick.stop();
    // The update window opens in the version-mismatch state, in which the
    // session and its file store serve the fallback as when connected.
    SessionState state = session ? session->state() : SessionDisconnected;
    if (state != SessionConnected && state != SessionVersionMismatch) {
        cancel();
        return;
    }
    uint64_t sum = 0;
    bool allDone = true;
    size_t finished = 0;
    for (const Download& download : transfers) {
        sum += download.percent;
        if (download.done)
            ++finished;
        else
            allDone = false;
    }
    if (!allDone) {
        uint32_t average = transfers.empty() ? 0 : uint32_t(sum / transfers.size());
        show(formatString("downloading %u of %u files, %u%% complete", unsigned(finished + 1),
                          unsigned(transfers.size()), average),
             average);
        tick.start(tickInterval, [this] { onTransferTick(); });
        return;
    }
    for (const Download& download : transfers)
        if (!download.error.empty()) {
            show(download.entry.name + ": " + download.error, 0);
            return;
        }
    installFromFolder();
}

void SelfUpdate::installFromFolder() {
    debugLog() << "downloaded, lets install" << endl;
    // Every file must be the one the manifest signed before any is moved.
    for (const Download& download : transfers) {
        unsigned char digest[32];
        uint64_t size = 0;
        if (!fileDigest(download.path, digest, size) || size != download.entry.size ||
            memcmp(digest, download.entry.digest, sizeof digest) != 0) {
            refuse("the update was refused: " + download.entry.name + " does not match the signed manifest");
            return;
        }
    }
    string folder = updateFolderOf(settings.programFolder);
    deleteNode(folder);
    if (!createDirectory(folder)) {
        refuse("cannot make the folder " + folder);
        return;
    }
    for (const Download& download : transfers)
        if (!copyFile(download.path, folder + download.entry.name)) {
            refuse("cannot copy " + download.entry.name + " into " + folder);
            return;
        }
    if (!fileExists(folder + programFile)) {
        refuse("the update was refused: the manifest names no vesk.exe");
        return;
    }
    startInstalled();
}

void SelfUpdate::dropTransfers() {
    tick.stop();
    manifestTransfer = nullptr;
    for (Download& download : transfers)
        download.transfer = nullptr;
    transferListener = nullptr;
    refresher = nullptr;
    mirrorListener = nullptr;
}

void SelfUpdate::cancel() {
    RefPtr<SelfUpdate> hold(this);
    // The first step may be moving the files by now.
    if (step)
        return;
    dropDownload();
    deleteNode(updateFolderOf(settings.programFolder));
    if (view && !closed)
        view->closeWindow();
}

void SelfUpdate::onWindowDestroyed() {
    if (closed)
        return;
    RefPtr<SelfUpdate> hold(this);
    closed = true;
    debugLog() << "~update dialog" << endl;
    dnsCall = nullptr;
    dropDownload();
    dropTransfers();
    stepTimer.stop();
    step = nullptr;
    if (!installStarted)
        deleteNode(updateFolderOf(settings.programFolder));
    if (!goOn && hooks.quit)
        hooks.quit();
}

#pragma once
// The self-update: when the server runs another version, the client fetches
// that version of itself and installs it. The package comes over HTTP/1.1
// from the update host (found through DNS, port 53, fetched on port 80)
// and goes to "new\vesk.tgz" as it arrives, through the signature check;
// a host that sends nothing for a while ends the download. When the host
// gives no usable reply the program's files are taken from the server's
// own file store instead, as a signed manifest names them. Either way
// nothing is unpacked, moved or started before it has passed the signature
// check (client/shell/packagesignature.h), and what it unpacks to is
// bounded. The files land in "new\" of the program folder, and the two
// update restarts (client/shell/updateinstaller.h) replace the
// installation. Closing the dialog, in whatever way, ends the program,
// but for one case: when the first update step never runs (the new
// program cannot be started, or ends before it says it runs), "new\" is
// removed, the failure is told and this version goes on.
// The version being installed is written down before the first step starts,
// so that the old version, started again after a failed update, knows it
// (SessionControl then fetches that version again only when asked).
//
// This is the dialog's logic; its window is an UpdateView (the Win32 one in
// updatewindow_win32.cpp, a recording one in the tests).

#include "base/event.h"
#include "base/timerslot.h"
#include "client/shell/packagesignature.h"
#include "client/shell/updatedownload.h"
#include "client/shell/updateinstaller.h"
#include "client/shell/updatemanifest.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stddef.h>
#include <stdint.h>

class AMirror;
class CallReply;
class FileStore;
class Medium;
class MirrorRefresher;
class Session;
class TransferSubscription;
struct FileTransferEvent;

// What the dialog shows: the note "Please wait while updating", the status
// text and the progress (0 to 100), and a "Cancel" button that calls
// SelfUpdate::cancel. Closing its window must call
// SelfUpdate::onWindowDestroyed.
class UpdateView {
public:
    virtual ~UpdateView() {}
    virtual void showStatus(const string& text, uint32_t percent) = 0;
    virtual void closeWindow() = 0;
};

// The first update step as the update follows it once started: it says it
// runs (a named event of the installation) or its process ends first.
class StartedStep : public RefCounted {
public:
    enum State { starting, running, ended };
    virtual State state() = 0;
};

// What the update calls on: the start of the first update step (null when
// it could not be started), and the program's record of the update.
struct UpdateHooks {
    function<RefPtr<StartedStep>(const string& program, const string& argument, const string& folder)> start;
    // Before the first step starts: the version about to be installed, kept
    // where a restart finds it.
    function<void(const string& version)> installing;
    // The first step never ran: this version goes on.
    function<void(const string& version, const string& reason)> failed;
    // The dialog's window is gone (and no failure keeps the program): the
    // main window writes its settings and posts the quit message.
    function<void()> quit;
};

struct UpdateSettings {
    // The update host's name; empty: go to the server's file store at once.
    string host;
    // The DNS server as a dotted address; anything else asks the system's.
    string resolver;
    // The ports of the update host (the tests' peers use these too).
    uint16_t dnsPort = 53;
    uint16_t httpPort = 80;
    // The program folder, ending with "\".
    string programFolder;
    // The key packages are checked against (the program's); without one
    // every package is refused.
    PackageKey key;
    // The largest package taken from the update host.
    uint64_t packageLimit = 512ull << 20;
    // What a package, or the files of a manifest, may come to.
    UpdateUnpackLimits unpack;
    // Nothing from the update host for this long ends the download.
    uint32_t stallMillis = 30000;
    // How long the first update step is followed: silent and still running
    // by then, it is taken to run (a version that does not say so).
    uint32_t stepMillis = 60000;
};

class SelfUpdate : public RefCounted {
public:
    enum : uint32_t { tickInterval = 250, dnsTimeout = 10000 };

    // The session and its file store serve the fallback (either may be
    // null: the fallback then fails with its status).
    SelfUpdate(Session* session, FileStore* store, const string& version, const UpdateSettings& settings,
               UpdateView* view, const UpdateHooks& hooks);
    ~SelfUpdate() override;

    // Starts resolving the update host.
    void begin();
    // "Cancel": removes "new\" and closes the window (not while the first
    // update step is being started).
    void cancel();
    // The dialog's window is gone: drops what runs, removes "new\" unless
    // the install has begun, and quits.
    void onWindowDestroyed();

    // For the tests and the window.
    const string& statusText() const { return status; }
    uint32_t statusPercent() const { return percent; }
    bool usingFileStore() const { return fromFileStore; }
    bool installing() const { return installStarted; }

private:
    struct Download {
        // Keeps the listener on the running download.
        RefPtr<TransferSubscription> transfer;
        uint32_t fileId;
        UpdateManifestEntry entry;
        uint32_t percent;
        bool done;
        string error;
        string path;  // the cached copy
    };

    void show(const string& text, uint32_t value);
    void onResolved(CallReply* reply);
    void onData(const unsigned char* bytes, size_t size);
    // The body's bytes, into "new\vesk.tgz" through the signature check.
    bool onBody(const char* bytes, size_t size);
    void onConnectionFailed(const string& text);
    // Re-armed while bytes come; ends the download when none came for the
    // stall limit.
    void checkStall();
    // Ends the connection and drops what was downloaded.
    void dropDownload();
    void installArchive();
    void startFallback();
    void onFileMirrorLoaded();
    void onManifestEvent(FileTransferEvent* event);
    void startDownloads(const string& manifestPath);
    void onDownloadEvent(FileTransferEvent* event);
    void onTransferTick();
    void installFromFolder();
    // Starts "new\vesk.exe --do-update" and follows it until it says it
    // runs, then closes the dialog.
    void startInstalled();
    void watchStep();
    // The first step never ran: "new\" goes, the failure is told, the
    // dialog closes and this version goes on.
    void stepFailed(const string& reason);
    // A refusal: the status says why, "new\" is emptied, nothing runs.
    void refuse(const string& text);
    AMirror* fileMirror() const;
    void dropTransfers();

    string version;
    UpdateSettings settings;
    UpdateView* view;
    UpdateHooks hooks;
    RefPtr<Session> session;
    RefPtr<FileStore> fileStore;
    string status;
    uint32_t percent;
    RefPtr<CallReply> dnsCall;
    RefPtr<Medium> connection;
    UpdateReply reply;
    PackageVerifier verifier;
    // The open "new\vesk.tgz", or -1.
    intptr_t archive;
    bool archiveFailed;
    TimerSlot stallTimer;
    uint64_t lastActivity;
    RefPtr<MirrorRefresher> refresher;
    RefPtr<EventListener> mirrorListener;
    RefPtr<EventListener> transferListener;
    bool fromFileStore;
    RefPtr<TransferSubscription> manifestTransfer;
    vector<Download> transfers;
    TimerSlot tick;
    RefPtr<StartedStep> step;
    TimerSlot stepTimer;
    uint64_t stepStarted;
    bool installStarted;
    // The program goes on when the window closes (the update failed).
    bool goOn;
    bool closed;
};

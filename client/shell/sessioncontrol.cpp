#include "client/shell/sessioncontrol.h"

#include "base/log.h"
#include "base/membercallback.h"
#include "client/shell/versionorder.h"
#include "base/clock.h"
#include "common/config.h"
#include "common/quantitytext.h"
#include "net/call.h"

string makeTitle(bool connected, const string& user, const string& address, const string& version) {
    string title;
    if (connected) {
        if (!user.empty())
            title = user + "@";
        title += address;
    } else {
        title = "not connected";
    }
    return title + " - The Vesk " + version;
}

SessionControl::SessionControl(SessionControlView* view, ClientSession* session, ShellSettings* settings,
                               const string& version)
    : view(view), current(session), settings(settings), version(version), armed(false), connectedHandled(false),
      closing(false), serverListShown(false), polling(true), trayStatus(0), trafficTicks(0) {
    statusListener = createMemberCallback<EventListener>(this, &SessionControl::onStatusChanged);
    progressListener = createMemberCallback<EventListener>(this, &SessionControl::onProgressChanged);
    view->setTitle(makeTitle(false, string(), string(), version));
    view->setStatusText("Welcome to The Vesk", SessionControlView::sessionState);
    pollTimer = new Timer(pollInterval, [this] { onPollTick(); });
}

SessionControl::~SessionControl() {
    if (watchedSummary)
        watchedSummary->changeEvent()->removeListener(statusListener);
    if (watchedProgress)
        watchedProgress->changeEvent()->removeListener(progressListener);
}

void SessionControl::start() {
    if (!settings->preferences.autoConnect && !preferred)
        return;  // the first poll shows the server list
    armed = settings->preferences.autoReconnect;
    settings->servers->connectRequested = true;
    connectIfRequested();
}

void SessionControl::stop() {
    polling = false;
    pollTimer = nullptr;
    reconnectTimer = nullptr;
}

void SessionControl::connectRequested() {
    settings->servers->connectRequested = true;
    connectIfRequested();
}

void SessionControl::connectIfRequested() {
    ServerList* list = settings->servers;
    if (!list->connectRequested)
        return;
    showDisconnected();
    armed = settings->preferences.autoReconnect;
    if (preferred) {
        // For this run only: the file keeps its own default entry, and the
        // saved servers stay as they are.
        if (!settings->fileDefault) {
            settings->fileDefault = new ServerEntry;
            copyServerEntry(*list->defaultEntry(), *settings->fileDefault);
        }
        copyServerEntry(*preferred, *list->defaultEntry());
        preferred = nullptr;
    }
    ServerEntry* entry = list->defaultEntry();
    idleNotice.clear();
    view->enableDisconnect(true);
    current->connect(entry, [](SessionState) {});
    view->setTitle(makeTitle(true, entry->username, entry->address, version));
}

void SessionControl::showDisconnected() {
    connectedHandled = false;
    armed = false;
    trayStatus = 0;
    view->setTrayStatus(0);
    current->disconnect();
    versionQuestion = nullptr;
    if (watchedSummary)
        watchedSummary->changeEvent()->removeListener(statusListener);
    if (watchedProgress)
        watchedProgress->changeEvent()->removeListener(progressListener);
    watchedSummary = nullptr;
    watchedProgress = nullptr;
    view->setTitle(makeTitle(false, string(), string(), version));
    view->enableDisconnect(false);
    if (!serverListShown) {
        serverListShown = true;
        view->showServerList(true);
    }
}

void SessionControl::subscribeOnce() {
    if (StatusSummary* summary = current->statusSummary()) {
        watchedSummary = summary;
        summary->changeEvent()->addListener(statusListener);
    }
    if (ProgressRegistry* progress = current->progressRegistry()) {
        watchedProgress = progress;
        progress->changeEvent()->addListener(progressListener);
    }
}

void SessionControl::onPollTick() {
    pollTimer = polling ? new Timer(pollInterval, [this] { onPollTick(); }) : nullptr;
    RefPtr<SessionControl> hold = this;
    switch (current->state()) {
    case SessionDisconnected:
        // What ended the session on purpose stays until the next connect.
        view->setStatusText(idleNotice.empty() ? current->stateText() : idleNotice, SessionControlView::sessionState);
        view->enableDisconnect(false);
        if (armed && settings->preferences.autoReconnect) {
            // showDisconnected clears the arming; the timer keeps it.
            showDisconnected();
            armed = true;
            if (!reconnectTimer)
                reconnectTimer = new Timer(reconnectDelay, [this] { onReconnectTimer(); });
        } else {
            showDisconnected();
        }
        break;
    case SessionConnected:
        if (serverListShown) {
            serverListShown = false;
            view->showServerList(false);
        }
        if (!connectedHandled) {
            connectedHandled = true;
            view->setStatusText(current->stateText(), SessionControlView::sessionState);
            subscribeOnce();
            view->sessionConnected();
        }
        break;
    case SessionVersionMismatch: {
        // Never an older version without asking: an old package may have
        // faults that this one mended.
        bool older = compareVersions(current->stateText(), version) < 0;
        if (settings->preferences.autoUpdate && !older) {
            versionRequired = current->stateText();
            polling = false;
            pollTimer = nullptr;
            view->openUpdate(versionRequired);
        } else if (!versionQuestion) {
            versionRequired = current->stateText();
            string question =
                older ? "The server runs version " + versionRequired + ", older than this version " + version +
                            ". Install the older version " + versionRequired + "?"
                      : "Server requires version " + versionRequired + ", install it?";
            versionQuestion = view->askQuestion("Version mismatch", question,
                                                [this](bool yes) {
                                                    RefPtr<SessionControl> hold = this;
                                                    versionQuestion = nullptr;
                                                    if (yes) {
                                                        polling = false;
                                                        pollTimer = nullptr;
                                                        view->openUpdate(versionRequired);
                                                        return;
                                                    }
                                                    reconnectTimer = nullptr;
                                                    showDisconnected();
                                                    showIdleNotice("Mismatch in client and server versions");
                                                });
            if (!versionQuestion) {
                // A view that cannot ask: as the answer No.
                reconnectTimer = nullptr;
                showDisconnected();
                showIdleNotice("Mismatch in client and server versions");
            }
        }
        break;
    }
    default:
        view->setStatusText(current->stateText(), SessionControlView::sessionState);
        break;
    }
    showClientTraffic();
}

void SessionControl::showClientTraffic() {
    NetState* network = getNetState();
    if (!network)
        return;
    // The rates anew about every 3 s (every 30th tick).
    if (++trafficTicks > 29) {
        trafficTicks = 0;
        network->updateRates(getTickMicros());
    }
    view->setStatusText("Client: rx " + formatBitrate(network->rates[TrafficCounters::bytesReceived]) + " / tx " +
                            formatBitrate(network->rates[TrafficCounters::bytesSent]),
                        SessionControlView::clientTraffic);
}

void SessionControl::onReconnectTimer() {
    reconnectTimer = nullptr;
    settings->servers->connectRequested = true;
    connectIfRequested();
}

void SessionControl::onStatusChanged(IEvent* event) {
    if (Config* config = current->getConfig())
        view->setStatusText("Server: rx " + formatBitrate(config->statsRx) + " / tx " + formatBitrate(config->statsTx),
                            SessionControlView::serverTraffic);
    uint32_t status = static_cast<StatusEvent*>(event)->state;
    if (status > 4)
        status = 0;
    if (status != trayStatus) {
        trayStatus = status;
        view->setTrayStatus(status);
    }
}

void SessionControl::onProgressChanged(IEvent*) {
    if (watchedProgress && watchedProgress->isEmpty() && disconnectQuestion) {
        disconnectQuestion = nullptr;
        finishDisconnect();
    }
}

void SessionControl::onDisconnectCommand() {
    ProgressRegistry* progress = current->progressRegistry();
    if (current->state() == SessionConnected && progress && !progress->isEmpty()) {
        if (disconnectQuestion)
            return;
        disconnectQuestion = view->askQuestion(progress->firstText(), "Do you really want to disconnect now?",
                                               [this](bool yes) {
                                                   RefPtr<SessionControl> hold = this;
                                                   disconnectQuestion = nullptr;
                                                   if (yes)
                                                       finishDisconnect();
                                                   closing = false;
                                               });
        if (disconnectQuestion)
            return;
    }
    finishDisconnect();
}

void SessionControl::onClose() {
    closing = true;
    onDisconnectCommand();
}

void SessionControl::finishDisconnect() {
    if (closing) {
        showDisconnected();
        polling = false;
        pollTimer = nullptr;
        reconnectTimer = nullptr;
        view->closeProgram();
        return;
    }
    reconnectTimer = nullptr;
    showDisconnected();
    showIdleNotice("Session ended normally");
    settings->servers->connectRequested = false;
}

void SessionControl::showIdleNotice(const string& text) {
    idleNotice = text;
    view->setStatusText(text, SessionControlView::sessionState);
}

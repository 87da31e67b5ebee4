#include "client/shell/sessioncontrol.h"

#include "base/log.h"
#include "base/membercallback.h"
#include "client/shell/versionorder.h"
#include "base/clock.h"
#include "base/numbertext.h"
#include "common/config.h"
#include "common/devicetypes.h"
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
    : view(view), current(session), settings(settings), version(version), link(new StateLink), reconnectDue(0),
      armed(false), connectedHandled(false), closing(false), serverListShown(false), following(true),
      trayStatus(0) {
    link->control = this;
    view->setTitle(makeTitle(false, string(), string(), version));
    view->setStatusText("Welcome to The Vesk", SessionControlView::sessionState);
    showClientTraffic();
    settleUpdate();
}

void SessionControl::settleUpdate() {
    UpdateState& update = settings->update;
    if (update.installing.empty() || update.installing == version)
        return;
    debugLog() << "update: version " << update.installing << " never connected, " << version << " runs again" << endl;
    update.failed = update.installing;
    update.failedReason = "the new version did not start, or ended before it connected to its server";
    update.installing.clear();
    view->setStatusText("The update to version " + update.failed + " failed: " + update.failedReason,
                        SessionControlView::sessionState);
}

void SessionControl::updateInstalling(const string& installing) {
    settings->update.installing = installing;
    view->writeSettings();
}

void SessionControl::updateFailed(const string& failed, const string& reason) {
    UpdateState& update = settings->update;
    update.installing.clear();
    update.failed = failed;
    update.failedReason = reason;
    // Stopped, the window is gone: nothing more to show.
    if (!link->control)
        return;
    following = true;
    showIdleNotice("The update to version " + failed + " failed: " + reason);
    showDisconnected();
}

SessionControl::~SessionControl() {
    link->control = nullptr;
}

void SessionControl::start() {
    // A start connects with a server the user chose (or the command line's);
    // a first start offers the server list.
    if (!preferred && (!settings->preferences.autoConnect || !settings->fileHadDefault)) {
        showDisconnected();
        return;
    }
    armed = settings->preferences.autoReconnect;
    settings->servers->connectRequested = true;
    connectIfRequested();
}

void SessionControl::stop() {
    following = false;
    link->control = nullptr;
    trafficTimer.stop();
    reconnectTimer.stop();
    countdownTimer.stop();
}

void SessionControl::connectRequested() {
    settings->servers->connectRequested = true;
    connectIfRequested();
}

void SessionControl::connectIfRequested() {
    ServerList* list = settings->servers;
    bool again = retrying;
    retrying = false;
    if (!list->connectRequested || !following)
        return;
    if (preferred) {
        // For this run only: the file keeps its own default entry, and the
        // saved servers stay as they are. Taken before the server list
        // shows, so that its form shows the server being tried.
        if (!settings->fileDefault) {
            settings->fileDefault = new ServerEntry;
            copyServerEntry(*list->defaultEntry(), *settings->fileDefault);
        }
        copyServerEntry(*preferred, *list->defaultEntry());
        preferred = nullptr;
    }
    showDisconnected();
    armed = settings->preferences.autoReconnect;
    // A retry goes to the server that was lost, whatever the form holds
    // now (Save stores an entry, it connects nowhere); any other connect
    // takes the entry as it stands.
    if (!again || !target) {
        target = new ServerEntry;
        copyServerEntry(*list->defaultEntry(), *target);
    }
    ServerEntry* entry = target;
    idleNotice.clear();
    view->enableDisconnect(true);
    RefPtr<StateLink> reports = link;
    current->connect(entry, [reports](SessionState state) {
        if (SessionControl* control = reports->control)
            control->onStateChanged(state);
    });
    view->setTitle(makeTitle(true, entry->username, entry->address, version));
}

namespace {

// The text, then "Closed: Ping 10.0.0.5, Add Device." for the windows the
// session closed as it ended (what they held went with them), as a sentence
// of its own. The titles are whole texts of their own, joined as they stand.
string withClosedWindows(const string& text, ClientSession* session) {
    const vector<string>& titles = session->windowsClosed();
    if (titles.empty())
        return text;
    string joined = text;
    if (!joined.empty()) {
        char last = joined[joined.size() - 1];
        joined += last == '.' || last == '!' || last == '?' ? " " : ". ";
    }
    joined += "Closed: ";
    for (size_t at = 0; at < titles.size(); ++at)
        joined += (at ? ", " : "") + titles[at];
    return joined + ".";
}

}  // namespace

void SessionControl::showDisconnected() {
    connectedHandled = false;
    armed = false;
    trayStatus = 0;
    view->setTrayStatus(0);
    current->disconnect();
    versionQuestion = nullptr;
    statusSubscription = nullptr;
    progressSubscription = nullptr;
    watchedProgress = nullptr;
    view->setTitle(makeTitle(false, string(), string(), version));
    view->enableDisconnect(false);
    if (!serverListShown) {
        serverListShown = true;
        view->showServerList(true);
    }
}

void SessionControl::subscribeOnce() {
    if (StatusSummary* summary = current->statusSummary())
        statusSubscription = subscribe(summary->changeEvent(), this, &SessionControl::onStatusChanged);
    if (ProgressRegistry* progress = current->progressRegistry()) {
        watchedProgress = progress;
        progressSubscription = subscribe(progress->changeEvent(), this, &SessionControl::onProgressChanged);
    }
}

void SessionControl::onStateChanged(SessionState state) {
    if (!following)
        return;
    RefPtr<SessionControl> hold = this;
    switch (state) {
    case SessionDisconnected:
        view->enableDisconnect(false);
        // Not ended on purpose: what the windows showed, or had typed into
        // them, went with them; the status line's text does not last.
        if (idleNotice.empty() && !current->windowsClosed().empty())
            view->tellClosedWindows(current->stateText(), current->windowsClosed());
        if (armed && settings->preferences.autoReconnect) {
            // showDisconnected clears the arming; the timer keeps it.
            lostText = withClosedWindows(current->stateText(), current);
            showDisconnected();
            armed = true;
            if (!reconnectTimer.pending()) {
                reconnectDue = getTickMicros() + uint64_t(reconnectDelay) * 1000;
                reconnectTimer.start(reconnectDelay, [this] { onReconnectTimer(); });
            }
            showReconnectCountdown();
        } else {
            // What ended the session on purpose stays until the next connect.
            view->setStatusText(withClosedWindows(idleNotice.empty() ? current->stateText() : idleNotice, current),
                                SessionControlView::sessionState);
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
            // An update to this version holds once it has connected.
            if (settings->update.installing == version)
                settings->update.installing.clear();
            view->setStatusText(current->stateText(), SessionControlView::sessionState);
            subscribeOnce();
            view->sessionConnected();
        }
        break;
    case SessionVersionMismatch: {
        // Never an older version without asking: an old package may have
        // faults that this one mended. Nor one whose update failed: it
        // would fail again, and again.
        bool older = compareVersions(current->stateText(), version) < 0;
        UpdateState& update = settings->update;
        if (!update.failed.empty() && update.failed != current->stateText()) {
            update.failed.clear();
            update.failedReason.clear();
        }
        bool failedBefore = !update.failed.empty();
        if (settings->preferences.autoUpdate && !older && !failedBefore) {
            // The update has the session from here on.
            versionRequired = current->stateText();
            following = false;
            reconnectTimer.stop();
            countdownTimer.stop();
            view->openUpdate(versionRequired);
        } else if (!versionQuestion) {
            versionRequired = current->stateText();
            string question =
                failedBefore ? "Server requires version " + versionRequired + ". The update to it failed: " +
                                   update.failedReason + ". Try the update again?"
                : older      ? "The server runs version " + versionRequired + ", older than this version " + version +
                              ". Install the older version " + versionRequired + "?"
                             : "Server requires version " + versionRequired + ", install it?";
            versionQuestion = view->askQuestion("Version mismatch", question,
                                                [this](bool yes) {
                                                    RefPtr<SessionControl> hold = this;
                                                    versionQuestion = nullptr;
                                                    if (yes) {
                                                        settings->update.failed.clear();
                                                        settings->update.failedReason.clear();
                                                        following = false;
                                                        reconnectTimer.stop();
                                                        countdownTimer.stop();
                                                        view->openUpdate(versionRequired);
                                                        return;
                                                    }
                                                    reconnectTimer.stop();
                                                    countdownTimer.stop();
                                                    showIdleNotice("Mismatch in client and server versions");
                                                    showDisconnected();
                                                });
            if (!versionQuestion) {
                // A view that cannot ask: as the answer No.
                reconnectTimer.stop();
                countdownTimer.stop();
                showIdleNotice("Mismatch in client and server versions");
                showDisconnected();
            }
        }
        break;
    }
    default:
        view->setStatusText(current->stateText(), SessionControlView::sessionState);
        break;
    }
}

void SessionControl::showReconnectCountdown() {
    if (!reconnectTimer.pending()) {
        countdownTimer.stop();
        return;
    }
    uint64_t now = getTickMicros();
    uint64_t left = reconnectDue > now ? reconnectDue - now : 0;
    uint32_t seconds = uint32_t((left + 999999) / 1000000);
    string text = lostText;
    if (!text.empty())
        text += " ";
    text += "Trying again in " + formatNumber(seconds ? seconds : 1, 10) + " s";
    view->setStatusText(text, SessionControlView::sessionState);
    // Again at the next whole second left.
    uint64_t untilNext = left % 1000000;
    uint32_t delay = uint32_t((untilNext ? untilNext : 1000000) / 1000) + 1;
    countdownTimer.start(delay, [this] { showReconnectCountdown(); });
}

void SessionControl::showClientTraffic() {
    if (following)
        trafficTimer.start(trafficInterval, [this] { showClientTraffic(); });
    NetState* network = getNetState();
    if (!network)
        return;
    network->updateRates(getTickMicros());
    view->setStatusText("Client: rx " + formatBitrate(network->rates[TrafficCounters::bytesReceived]) + " / tx " +
                            formatBitrate(network->rates[TrafficCounters::bytesSent]),
                        SessionControlView::clientTraffic);
}

void SessionControl::onReconnectTimer() {
    countdownTimer.stop();
    settings->servers->connectRequested = true;
    retrying = true;
    connectIfRequested();
}

void SessionControl::onStatusChanged(StatusEvent* event) {
    if (Config* config = current->getConfig())
        view->setStatusText("Server: rx " + formatBitrate(config->statsRx) + " / tx " + formatBitrate(config->statsTx),
                            SessionControlView::serverTraffic);
    uint32_t status = event->state;
    if (status > uint32_t(DeviceStatus::acked))
        status = uint32_t(DeviceStatus::unknown);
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
    reconnectTimer.stop();
    countdownTimer.stop();
    if (closing) {
        showDisconnected();
        stop();
        view->closeProgram();
        return;
    }
    showIdleNotice("Session ended normally");
    showDisconnected();
    settings->servers->connectRequested = false;
}

void SessionControl::showIdleNotice(const string& text) {
    idleNotice = text;
    view->setStatusText(text, SessionControlView::sessionState);
}

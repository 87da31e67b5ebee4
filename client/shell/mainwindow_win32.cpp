#include <winsock2.h>
#include <windows.h>

#include <richedit.h>
#include <shellapi.h>

#include "client/shell/mainwindow.h"
#include "client/shell/questionbox.h"

#include "base/functionlistener.h"
#include "base/log.h"
#include "base/numbertext.h"
#include "base/programversion.h"
#include "base/subscriptionlist.h"
#include "base/widestring.h"
#include "client/framework/commondialogs.h"
#include "client/framework/dockarea.h"
#include "client/framework/objecttable.h"
#include "client/framework/panelview.h"
#include "client/shell/banner.h"
#include "client/shell/loginpanelview.h"
#include "client/shell/preferencesdialog.h"
#include "client/shell/programstarter.h"
#include "client/shell/serverlistpane.h"
#include "client/shell/settingsfile.h"
#include "client/shell/shellsessionwindows.h"
#include "client/shell/shelldesktop.h"
#include "client/shell/trayicon.h"
#include "client/shell/updatewindow.h"
#include "common/devicetypes.h"
#include "common/filetools.h"
#include "gui/buttonbar.h"
#include "gui/dialogkeys.h"
#include "gui/drawingobjects.h"
#include "gui/messagebox.h"
#include "gui/panes.h"
#include "gui/resourcecache.h"
#include "gui/statusbar.h"
#include "gui/topwindow.h"
#include "gui/window.h"
#include "gui/windowsettings.h"

static_assert(sizeof(WINDOWPLACEMENT) == windowPlacementSize, "the stored placement record is 44 bytes");

namespace {

const int programIcon = 200;
const int disconnectIcon = 2042;
const Point frameSize(700, 500);
// The widths of the status line's fields, in characters.
const uint32_t statusWidths[] = {18, 18, 30};

RefPtr<MainWindow> processMainWindow;

// The picture of the network's state; unknown for a number outside the set.
Icon* statusIcon(uint32_t status) {
    int picture = 2012;
    switch (DeviceStatus(status)) {
    case DeviceStatus::unknown: picture = 2012; break;
    case DeviceStatus::up: picture = 2010; break;
    case DeviceStatus::partiallyDown: picture = 2013; break;
    case DeviceStatus::down: picture = 2009; break;
    case DeviceStatus::acked: picture = 2011; break;
    }
    return getResourceCache()->getIcon(picture);
}

}  // namespace

MainWindow* getShellMainWindow() {
    return processMainWindow;
}

void releaseShellMainWindow() {
    RefPtr<MainWindow> main = processMainWindow;
    processMainWindow = nullptr;
    if (!main)
        return;
    if (main->frame)
        main->frame->setInput(nullptr);
    if (main->control)
        main->control->stop();
    // SessionControl holds its view: the cycle ends here.
    main->control = nullptr;
    if (main->session)
        main->session->disconnect();
}

MainWindow::MainWindow()
    : WindowInput(false), settings(nullptr), saved(false), updateConfirmed(false), subscriptions(new SubscriptionList),
      hidden(false), active(true), frameGone(false) {}

MainWindow::~MainWindow() {
    if (frame)
        frame->setInput(nullptr);
    subscriptions = nullptr;
    delete settings;
}

IWindow* MainWindow::getWindow() const {
    return frame ? frame->getWindow() : nullptr;
}

MainWindow* MainWindow::open(MainWindowStart& start, int showMode) {
    RefPtr<MainWindow> main = new MainWindow;
    main->settings = start.settings;
    start.settings = nullptr;
    main->settingsPath = start.settingsPath;
    main->packageKey = start.packageKey;
    ShellSettings* settings = main->settings;
    main->icon = getResourceCache()->getIcon(programIcon);
    string version = programVersionText();
    main->frame = createTopWindow(nullptr, makeTitle(false, string(), string(), version), main->icon, 0, 0, true,
                                  frameSize);
    IWindow* window = main->frame->getWindow();
    if (!window)
        return nullptr;
    processMainWindow = main;
    MainWindow* raw = main;
    // Until the process lets go of the main window (releaseShellMainWindow).
    main->frame->setInput(raw);
    main->subscriptions->subscribe(window->getDestroyEvent(),
                                   new FunctionListener([raw](IEvent*) { raw->onFrameDestroyed(); }));
    main->windowSettings = createWindowSettings();
    main->windowSettings->loadState(settings->mainWindowSettings);

    main->header = createBorderPane(main->frame);
    main->toolbar = createButtonBar(main->header);
    // Each with its text, and a mnemonic for Alt.
    main->toolbar->addItem(disconnectItem, "&Disconnect", getResourceCache()->getIcon(disconnectIcon), nullptr,
                           "Disconnect");
    main->toolbar->addSpacer(7);
    main->toolbar->addItem(preferencesItem, "Pr&eferences", nullptr, nullptr, "");
    main->toolbar->addItem(helpItem, "&Help", nullptr, nullptr, "");
    main->toolbar->setItemEnabled(disconnectItem, false);
    main->header->setLeft(main->toolbar);
    main->banner = createBanner(main->header);
    main->banner->setWebPage(settings->addresses.webPage);
    main->header->setCenter(main->banner);
    // The server list docks under the toolbar while not connected.
    main->serverDock = createDockArea(main->header, 1);
    main->frame->setTop(main->header);
    main->subscriptions->subscribe(main->toolbar->getClickEvent(disconnectItem), new FunctionListener([raw](IEvent*) {
                                       RefPtr<SessionControl> control = raw->control;
                                       if (control)
                                           control->onDisconnectCommand();
                                   }));
    main->subscriptions->subscribe(main->toolbar->getClickEvent(preferencesItem),
                                   new FunctionListener([raw](IEvent*) { raw->openPreferences(); }));
    main->subscriptions->subscribe(main->toolbar->getClickEvent(helpItem),
                                   new FunctionListener([raw](IEvent*) { raw->openHelp(); }));

    RefPtr<ShellSessionWindows> windows = new ShellSessionWindows(
        [raw](BaseObject* panel, bool shown) { raw->onPanel(panel, shown); }, settings->fetchFileLimit);
    windows->setDeviceActions(start.deviceActions.get());
    windows->setSessionViews(start.sessionViews.get());
    windows->setDesktop(RefPtr<RemoteDesktop>(createShellDesktop(raw)).get());
    main->session = new ClientSession(windows.get());
    // Where the session's editors were last closed ("winmgr-settings").
    main->session->windowSettings()->loadState(settings->sessionWindowSettings);
    main->control = new SessionControl(main, main->session, settings, version);
    if (start.preferred)
        main->control->setPreferredServer(start.preferred);

    // The placement: the saved one when it is sound, else centred.
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    Rect desktop(work.left, work.top, work.right, work.bottom);
    Rect rect = placeWindow(settings->hasPlacement ? &settings->placement : nullptr, frameSize, Point(300, 200),
                            desktop);
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    placement.showCmd = settings->hasPlacement && settings->placement.showCommand == SW_SHOWMAXIMIZED
                            ? SW_SHOWMAXIMIZED
                            : (showMode == SW_SHOWMINNOACTIVE || showMode == SW_SHOWMINIMIZED ? showMode
                                                                                               : SW_SHOWNORMAL);
    placement.rcNormalPosition = {rect.left, rect.top, rect.right, rect.bottom};
    SetWindowPlacement(window->getHandle(), &placement);
    window->layout();

    RefPtr<TrayIcon> tray = new TrayIcon(window->getHandle(), statusIcon(0), 0);
    tray->setCallbackMessage(trayMessage);
    tray->setTooltip(makeTitle(false, string(), string(), version));
    tray->setHidden(settings->preferences.hideTrayIcon);
    setTrayIcon(tray);

    window->update();
    main->control->start();
    if (!start.settingsProblem.empty())
        main->lastBox = showMessageBox(main->frame, "Settings", start.settingsProblem, nullptr);
    if (!start.commandLineProblem.empty())
        main->lastBox = showMessageBox(main->frame, "Command line", start.commandLineProblem, nullptr);
    return main;
}

void MainWindow::layoutFrame() {
    if (IWindow* window = getWindow()) {
        window->layout();
        window->invalidate(true);
    }
}

void MainWindow::setTitle(const string& title) {
    if (frameGone)
        return;
    if (IWindow* window = getWindow())
        window->setText(title);
    if (TrayIcon* tray = getTrayIcon())
        tray->setTooltip(title);
}

void MainWindow::setStatusText(const string& text, StatusField field) {
    if (frameGone || unsigned(field) > 2)
        return;
    bool changed = statusTexts[field] != text;
    statusTexts[field] = text;
    if (field == sessionState && changed)
        statusTexts[serverTraffic].clear();
    bool wanted = settings->preferences.statusBar;
    if (!statusBar && wanted) {
        statusBar = createStatusBar(frame);
        for (int id = 0; id < 3; ++id) {
            statusBar->addTextField(id);
            statusBar->setWidth(id, statusWidths[id]);
            statusBar->setText(id, statusTexts[id]);
        }
        frame->setBottom(statusBar);
        layoutFrame();
        return;
    }
    if (statusBar && !wanted) {
        frame->setBottom(nullptr);
        if (IWindow* window = statusBar->getWindow())
            window->destroy();
        statusBar = nullptr;
        layoutFrame();
        return;
    }
    if (statusBar && changed) {
        statusBar->setText(field, text);
        if (field == sessionState)
            statusBar->setText(serverTraffic, string());
    }
}

void MainWindow::enableDisconnect(bool enabled) {
    if (!frameGone)
        toolbar->setItemEnabled(disconnectItem, enabled);
}

void MainWindow::showServerList(bool shown) {
    if (frameGone)
        return;
    if (shown && !serverListPane) {
        MainWindow* raw = this;
        serverListPane = new ServerListPane(
            serverDock->getPane(), settings->servers,
            [raw] {
                RefPtr<SessionControl> control = raw->control;
                if (control)
                    control->connectIfRequested();
            },
            // A saved server reaches the disk now: a crash later keeps it.
            [raw] { raw->writeSettings(); });
        serverListPane->setAsker([raw](const string& title, const string& text, const function<void(bool)>& answer) {
            return raw->askQuestion(title, text, answer);
        });
        serverListPane->setTeller([raw](const string& title, const string& text) {
            if (!raw->frameGone)
                raw->lastBox = showMessageBox(raw->frame, title, text, nullptr);
        });
        serverDock->add(serverListPane);
        layoutFrame();
        focusView(serverListPane->getWindow());
    } else if (!shown && serverListPane) {
        serverDock->remove(serverListPane);
        serverListPane = nullptr;
        layoutFrame();
        if (panelView)
            focusView(panelView->getWindow());
    }
}

void MainWindow::focusView(IWindow* view) {
    IWindow* window = getWindow();
    if (!view || !view->getHandle() || !window || GetActiveWindow() != window->getHandle())
        return;
    // Only when the focus went with the view it was in (nowhere, or on the
    // frame or a pane that holds no control): a control the user chose
    // elsewhere in the frame keeps it.
    HWND focus = GetFocus();
    HWND frame = window->getHandle();
    if (focus && focus != frame && IsChild(frame, focus) && !(GetWindowLongW(focus, GWL_EXSTYLE) & WS_EX_CONTROLPARENT))
        return;
    focusFirst(view);
}

void MainWindow::keepPanelState() {
    if (panelView && panelView->getObjectTable())
        panelView->getObjectTable()->saveState(settings->panelSettings);
    PanelView* shown = panelView ? panelView->getPanelView() : nullptr;
    if (shown && shown->panelObject()) {
        keptViews = shown->contentStates();
        keptViewsKey = panelViewsKey(shown->panelObject()->id);
    }
}

string MainWindow::panelViewsKey(uint32_t panelId) const {
    ServerEntry* entry = session ? session->serverEntry() : nullptr;
    if (!entry)
        return string();
    return entry->address + " " + formatNumber(uint32_t(entry->port), 10) + " " +
           formatNumber(uint32_t(entry->portSecure), 10) + " " + formatNumber(panelId, 10);
}

void MainWindow::onPanel(BaseObject* panel, bool shown) {
    if (frameGone)
        return;
    if (panelView) {
        // Its table's order and widths come back with the next panel.
        keepPanelState();
        frame->setCenter(nullptr);
        if (IWindow* window = panelView->getWindow())
            window->destroy();
        panelView = nullptr;
    }
    if (shown) {
        // A panel the server names but does not have is said so.
        panelView = new LoginPanelView(frame, session, panel, session->panelId());
        if (ObjectTable* table = panelView->getObjectTable())
            table->loadState(settings->panelSettings);
        // The same panel of the same server again: its views as they were.
        if (panel && !keptViews.empty() && keptViewsKey == panelViewsKey(panel->id))
            panelView->keepViews(keptViews);
        frame->setCenter(panelView);
    }
    layoutFrame();
    if (panelView)
        focusView(panelView->getWindow());
}

void MainWindow::setTrayStatus(uint32_t status) {
    if (TrayIcon* tray = getTrayIcon())
        tray->setIcon(statusIcon(status));
}

void MainWindow::openUpdate(const string& version) {
    UpdateSettings update;
    update.programFolder = getExeDirectory();
    update.host = settings->addresses.updateHost;
    update.resolver = settings->addresses.updateResolver;
    update.key = packageKey;
    UpdateHooks hooks;
    RefPtr<SessionControl> held = control;
    hooks.installing = [held](const string& installing) { held->updateInstalling(installing); };
    hooks.failed = [held](const string& failed, const string& reason) { held->updateFailed(failed, reason); };
    hooks.quit = [] { PostQuitMessage(0); };
    openUpdateWindow(getWindow() ? getWindow()->getHandle() : nullptr, session, session->fileStore(), version, update,
                     hooks);
}

void MainWindow::sessionConnected() {
    // A table read in part is said at every connect that has one.
    string unread = session ? session->describeUnreadTables() : string();
    if (!unread.empty() && !frameGone)
        lastBox = showMessageBox(frame, "Tables not read whole", unread, nullptr);
    // The first connect of an updated program settles its update.
    if (updateConfirmed)
        return;
    updateConfirmed = true;
    confirmUpdateConnected();
}

RefPtr<Request> MainWindow::askQuestion(const string& title, const string& text, const function<void(bool)>& answer) {
    if (frameGone)
        return nullptr;
    RefPtr<QuestionBox> question = new QuestionBox(frame, title, text, answer);
    if (!question->getBox())
        return nullptr;
    lastBox = question->getBox();
    return question;
}

void MainWindow::tellClosedWindows(const string& reason, const vector<string>& titles) {
    if (frameGone)
        return;
    // One box names every window closed since the user last read it.
    closedUnread.insert(closedUnread.end(), titles.begin(), titles.end());
    string text = "The connection to the server ended";
    if (!reason.empty())
        text += " (" + reason + ")";
    text += ". These windows of the session were closed; what they showed and what was typed into them is gone:";
    for (const string& title : closedUnread)
        text += "\r\n    " + title;
    // The box before names fewer: it goes, its answer no longer counts.
    uint32_t generation = ++closedGeneration;
    if (closedBox)
        closedBox->close();
    RefPtr<MainWindow> held = this;
    closedBox = showMessageBox(frame, "Windows closed", text, eventFunction<ValueEvent>([held, generation](ValueEvent*) {
        if (held->closedGeneration != generation)
            return;
        held->closedUnread.clear();
        held->closedBox = nullptr;
    }));
    lastBox = closedBox;
}

void MainWindow::closeProgram() {
    saveSettings();
    if (IWindow* window = getWindow())
        window->destroy();
}

void MainWindow::openPreferences() {
    if (windowSettings->activate("preferences", 0, true))
        return;
    // The status line follows its flag at once.
    MainWindow* raw = this;
    RefPtr<TopWindow> dialog = createPreferencesDialog(frame, &settings->preferences, [raw] {
        raw->setStatusText(raw->statusTexts[sessionState], sessionState);
        raw->writeSettings();
    });
    if (dialog->getWindow())
        windowSettings->addWindow(dialog, "preferences", 0, 0);
}

void MainWindow::openHelp() {
    string error;
    if (!openProgram(settings->addresses.helpPage, string(), string(), "help: ", &error))
        lastBox = showMessageBox(
            frame, "Help", "The help page " + settings->addresses.helpPage + " cannot be opened: " + error, nullptr);
}

void MainWindow::saveSettings() {
    if (saved)
        return;
    saved = true;
    writeSettings();
}

void MainWindow::writeSettings() {
    windowSettings->saveState(settings->mainWindowSettings);
    keepPanelState();
    if (session)
        session->windowSettings()->saveState(settings->sessionWindowSettings);
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    IWindow* window = getWindow();
    if (window && window->getHandle() && GetWindowPlacement(window->getHandle(), &placement)) {
        settings->hasPlacement = true;
        settings->placement.flags = placement.flags;
        settings->placement.showCommand = placement.showCmd;
        settings->placement.minimised = Point(placement.ptMinPosition.x, placement.ptMinPosition.y);
        settings->placement.maximised = Point(placement.ptMaxPosition.x, placement.ptMaxPosition.y);
        settings->placement.normal = Rect(placement.rcNormalPosition.left, placement.rcNormalPosition.top,
                                          placement.rcNormalPosition.right, placement.rcNormalPosition.bottom);
    }
    Message message;
    settings->save(message);
    string problem;
    if (!writeSettingsFile(settingsPath, message, problem)) {
        debugLog() << "settings: " << problem << endl;
        // Told when it happens: while the window lives in its own box, which
        // leaves the window working (the next save tries again).
        if (!saved && frame && !frameGone && getWindow() && getWindow()->getHandle())
            lastBox = showMessageBox(frame, "Settings not saved", problem, nullptr);
        else
            MessageBoxW(nullptr, reinterpret_cast<LPCWSTR>(WideString(problem).text), L"Settings not saved",
                        MB_OK | MB_ICONWARNING);
    }
}

void MainWindow::onFrameDestroyed() {
    RefPtr<MainWindow> hold = this;
    // Written while the frame still has its placement.
    saveSettings();
    frameGone = true;
    session->disconnect();
    if (control)
        control->stop();
    setTrayIcon(nullptr);
    serverListPane = nullptr;
    panelView = nullptr;
    PostQuitMessage(0);
}

void MainWindow::tellCommonDialogs() {
    if (CommonDialogs* dialogs = getCommonDialogs())
        dialogs->showAll(DialogShow().front(active).hidden(hidden));
}

void MainWindow::hideToTray() {
    if (TrayIcon* tray = getTrayIcon())
        tray->setHidden(false);
    if (IWindow* window = getWindow())
        ShowWindow(window->getHandle(), SW_HIDE);
    hidden = true;
    tellCommonDialogs();
}

void MainWindow::showFromTray() {
    IWindow* window = getWindow();
    if (!window)
        return;
    HWND handle = window->getHandle();
    ShowWindow(handle, IsIconic(handle) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(handle);
    hidden = false;
    if (TrayIcon* tray = getTrayIcon())
        tray->setHidden(settings->preferences.hideTrayIcon);
    tellCommonDialogs();
}

bool MainWindow::onUndo() {
    if (Confirmer* confirmer = session->confirmer())
        confirmer->undo();
    return true;
}

bool MainWindow::onRedo() {
    if (Confirmer* confirmer = session->confirmer())
        confirmer->redo();
    return true;
}

bool MainWindow::onClose() {
    // Through the disconnect, which may ask first; the frame goes when the
    // session has ended (closeProgram).
    RefPtr<SessionControl> held = control;
    if (held)
        held->onClose();
    return true;
}

bool MainWindow::onMinimized() {
    if (settings->preferences.hideOnMinimize && !hidden && getTrayIcon())
        hideToTray();
    return false;
}

bool MainWindow::onActivate(bool nowActive, bool minimized) {
    const ClientPreferences& preferences = settings->preferences;
    if (preferences.hideOnMinimize) {
        if (nowActive && hidden)
            showFromTray();
        else if (minimized && !hidden)
            hideToTray();
    }
    if (TrayIcon* tray = getTrayIcon())
        tray->setHidden(preferences.hideTrayIcon && !hidden);
    return false;
}

bool MainWindow::onProgramActivate(bool nowActive) {
    if (nowActive && hidden)
        showFromTray();
    if (nowActive != active) {
        active = nowActive;
        tellCommonDialogs();
    }
    return false;
}

bool MainWindow::onTray(TrayInput input) {
    IWindow* window = getWindow();
    HWND handle = window ? window->getHandle() : nullptr;
    if (input == TrayInput::doubleClick && handle) {
        if (hidden || IsIconic(handle)) {
            showFromTray();
        } else if (settings->preferences.hideOnMinimize) {
            ShowWindow(handle, SW_MINIMIZE);
            if (!hidden)
                hideToTray();
        } else {
            ShowWindow(handle, SW_MINIMIZE);
        }
    } else if (input == TrayInput::balloonClick) {
        showFromTray();
    }
    return true;
}

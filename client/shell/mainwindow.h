#pragma once
// The main window: the frame with the toolbar (Disconnect, Preferences,
// Help) and the banner in its header, the server list pane under them
// while not connected, the login panel in its centre once connected, and
// the status line (the client's and the server's traffic, the session's
// state). Its handling of the session is SessionControl's; this is the
// window it drives: title, status line, tray icon, questions, hiding to the
// notification area, the preferences, and the settings file written when
// the frame closes.

#include "client/framework/deviceactions.h"
#include "client/framework/sessionviews.h"
#include "client/session/clientsession.h"
#include "client/shell/packagesignature.h"
#include "client/shell/sessioncontrol.h"
#include "client/shell/shellsettings.h"
#include "gui/messagebox.h"
#include "gui/windowinput.h"
#include "core/map.h"
#include "core/refptr.h"
#include "core/text.h"

class Banner;
class DockArea;
class BorderPane;
class ButtonBar;
class Icon;
class IWindow;
class LoginPanelView;
class ServerListPane;
class StatusBar;
class SubscriptionList;
class TopWindow;
class WindowSettings;

struct MainWindowStart {
    // The settings as read (owned by the main window from here on).
    ShellSettings* settings = nullptr;
    // The server of "--connect", or null.
    RefPtr<ServerEntry> preferred;
    // Problems met while reading the settings, shown in a message box.
    string settingsProblem;
    // What of the command line was not taken, shown in a message box.
    string commandLineProblem;
    string settingsPath;
    // The key the self-update checks packages against.
    PackageKey packageKey;
    // The network tools' actions on devices that the session's menus and
    // rows offer (the program entry gives the tools layer's); null: none.
    RefPtr<DeviceActions> deviceActions;
    // The object views' services and windows of the session (the program
    // entry gives the views'); null: none.
    RefPtr<SessionViews> sessionViews;
};

class MainWindow : public SessionControlView, public WindowInput {
public:
    enum : int { disconnectItem = 1, preferencesItem = 8, helpItem = 9 };
    enum : uint32_t { trayMessage = trayCallbackMessage };

    // Opens the frame at its saved placement (or centred), makes the tray
    // icon and starts the session; with autoConnect (or a preferred
    // server) it connects. Answers null when the frame cannot be made.
    static MainWindow* open(MainWindowStart& start, int showMode);
    ~MainWindow() override;

    // SessionControlView.
    void setTitle(const string& title) override;
    void setStatusText(const string& text, StatusField field) override;
    void enableDisconnect(bool enabled) override;
    void showServerList(bool shown) override;
    void setTrayStatus(uint32_t status) override;
    void openUpdate(const string& version) override;
    void sessionConnected() override;
    RefPtr<Request> askQuestion(const string& title, const string& text, const function<void(bool)>& answer) override;
    void closeProgram() override;
    void writeSettings() override;
    void tellClosedWindows(const string& reason, const vector<string>& titles) override;

    void openPreferences();
    void openHelp();
    // Writes the settings file when the program ends (once per run); a
    // failure is told in a box.
    void saveSettings();

    IWindow* getWindow() const;
    TopWindow* getFrame() const { return frame; }
    ButtonBar* getToolbar() const { return toolbar; }
    Banner* getBanner() const { return banner; }
    StatusBar* getStatusBar() const { return statusBar; }
    ServerListPane* getServerListPane() const { return serverListPane; }
    LoginPanelView* getPanelView() const { return panelView; }
    ClientSession* getSession() const { return session; }
    SessionControl* getControl() const { return control; }
    ShellSettings* getSettings() const { return settings; }
    WindowSettings* getWindowSettings() const { return windowSettings; }
    const string& getStatusText(StatusField field) const { return statusTexts[field]; }
    bool isHidden() const { return hidden; }
    // The last question or message box shown (tests).
    MessageBox* getLastBox() const { return lastBox; }

private:
    friend void releaseShellMainWindow();
    MainWindow();
    // The frame's messages.
    bool onUndo() override;
    bool onRedo() override;
    bool onClose() override;
    bool onMinimized() override;
    bool onActivate(bool nowActive, bool minimized) override;
    bool onProgramActivate(bool nowActive) override;
    bool onTray(TrayInput input) override;
    void onFrameDestroyed();
    void onPanel(BaseObject* panel, bool shown);
    // The login panel's table state into the settings, and what the user
    // made of its views for the next connect to that panel.
    void keepPanelState();
    // The login panel's server and panel, as the kept views name them.
    string panelViewsKey(uint32_t panelId) const;
    // The focus to the first control of a new view when it was lost with
    // the view that held it.
    void focusView(IWindow* view);
    void hideToTray();
    void showFromTray();
    void tellCommonDialogs();
    void layoutFrame();

    ShellSettings* settings;
    string settingsPath;
    PackageKey packageKey;
    bool saved;
    bool updateConfirmed;
    RefPtr<Icon> icon;
    RefPtr<TopWindow> frame;
    RefPtr<BorderPane> header;
    RefPtr<ButtonBar> toolbar;
    RefPtr<Banner> banner;
    RefPtr<DockArea> serverDock;
    RefPtr<ServerListPane> serverListPane;
    RefPtr<LoginPanelView> panelView;
    RefPtr<StatusBar> statusBar;
    RefPtr<WindowSettings> windowSettings;
    RefPtr<SubscriptionList> subscriptions;
    RefPtr<ClientSession> session;
    RefPtr<SessionControl> control;
    RefPtr<MessageBox> lastBox;
    // The box naming the windows lost connections closed, and those not
    // yet acknowledged.
    RefPtr<MessageBox> closedBox;
    vector<string> closedUnread;
    uint32_t closedGeneration = 0;
    // The views of the panel last shown (a map's zoom, say), by element,
    // and the server and panel they belong to: a reconnect keeps them.
    map<uint32_t, Message> keptViews;
    string keptViewsKey;
    string statusTexts[3];
    bool hidden;
    bool active;
    bool frameGone;
};

// The main window of this process (null before it opens and after its
// release).
MainWindow* getShellMainWindow();
// Lets go of it once its frame is gone (after the main loop; tests).
void releaseShellMainWindow();

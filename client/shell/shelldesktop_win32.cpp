#include "gui/win32.h"

#include "client/shell/shelldesktop.h"

#include "client/framework/soundplayer.h"
#include "client/framework/speechvoice.h"
#include "client/shell/mainwindow.h"
#include "client/shell/programstarter.h"
#include "client/shell/trayicon.h"
#include "gui/window.h"

namespace {

class MainWindowDesktop : public RemoteDesktop {
public:
    explicit MainWindowDesktop(MainWindow* main) : main(main) {}

    HWND handle() {
        IWindow* window = main ? main->getWindow() : nullptr;
        return window ? window->getHandle() : nullptr;
    }
    bool isMainMinimised() override {
        HWND window = handle();
        return (main && main->isHidden()) || (window && IsIconic(window));
    }
    void flashMain() override {
        if (HWND window = handle())
            FlashWindow(window, TRUE);
    }
    void beep() override { MessageBeep(0xFFFFFFFF); }
    void playSound(const string& path) override { getSoundPlayer()->play(path, nullptr); }
    void speak(const string& text, uint32_t rate, uint32_t volume) override {
        getSpeechVoice()->speak(text, int(rate), int(volume));
    }
    void showBalloon(const string& title, const string& text) override {
        if (TrayIcon* tray = getTrayIcon())
            tray->showBalloon(title, text);
    }
    bool execute(const string& command) override {
        string file;
        string parameters;
        splitRemoteCommand(command, file, parameters);
        if (file.empty())
            return false;
        return openProgram(file, parameters, string(), "remote command: ");
    }
    RemoteCommandPolicy commandPolicy() override {
        ShellSettings* settings = main ? main->getSettings() : nullptr;
        return settings ? remoteCommandPolicy(settings->preferences) : RemoteCommandPolicy();
    }

private:
    MainWindow* main;
};

}  // namespace

RefPtr<RemoteDesktop> createShellDesktop(MainWindow* main) {
    return new MainWindowDesktop(main);
}

// The sound back end over the platform's media control interface: each
// file is its own "waveaudio" device, played with MCI_NOTIFY to a hidden
// message window, whose MM_MCINOTIFY messages come back through the main
// loop as the player's end notifications.

#include <windows.h>
#include <mmsystem.h>

#include "client/framework/soundplayer.h"

#include "base/messagewindow.h"
#include "base/msgevent.h"
#include "base/widestring.h"

namespace {

string mciErrorText(MCIERROR error) {
    WCHAR text[1024];
    if (!mciGetErrorStringW(error, text, 1024))
        return "unknown error";
    return wideToUtf8(reinterpret_cast<const char16_t*>(text), -1);
}

class MciSoundBackend : public SoundBackend {
public:
    MciSoundBackend() : player(nullptr) {
        listener = listenerOf(this, &MciSoundBackend::onMessage);
        window = createMessageWindow(listener, MM_MCINOTIFY);
    }
    ~MciSoundBackend() override { window = nullptr; }

    int32_t open(const string& path, const string& alias, string& error) override {
        WideString wideType("waveaudio");
        WideString widePath(path);
        WideString wideAlias(alias);
        MCI_OPEN_PARMSW parameters = {};
        parameters.lpstrDeviceType = reinterpret_cast<LPCWSTR>(wideType.text);
        parameters.lpstrElementName = reinterpret_cast<LPCWSTR>(widePath.text);
        parameters.lpstrAlias = reinterpret_cast<LPCWSTR>(wideAlias.text);
        MCIERROR result = mciSendCommandW(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT | MCI_OPEN_ALIAS,
                                          reinterpret_cast<DWORD_PTR>(&parameters));
        if (result) {
            error = mciErrorText(result);
            return -1;
        }
        return int32_t(parameters.wDeviceID);
    }
    bool play(int32_t device) override {
        if (!window)
            return false;
        MCI_PLAY_PARMS parameters = {};
        parameters.dwCallback = reinterpret_cast<DWORD_PTR>(window->getHandle());
        return mciSendCommandW(MCIDEVICEID(device), MCI_PLAY, MCI_NOTIFY, reinterpret_cast<DWORD_PTR>(&parameters)) ==
               0;
    }
    void pause(int32_t device) override { command(device, MCI_PAUSE); }
    void resume(int32_t device) override { command(device, MCI_RESUME); }
    void stop(int32_t device) override { command(device, MCI_STOP); }
    void close(int32_t device) override { command(device, MCI_CLOSE); }
    void setPlayer(SoundPlayer* to) override { player = to; }

private:
    void command(int32_t device, UINT message) {
        MCI_GENERIC_PARMS parameters = {};
        mciSendCommandW(MCIDEVICEID(device), message, 0, reinterpret_cast<DWORD_PTR>(&parameters));
    }
    void onMessage(IMsgEvent* event) {
        if (player)
            player->onNotify(int32_t(event->lParam), event->wParam == MCI_NOTIFY_SUCCESSFUL);
    }

    RefPtr<EventListener> listener;
    RefPtr<MessageWindow> window;
    SoundPlayer* player;
};

}  // namespace

RefPtr<SoundBackend> createPlatformSoundBackend() {
    return new MciSoundBackend;
}

#include <windows.h>

#include "client/shell/mainframe.h"

#include "base/log.h"
#include "base/numbertext.h"
#include "base/programversion.h"
#include "base/widestring.h"
#include "client/shell/sessioncontrol.h"
#include "client/shell/settingsfile.h"
#include "client/shell/shellsessionwindows.h"
#include "client/shell/trayicon.h"
#include "client/shell/updatewindow.h"
#include "common/basetypes.h"
#include "common/devicetypes.h"
#include "common/filetools.h"
#include "common/mirrorregistry.h"
#include "common/networktypes.h"
#include "gui/resourcecache.h"

static_assert(sizeof(WINDOWPLACEMENT) == windowPlacementSize, "the stored placement record is 44 bytes");

namespace {

const wchar_t frameClass[] = L"vesk_main";
const int buttonId = 1;

const char* const statusNames[] = {"unknown", "up", "partially down", "down", "acked"};
// The pictures of the states 0 to 4.
const int statusPictures[] = {2012, 2010, 2013, 2009, 2011};
const UINT trayMessage = 0x8001;

class MainFrame : public SessionControlView {
public:
    HWND window = nullptr;
    HWND button = nullptr;
    ShellSettings* settings = nullptr;
    string settingsPath;
    RefPtr<ClientSession> session;
    RefPtr<SessionControl> control;
    RefPtr<Timer> answerTimer;
    RefPtr<Timer> repaintTimer;
    string stateText;
    string noticeText;
    uint32_t status = 0;
    bool saved = false;

    ~MainFrame() override { delete settings; }

    void setTitle(const string& title) override {
        if (window)
            SetWindowTextW(window, reinterpret_cast<LPCWSTR>(WideString(title).text));
        if (TrayIcon* tray = getTrayIcon())
            tray->setTooltip(title);
    }
    void setStatusText(const string& text, StatusField field) override {
        if (field != sessionState || text == stateText)
            return;
        stateText = text;
        invalidate();
    }
    void enableDisconnect(bool enabled) override {
        if (button)
            SetWindowTextW(button, enabled ? L"Disconnect" : L"Connect");
    }
    void setTrayStatus(uint32_t value) override {
        status = value < 5 ? value : 0;
        if (TrayIcon* tray = getTrayIcon())
            tray->setIcon(getResourceCache()->getIcon(statusPictures[status]));
        invalidate();
    }

    // Hides to the notification area, or shows the frame again.
    void hideToTray(bool hide) {
        TrayIcon* tray = getTrayIcon();
        if (hide) {
            if (tray)
                tray->setHidden(false);
            ShowWindow(window, SW_HIDE);
        } else {
            ShowWindow(window, SW_RESTORE);
            SetForegroundWindow(window);
            if (tray && settings->preferences.hideTrayIcon)
                tray->setHidden(true);
        }
    }
    void openUpdate(const string& version) override {
        UpdateSettings update;
        update.programFolder = getExeDirectory();
        openUpdateWindow(window, session, session->fileStore(), version, update, [] { PostQuitMessage(0); });
    }
    RefCounted* askQuestion(const string& title, const string& text, const function<void(bool)>& answer) override {
        int chosen = MessageBoxW(window, reinterpret_cast<LPCWSTR>(WideString(text).text),
                                 reinterpret_cast<LPCWSTR>(WideString(title).text), MB_YESNO | MB_ICONQUESTION);
        bool yes = chosen == IDYES;
        RefPtr<RefCounted> handle = new RefCounted;
        RefCounted* raw = handle;
        // The answer comes from the loop, as a modeless question's would;
        // a question closed before it gives no answer.
        answerTimer = new Timer(0, [this, answer, yes, handle] {
            if (handle->referenceCount() > 1)
                answer(yes);
        });
        return raw;
    }
    void closeProgram() override {
        saveSettings();
        if (window)
            DestroyWindow(window);
    }

    void invalidate() {
        if (window)
            InvalidateRect(window, nullptr, TRUE);
    }

    void saveSettings() {
        if (saved)
            return;
        saved = true;
        WINDOWPLACEMENT placement = {};
        placement.length = sizeof placement;
        if (window && GetWindowPlacement(window, &placement)) {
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
            MessageBoxW(window, reinterpret_cast<LPCWSTR>(WideString(problem).text), L"Settings not saved",
                        MB_OK | MB_ICONWARNING);
        }
    }

    size_t count(AMirror* mirror) { return mirror ? mirror->size() : 0; }

    void paint(HDC dc) {
        RECT area;
        GetClientRect(window, &area);
        area.left += 16;
        area.top += 48;
        string text = stateText;
        if (session->state() == SessionConnected) {
            MirrorRegistry* mirrors = session->registry();
            text += "\r\n\r\nNetwork status: ";
            text += statusNames[status < 5 ? status : 0];
            text += "\r\nDevices: " + formatNumber(uint32_t(count(getMirror<Device>(mirrors))), 10);
            text += "\r\nServices: " + formatNumber(uint32_t(count(getMirror<Service>(mirrors))), 10);
            text += "\r\nNetworks: " + formatNumber(uint32_t(count(getMirror<Network>(mirrors))), 10);
            text += "\r\nNetwork maps: " + formatNumber(uint32_t(count(getMirror<NetworkMap>(mirrors))), 10);
            text += "\r\nPanel: " + formatNumber(session->panelId(), 10);
        }
        if (!noticeText.empty())
            text += "\r\n\r\n" + noticeText;
        SetBkMode(dc, TRANSPARENT);
        DrawTextW(dc, reinterpret_cast<LPCWSTR>(WideString(text).text), -1, &area, DT_LEFT | DT_TOP | DT_WORDBREAK);
    }
};

LRESULT CALLBACK frameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MainFrame* frame = reinterpret_cast<MainFrame*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_NCCREATE: {
        CREATESTRUCTW* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        break;
    }
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        if (frame)
            frame->paint(dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_COMMAND:
        if (frame && LOWORD(wParam) == buttonId) {
            RefPtr<SessionControl> control = frame->control;
            if (frame->session->state() == SessionDisconnected)
                control->connectRequested();
            else
                control->onDisconnectCommand();
            return 0;
        }
        break;
    case WM_SIZE:
        if (frame && wParam == SIZE_MINIMIZED && frame->settings->preferences.hideOnMinimize && getTrayIcon())
            frame->hideToTray(true);
        break;
    case trayMessage:
        if (frame && (lParam == WM_LBUTTONDBLCLK || lParam == 0x405)) {
            if (!IsWindowVisible(window) || IsIconic(window))
                frame->hideToTray(false);
            else
                ShowWindow(window, SW_MINIMIZE);  // WM_SIZE hides it when so set
        }
        return 0;
    case WM_CLOSE:
        if (frame && frame->control) {
            RefPtr<SessionControl> control = frame->control;
            control->onClose();
            return 0;
        }
        break;
    case WM_DESTROY:
        if (frame) {
            frame->session->disconnect();
            setTrayIcon(nullptr);
            frame->saveSettings();
            frame->control = nullptr;
            frame->repaintTimer = nullptr;
            frame->window = nullptr;
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            frame->release();
        }
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void repaintLater(MainFrame* frame) {
    // What the mirrors hold changes with every push: the least form shows
    // it again every second.
    frame->repaintTimer = new Timer(1000, [frame] {
        frame->invalidate();
        repaintLater(frame);
    });
}

}  // namespace

bool openMainFrame(void* instance, int showMode, MainFrameStart& start) {
    HINSTANCE module = static_cast<HINSTANCE>(instance);
    WNDCLASSEXW kind = {};
    kind.cbSize = sizeof kind;
    kind.lpfnWndProc = frameProcedure;
    kind.hInstance = module;
    kind.hCursor = LoadCursorW(nullptr, (LPCWSTR)IDC_ARROW);
    kind.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    kind.lpszClassName = frameClass;
    if (!RegisterClassExW(&kind))
        return false;
    MainFrame* frame = new MainFrame;
    frame->retain();
    frame->settings = start.settings;
    start.settings = nullptr;
    frame->settingsPath = start.settingsPath;
    frame->noticeText = start.settingsProblem;
    HWND window = CreateWindowExW(0, frameClass, L"vesk", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                                  CW_USEDEFAULT, 700, 500, nullptr, nullptr, module, frame);
    if (!window) {
        frame->release();
        return false;
    }
    frame->window = window;
    frame->button = CreateWindowExW(0, L"BUTTON", L"Connect", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 16, 10, 110, 26,
                                    window, reinterpret_cast<HMENU>(intptr_t(buttonId)), module, nullptr);
    SendMessageW(frame->button, WM_SETFONT, WPARAM(GetStockObject(DEFAULT_GUI_FONT)), TRUE);

    // The placement: the saved one when it is sound, else centred.
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    Rect desktop(work.left, work.top, work.right, work.bottom);
    ShellSettings* settings = frame->settings;
    Rect rect = placeWindow(settings->hasPlacement ? &settings->placement : nullptr, Point(700, 500),
                            Point(300, 200), desktop);
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    placement.showCmd = settings->hasPlacement && settings->placement.showCommand == SW_SHOWMAXIMIZED
                            ? SW_SHOWMAXIMIZED
                            : (showMode == SW_SHOWMINNOACTIVE || showMode == SW_SHOWMINIMIZED ? showMode : SW_SHOWNORMAL);
    placement.rcNormalPosition = {rect.left, rect.top, rect.right, rect.bottom};
    SetWindowPlacement(window, &placement);

    RefPtr<TrayIcon> tray = new TrayIcon(window, getResourceCache()->getIcon(statusPictures[0]), 0);
    tray->setCallbackMessage(trayMessage);
    tray->setHidden(settings->preferences.hideTrayIcon);
    setTrayIcon(tray);

    frame->session = new ClientSession(new ShellSessionWindows([frame](BaseObject*) { frame->invalidate(); }));
    frame->control = new SessionControl(frame, frame->session, settings, programVersionText());
    if (start.preferred)
        frame->control->setPreferredServer(start.preferred);
    UpdateWindow(window);
    frame->control->start();
    repaintLater(frame);
    return true;
}

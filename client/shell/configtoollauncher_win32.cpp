#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>

#include "client/shell/configtoollaunchermode.h"

#include "base/formatstring.h"
#include "base/widestring.h"
#include "client/shell/configtoollauncher.h"
#include "client/shell/settingsfile.h"
#include "client/shell/shellsettings.h"
#include "client/shell/transferprogress.h"
#include "common/filetools.h"
#include "core/platform/clock.h"
#include "core/platform/platform.h"

namespace {

const wchar_t* const progressClass = L"vesk_quorbe_progress";
const wchar_t* const lookupClass = L"vesk_quorbe_lookup";
const char* const errorTitle = "Zorvanix Quorbe Error";
const char* const questionTitle = "Zorvanix Quorbe";
const UINT lookupDone = 0x401;
const UINT_PTR lookupTimer = 1;

enum {
    statusLine = 203,
    progressBar = 204,
    timeLine = 205,
    speedLine = 206,
    timeLabel = 207,
    speedLabel = 208,
};

HINSTANCE moduleInstance = nullptr;

void setText(HWND control, const string& text) {
    WideString wide(text);
    SetWindowTextW(control, (LPCWSTR)wide.text);
}

// Keeps the windows alive while the sockets wait: up to 10 messages a turn.
void pumpMessages() {
    MSG message;
    for (int i = 0; i < 10 && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE); ++i) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// The Cancel button ends the process at once.
LRESULT CALLBACK progressProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL)
            ExitProcess(1);
        return 0;
    case WM_CLOSE:
        ExitProcess(1);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class ProgressWindow : public LauncherWindow {
public:
    ProgressWindow() : window(nullptr) {}
    ~ProgressWindow() override { close(); }

    void show() override {
        WNDCLASSEXW kind = {};
        kind.cbSize = sizeof kind;
        kind.lpfnWndProc = progressProcedure;
        kind.hInstance = moduleInstance;
        kind.hCursor = LoadCursorW(nullptr, (LPCWSTR)IDC_ARROW);
        kind.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
        kind.lpszClassName = progressClass;
        RegisterClassExW(&kind);
        // 220 x 80 dialog units.
        LONG units = GetDialogBaseUnits();
        int width = MulDiv(220, LOWORD(units), 4);
        int height = MulDiv(80, HIWORD(units), 8);
        RECT area = {0, 0, width, height};
        DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
        AdjustWindowRectEx(&area, style, FALSE, 0);
        int outerWidth = area.right - area.left;
        int outerHeight = area.bottom - area.top;
        RECT desktop;
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &desktop, 0);
        window = CreateWindowExW(0, progressClass, L"Zorvanix Quorbe", style,
                                 desktop.left + (desktop.right - desktop.left - outerWidth) / 2,
                                 desktop.top + (desktop.bottom - desktop.top - outerHeight) / 2, outerWidth,
                                 outerHeight, nullptr, nullptr, moduleInstance, nullptr);
        if (!window)
            return;
        int margin = 8;
        int line = height / 7;
        control(L"STATIC", statusLine, margin, margin, width - 2 * margin, line);
        HWND bar = control(PROGRESS_CLASSW, progressBar, margin, margin + line, width - 2 * margin, line);
        SendMessageW(bar, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
        control(L"STATIC", timeLabel, margin, margin + 2 * line, width / 4, line);
        control(L"STATIC", timeLine, margin + width / 4, margin + 2 * line, width - width / 4 - 2 * margin, line);
        control(L"STATIC", speedLabel, margin, margin + 3 * line, width / 4, line);
        control(L"STATIC", speedLine, margin + width / 4, margin + 3 * line, width - width / 4 - 2 * margin, line);
        HWND cancel = control(L"BUTTON", IDCANCEL, width - margin - 80, height - margin - line - 4, 80, line + 4);
        SetWindowTextW(cancel, L"Cancel");
        ShowWindow(window, SW_SHOWNORMAL);
        UpdateWindow(window);
    }

    void setStatus(const string& text) override { setItem(statusLine, text); }
    void setTitle(const string& text) override {
        if (window)
            setText(window, text);
    }
    void startProgress(uint64_t total) override {
        progress.start(total, platform::tickMillis());
        setItem(timeLabel, "Time left:");
        setItem(speedLabel, "Transfer rate:");
    }
    void onProgress(size_t bytes) override {
        TransferProgress::Lines lines;
        if (!progress.add(bytes, platform::tickMillis(), lines))
            return;
        if (window)
            SendDlgItemMessageW(window, progressBar, PBM_SETPOS, lines.position, 0);
        setItem(timeLine, lines.timeLeft);
        setItem(speedLine, lines.speed);
    }
    void prepareStart() override {
        for (int id : {timeLine, speedLine, timeLabel, speedLabel})
            setItem(id, string());
        if (window)
            ShowWindow(GetDlgItem(window, progressBar), SW_HIDE);
    }
    void onError(const string& text) override { showError(text); }
    void showError(const string& text) override {
        WideString message(text);
        WideString title(errorTitle);
        MessageBoxW(window, (LPCWSTR)message.text, (LPCWSTR)title.text, MB_OK | MB_ICONERROR);
        close();
    }
    bool ask(const string& text) override {
        WideString message(text);
        WideString title(questionTitle);
        return MessageBoxW(window, (LPCWSTR)message.text, (LPCWSTR)title.text, MB_YESNO | MB_ICONWARNING) == IDYES;
    }
    void close() override {
        if (window)
            DestroyWindow(window);
        window = nullptr;
    }

private:
    HWND control(const wchar_t* kind, int id, int x, int y, int width, int height) {
        HWND item = CreateWindowExW(0, kind, L"", WS_CHILD | WS_VISIBLE, x, y, width, height, window,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), moduleInstance, nullptr);
        SendMessageW(item, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
        return item;
    }
    void setItem(int id, const string& text) {
        if (window)
            setText(GetDlgItem(window, id), text);
    }

    HWND window;
    TransferProgress progress;
};

string socketErrorText(int code) {
    switch (code) {
    case WSAENETDOWN:
        return "network is not up";
    case WSAENETUNREACH:
        return "network is unreachable";
    case WSAEADDRNOTAVAIL:
    case WSAHOST_NOT_FOUND:
        return "bad router address";
    case WSAETIMEDOUT:
    case WSAEHOSTDOWN:
        return "no response";
    case WSAEHOSTUNREACH:
        return "router is unreachable";
    case WSAECONNREFUSED:
        return "connection refused (web server is not running)";
    }
    return "fatal error";
}

enum WaitResult { socketReady, socketFailed, waitTimedOut };

// Waits for the socket in slices of 100 microseconds, pumping messages, for
// at most `waitMillis`.
WaitResult waitFor(SOCKET socket, bool writable, uint32_t waitMillis, int& error) {
    DWORD start = GetTickCount();
    for (;;) {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(socket, &set);
        fd_set failed;
        FD_ZERO(&failed);
        FD_SET(socket, &failed);
        timeval slice = {0, 100};
        int ready = select(0, writable ? nullptr : &set, writable ? &set : nullptr, &failed, &slice);
        if (ready == SOCKET_ERROR) {
            error = WSAGetLastError();
            return socketFailed;
        }
        if (ready > 0)
            return socketReady;
        if (GetTickCount() - start >= waitMillis) {
            error = WSAETIMEDOUT;
            return waitTimedOut;
        }
        pumpMessages();
    }
}

class WinsockConnection : public PluginConnection {
public:
    explicit WinsockConnection(SOCKET socket) : socket(socket), error(0) {}
    ~WinsockConnection() override {
        if (socket != INVALID_SOCKET)
            closesocket(socket);
    }

    bool sendAll(const void* bytes, size_t size, uint32_t waitMillis) override {
        const char* data = static_cast<const char*>(bytes);
        while (size > 0) {
            if (waitFor(socket, true, waitMillis, error) != socketReady)
                return false;
            int sent = send(socket, data, int(size), 0);
            if (sent == SOCKET_ERROR) {
                error = WSAGetLastError();
                return false;
            }
            data += sent;
            size -= size_t(sent);
        }
        return true;
    }
    long receive(void* buffer, size_t size, uint32_t waitMillis) override {
        WaitResult waited = waitFor(socket, false, waitMillis, error);
        if (waited == waitTimedOut)
            return timedOut;
        if (waited != socketReady)
            return failed;
        int got = recv(socket, static_cast<char*>(buffer), int(size), 0);
        if (got == SOCKET_ERROR) {
            error = WSAGetLastError();
            return failed;
        }
        return got;
    }
    string errorText() override { return socketErrorText(error); }

    SOCKET socket;
    int error;
};

class Win32LauncherSystem : public LauncherSystem {
public:
    Win32LauncherSystem() : networking(true) {
        WSADATA winsock;
        WSAStartup(0x0101, &winsock);
    }
    ~Win32LauncherSystem() override { stopNetworking(); }

    void print(const string& text) override {
        platform::consoleWrite(platform::consoleHandle(platform::standardOutput), text.c_str(), text.size());
    }

    bool resolve(const string& address, uint32_t waitMillis, uint32_t& result) override {
        unsigned long dotted = inet_addr(address.c_str());
        if (dotted != INADDR_NONE) {
            result = uint32_t(dotted);
            return true;
        }
        // The name is looked up asynchronously while the windows go on.
        WNDCLASSEXW kind = {};
        kind.cbSize = sizeof kind;
        kind.lpfnWndProc = DefWindowProcW;
        kind.hInstance = moduleInstance;
        kind.lpszClassName = lookupClass;
        RegisterClassExW(&kind);
        HWND window = CreateWindowExW(0, lookupClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, moduleInstance,
                                      nullptr);
        if (!window)
            return false;
        char* buffer = new char[MAXGETHOSTSTRUCT];
        bool found = false;
        bool abandoned = false;
        HANDLE lookup = WSAAsyncGetHostByName(window, lookupDone, address.c_str(), buffer, MAXGETHOSTSTRUCT);
        if (lookup) {
            // A look-up that does not end in time fails like an unknown name.
            SetTimer(window, lookupTimer, waitMillis, nullptr);
            MSG message;
            while (GetMessageW(&message, nullptr, 0, 0) > 0) {
                if (message.hwnd == window && message.message == WM_TIMER) {
                    print(formatString("looking up %s: no answer\n", address.c_str()));
                    WSACancelAsyncRequest(lookup);
                    abandoned = true;
                    break;
                }
                if (message.hwnd == window && message.message == lookupDone) {
                    hostent* host = reinterpret_cast<hostent*>(buffer);
                    if (WSAGETASYNCERROR(message.lParam) == 0 && host->h_addrtype == AF_INET &&
                        host->h_addr_list[0]) {
                        memcpy(&result, host->h_addr_list[0], 4);
                        found = true;
                    }
                    break;
                }
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
        // A look-up given up on may still write its answer: its buffer stays.
        if (!abandoned)
            delete[] buffer;
        DestroyWindow(window);
        return found;
    }

    PluginConnection* connect(uint32_t address, uint16_t port, uint32_t waitMillis, string& error) override {
        SOCKET socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        if (socket == INVALID_SOCKET) {
            error = socketErrorText(WSAGetLastError());
            return nullptr;
        }
        u_long nonBlocking = 1;
        ioctlsocket(socket, FIONBIO, &nonBlocking);
        sockaddr_in peer = {};
        peer.sin_family = AF_INET;
        peer.sin_port = htons(port);
        peer.sin_addr.s_addr = address;
        int code = 0;
        if (::connect(socket, reinterpret_cast<sockaddr*>(&peer), sizeof peer) == SOCKET_ERROR) {
            code = WSAGetLastError();
            if (code == WSAEWOULDBLOCK || code == WSAEINPROGRESS) {
                code = 0;
                if (waitFor(socket, true, waitMillis, code) == socketReady) {
                    int size = sizeof code;
                    getsockopt(socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&code), &size);
                }
            }
        }
        if (code != 0) {
            closesocket(socket);
            error = socketErrorText(code);
            return nullptr;
        }
        u_long blocking = 0;
        ioctlsocket(socket, FIONBIO, &blocking);
        return new WinsockConnection(socket);
    }

    long long releaseSocket(PluginConnection* connection) override {
        WinsockConnection* winsock = static_cast<WinsockConnection*>(connection);
        long long number = (long long)winsock->socket;
        winsock->socket = INVALID_SOCKET;
        return number;
    }

    void stopNetworking() override {
        if (networking)
            WSACleanup();
        networking = false;
    }

    string cacheBase() override {
        string base;
        HKEY key;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                          0, KEY_READ, &key) == ERROR_SUCCESS) {
            WCHAR value[512 / sizeof(WCHAR) + 1] = {};
            DWORD size = 512;
            DWORD type = 0;
            if (RegQueryValueExW(key, L"AppData", nullptr, &type, reinterpret_cast<BYTE*>(value), &size) ==
                    ERROR_SUCCESS &&
                type == REG_SZ)
                base = wideToUtf8((const char16_t*)value);
            RegCloseKey(key);
        }
        if (base.empty()) {
            WCHAR windows[MAX_PATH] = {};
            GetWindowsDirectoryW(windows, MAX_PATH);
            base = wideToUtf8((const char16_t*)windows) + "\\AppData";
            if (!createDirectory(base)) {
                print(formatString("couldn't make directory %s\n", base.c_str()));
                return string();
            }
        }
        for (const char* part : {"\\Halvenor", "\\Quorbe"}) {
            base += part;
            if (!createDirectory(base)) {
                print(formatString("couldn't make directory %s\n", base.c_str()));
                return string();
            }
        }
        return base + "\\";
    }

    int64_t now() override { return platform::wallClockSeconds(); }

    Library loadLibrary(const string& path, unsigned long& error) override {
        WideString wide(path);
        HMODULE library = LoadLibraryExW((LPCWSTR)wide.text, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
        error = library ? 0 : GetLastError();
        return library;
    }

    EntryPoint findEntry(Library library, const char* name) override {
        return reinterpret_cast<EntryPoint>(GetProcAddress(static_cast<HMODULE>(library), name));
    }

    void callEntry(EntryPoint entry, const char* address, const char* user, const char* password,
                   const char* const* options) override {
        typedef int(WINAPI * PluginMain)(HINSTANCE, const char*, const char*, const char*, const char* const*);
        reinterpret_cast<PluginMain>(entry)(moduleInstance, address, user, password, options);
    }

private:
    bool networking;
};

// The first line of standard input; none when there is no input or it is
// a console (which would wait for typing).
string readPassword() {
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (input == nullptr || input == INVALID_HANDLE_VALUE || GetFileType(input) == FILE_TYPE_CHAR)
        return string();
    return readPasswordLine([input](char* buffer, size_t size) -> long {
        DWORD got = 0;
        if (!ReadFile(input, buffer, DWORD(size), &got, nullptr))
            return -1;
        return long(got);
    });
}

}  // namespace

int runConfigToolLauncherMode(void* instance, const string& commandLine, const PackageKey& key) {
    moduleInstance = static_cast<HINSTANCE>(instance);
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    ConfigToolRequest request;
    string badPort;
    bool portValid = parseConfigToolRequest(commandLine, request, badPort);
    string password = readPassword();
    // The plug-in size limit is the one setting of the program's file that
    // the launcher takes.
    LauncherLimits limits;
    ShellSettings settings;
    readShellSettings(settingsFilePath(), settings);
    limits.plugins.pluginSize = settings.pluginSizeLimit;
    ProgressWindow window;
    Win32LauncherSystem system;
    return runConfigToolLauncher(request, badPort, portValid, password, window, system, key, limits);
}

std::unique_ptr<LauncherSystem> createWin32LauncherSystem(void* instance) {
    moduleInstance = static_cast<HINSTANCE>(instance);
    return std::unique_ptr<LauncherSystem>(new Win32LauncherSystem);
}

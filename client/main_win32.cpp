// Program entry. The application shell (settings, main window with its
// server list, sessions) grows here; for now the program builds the process
// globals, the network-call state and the crash handler in their order,
// opens its main window and runs the main loop.

#include <winsock2.h>
#include <windows.h>

#include "base/crashreport.h"
#include "base/handlemanager.h"
#include "base/log.h"
#include "base/macvendornames.h"
#include "base/processglobals.h"
#include "base/widestring.h"
#include "client/shell/configtoollaunchermode.h"
#include "common/clientcontext.h"
#include "net/call.h"
#include "net/macvendors.h"
#include "net/mail.h"
#include "net/netbios.h"
#include "net/pinger.h"
#include "net/resolver.h"
#include "net/servicecheck.h"
#include "net/snmpclient.h"
#include "net/syslogsender.h"

namespace {

LRESULT CALLBACK mainWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT area;
        GetClientRect(window, &area);
        DrawTextW(dc, crashReportMode() ? L"vesk stopped after an internal error: see data\\crash.txt"
                                        : L"Not connected",
                  -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

int runMainWindow(HINSTANCE instance, int showMode) {
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = mainWindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, (LPCWSTR)IDC_ARROW);
    windowClass.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    windowClass.lpszClassName = L"vesk_top";
    if (!RegisterClassExW(&windowClass))
        return 1;
    HWND window = CreateWindowExW(0, L"vesk_top", L"vesk", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 800, 600,
                                  nullptr, nullptr, instance, nullptr);
    if (!window)
        return 1;
    ShowWindow(window, showMode);
    UpdateWindow(window);
    getHandleManager().addFilter([](tagMSG* message) {
        TranslateMessage(message);
        return false;
    });
    return getHandleManager().run();
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int showMode) {
    int stackTop = 0;
    WSADATA winsock;
    WSAStartup(0x0102, &winsock);
    // The configuration-tool launcher is a program of its own: nothing else
    // of the start-up runs in that mode.
    string arguments = wideToUtf8((const char16_t*)commandLine);
    if (arguments.find("--quorbe") != string::npos)
        return runConfigToolLauncherMode(instance, arguments);
    ProcessGlobals* globals = new ProcessGlobals;
    NetState* network = createNetState();
    network->setHandler(CALL_DNS, createResolver());
    network->setHandler(CALL_SNMP, createSnmp());
    network->setHandler(CALL_PING, createPinger());
    network->setHandler(CALL_NETBIOS, createMyNetbios());
    network->setHandler(CALL_TCP, new TcpServiceCheck);
    network->setHandler(CALL_UDP, createUdpServiceCheck());
    network->setHandler(CALL_SYSLOG, createSyslogSender());
    network->setHandler(CALL_MAIL, createMailHandler());
    setMacVendorLookup(macVendorText);
    ClientContext* context = new ClientContext;  // registers every object type
    installCrashHandler(&stackTop);
    logModules(debugLog());
    int exitCode = runMainWindow(instance, showMode);
    delete context;
    destroyNetState();
    delete globals;
    WSACleanup();
    return exitCode;
}

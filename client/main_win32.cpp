// Program entry. The application shell (settings, main window with its
// server list, sessions) grows here; for now the program builds the process
// globals, the network-call state and the crash handler in their order,
// opens its main window (the toolkit's frame) and runs the main loop.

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
#include "gui/cairocanvas.h"
#include "gui/dc.h"
#include "gui/drawingobjects.h"
#include "gui/rungui.h"
#include "gui/topwindow.h"
#include "gui/windowfit.h"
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

// The main window's body until the shell's server list takes its place:
// one line in the middle.
class StatusView : public WindowOwner {
public:
    StatusView(IBase* parent, const string& text) : text(text) {
        window = createCanvasWindow(parent, this, WS_CHILD | WS_VISIBLE, 0, false, true);
    }

    // Whatever room it is given: nothing at the least (the frame may be
    // made small), everything by nature.
    Point getPreferredSize(int maxWidth, int maxHeight) override { return Point(room(maxWidth), room(maxHeight)); }
    bool onMessage(UINT message, WPARAM, LPARAM, LRESULT* result) override {
        if (message == WM_ERASEBKGND) {
            *result = 1;
            return true;
        }
        if (message != WM_PAINT)
            return false;
        RefPtr<DC> paint = createPaintDC(window);
        if (!paint)
            return false;
        Rect client = window->getClientRect();
        CairoCanvas canvas(paint, client);
        DC* gdi = canvas.gdi();
        RefPtr<Brush> background = createSolidBrush(Color(COLOR_WINDOW));
        gdi->fillRect(client, background);
        gdi->selectFont(getDefaultGuiFont());
        gdi->setBkMode(TRANSPARENT);
        gdi->setTextColor(Color(COLOR_WINDOWTEXT));
        gdi->drawText(client, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        *result = 0;
        return true;
    }

private:
    static int room(int limit) { return limit < 0 || limit > naturalSizeLimit ? naturalSizeLimit : limit; }

    string text;
};

const Point mainWindowSize(800, 600);

// The main window: a frame whose end ends the program.
IWindow* openMainWindow(int showMode, RefPtr<TopWindow>& frame, RefPtr<StatusView>& status) {
    frame = createTopWindow(nullptr, "vesk", nullptr, 0, 0, true, mainWindowSize);
    IWindow* window = frame->getWindow();
    if (!window)
        return nullptr;
    frame->setMessageHook([](UINT message, WPARAM, LPARAM, LRESULT*) {
        if (message == WM_DESTROY)
            PostQuitMessage(0);
        return false;
    });
    status = new StatusView(frame, crashReportMode() ? "vesk stopped after an internal error: see data\\crash.txt"
                                                     : "Not connected");
    frame->setCenter(status);
    RECT work = {};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    Point size = frame->getPreferredSize(-1, -1);
    Point origin(work.left + (work.right - work.left - size.x) / 2, work.top + (work.bottom - work.top - size.y) / 2);
    window->setRect(nullptr, Rect(origin, size), SWP_NOACTIVATE);
    ShowWindow(window->getHandle(), showMode);
    window->update();
    return window;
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
    RefPtr<TopWindow> frame;
    RefPtr<StatusView> status;
    int exitCode = runGui([&]() { return openMainWindow(showMode, frame, status); });
    status = nullptr;
    frame = nullptr;
    delete context;
    destroyNetState();
    delete globals;
    WSACleanup();
    return exitCode;
}

// Program entry. The command line is read once into tokens and decides what
// this process does: the configuration-tool launcher, the crash report of
// the previous run, the first update step, an end at once, or the client
// with its main window. The process globals, the network-call state and the
// crash handler are made in their order before any mode but the launcher.

#include <winsock2.h>
#include <windows.h>

#include <stdlib.h>

#include "base/crashreport.h"
#include "base/errortext.h"
#include "base/handlemanager.h"
#include "base/log.h"
#include "base/macvendornames.h"
#include "base/messagewindow.h"
#include "base/numbertext.h"
#include "core/platform/platform.h"
#include "base/processglobals.h"
#include "base/widestring.h"
#include "client/views/mapviews.h"
#include "client/maps/networkmapeditor.h"
#include "client/charts/chartcontent.h"
#include "client/programkey.h"
#include "client/startagain.h"
#include "client/shell/configtoolcommandline.h"
#include "client/shell/configtoollaunchermode.h"
#include "client/shell/crashmail.h"
#include "client/shell/crashreportwindow.h"
#include "client/shell/mainwindow.h"
#include "client/shell/settingsfile.h"
#include "client/shell/startcommandline.h"
#include "client/shell/updatewindow.h"
#include "client/tools/toolactions.h"
#include "client/tools/toolservices.h"
#include "client/views/objectviews.h"
#include "client/views/tooltipcharts.h"
#include "client/views/upgradeservices.h"
#include "client/views/viewcharts.h"
#include "client/views/wizardservices.h"
#include "common/clientcontext.h"
#include "gui/rungui.h"
#include "gui/topwindow.h"
#include "gui/window.h"
#include "base/programversion.h"
#include "common/filesystem.h"
#include "common/filetools.h"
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

// What the platform says of a window that could not be made while the
// display answers: the error of the last try, and the display driver the
// desktop process offers (under Wine, with its own error text when that
// driver did not load there).
string windowFailureText(const char* display) {
    string text = string("the display ") + (display ? display : "(not set)") + " answers, but ";
    unsigned error = messageWindowError();
    text += error ? "the window was refused: " + getLastErrorText(error) : string("the window was refused");
    HANDLE guid = GetPropW(GetDesktopWindow(), L"__wine_display_device_guid");
    WCHAR name[64] = {};
    if (!guid || !GlobalGetAtomNameW(ATOM(uintptr_t(guid)), name, 64))
        return text + "; the desktop has no display driver set up";
    string key = "System\\CurrentControlSet\\Control\\Video\\{" + wideToUtf8((const char16_t*)name) + "}\\0000";
    HKEY video = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, (LPCWSTR)WideString(key).text, 0, KEY_READ, &video) != ERROR_SUCCESS)
        return text + "; the desktop's display driver is not registered";
    string found;
    for (const WCHAR* value : {L"DriverError", L"GraphicsDriver"}) {
        WCHAR data[256] = {};
        DWORD size = sizeof data - sizeof(WCHAR);
        DWORD type = 0;
        if (RegQueryValueExW(video, value, nullptr, &type, (BYTE*)data, &size) != ERROR_SUCCESS || type != REG_SZ)
            continue;
        string said = wideToUtf8((const char16_t*)data);
        found = value[0] == L'D' ? "; the display driver failed: " + said : "; the desktop's display driver is " + said;
        break;
    }
    RegCloseKey(video);
    return text + found;
}

// The bytes of the report file, at most 16 MB of them; empty when it is
// missing or cannot be read.
string readCrashFile(const string& path) {
    string bytes;
    platform::FileDescriptor file =
        platform::fileOpen(filesystem::hostPath(path).c_str(), platform::fileReadAccess | platform::fileBinary);
    if (file == platform::invalidFile)
        return bytes;
    char block[4096];
    long count = 0;
    while (bytes.size() < (16u << 20) && (count = platform::fileRead(file, block, sizeof block)) > 0)
        bytes.append(block, size_t(count));
    platform::fileClose(file);
    return bytes;
}

// The crash report of the previous run. One process at a time shows it; the
// crash handler never starts another from here (crashReportMode).
int runCrashReport() {
    HANDLE mutex = CreateMutexW(nullptr, TRUE, L"single_vesk_instance_mutex_crash");
    if (mutex && GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        mutex = nullptr;
    } else if (!mutex && GetLastError() != ERROR_ACCESS_DENIED) {
        debugLog() << "createMutex single_vesk_instance_mutex_crash: " << getLastErrorText() << endl;
    }
    CrashReportStart start;
    start.text = crashTextFromBytes(readCrashFile(crashReportPath()));
    start.version = programVersionText();
    // The recipient may be set in the settings file.
    ShellSettings settings;
    readShellSettings(settingsFilePath(), settings);
    start.recipient = settings.addresses.crashRecipient;
    int result = runGui([&start]() -> IWindow* {
        RefPtr<TopWindow> window = openCrashReportWindow(start);
        return window ? window->getWindow() : nullptr;
    });
    if (mutex)
        CloseHandle(mutex);
    return result;
}

// The password of "--connect": a line on standard input when it is a pipe
// or a file (never a console, which would wait for a person), else the
// remembered password of the saved server with that address and user.
string connectPassword(const ConnectRequest& request, ShellSettings& settings) {
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD kind = input && input != INVALID_HANDLE_VALUE ? GetFileType(input) : FILE_TYPE_UNKNOWN;
    if (kind == FILE_TYPE_PIPE || kind == FILE_TYPE_DISK) {
        string line = readPasswordLine([input](char* buffer, size_t size) -> long {
            DWORD got = 0;
            if (!ReadFile(input, buffer, DWORD(size), &got, nullptr))
                return -1;
            return long(got);
        });
        if (!line.empty())
            return line;
    }
    return settings.servers->rememberedPassword(request.address, request.user);
}

int runClient(int showMode, const StartCommandLine& start) {
    // The contents of panel cells and the editors that the layers above the
    // shell provide.
    registerMapContents();
    registerMapViews();
    registerObjectViews();
    registerUpgradeServices();
    registerToolServices();
    registerChartContents();
    registerViewCharts();
    registerTooltipCharts();
    MainWindowStart frame;
    frame.deviceActions = createWizardDeviceActions(createToolActions());
    frame.sessionViews = createObjectSessionViews();
    frame.settingsPath = settingsFilePath();
    frame.packageKey = programPackageKey();
    frame.settings = new ShellSettings;
    Message stored;
    string problem;
    if (readSettingsFile(frame.settingsPath, stored, problem) == settingsDamaged) {
        debugLog() << "settings: " << problem << endl;
        frame.settingsProblem = problem;
    }
    vector<string> problems;
    frame.settings->load(stored, problems);
    for (const string& line : problems) {
        debugLog() << "settings: " << line << endl;
        if (!frame.settingsProblem.empty())
            frame.settingsProblem += "\r\n";
        frame.settingsProblem += "Settings: " + line;
    }
    const ConnectRequest& request = start.connect;
    frame.commandLineProblem = describeConnectProblem(request);
    if (request.given) {
        if (request.passwordIgnored)
            debugLog() << "a password on the command line is ignored: give it on standard input" << endl;
        if (!request.valid) {
            debugLog() << request.problem << endl;
        } else {
            debugLog() << "prefer: " << request.user << "@" << request.address << ":" << unsigned(request.port)
                       << endl;
            RefPtr<ServerEntry> entry = new ServerEntry;
            entry->mode = int32_t(request.secure ? ServerMode::secure : ServerMode::plain);
            entry->address = request.address;
            // The port given serves whichever mode the entry has.
            entry->port = request.port;
            entry->portSecure = request.port;
            entry->username = request.user;
            entry->password = connectPassword(request, *frame.settings);
            // Not remembered unless the user saves the entry.
            entry->rememberPassword = false;
            frame.preferred = entry;
        }
    }
    int result = runGui([&frame, showMode]() -> IWindow* {
        MainWindow* main = MainWindow::open(frame, showMode);
        return main ? main->getWindow() : nullptr;
    });
    releaseShellMainWindow();
    delete frame.settings;
    return result;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int showMode) {
    int stackTop = 0;
    // Relative paths (the data folder, the update folders) are the program
    // folder's; a failure is told and the start goes on.
    if (!SetCurrentDirectoryW(reinterpret_cast<LPCWSTR>(WideString(getExeDirectory()).text)))
        debugLog() << "SetCurrentDirectory: " << getLastErrorText() << endl;
    WSADATA winsock;
    WSAStartup(0x0102, &winsock);
    string arguments = wideToUtf8((const char16_t*)commandLine);
    StartCommandLine start = readStartCommandLine(arguments);
    // The configuration-tool launcher is a program of its own: nothing else
    // of the start-up runs in that mode.
    if (start.mode == startConfigTool)
        return runConfigToolLauncherMode(instance, arguments, programPackageKey());
    ProcessGlobals* globals = new ProcessGlobals;
    unsigned startCount = startNumber();
    if (startWindowFault(startCount))
        releaseProcessMessageWindow();
    if (!getMessageWindow()) {
        // Not even the hidden window could be made: the program cannot run
        // its loop. A display that answers had a passing fault, such as a
        // desktop not ready, which this process keeps: a new start, a
        // bounded number of times. Else the cause is said.
        const char* display = getenv("DISPLAY");
        string unreachable = displayUnreachable(display);
        string cause = unreachable.empty() ? windowFailureText(display)
                                           : string("the display ") + (display ? display : "(not set)") +
                                                 " cannot be reached (" + unreachable + ")";
        debugLog() << "start " << startCount << ": no window can be made: " << cause << endl;
        delete globals;
        WSACleanup();
        if (unreachable.empty() && startCount < windowStarts) {
            Sleep(1000 * startCount);
            int exitCode = 1;
            string failed = startAgain(startCount + 1, exitCode);
            if (failed.empty())
                return exitCode;
            debugLog() << "could not start again: " << failed << endl;
            cause += "; a new start failed (" + failed + ")";
        } else if (unreachable.empty()) {
            cause += ", in " + formatNumber(startCount, 10) + " starts";
        }
        string text = "vesk: no window can be made: " + cause + "\n";
        platform::consoleWrite(platform::consoleHandle(platform::standardError), text.c_str(), text.size());
        return 1;
    }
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
    debugLog() << "prog dir: " << getExeDirectory() << endl;
    int exitCode = immediateExitCode(start.mode);
    switch (start.mode) {
    case startCrashReport:
        logModules(debugLog());
        runCrashReport();
        break;
    case startFirstUpdateStep:
        exitCode = runDoUpdate();
        break;
    case startEndAtOnce:
        break;
    case startClient:
    case startConfigTool:
        if (start.finishUpdate)
            runFinishUpdate();
        logModules(debugLog());
        exitCode = runClient(showMode, start);
        break;
    }
    debugLog() << "return" << endl;
    delete context;
    destroyNetState();
    delete globals;
    WSACleanup();
    return exitCode;
}

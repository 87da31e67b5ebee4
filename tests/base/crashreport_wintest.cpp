// The crash handler end to end. Each test runs this test program again as
// a child process (CreateProcessW of its own .exe.so, which under Wine gives
// a real process handle to wait for) that runs only the test case
// "crash-report-child", told by environment variables what to do: fail an
// assertion, fault on a worker thread or an unknown thread, or stop with a
// fatal error. The child's logs go to a file; the report goes to a scratch
// folder; its restart hook records the command line instead of starting a
// client, except in the relaunch test, where it does start this program
// again in crash-report mode through the shell.

#include <winsock2.h>
#include <windows.h>

#include "base/assert.h"
#include "base/crashreport.h"
#include "base/logdebug.h"
#include "base/processglobals.h"
#include "base/programversion.h"
#include "base/thread.h"
#include "base/widestring.h"
#include "core/filestream.h"
#include "core/platform/fatalexit.h"
#include "core/stringstream.h"

#include <doctest/doctest.h>

#include <signal.h>

#include <string>
#include <vector>

namespace {

const char childTestCase[] = "crash-report-child";

std::string environment(const char* name) {
    WideString wideName{string(name)};
    WCHAR value[2048];
    DWORD length = GetEnvironmentVariableW(reinterpret_cast<LPCWSTR>(wideName.text), value, 2048);
    if (length == 0 || length >= 2048)
        return std::string();
    string text = wideToUtf8(reinterpret_cast<const char16_t*>(value), int(length));
    return std::string(text.c_str(), text.size());
}

void setEnvironment(const char* name, const std::string& value) {
    WideString wideName{string(name)};
    WideString wideValue{string(value.c_str())};
    SetEnvironmentVariableW(reinterpret_cast<LPCWSTR>(wideName.text),
                            value.empty() ? nullptr : reinterpret_cast<LPCWSTR>(wideValue.text));
}

// The bytes as they are on disk (no line end translation).
std::string readFile(const std::string& path) {
    std::string content;
    WideString wide{string(path.c_str())};
    HANDLE file = CreateFileW(reinterpret_cast<LPCWSTR>(wide.text), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return content;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        content.append(buffer, got);
    CloseHandle(file);
    return content;
}

bool fileExists(const std::string& path) {
    WideString wide{string(path.c_str())};
    return GetFileAttributesW(reinterpret_cast<LPCWSTR>(wide.text)) != INVALID_FILE_ATTRIBUTES;
}

size_t countOf(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The text that the child logs with logDebug before it crashes: 300 bytes
// in ten lines, of which the report keeps the last 200.
std::string childDebugText() {
    std::string text;
    for (int i = 0; i < 10; ++i)
        text += "step " + std::to_string(10 + i) + std::string(22, '.') + "\n";
    return text;
}

// --- The child --------------------------------------------------------------

// Wine turns faults into exceptions through its signal handlers, which run
// on its own signal stack; the test runner replaces both with its own while
// a test runs. Taken before main, they are put back for the child's crash.
struct WineSignals {
    static const int count = 5;
    int numbers[count] = {SIGSEGV, SIGILL, SIGFPE, SIGBUS, SIGABRT};
    struct sigaction actions[count];
    stack_t signalStack;
    WineSignals() {
        for (int i = 0; i < count; ++i)
            sigaction(numbers[i], nullptr, &actions[i]);
        sigaltstack(nullptr, &signalStack);
    }
    void restore() {
        sigaltstack(&signalStack, nullptr);
        for (int i = 0; i < count; ++i)
            sigaction(numbers[i], &actions[i], nullptr);
    }
} wineSignals;

void recordRestart(const string& program, const string& parameters) {
    ofstream log(environment("VESK_CRASH_RESTARTS").c_str(), ios::out | ios::app);
    log << program << "|" << parameters << "\n";
    log.close();
    if (environment("VESK_CRASH_CHILD") == "relaunch")
        launchProgram(program, string("-tc=") + childTestCase + " " + parameters);
}

struct CrashChild {
    void add(unsigned int value, int* where) { ASSERT(value == 0 && where); }
};

DWORD WINAPI faultingThread(void*) {
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
    return 0;
}

enum ChildMode { assertMode = 1, workerMode, unknownThreadMode, fatalMode };

__attribute__((noinline)) void faultOnWorker() {
    new ProcessGlobals;
    RefPtr<Thread> thread = new Thread([](unsigned) { return int(faultingThread(nullptr)); });
    thread->wait();
}

// The child's crashing thread, installed as the main thread. Wine finds the
// handlers of a fault by unwinding, and takes the C++ personality routine
// of a frame that has one (a frame with destructors to run, compiled with
// exceptions like the test runner) for a handler, which derails the search;
// so nothing between the fault and this thread's start has such a frame.
DWORD WINAPI childMain(void* mode) {
    char stackTop = 0;
    installCrashHandler(&stackTop);
    switch (ChildMode(intptr_t(mode))) {
    case assertMode: {
        CrashChild child;
        child.add(7, nullptr);
        break;
    }
    case workerMode:
        faultOnWorker();
        break;
    case unknownThreadMode:
        WaitForSingleObject(CreateThread(nullptr, 0, &faultingThread, nullptr, 0, nullptr), INFINITE);
        break;
    case fatalMode:
        platform::exitAfterFatal("vector_base::reserve_raw out of memory");
    }
    return 0;
}

}  // namespace

TEST_CASE("crash-report-child") {
    std::string mode = environment("VESK_CRASH_CHILD");
    if (mode.empty())
        return;  // only as the child of the tests below
    wineSignals.restore();
    setCrashReportPath(string(environment("VESK_CRASH_REPORT").c_str()));
    setRestartHook(&recordRestart);
    std::string debugText = childDebugText();
    for (size_t start = 0; start < debugText.size();) {
        size_t end = debugText.find('\n', start);
        logDebug(string(debugText.c_str() + start, end - start));
        start = end + 1;
    }
    ChildMode child = mode == "worker" ? workerMode
                      : mode == "unknown" ? unknownThreadMode
                      : mode == "fatal" ? fatalMode
                                         : assertMode;
    HANDLE thread = CreateThread(nullptr, 0, &childMain, reinterpret_cast<void*>(intptr_t(child)), 0, nullptr);
    WaitForSingleObject(thread, INFINITE);
    FAIL("the child went on after its crash");
}

// --- The parent -------------------------------------------------------------

namespace {

struct ChildRun {
    DWORD exitCode = 0;
    bool ended = false;
    std::string output;
    std::string report;
    std::string restarts;
};

// A scratch folder of this process's own, emptied and removed at the end.
class CrashFolder {
public:
    CrashFolder() {
        WCHAR current[1024];
        DWORD length = GetCurrentDirectoryW(1024, current);
        string folder = wideToUtf8(reinterpret_cast<const char16_t*>(current), int(length));
        base = std::string(folder.c_str(), folder.size()) + "\\crashreport-test-" +
               std::to_string(GetCurrentProcessId());
        createFolder(base);
    }
    ~CrashFolder() {
        for (const std::string& path : {reportPath(), restartsPath(), outputPath()})
            removeFile(path);
        removeFolder(base + "\\data");
        removeFolder(base);
    }
    // The report in a folder that does not exist yet: the handler makes it.
    std::string reportPath() const { return base + "\\data\\crash.txt"; }
    std::string restartsPath() const { return base + "\\restarts.txt"; }
    std::string outputPath() const { return base + "\\output.txt"; }

private:
    static void createFolder(const std::string& path) {
        WideString wide{string(path.c_str())};
        CreateDirectoryW(reinterpret_cast<LPCWSTR>(wide.text), nullptr);
    }
    static void removeFolder(const std::string& path) {
        WideString wide{string(path.c_str())};
        RemoveDirectoryW(reinterpret_cast<LPCWSTR>(wide.text));
    }
    static void removeFile(const std::string& path) {
        WideString wide{string(path.c_str())};
        DeleteFileW(reinterpret_cast<LPCWSTR>(wide.text));
    }

    std::string base;
};

// This program's file: under Wine the module is named without ".so", and
// only the .so itself starts as a process whose handle can be waited for.
std::string ownProgram() {
    string program = programFilePath();
    std::string path(program.c_str(), program.size());
    if (fileExists(path + ".so"))
        path += ".so";
    return path;
}

ChildRun runChild(const CrashFolder& folder, const std::string& mode) {
    ChildRun run;
    setEnvironment("VESK_CRASH_CHILD", mode);
    setEnvironment("VESK_CRASH_REPORT", folder.reportPath());
    setEnvironment("VESK_CRASH_RESTARTS", folder.restartsPath());

    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    WideString outputPath{string(folder.outputPath().c_str())};
    HANDLE output = CreateFileW(reinterpret_cast<LPCWSTR>(outputPath.text), GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, CREATE_ALWAYS, 0, nullptr);
    REQUIRE(output != INVALID_HANDLE_VALUE);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output;
    startup.hStdError = output;
    std::string program = ownProgram();
    std::string commandLine = "\"" + program + "\" -tc=" + childTestCase + " --minimal=true";
    WideString wideProgram{string(program.c_str())};
    WideString wideCommand{string(commandLine.c_str())};
    PROCESS_INFORMATION process;
    BOOL started = CreateProcessW(reinterpret_cast<LPCWSTR>(wideProgram.text),
                                  reinterpret_cast<LPWSTR>(wideCommand.text), nullptr, nullptr, TRUE, 0, nullptr,
                                  nullptr, &startup, &process);
    CloseHandle(output);
    setEnvironment("VESK_CRASH_CHILD", "");
    REQUIRE(started);
    run.ended = WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0;
    if (!run.ended)
        TerminateProcess(process.hProcess, 1);
    GetExitCodeProcess(process.hProcess, &run.exitCode);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    run.output = readFile(folder.outputPath());
    run.report = readFile(folder.reportPath());
    run.restarts = readFile(folder.restartsPath());
    return run;
}

// Every line end of the file is CR LF.
bool onlyCrLf(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            return false;
    }
    return !text.empty() && text.size() >= 2 && text.substr(text.size() - 2) == "\r\n";
}

std::string withCrLf(const std::string& text) {
    std::string result;
    for (char c : text) {
        if (c == '\n')
            result += '\r';
        result += c;
    }
    return result;
}

// The lines of a section, from its heading line to the next empty line.
std::vector<std::string> sectionLines(const std::string& report, const std::string& heading) {
    std::vector<std::string> lines;
    size_t at = report.find(heading + "\r\n");
    if (at == std::string::npos)
        return lines;
    at += heading.size() + 2;
    while (at < report.size()) {
        size_t end = report.find("\r\n", at);
        if (end == std::string::npos || end == at)
            break;
        lines.push_back(report.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

bool isHexadecimal(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

}  // namespace

TEST_CASE("A failed assertion logs its line, writes the report with CR LF lines and restarts once") {
    CrashFolder folder;
    ChildRun run = runChild(folder, "assert");
    REQUIRE(run.ended);
    CHECK(run.exitCode == 0xC0000005u);

    // The assertion line, then the filter's first line.
    std::string bug = std::string("BUG in vesk version ") + programVersionText() +
                      ": ASSERT value == 0 && where failed in void {anonymous}::CrashChild::add(unsigned int, int*)"
                      " at tests/base/crashreport_wintest:";
    size_t line = run.output.find(bug);
    REQUIRE(line != std::string::npos);
    size_t lineEnd = run.output.find_first_of("\r\n", line);
    std::string number = run.output.substr(line + bug.size(), lineEnd - line - bug.size());
    CHECK(number.find_first_not_of("0123456789") == std::string::npos);
    CHECK(run.output.find("*** EXCEPTION", lineEnd) != std::string::npos);

    const std::string& report = run.report;
    INFO(report);
    REQUIRE(!report.empty());
    CHECK(onlyCrLf(report));
    std::string heading = std::string(programVersionText()) + " ACCESS VIOLATION at: ";
    REQUIRE(report.find(heading) == 0);
    size_t headingEnd = report.find("\r\n\r\n");
    CHECK(isHexadecimal(report.substr(heading.size(), headingEnd - heading.size())));
    CHECK(report.find("\r\n\r\nrip=", 0) == headingEnd);
    CHECK(report.find(" eflags=") != std::string::npos);
    CHECK(report.find("\r\nrdi=") != std::string::npos);
    CHECK(report.find("\r\nrax=") != std::string::npos);

    // The log section: the last 200 bytes of the debug text, CR LF in the file.
    std::string recent = childDebugText().substr(100);
    bool logThenBacktrace =
        report.find("\r\n\r\nlog:\r\n" + withCrLf(recent) + "backtrace:\r\n") != std::string::npos ||
        report.find("\r\n\r\nlog:\r\n" + withCrLf(recent) + "unreliable backtrace:\r\n") != std::string::npos;
    CHECK(logThenBacktrace);

    // Backtrace addresses, each in a listed module.
    std::vector<std::string> addresses = sectionLines(report, "backtrace:");
    if (addresses.empty())
        addresses = sectionLines(report, "unreliable backtrace:");
    CHECK(!addresses.empty());
    for (const std::string& address : addresses)
        CHECK(isHexadecimal(address));
    std::vector<std::string> modules = sectionLines(report, "modules:");
    CHECK(!modules.empty());
    bool ownModule = false;
    for (const std::string& module : modules) {
        size_t dash = module.find('-');
        size_t tab = module.find('\t');
        REQUIRE(dash != std::string::npos);
        REQUIRE(tab != std::string::npos);
        CHECK(isHexadecimal(module.substr(0, dash)));
        CHECK(isHexadecimal(module.substr(dash + 1, tab - dash - 1)));
        ownModule = ownModule || module.find("base_tests") != std::string::npos;
    }
    CHECK(ownModule);

    // The stack: no worker threads, some bytes from the stack pointer up.
    size_t stack = report.find("\r\nstack: 0 ");
    REQUIRE(stack != std::string::npos);
    CHECK(report.find("\r\n", stack + 2) > stack + 11);

    // One restart of this very program, in crash-report mode.
    std::string program = ownProgram();
    CHECK(run.restarts == program + "|--crashed\r\n");
    CHECK(countOf(run.output, "unknown thread") == 0);
}

TEST_CASE("A fault on a registered worker thread is reported with that thread's stack") {
    CrashFolder folder;
    ChildRun run = runChild(folder, "worker");
    REQUIRE(run.ended);
    CHECK(run.exitCode == 0xC0000005u);
    INFO(run.output);
    CHECK(run.report.find(std::string(programVersionText()) + " ACCESS VIOLATION at: ") == 0);
    CHECK(run.report.find("\r\nstack: 1 ") != std::string::npos);
    CHECK(countOf(run.restarts, "|--crashed\r\n") == 1);
}

TEST_CASE("A fault on a thread the handler does not know writes no report and does not restart") {
    CrashFolder folder;
    ChildRun run = runChild(folder, "unknown");
    REQUIRE(run.ended);
    CHECK(run.exitCode == 0xC0000005u);
    INFO(run.output);
    size_t exception = run.output.find("*** EXCEPTION");
    REQUIRE(exception != std::string::npos);
    size_t unknown = run.output.find("unknown thread ", exception);
    REQUIRE(unknown != std::string::npos);
    CHECK(run.output[unknown + 15] >= '1');
    CHECK(run.output[unknown + 15] <= '9');
    CHECK_FALSE(fileExists(folder.reportPath()));
    CHECK(run.restarts.empty());
}

TEST_CASE("A fatal error is logged and ends the process at once, without report or restart") {
    CrashFolder folder;
    ChildRun run = runChild(folder, "fatal");
    REQUIRE(run.ended);
    CHECK(run.exitCode == platform::fatalExitCode);
    CHECK(run.output.find("FATAL: vector_base::reserve_raw out of memory") != std::string::npos);
    CHECK(run.output.find("*** EXCEPTION") == std::string::npos);
    CHECK_FALSE(fileExists(folder.reportPath()));
    CHECK(run.restarts.empty());
}

TEST_CASE("The restarted program that crashes again reports but does not restart again") {
    CrashFolder folder;
    // The child restarts this program through the shell with "--crashed";
    // that run fails the same assertion.
    ChildRun run = runChild(folder, "relaunch");
    REQUIRE(run.ended);
    CHECK(run.exitCode == 0xC0000005u);
    std::string heading = std::string(programVersionText()) + " ACCESS VIOLATION at: ";
    std::string report;
    for (int waited = 0; waited < 600; ++waited) {
        report = readFile(folder.reportPath());
        if (countOf(report, heading) >= 2)
            break;
        Sleep(50);
    }
    REQUIRE(countOf(report, heading) == 2);
    // A restart of the second run would have been recorded by now.
    Sleep(2000);
    CHECK(countOf(readFile(folder.reportPath()), heading) == 2);
    std::string restarts = readFile(folder.restartsPath());
    CHECK(countOf(restarts, "\n") == 1);
    CHECK(restarts == ownProgram() + "|--crashed\r\n");
}

TEST_CASE("The module list names this program and the system modules") {
    ostringstream errors;
    vector<ModuleRange> modules = getModuleList(errors);
    CHECK(errors.str().empty());
    bool program = false, kernel = false;
    uintptr_t here = reinterpret_cast<uintptr_t>(&ownProgram);
    for (size_t i = 0; i < modules.size(); ++i) {
        std::string name(modules[i].name.c_str(), modules[i].name.size());
        CHECK(modules[i].start < modules[i].end);
        if (modules[i].contains(here))
            program = name.find("base_tests") != std::string::npos;
        if (name == "kernel32" || name == "KERNEL32")
            kernel = true;
    }
    CHECK(program);
    CHECK(kernel);
    ostringstream log;
    logModules(log);
    string text = log.str();
    CHECK(std::string(text.c_str(), text.size()).find("modules:\n") == 0);
}

TEST_CASE("the crash-report mode is a whole token of the command line, never part of a name") {
    CHECK(hasCommandLineToken("vesk.exe --crashed", "--crashed"));
    CHECK(hasCommandLineToken("\"C:\\a b\\vesk.exe\"\t--crashed ", "--crashed"));
    CHECK(!hasCommandLineToken("vesk.exe --connect 10.0.0.1 x--crashed", "--crashed"));
    CHECK(!hasCommandLineToken("vesk.exe --crashed-not", "--crashed"));
    CHECK(!hasCommandLineToken("vesk.exe \"name --crashed\"", "--crashed"));
    CHECK(!hasCommandLineToken("", "--crashed"));
}

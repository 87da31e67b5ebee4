// The tool launcher's programs, through a recording program started as the
// tools start theirs: an execute tool's command with the device's values
// reaching the program as the arguments they were (blanks, ampersands and
// a password kept whole), a device value with a quote refused, the
// password never written to the log; under cmd (a template starting cmd, a
// batch file) no device name runs a command of cmd's, and a value that
// begins with a dash stands only where it cannot be an option; nor through
// a launcher that hands its line to cmd (start, %ComSpec%, rundll32,
// wineconsole), while a program that takes its arguments the C runtime's
// way gets cmd's characters whole; a value the ANSI code page cannot keep
// is refused; the configuration tool's command line and its password on
// standard input.

#include "toolfixture.h"

#include "../base/log_capture.h"
#include "../gui/recordingowner.h"

#include "base/log.h"
#include "client/tools/toollauncher.h"

#include <doctest/doctest.h>

#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace toolfixture;

#ifndef VESK_ARGUMENT_RECORDER
#error "VESK_ARGUMENT_RECORDER names the recording program"
#endif

namespace {

// The recorder as the platform names it.
std::string recorderPath() {
    std::string path = std::string("Z:") + VESK_ARGUMENT_RECORDER;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

struct Recording {
    Recording() : path("/tmp/vesk-tool-record-" + std::to_string(getpid())) {
        unlink(path.c_str());
        SetEnvironmentVariableA("VESK_RECORD_FILE", path.c_str());
    }
    ~Recording() {
        SetEnvironmentVariableA("VESK_RECORD_FILE", nullptr);
        unlink(path.c_str());
    }
    bool exists() const { return access(path.c_str(), F_OK) == 0; }
    std::string text() const {
        FILE* file = fopen(path.c_str(), "rb");
        if (!file)
            return std::string();
        std::string bytes;
        char block[1024];
        size_t count;
        while ((count = fread(block, 1, sizeof block, file)) > 0)
            bytes.append(block, count);
        fclose(file);
        return bytes;
    }
    std::string path;
};

bool toolLauncherWriteText(const std::string& path, const std::string& bytes) {
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool whole = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return fclose(file) == 0 && whole;
}

}  // namespace

TEST_CASE("An execute tool's command: the device's values reach the program whole; a quote refuses it") {
    std::string command = "\"" + recorderPath() +
                          "\" --name [Device.Name] \"[DeviceType.Name]\" --pw=[Device.Password] [Device.FirstAddress]";
    ServerTools server;
    server.deviceTypes = {R"({"sys-id": 30, "sys-name": "Edge Router"})"};
    ToolClient client({{11, "core router & co", {ip(10, 0, 0, 1)}, true, 30, "admin", "pa55 word"},
                       {12, "evil\" & calc.exe & \"", {ip(10, 0, 0, 2)}, true, 30}},
                      {{301, "record", 4, 0xFFFFFFFFu, command}}, server);
    Recording recording;
    LogCapture log(debugLog());
    runTool(client.session, client.device(11), 301);
    REQUIRE(pumpUntil([&] { return recording.exists(); }, 10000));
    CHECK(recording.text() ==
          "arg:--name\narg:core router & co\narg:Edge Router\narg:--pw=pa55 word\narg:10.0.0.1\nstdin:");
    // The log names the variables, never their values.
    std::string logged = log.text();
    CHECK(logged.find("execute: '" + recorderPath() + "' with '--name [Device.Name] [DeviceType.Name] "
                                                      "--pw=[Device.Password] [Device.FirstAddress]'") !=
          std::string::npos);
    CHECK(logged.find("pa55") == std::string::npos);

    unlink(recording.path.c_str());
    // The recorder is a console program: the system opens a console window
    // for it, which takes the activation when it shows (maybe after the
    // recorder ended) and, with no window manager here, gives it to nobody
    // when it goes. The box below comes after that window came and went.
    REQUIRE(pumpUntil([] { return !consoleHostRunning(); }));
    // Started from a window: the refusal's box is that window's, and the
    // window is active again when the box closes.
    RefPtr<RecordingOwner> frame = new RecordingOwner;
    RefPtr<IWindow> started = frame->createTopLevel(Rect(40, 40, 440, 340));
    runTool(client.session, client.device(12), 301, ToolRunArgs().over(started.get()));
    REQUIRE(pumpUntil([&] { return shownBox(L"Error") != nullptr; }));
    CHECK(log.text().find("Execute refused") != std::string::npos);
    CHECK(GetWindow(shownBox(L"Error"), GW_OWNER) == started->getHandle());
    dismissBox(shownBox(L"Error"));
    CHECK(pumpUntil([&] { return GetActiveWindow() == started->getHandle(); }));
    client.harness.runFor(1000);
    CHECK_FALSE(recording.exists());
    started->destroy();
}

namespace {

std::string toolLauncherReadText(const std::string& path) {
    std::string bytes;
    if (FILE* file = fopen(path.c_str(), "rb")) {
        char block[1024];
        size_t count;
        while ((count = fread(block, 1, sizeof block, file)) > 0)
            bytes.append(block, count);
        fclose(file);
    }
    while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r' || bytes.back() == ' '))
        bytes.pop_back();
    return bytes;
}

std::string hostWindowsPath(const std::string& unixPath) {
    std::string path = "Z:" + unixPath;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

}  // namespace

TEST_CASE("An execute tool run by cmd or a batch file: a device's name never becomes a command of cmd's") {
    std::string stem = "/tmp/vesk-cmd-tool-" + std::to_string(getpid());
    std::string output = stem + "-out.txt";
    std::string batch = stem + ".bat";
    // The batch file writes its first two arguments as cmd gives them.
    REQUIRE(toolLauncherWriteText(batch, "@echo %~1 %~2 > " + hostWindowsPath(output) + "\r\n"));
    const std::string templates[] = {
        "cmd /c echo [Device.Name] [Device.FirstAddress] > " + hostWindowsPath(output),
        "\"" + hostWindowsPath(batch) + "\" [Device.Name] [Device.FirstAddress]",
    };
    // What each template writes for the plain name: cmd's echo shows the
    // quotes that keep it one argument, the batch file's %~1 holds it whole.
    const std::string written[] = {"\"core,west;a=b\" 10.0.0.1", "core,west;a=b 10.0.0.1"};
    const std::vector<std::string> hostile = {"dmz-amp&echo>C:\\pwned.txt", "a b %USERNAME%", "x|echo>C:\\pwned.txt",
                                              "(echo>C:\\pwned.txt)", "x^&echo>C:\\pwned.txt", "!COMSPEC!",
                                              "x<C:\\nothing.txt", "x>C:\\pwned.txt"};
    std::vector<DeviceRow> devices = {{11, "core,west;a=b", {ip(10, 0, 0, 1)}, true, 30}};
    for (size_t i = 0; i < hostile.size(); ++i)
        devices.push_back({uint32_t(20 + i), hostile[i], {ip(10, 0, 0, 2)}, true, 30});
    ToolClient client(devices, {{401, "echo through cmd", 4, 0xFFFFFFFFu, templates[0]},
                                {402, "batch file", 4, 0xFFFFFFFFu, templates[1]}});
    DeleteFileA("C:\\pwned.txt");
    for (int tool = 0; tool < 2; ++tool) {
        CAPTURE(templates[tool]);
        for (size_t i = 0; i < hostile.size(); ++i) {
            CAPTURE(hostile[i]);
            LogCapture log(debugLog());
            runTool(client.session, client.device(uint32_t(20 + i)), uint32_t(401 + tool));
            REQUIRE(pumpUntil([&] { return shownBox(L"Error") != nullptr; }));
            // The log names the tool, the variable and why; never the value.
            std::string logged = log.text();
            CHECK(logged.find(std::string("Execute refused: tool \"") + (tool ? "batch file" : "echo through cmd") +
                              "\"") != std::string::npos);
            CHECK(logged.find("the value of [Device.Name] holds one of & | < > ^ % ! ( ), which cmd reads as its "
                              "own") != std::string::npos);
            CHECK(logged.find(hostile[i]) == std::string::npos);
            dismissBox(shownBox(L"Error"));
        }
        // The plain name runs, as one argument: by then any command a
        // hostile name had started would have written its file.
        unlink(output.c_str());
        runTool(client.session, client.device(11), uint32_t(401 + tool));
        REQUIRE(pumpUntil([&] { return access(output.c_str(), F_OK) == 0 && !toolLauncherReadText(output).empty(); },
                          20000));
        CHECK(toolLauncherReadText(output) == written[tool]);
        CHECK(GetFileAttributesA("C:\\pwned.txt") == INVALID_FILE_ATTRIBUTES);
    }
    pumpFor(1000);
    CHECK(GetFileAttributesA("C:\\pwned.txt") == INVALID_FILE_ATTRIBUTES);
    CHECK(shownBox(L"Error") == nullptr);
    unlink(output.c_str());
    unlink(batch.c_str());
}

TEST_CASE("An execute tool whose program hands its line on to cmd: a device's name never becomes a command") {
    std::string stem = "/tmp/vesk-launched-" + std::to_string(getpid());
    std::string output = stem + "-out.txt";
    std::string batch = stem + ".bat";
    // The batch file writes its first argument as cmd gives it.
    REQUIRE(toolLauncherWriteText(batch, "@echo %~1> " + hostWindowsPath(output) + "\r\n"));
    std::string script = hostWindowsPath(batch);
    SetEnvironmentVariableA("VESK_LAUNCHED_BATCH", script.c_str());
    // None of them names cmd or a batch file first.
    const std::vector<std::string> templates = {
        "start " + script + " [Device.Name]",
        "start cmd /c " + script + " [Device.Name]",
        "%ComSpec% /c " + script + " [Device.Name]",
        "%VESK_LAUNCHED_BATCH% [Device.Name]",
        "rundll32 shell32.dll,ShellExec_RunDLL cmd /c " + script + " [Device.Name]",
        "wineconsole cmd /c " + script + " [Device.Name]",
    };
    const std::vector<std::string> hostile = {"x&echo.INJ>C:\\pwn.txt", "x|echo.INJ>C:\\pwn.txt",
                                              "fe80::1%eth0&echo.INJ>C:\\pwn.txt"};
    std::vector<DeviceRow> devices = {{11, "edge7", {ip(10, 0, 0, 1)}, true, 30}};
    for (size_t i = 0; i < hostile.size(); ++i)
        devices.push_back({uint32_t(20 + i), hostile[i], {ip(10, 0, 0, 2)}, true, 30});
    std::vector<ToolRow> tools;
    for (size_t t = 0; t < templates.size(); ++t)
        tools.push_back({uint32_t(601 + t), "launched " + std::to_string(t), 4, 0xFFFFFFFFu, templates[t]});
    ToolClient client(devices, tools);
    for (size_t t = 0; t < templates.size(); ++t) {
        CAPTURE(templates[t]);
        for (size_t i = 0; i < hostile.size(); ++i) {
            CAPTURE(hostile[i]);
            DeleteFileA("C:\\pwn.txt");
            LogCapture log(debugLog());
            runTool(client.session, client.device(uint32_t(20 + i)), uint32_t(601 + t));
            // A launched command shows no box: it writes the file.
            REQUIRE(pumpUntil([&] {
                return shownBox(L"Error") != nullptr || GetFileAttributesA("C:\\pwn.txt") != INVALID_FILE_ATTRIBUTES;
            }, 60000));
            CHECK(GetFileAttributesA("C:\\pwn.txt") == INVALID_FILE_ATTRIBUTES);
            std::string logged = log.text();
            CHECK(logged.find("Execute refused: tool \"launched " + std::to_string(t) + "\" (command: " +
                              templates[t] + "): the value of [Device.Name] holds one of & | < > ^ % ! ( ), which "
                                             "cmd reads as its own") != std::string::npos);
            CHECK(logged.find("INJ") == std::string::npos);
            if (HWND box = shownBox(L"Error"))
                dismissBox(box);
        }
        // A plain name runs through the same launcher, as one argument: by
        // then a command a hostile name had started would have written.
        unlink(output.c_str());
        runTool(client.session, client.device(11), uint32_t(601 + t));
        REQUIRE(pumpUntil([&] { return access(output.c_str(), F_OK) == 0 && !toolLauncherReadText(output).empty(); },
                          60000));
        CHECK(toolLauncherReadText(output) == "edge7");
        CHECK(GetFileAttributesA("C:\\pwn.txt") == INVALID_FILE_ATTRIBUTES);
    }
    CHECK(shownBox(L"Error") == nullptr);
    SetEnvironmentVariableA("VESK_LAUNCHED_BATCH", nullptr);
    unlink(output.c_str());
    unlink(batch.c_str());
}

namespace {

// A system program copied under another name into the folder.
std::string copiedSystemProgram(const char* program, const std::string& folder, const char* name) {
    char system[MAX_PATH];
    UINT length = GetSystemDirectoryA(system, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return std::string();
    std::string copy = hostWindowsPath(folder) + "\\" + name;
    if (!CopyFileA((std::string(system) + "\\" + program).c_str(), copy.c_str(), FALSE))
        return std::string();
    return copy;
}

}  // namespace

TEST_CASE("A launcher no list names, told by what it is: a device's name never becomes a command of cmd's") {
    std::string folder = "/tmp/vesk-unnamed-" + std::to_string(getpid());
    REQUIRE(mkdir(folder.c_str(), 0700) == 0);
    std::string output = folder + "/out.txt";
    std::string batch = folder + "/write.bat";
    REQUIRE(toolLauncherWriteText(batch, "@echo %~1> " + hostWindowsPath(output) + "\r\n"));
    std::string script = hostWindowsPath(batch);
    // A copy of cmd under another name, found by the path search; a copy
    // of conhost, which its version resource names.
    REQUIRE(!copiedSystemProgram("cmd.exe", folder, "shellcopy.exe").empty());
    std::string viewer = copiedSystemProgram("conhost.exe", folder, "viewer.exe");
    REQUIRE(!viewer.empty());
    char path[32768];
    DWORD pathLength = GetEnvironmentVariableA("PATH", path, sizeof path);
    REQUIRE(pathLength < sizeof path);
    std::string oldPath(path, pathLength);
    SetEnvironmentVariableA("PATH", (hostWindowsPath(folder) + ";" + oldPath).c_str());
    struct Case {
        std::string command;
        // What the refusal adds to cmd's characters (nothing where a word
        // names cmd or a batch file), and whether a plain name then runs
        // through it.
        std::string why;
        bool runs;
    };
    const std::vector<Case> cases = {
        {"winedbg --command cont cmd /c " + script + " [Device.Name]", "", true},
        {"shellcopy /c echo [Device.Name] > " + hostWindowsPath(output),
         ", and \"shellcopy.exe\" may hand it to cmd: it can start another program (CreateProcessW)", true},
        {"\"" + viewer + "\" --headless [Device.Name]",
         ", and \"viewer.exe\" is conhost.exe (its version resource's original file name)", false},
    };
    const std::vector<std::string> hostile = {"x&echo.INJ>C:\\pwn.txt", "(echo.INJ>C:\\pwn.txt)"};
    std::vector<DeviceRow> devices = {{11, "edge7", {ip(10, 0, 0, 1)}, true, 30}};
    for (size_t i = 0; i < hostile.size(); ++i)
        devices.push_back({uint32_t(20 + i), hostile[i], {ip(10, 0, 0, 2)}, true, 30});
    std::vector<ToolRow> tools;
    for (size_t t = 0; t < cases.size(); ++t)
        tools.push_back({uint32_t(901 + t), "unnamed " + std::to_string(t), 4, 0xFFFFFFFFu, cases[t].command});
    ToolClient client(devices, tools);
    for (size_t t = 0; t < cases.size(); ++t) {
        CAPTURE(cases[t].command);
        for (size_t i = 0; i < hostile.size(); ++i) {
            CAPTURE(hostile[i]);
            DeleteFileA("C:\\pwn.txt");
            LogCapture log(debugLog());
            runTool(client.session, client.device(uint32_t(20 + i)), uint32_t(901 + t));
            REQUIRE(pumpUntil([&] {
                return shownBox(L"Error") != nullptr || GetFileAttributesA("C:\\pwn.txt") != INVALID_FILE_ATTRIBUTES;
            }, 60000));
            CHECK(GetFileAttributesA("C:\\pwn.txt") == INVALID_FILE_ATTRIBUTES);
            std::string logged = log.text();
            CHECK(logged.find("Execute refused: tool \"unnamed " + std::to_string(t) + "\" (command: " +
                              cases[t].command + "): the value of [Device.Name] holds one of & | < > ^ % ! ( ), "
                                                 "which cmd reads as its own" + cases[t].why + "\n") !=
                  std::string::npos);
            CHECK(logged.find("INJ") == std::string::npos);
            if (HWND box = shownBox(L"Error"))
                dismissBox(box);
        }
        if (!cases[t].runs)
            continue;
        // A plain name runs through it, as one argument.
        unlink(output.c_str());
        runTool(client.session, client.device(11), uint32_t(901 + t));
        REQUIRE(pumpUntil([&] { return access(output.c_str(), F_OK) == 0 && !toolLauncherReadText(output).empty(); },
                          60000));
        CHECK(toolLauncherReadText(output) == "edge7");
    }
    CHECK(GetFileAttributesA("C:\\pwn.txt") == INVALID_FILE_ATTRIBUTES);
    CHECK(shownBox(L"Error") == nullptr);
    SetEnvironmentVariableA("PATH", oldPath.c_str());
    for (const char* name : {"out.txt", "write.bat", "shellcopy.exe", "viewer.exe"})
        unlink((folder + "/" + name).c_str());
    rmdir(folder.c_str());
}

TEST_CASE("A program that takes its arguments the C runtime's way gets cmd's characters and a zone as they are") {
    // The recorder named through the environment too: the reference is
    // expanded before the program is judged.
    std::string recorder = recorderPath();
    std::string folder = recorder.substr(0, recorder.find_last_of('\\'));
    SetEnvironmentVariableA("VESK_RECORDER_FOLDER", folder.c_str());
    DeleteFileA("C:\\pwn.txt");
    struct Case {
        std::string name;
        std::string recorded;
    };
    const std::vector<Case> cases = {
        {"x&echo.INJ>C:\\pwn.txt", "arg:x&echo.INJ>C:\\pwn.txt\nstdin:"},
        {"fe80::1%eth0", "arg:fe80::1%eth0\nstdin:"},
        {"(a|b)^!c!", "arg:(a|b)^!c!\nstdin:"},
        {"%VESK_RECORDER_FOLDER%x", "arg:%VESK_RECORDER_FOLDER%x\nstdin:"},
    };
    std::vector<DeviceRow> devices;
    for (size_t i = 0; i < cases.size(); ++i)
        devices.push_back({uint32_t(20 + i), cases[i].name, {ip(10, 0, 0, 2)}, true, 30});
    ToolClient client(devices, {{701, "direct", 4, 0xFFFFFFFFu, "\"" + recorder + "\" [Device.Name]"},
                                {702, "through the environment", 4, 0xFFFFFFFFu,
                                 "%VESK_RECORDER_FOLDER%\\argumentrecorder.exe.so [Device.Name]"}});
    Recording recording;
    for (uint32_t tool : {701u, 702u}) {
        for (size_t i = 0; i < cases.size(); ++i) {
            CAPTURE(tool);
            CAPTURE(cases[i].name);
            unlink(recording.path.c_str());
            runTool(client.session, client.device(uint32_t(20 + i)), tool);
            REQUIRE(pumpUntil([&] { return recording.exists(); }, 30000));
            CHECK(recording.text() == cases[i].recorded);
        }
    }
    CHECK(shownBox(L"Error") == nullptr);
    CHECK(GetFileAttributesA("C:\\pwn.txt") == INVALID_FILE_ATTRIBUTES);
    SetEnvironmentVariableA("VESK_RECORDER_FOLDER", nullptr);
}

TEST_CASE("A value that the ANSI code page's best fit turns into a quote is refused; others reach the program whole") {
    REQUIRE(GetACP() != CP_UTF8);
    std::string command = "\"" + recorderPath() + "\" --host [Device.Name]";
    // Fullwidth quotes, which the best fit makes real ones.
    ToolClient client({{11, "host\xef\xbc\x82 -oProxyCommand=calc \xef\xbc\x82", {ip(10, 0, 0, 1)}, true, 30},
                       {12, "caf\xc3\xa9 router", {ip(10, 0, 0, 2)}, true, 30},
                       // Cyrillic, which 1252 has not: "?" for a program that reads that page, whole for the others.
                       {13, "\xd1\x80\xd0\xbe\xd1\x83\xd1\x82\xd0\xb5\xd1\x80", {ip(10, 0, 0, 3)}, true, 30}},
                      {{801, "ansi", 4, 0xFFFFFFFFu, command}});
    Recording recording;
    SetEnvironmentVariableA("VESK_RECORD_ANSI", "1");
    LogCapture log(debugLog());
    runTool(client.session, client.device(11), 801);
    REQUIRE(pumpUntil([&] { return recording.exists() || shownBox(L"Error") != nullptr; }, 30000));
    CHECK_FALSE(recording.exists());
    CHECK(log.text().find(
              "Execute refused: tool \"ansi\" (command: " + command +
              "): the value of [Device.Name] holds a character that the ANSI code page's best fit turns into") !=
          std::string::npos);
    CHECK(log.text().find("ProxyCommand") == std::string::npos);
    if (HWND box = shownBox(L"Error"))
        dismissBox(box);

    unlink(recording.path.c_str());
    runTool(client.session, client.device(12), 801);
    REQUIRE(pumpUntil([&] { return recording.exists(); }, 30000));
    CHECK(recording.text() == "arg:--host\narg:caf\xc3\xa9 router\nstdin:");
    SetEnvironmentVariableA("VESK_RECORD_ANSI", nullptr);

    unlink(recording.path.c_str());
    runTool(client.session, client.device(13), 801);
    REQUIRE(pumpUntil([&] { return recording.exists(); }, 30000));
    CHECK(recording.text() == "arg:--host\narg:\xd1\x80\xd0\xbe\xd1\x83\xd1\x82\xd0\xb5\xd1\x80\nstdin:");
}

TEST_CASE("An execute tool's value that begins with a dash is refused unless after \"--\" or inside its argument") {
    std::string program = "\"" + recorderPath() + "\"";
    ToolClient client({{11, "-oProxyCommand=calc.exe", {ip(10, 0, 0, 1)}, true, 30}},
                      {{501, "ssh", 4, 0xFFFFFFFFu, program + " [Device.Name]"},
                       {502, "ssh after --", 4, 0xFFFFFFFFu, program + " -- [Device.Name]"},
                       {503, "ssh inside", 4, 0xFFFFFFFFu, program + " --host=[Device.Name]"}});
    Recording recording;
    LogCapture log(debugLog());
    runTool(client.session, client.device(11), 501);
    REQUIRE(pumpUntil([&] { return shownBox(L"Error") != nullptr; }));
    CHECK(log.text().find("Execute refused: tool \"ssh\" (command: " + program +
                          " [Device.Name]): the value of [Device.Name] begins with \"-\", which the program would "
                          "take for an option") != std::string::npos);
    CHECK(log.text().find("ProxyCommand") == std::string::npos);
    dismissBox(shownBox(L"Error"));
    client.harness.runFor(500);
    CHECK_FALSE(recording.exists());

    runTool(client.session, client.device(11), 502);
    REQUIRE(pumpUntil([&] { return recording.exists(); }, 10000));
    CHECK(recording.text() == "arg:--\narg:-oProxyCommand=calc.exe\nstdin:");
    unlink(recording.path.c_str());
    runTool(client.session, client.device(11), 503);
    REQUIRE(pumpUntil([&] { return recording.exists(); }, 10000));
    CHECK(recording.text() == "arg:--host=-oProxyCommand=calc.exe\nstdin:");
}

TEST_CASE("The configuration tool gets its values on its command line and the password on standard input") {
    GuiTestSession gui;
    Recording recording;
    LogCapture log(debugLog());
    string problem;
    REQUIRE(launchConfigTool(recorderPath().c_str(), ip(10, 0, 0, 1), "net admin", "pa55 word", true, problem));
    REQUIRE(pumpUntil([&] { return recording.exists(); }, 10000));
    CHECK(recording.text() == "arg:--quorbe\narg:y\narg:10.0.0.1\narg:net admin\nstdin:pa55 word\r\n");
    CHECK(log.text().find("pa55") == std::string::npos);

    unlink(recording.path.c_str());
    CHECK_FALSE(launchConfigTool(recorderPath().c_str(), ip(10, 0, 0, 1), "a\"b", "", false, problem));
    CHECK(problem == "The user name holds a quote or a control character.");
    CHECK_FALSE(launchConfigTool(recorderPath().c_str(), ip(10, 0, 0, 1), "admin", "line\nbreak", false, problem));
    CHECK(problem == "The password holds a line end.");
    CHECK_FALSE(launchConfigTool("Z:\\no\\such\\program.exe", ip(10, 0, 0, 1), "admin", "", false, problem));
    CHECK(problem.find("CreateProcess failed error=") == 0);
    pumpFor(500);
    CHECK_FALSE(recording.exists());
}

// The tool launcher's programs, through a recording program started as the
// tools start theirs: an execute tool's command with the device's values
// reaching the program as the arguments they were (blanks, ampersands and
// a password kept whole), a device value with a quote refused, the
// password never written to the log; the configuration tool's command line
// and its password on standard input.

#include "toolfixture.h"

#include "../base/log_capture.h"

#include "base/log.h"
#include "client/tools/toollauncher.h"

#include <doctest/doctest.h>

#include <stdio.h>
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
    runTool(client.session, client.device(12), 301);
    REQUIRE(pumpUntil([&] { return shownBox(L"Error") != nullptr; }));
    CHECK(log.text().find("Execute refused") != std::string::npos);
    dismissBox(shownBox(L"Error"));
    client.harness.runFor(1000);
    CHECK_FALSE(recording.exists());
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

// Terminal sessions through the test server's router console: the open
// request with the device's user and password, the size sent once, keys
// typed into the window echoed back onto its screen (Ctrl+D and Escape
// included: they are the device's), a recorded full-screen program's output
// shown as the emulator shows it, polls that never spin, the errors in the
// title, the close when the window goes, the remote connection dialog, and
// the router-only rule of the launcher.

#include "toolfixture.h"

#include "base/log.h"
#include "client/framework/objectform.h"
#include "client/tools/remoteconnectdialog.h"
#include "client/tools/terminalsession.h"
#include "client/tools/toollauncher.h"
#include "common/basetypes.h"
#include "gui/terminalemulator.h"
#include "gui/terminalview.h"
#include "gui/topwindow.h"

#include "../base/log_capture.h"
#include "../gui/terminalscreen.h"
#include "gui/displaytext.h"

#include <doctest/doctest.h>

#include <stdio.h>

using namespace toolfixture;

namespace {

const std::vector<DeviceRow> terminalSessionDevices = {
    {11, "core1", {ip(10, 0, 0, 1)}, true, 0xFFFFFFFFu, "operator", "pa55 word"},
    {12, "printer", {ip(10, 0, 0, 2)}, false},
};
const std::vector<ToolRow> tools = {{201, "terminal", 5}, {202, "remote", 6}};

std::string screenOf(TerminalSession* terminal) {
    return terminal_test::screenText(*terminal->getView()->getEmulator());
}

// The field of the open request by its compact key (the hex of the byte).
std::string openField(const std::string& record, unsigned key) {
    char name[16];
    snprintf(name, sizeof name, "\"%02x\"", key);
    std::string fields = recordValue(record, "fields");
    size_t at = record.find(name);
    if (at == std::string::npos)
        return std::string();
    size_t start = record.find('"', at + strlen(name) + 1) + 1;
    std::string hex = record.substr(start, record.find('"', start) - start);
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += char(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

std::string terminalSessionReadFile(const std::string& path) {
    FILE* file = fopen(path.c_str(), "rb");
    REQUIRE(file);
    std::string bytes;
    char block[4096];
    size_t count;
    while ((count = fread(block, 1, sizeof block, file)) > 0)
        bytes.append(block, count);
    fclose(file);
    return bytes;
}

std::string terminalSessionHexOf(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char byte : bytes) {
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return hex;
}

void clickInto(TerminalSession* terminal) {
    IWindow* view = terminal->getView()->getWindow();
    Rect area = view->getClientRect();
    clickWindow(view, Point(area.right / 2, area.bottom / 2));
    GuiTestSession::settleWindows();
}

}  // namespace

TEST_CASE("A terminal session: the device's user, the size once, typed keys echoed onto the screen") {
    ServerTools server;
    server.terminal = R"({"sessionID": 7, "banner": "core1 console\r\n> "})";
    ToolClient client(terminalSessionDevices, tools, server);
    RefPtr<TerminalSession> terminal =
        openTerminalSession(client.session, client.device(11), TerminalKind::console, "", "", "");
    REQUIRE(terminal);
    REQUIRE(pumpUntil([&] { return screenOf(terminal).find("core1 console\n>") != std::string::npos; }));
    CHECK(terminal->sessionId() == 7);
    CHECK(terminal->getTitle() == isolatedName("core1") + " Terminal");
    std::vector<std::string> opens = client.records("terminalOpen");
    REQUIRE(opens.size() == 1);
    // devid 0, addr 1, user 2, password 3, term 4, type 7.
    CHECK(openField(opens[0], 0) == std::string("\x0b\0\0\0", 4));
    CHECK(openField(opens[0], 1) == "");
    CHECK(openField(opens[0], 2) == "operator");
    CHECK(openField(opens[0], 3) == "pa55 word");
    CHECK(openField(opens[0], 4) == "vt102");
    CHECK(openField(opens[0], 7) == std::string("\0\0\0\0", 4));
    // The size went out once, as the view has it.
    std::vector<std::string> sizes = client.records("terminalSize");
    REQUIRE(sizes.size() == 1);
    CHECK(recordValue(sizes[0], "width") == std::to_string(terminal->getView()->getColumns()));
    CHECK(recordValue(sizes[0], "height") == std::to_string(terminal->getView()->getRows()));
    // The two line feeds of a console came before the banner.
    CHECK(terminal_test::rowText(*terminal->getView()->getEmulator(), 2) == "core1 console");

    clickInto(terminal);
    typeText(u"show ip");
    pressKey(VK_RETURN);
    REQUIRE(pumpUntil([&] { return screenOf(terminal).find("> show ip") != std::string::npos; }));
    // Ctrl+D and Escape are keys of the device like any other.
    pressKey('D', {VK_CONTROL});
    pressKey(VK_ESCAPE);
    REQUIRE(pumpUntil([&] {
        std::vector<std::string> keys = client.records("terminalKeys");
        std::string all;
        for (const std::string& line : keys)
            all += recordValue(line, "data");
        return all.find("04") != std::string::npos && all.find("1b") != std::string::npos;
    }));
    CHECK(IsWindow(terminal->getFrame()->getWindow()->getHandle()));
    CHECK(terminal->sessionId() == 7);

    // Resized to the same grid: nothing more is sent.
    terminal->getFrame()->getWindow()->send(WM_SIZE, 0, 0);
    client.harness.runFor(200);
    CHECK(client.records("terminalSize").size() == 1);

    // Closing the window closes the session on the server.
    terminal->getFrame()->getWindow()->destroy();
    REQUIRE(pumpUntil([&] { return !client.records("terminalClose").empty(); }));
    CHECK(recordValue(client.records("terminalClose")[0], "sessionID") == "7");
    CHECK(terminal->sessionId() == -1);
}

TEST_CASE("A recorded full-screen program shows through the session as the emulator shows it") {
    std::string source = __FILE__;
    std::string vim =
        terminalSessionReadFile(source.substr(0, source.rfind("/tests/")) + "/tests/gui/recorded/vim.bin");
    ServerTools server;
    server.terminal = "{\"bannerHex\": \"" + terminalSessionHexOf(vim) + "\"}";
    ToolClient client(terminalSessionDevices, tools, server);
    RefPtr<TerminalSession> terminal =
        openTerminalSession(client.session, client.device(11), TerminalKind::telnet, "10.0.0.9", "admin", "");
    TerminalEmulator* shown = terminal->getView()->getEmulator();
    terminal_test::Terminal expected(shown->getColumns(), shown->getRows());
    expected.feed(vim);
    REQUIRE(pumpUntil([&] { return screenOf(terminal) == expected.screen(); }, 5000));
    CHECK(expected.screen().find("an opened line above") != std::string::npos);
    // The program's status requests were answered to it.
    REQUIRE(pumpUntil([&] { return !client.records("terminalKeys").empty(); }));
    CHECK(recordValue(client.records("terminalKeys")[0], "data").find("1b5b") == 1);
}

TEST_CASE("Polls answered at once without output wait a tenth of a second: no busy loop") {
    ServerTools server;
    server.terminal = R"({"emptyPolls": true})";
    ToolClient client(terminalSessionDevices, tools, server);
    RefPtr<TerminalSession> terminal =
        openTerminalSession(client.session, client.device(11), TerminalKind::console, "", "", "");
    REQUIRE(pumpUntil([&] { return !client.records("terminalPoll").empty(); }));
    size_t first = client.records("terminalPoll").size();
    client.harness.runFor(1000);
    size_t polls = client.records("terminalPoll").size() - first;
    CHECK(polls >= 5);
    CHECK(polls <= 11);
}

TEST_CASE("Session errors show in the title; after one, typing sends nothing") {
    {
        ServerTools server;
        server.terminal = R"({"error": "device not connected"})";
        ToolClient client(terminalSessionDevices, tools, server);
        RefPtr<TerminalSession> terminal =
            openTerminalSession(client.session, client.device(11), TerminalKind::console, "", "", "");
        REQUIRE(pumpUntil(
            [&] { return terminal->getTitle() == isolatedName("core1") + " Terminal (device not connected)"; }));
        CHECK(terminal->sessionId() == -1);
    }
    ServerTools server;
    server.terminal = R"({"banner": "x", "closeAfterPolls": 1})";
    ToolClient client(terminalSessionDevices, tools, server);
    LogCapture log(debugLog());
    RefPtr<TerminalSession> terminal =
        openTerminalSession(client.session, client.device(11), TerminalKind::console, "", "", "");
    REQUIRE(pumpUntil([&] { return terminal->getTitle() == isolatedName("core1") + " Terminal (Disconnected)"; }));
    CHECK(log.text().find("error: session closed") != std::string::npos);
    clickInto(terminal);
    typeText(u"ignored");
    client.harness.runFor(300);
    CHECK(client.records("terminalKeys").empty());
}

TEST_CASE("The remote connection dialog opens a Telnet or an SSH session from the router") {
    ToolClient client(terminalSessionDevices, tools);
    RefPtr<RemoteConnectDialog> dialog = openRemoteConnectDialog(client.session, client.device(11));
    REQUIRE(dialog);
    HWND frame = dialog->getFrame()->getWindow()->getHandle();
    wchar_t title[128] = {};
    GetWindowTextW(frame, title, 128);
    CHECK(std::u16string(reinterpret_cast<char16_t*>(title)) == u"Make Connection From core1");
    // Telnet is chosen first, with "admin" and no password.
    replaceEditText(childWindows(frame, L"Edit")[0], u"10.0.0.9");
    clickItem(dialog->getButtons(), RemoteConnectDialog::buttonConnect);
    REQUIRE(pumpUntil([&] { return client.records("terminalOpen").size() == 1; }));
    std::string open = client.records("terminalOpen")[0];
    CHECK(openField(open, 1) == "10.0.0.9");
    CHECK(openField(open, 2) == "admin");
    CHECK(openField(open, 3) == "");
    CHECK(openField(open, 7) == std::string("\x01\0\0\0", 4));
    CHECK_FALSE(IsWindow(frame));

    // SSH with a user name, to the same target: a second session window.
    dialog = openRemoteConnectDialog(client.session, client.device(11));
    frame = dialog->getFrame()->getWindow()->getHandle();
    dialog->getTarget()->type = uint32_t(TerminalKind::ssh);
    dialog->getForm()->load();
    std::vector<HWND> edits = childWindows(frame, L"Edit");
    std::vector<HWND> shown;
    for (HWND edit : edits)
        if (IsWindowVisible(edit))
            shown.push_back(edit);
    REQUIRE(shown.size() == 2);
    replaceEditText(shown[0], u"10.0.0.9");
    replaceEditText(shown[1], u"netops");
    clickItem(dialog->getButtons(), RemoteConnectDialog::buttonConnect);
    REQUIRE(pumpUntil([&] { return client.records("terminalOpen").size() == 2; }));
    open = client.records("terminalOpen")[1];
    CHECK(openField(open, 2) == "netops");
    CHECK(openField(open, 7) == std::string("\x02\0\0\0", 4));
    CHECK(client.session->windowSettings()->windowCount() == 2);
}

TEST_CASE("The router tools refuse a device that is no router; the terminal tool opens the router's console") {
    ToolClient client(terminalSessionDevices, tools);
    LogCapture log(debugLog());
    runTool(client.session, client.device(12), 201);
    REQUIRE(pumpUntil([&] { return shownBox(L"Error") != nullptr; }));
    CHECK(log.text().find("This tool works only with zorvanix devices") != std::string::npos);
    dismissBox(shownBox(L"Error"));
    client.harness.runFor(200);
    CHECK(client.records("terminalOpen").empty());
    CHECK(client.session->windowSettings()->windowCount() == 0);
    runTool(client.session, client.device(11), 201);
    REQUIRE(pumpUntil([&] { return client.records("terminalOpen").size() == 1; }));
    CHECK(openField(client.records("terminalOpen")[0], 2) == "operator");
}

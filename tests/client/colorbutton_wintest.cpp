// The colour button of a live session against the protocol test server: the
// custom colours the user leaves in the platform's colour dialog go to the
// server as a change of "customColors" alone. Another client changes the
// configuration while the dialog is open; a button that sent its own copy
// of the whole configuration would send that setting back as it was.

#include "gui/win32.h"

#include "../common/sessionharness.h"

#include "client/framework/colorbutton.h"
#include "client/framework/formfield.h"
#include "client/framework/formfields.h"
#include "client/framework/sessionconfig.h"
#include "common/config.h"
#include "gui/controlboard.h"

#include <doctest/doctest.h>

#include <set>
#include <string>

namespace {

// The configuration starts with two custom colours and a black chart text;
// a poll of it is answered after a push in which another client made the
// chart text red.
std::string colorButtonScenario() {
    return "{\"plugins\": [\"sessionserver.py\"], \"connections\": 1, \"handlers\": ["
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 2}, \"actions\": [{\"pages\": {\"objects\": "
           "[{\"sys-id\": 1, \"sys-name\": \"config\", \"chartTextColor\": 0,"
           " \"customColors\": {\"u32s\": [1122867, 4478310]}}]}}]},"
           "{\"match\": {\"sys-cmd\": 1, \"sys-type\": 2}, \"actions\": ["
           "{\"push\": {\"sys-cmd\": 4, \"sys-type\": 2, \"sys-id\": 1, \"chartTextColor\": 255}},"
           "{\"reply\": {}}]},"
           "{\"match\": {\"sys-cmd\": 4, \"sys-type\": 2}, \"actions\": [{\"reply\": {}}]}," +
           loginHandlers() + "]}";
}

// The names of the fields a record line shows for a request.
std::set<std::string> fieldNames(const std::string& line) {
    std::set<std::string> names;
    size_t at = line.find("\"fields\":{");
    if (at == std::string::npos)
        return names;
    size_t end = line.find('}', at);
    at += 10;
    while (at < end) {
        size_t open = line.find('"', at);
        size_t close = line.find('"', open + 1);
        if (open >= end || close >= end)
            break;
        names.insert(line.substr(open + 1, close - open - 1));
        // Past the value, a quoted hex text.
        size_t valueOpen = line.find('"', close + 1);
        size_t valueClose = line.find('"', valueOpen + 1);
        at = valueClose + 1;
    }
    return names;
}

std::string fieldValue(const std::string& line, const std::string& name) {
    size_t at = line.find("\"fields\":{");
    return at == std::string::npos ? std::string() : recordValue(line.substr(at), name);
}

HWND visibleDialog(const wchar_t* title) {
    HWND dialog = FindWindowW(L"#32770", title);
    return dialog && IsWindowVisible(dialog) ? dialog : nullptr;
}

}  // namespace

TEST_CASE("Colour button: only the dialog's custom colours reach the server, not the configuration as it was") {
    LinkHarness harness;
    GuiTestSession gui;
    TestServerProcess server(colorButtonScenario());
    RefPtr<Session> session = connectSession(harness, server.port);
    Config* config = findSessionConfig(session);
    REQUIRE(config);
    REQUIRE(config->customColors.size() == 2);
    CHECK(config->chartTextColor == 0u);

    ControlBoard board("Colour button");
    uint32_t member = 0x0000FF;
    RefPtr<View> view = createColorField("Colour", &member, session);
    RefPtr<IBase> label = view->createLabel(board.board);
    RefPtr<IBase> widget = view->createWidget(board.board, label);
    REQUIRE(widget);
    board.place(widget, Rect(80, 8, 300, 28));
    view->load();
    board.show();
    ColorButton* button = static_cast<ColorButton*>(static_cast<FormField*>(view.get())->getControl());

    clickWindow(button->getWindow(), Point(10, 10));
    HWND dialog = nullptr;
    REQUIRE(pumpUntil([&] { return (dialog = visibleDialog(L"Color")) != nullptr; }, 15000));

    // Meanwhile another client makes the chart text red.
    Message poll;
    poll.setU32("sys-cmd", 1);
    poll.setU32("sys-type", 2);
    poll.setU32("sys-id", 1);
    bool replied = false;
    RefPtr<PendingReply> pending = session->request(poll, [&](const Message&) { replied = true; });
    REQUIRE(pumpUntil([&] { return replied; }));
    REQUIRE(findSessionConfig(session)->chartTextColor == 255u);

    // Its OK button pressed through its handle: the dialog's thread clicks
    // it, wherever the pointer is and whatever lies over the dialog.
    HWND ok = GetDlgItem(dialog, IDOK);
    REQUIRE(ok);
    PostMessageW(ok, BM_CLICK, 0, 0);

    std::vector<std::string> changes;
    REQUIRE(pumpUntil([&] {
        changes.clear();
        for (const std::string& line : server.records("request"))
            if (recordValue(line, "cmd") == "4")
                changes.push_back(line);
        return !changes.empty();
    }, 10000));
    pumpFor(200);
    changes.clear();
    for (const std::string& line : server.records("request"))
        if (recordValue(line, "cmd") == "4")
            changes.push_back(line);
    REQUIRE(changes.size() == 1);
    const std::string& change = changes[0];
    INFO(change);
    CHECK(recordValue(change, "type") == "2");
    // The id and the sixteen custom colours as the dialog left them; no
    // other setting, so the red chart text stays.
    CHECK(fieldNames(change) ==
          std::set<std::string>({"customColors", "sys-cmd", "sys-id", "sys-transID", "sys-type", "sys-undoable"}));
    CHECK(fieldValue(change, "sys-id") == "\"01000000\"");
    std::string colours = "\"3322110066554400";
    for (int i = 0; i < 14; ++i)
        colours += "00000000";
    CHECK(fieldValue(change, "customColors") == colours + "\"");
    CHECK(findSessionConfig(session)->chartTextColor == 255u);
    // The button shows the colour the dialog kept.
    CHECK(button->getColor() == 0x0000FFu);
}

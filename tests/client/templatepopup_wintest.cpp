// The server-evaluated label popup against the protocol test server: the
// requests of a round, the composed text, the next round after the
// refresh delay, an answer that never comes (the round is given up and the
// next one sent), error answers, and no connection at all.
#include "../common/sessionharness.h"
#include "../gui/guiharness.h"

#include "client/framework/templatepopup.h"
#include "gui/interfacenumbers.h"
#include "gui/labels.h"
#include "gui/window.h"

#include <string>
#include <vector>

namespace {

std::string hexOf(const std::string& text) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : text) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string quotedHex(const std::string& text) {
    return "\"" + hexOf(text) + "\"";
}

std::string templatePopupU32Hex(uint32_t value) {
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += char((value >> (8 * i)) & 0xFF);
    return quotedHex(bytes);
}

// "Function" is type 40. "uptime" answers 3d 4h, then 3d 5h for good; the
// first "cpu" request is never answered, the later ones say 12%; "broken"
// always answers with an error.
std::string templatePopupScenario() {
    return "{\"plugins\": [\"sessionserver.py\"], \"connections\": 1, \"handlers\": [" +
           loginHandlers("", ", [\"Function\", 40]") +
           ","
           "{\"match\": {\"sys-cmd\": 65537, \"sys-name\": \"uptime\"}, \"times\": 1, \"actions\": "
           "[{\"reply\": {\"sys-name\": \"3d 4h\"}}]},"
           "{\"match\": {\"sys-cmd\": 65537, \"sys-name\": \"uptime\"}, \"actions\": "
           "[{\"reply\": {\"sys-name\": \"3d 5h\"}}]},"
           "{\"match\": {\"sys-cmd\": 65537, \"sys-name\": \"cpu\"}, \"times\": 1, \"actions\": []},"
           "{\"match\": {\"sys-cmd\": 65537, \"sys-name\": \"cpu\"}, \"actions\": "
           "[{\"reply\": {\"sys-name\": \"12%\"}}]},"
           "{\"match\": {\"sys-cmd\": 65537, \"sys-name\": \"broken\"}, \"actions\": "
           "[{\"error\": \"no such function\"}]}"
           "]}";
}

std::vector<std::string> evaluations(const TestServerProcess& server) {
    std::vector<std::string> lines;
    for (const std::string& line : server.records("request"))
        if (recordValue(line, "cmd") == "65537")
            lines.push_back(line);
    return lines;
}

}  // namespace

TEST_CASE("label popup: rounds against the server, with an answer that never comes") {
    LinkHarness harness;
    GuiTestSession gui;
    TestServerProcess server(templatePopupScenario());
    RefPtr<Session> session = connectSession(harness, server.port);

    RefPtr<TemplatePopup> popup = new TemplatePopup(session, nullptr, "[uptime] up, load [cpu]", 7, 9);
    popup->setRefreshDelay(200);
    popup->setRoundTimeLimit(600);
    IWindow* window = queryInterface<IWindow>(popup);
    REQUIRE(window);
    window->show(true);
    CHECK(popup->variableCount() == 2);

    // The first round: uptime answers, cpu stays silent.
    REQUIRE(harness.runUntil([&] { return popup->shownText() == "3d 4h up, load "; }));
    CHECK(popup->label()->getText() == "3d 4h up, load ");
    CHECK_FALSE(popup->refreshPending());
    std::vector<std::string> sent = evaluations(server);
    REQUIRE(sent.size() == 2);
    CHECK(recordValue(sent[0], "sys-name") == quotedHex("uptime"));
    CHECK(recordValue(sent[1], "sys-name") == quotedHex("cpu"));
    for (const std::string& line : sent) {
        CHECK(recordValue(line, "type") == "40");
        CHECK(recordValue(line, "deviceID") == templatePopupU32Hex(7));
        CHECK(recordValue(line, "linkID") == templatePopupU32Hex(9));
    }

    // The round is given up and the next one sent: now both answer.
    REQUIRE(harness.runUntil([&] { return popup->shownText() == "3d 5h up, load 12%"; }));
    CHECK(popup->expiredRoundCount() == 1);
    CHECK(popup->roundCount() == 2);
    unsigned updates = popup->labelUpdateCount();

    // 200 ms after the complete round the next goes out; the same answers
    // leave the label alone.
    REQUIRE(harness.runUntil([&] { return popup->roundCount() >= 4; }));
    REQUIRE(harness.runUntil([&] { return popup->refreshPending(); }));
    CHECK(popup->labelUpdateCount() == updates);
    CHECK(popup->expiredRoundCount() == 1);
    CHECK(evaluations(server).size() >= 8);

    // Once the popup goes, no further request is sent.
    popup = nullptr;
    harness.runFor(100);
    size_t before = evaluations(server).size();
    harness.runFor(600);
    CHECK(evaluations(server).size() == before);
}

TEST_CASE("label popup: an error answer keeps the value; literal text shows at once; no connection") {
    LinkHarness harness;
    GuiTestSession gui;
    TestServerProcess server(templatePopupScenario());
    RefPtr<Session> session = connectSession(harness, server.port);

    RefPtr<TemplatePopup> failing = new TemplatePopup(session, nullptr, "value: [broken]!", 1, 2);
    failing->setRefreshDelay(100);
    REQUIRE(harness.runUntil([&] { return failing->roundCount() >= 2; }));
    CHECK(failing->shownText() == "value: !");
    CHECK(failing->expiredRoundCount() == 0);

    RefPtr<TemplatePopup> literal = new TemplatePopup(session, nullptr, "Router [core", 1, 2);
    CHECK(literal->shownText() == "Router [core");
    CHECK(literal->variableCount() == 0);
    CHECK(literal->refreshPending());

    // Without a connection nothing goes out, and the popup keeps trying.
    session->disconnect();
    RefPtr<TemplatePopup> offline = new TemplatePopup(session, nullptr, "[uptime]", 1, 2);
    offline->setRoundTimeLimit(100);
    REQUIRE(harness.runUntil([&] { return offline->expiredRoundCount() >= 2; }));
    CHECK(offline->shownText().empty());
}

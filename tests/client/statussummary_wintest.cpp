// The session's status summary against the protocol test server: the
// network maps' states reduced to one, and the configuration read again
// after each reply.
#include "../common/sessionharness.h"

#include "base/event.h"
#include "client/session/statussummary.h"
#include "common/config.h"
#include "common/devicetypes.h"
#include "common/registertypes.h"
#include "common/session.h"

namespace {

// Maps 1 (up) and 2 (acked); the configuration (type 2, id 1) answers its
// first poll with 1000 s, its second with 2000 s and a push that takes map 2
// down, and then stops answering.
std::string statusSummaryScenario() {
    return "{\"plugins\": [\"sessionserver.py\"], \"connections\": 1, \"handlers\": ["
           "{\"match\": {\"sys-cmd\": 12}, \"actions\": [{\"login\": {\"username\": \"admin\", \"password\": \"pw\","
           " \"rootType\": 1}}]},"
           "{\"match\": {\"sys-cmd\": 8}, \"actions\": [{\"reply\": {}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 1}, \"actions\": [{\"rootList\": {\"types\": "
           "[[\"Object List\", 1], [\"Server Configuration\", 2], [\"Network Map\", 3]]}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 2}, \"actions\": [{\"pages\": {\"objects\": "
           "[{\"sys-id\": 1, \"sys-name\": \"config\"}]}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 3}, \"actions\": [{\"pages\": {\"objects\": "
           "[{\"sys-id\": 1, \"sys-name\": \"a\", \"status\": 1}, {\"sys-id\": 2, \"sys-name\": \"b\", \"status\": 4}]}}]},"
           "{\"match\": {\"sys-cmd\": 1, \"sys-type\": 2}, \"times\": 1, \"actions\": ["
           "{\"reply\": {\"currentSeconds\": 1000}}]},"
           "{\"match\": {\"sys-cmd\": 1, \"sys-type\": 2}, \"times\": 1, \"actions\": ["
           "{\"push\": {\"sys-cmd\": 4, \"sys-type\": 3, \"sys-id\": 2, \"status\": 3}},"
           "{\"reply\": {\"currentSeconds\": 2000}}]},"
           "{\"match\": {\"sys-cmd\": 1, \"sys-type\": 2}, \"actions\": []}"
           "]}";
}

struct Recorder {
    std::vector<uint32_t> states;
    void onChange(StatusEvent* event) { states.push_back(event->state); }
};

}  // namespace

TEST_CASE("The status summary follows the network maps and polls the configuration") {
    LinkHarness harness;
    TestServerProcess server(statusSummaryScenario());
    RefPtr<Session> session = connectSession(harness, server.port, "pw");

    RefPtr<StatusSummary> summary = new StatusSummary(session.get());
    summary->setPollInterval(50);
    Recorder recorder;
    RefPtr<Subscription> subscription(subscribe(summary->changeEvent(), &recorder, &Recorder::onChange));

    REQUIRE(harness.runUntil([&] { return summary->configReplies() >= 1; }));
    REQUIRE(harness.runUntil([&] { return summary->state() == DeviceStatus::acked; }));
    CHECK(session->getConfig()->currentSeconds >= 1000);

    // The second reply brings the new time, and the push before it a map
    // that is down.
    REQUIRE(harness.runUntil([&] { return summary->configReplies() == 2; }));
    CHECK(session->getConfig()->currentSeconds == 2000);
    CHECK(summary->state() == DeviceStatus::down);
    CHECK(std::find(recorder.states.begin(), recorder.states.end(), uint32_t(DeviceStatus::down)) !=
          recorder.states.end());

    // Each reply asked for the state fields of the configuration object;
    // an unanswered poll ends the polling.
    harness.runFor(400);
    std::vector<std::string> polls;
    for (const std::string& line : server.records("request"))
        if (recordValue(line, "cmd") == "1")
            polls.push_back(line);
    CHECK(polls.size() == 3);
    for (const std::string& line : polls) {
        CHECK(line.find("\"sys-filter\":\"02000000\"") != std::string::npos);
        CHECK(line.find("\"sys-id\":\"01000000\"") != std::string::npos);
    }
    CHECK(summary->configReplies() == 2);
    subscription = nullptr;
    summary = nullptr;
    session->disconnect();
}

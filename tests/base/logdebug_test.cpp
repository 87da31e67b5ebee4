// logDebug: the "DEBUG: " line on the debug log and the 200-byte tail of
// recent text that the crash report shows.

#include "base/log.h"
#include "base/logdebug.h"
#include "log_capture.h"

#include <doctest/doctest.h>

#include <string>

namespace {

std::string recent() {
    string value = recentDebugText();
    return std::string(value.c_str(), value.size());
}

// Pushes out whatever earlier tests left in the memory.
void flushRecent() {
    logDebug(string(250, '.'));
}

}  // namespace

TEST_CASE("logDebug writes a DEBUG line and remembers the text with a line end") {
    LogCapture log(debugLog());
    flushRecent();
    logDebug("window created");
    logDebug(string("menu command 12"));
    std::string lines = "DEBUG: window created\nDEBUG: menu command 12\n";
    CHECK(log.text().substr(log.text().size() - lines.size()) == lines);
    std::string tail = recent();
    REQUIRE(tail.size() == 200);
    CHECK(tail.substr(tail.size() - 31) == "window created\nmenu command 12\n");
}

TEST_CASE("After 300 bytes the memory holds exactly the last 200, even mid-line") {
    LogCapture log(debugLog());
    flushRecent();
    std::string all;
    // Ten lines of 30 bytes each, line end included.
    for (int i = 0; i < 10; ++i) {
        std::string line = "line " + std::to_string(10 + i) + std::string(22, '-');
        logDebug(line.c_str());
        all += line + "\n";
    }
    REQUIRE(all.size() == 300);
    // Byte 100 lies inside the fourth line.
    CHECK(recent() == all.substr(100));
    CHECK(recent().substr(0, 3) == "---");
    logDebug("x");
    CHECK(recent() == (all + "x\n").substr(102));
    CHECK(recent().size() == recentDebugTextLimit);
}

TEST_CASE("A text longer than the memory leaves only its own tail") {
    LogCapture log(debugLog());
    std::string longText(150, 'a');
    longText += std::string(150, 'b');
    logDebug(longText.c_str());
    CHECK(recent() == longText.substr(101) + "\n");
    size_t length = 0;
    const char* bytes = recentDebugBytes(length);
    CHECK(std::string(bytes, length) == recent());
}

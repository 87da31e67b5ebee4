#include "base/logdebug.h"

#include "base/log.h"

#include <string.h>

namespace {

// A fixed block: appending never allocates, and the crash report can read
// it whatever state the heap is in.
char recent[recentDebugTextLimit];
size_t recentLength = 0;

void remember(const char* bytes, size_t length) {
    if (length >= recentDebugTextLimit) {
        memcpy(recent, bytes + length - recentDebugTextLimit, recentDebugTextLimit);
        recentLength = recentDebugTextLimit;
        return;
    }
    size_t keep = recentLength;
    if (keep + length > recentDebugTextLimit)
        keep = recentDebugTextLimit - length;
    memmove(recent, recent + recentLength - keep, keep);
    memcpy(recent + keep, bytes, length);
    recentLength = keep + length;
}

void logDebugBytes(const char* text, size_t length) {
    remember(text, length);
    remember("\n", 1);
    ostream& log = debugLog();
    log << "DEBUG: ";
    log.write(text, length);
    log << endl;
}

}  // namespace

void logDebug(const char* text) {
    if (!text)
        text = "";
    logDebugBytes(text, strlen(text));
}

void logDebug(const string& text) {
    logDebugBytes(text.data(), text.size());
}

string recentDebugText() {
    return string(recent, recentLength);
}

const char* recentDebugBytes(size_t& length) {
    length = recentLength;
    return recent;
}

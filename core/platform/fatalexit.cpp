#include "core/platform/fatalexit.h"

#include "core/platform/platform.h"

#include <string.h>

namespace platform {

namespace {

FatalReporter currentReporter = nullptr;
// Set while the reporter runs: a second fatal error there must not call it
// again.
volatile bool reporting = false;

void writeToStandardError(const char* text) {
    ConsoleHandle handle = consoleHandle(standardError);
    consoleWrite(handle, text, strlen(text));
}

}  // namespace

FatalReporter setFatalReporter(FatalReporter reporter) {
    FatalReporter old = currentReporter;
    currentReporter = reporter;
    return old;
}

void exitAfterFatal(const char* reason) {
    if (!reason)
        reason = "fatal error";
    FatalReporter reporter = currentReporter;
    if (reporter && !reporting) {
        reporting = true;
        reporter(reason);
    } else {
        writeToStandardError("fatal: ");
        writeToStandardError(reason);
        writeToStandardError("\n");
    }
    endProcessNow(fatalExitCode);
}

}  // namespace platform

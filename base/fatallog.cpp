#include "base/fatallog.h"

#include "base/log.h"
#include "core/platform/fatalexit.h"

namespace {

void logFatal(const char* reason) {
    // The plain log, not the guarded one: the failing thread may hold its
    // lock.
    ostream& log = debugLog();
    log << "FATAL: " << reason << endl;
    log.flush();
}

}  // namespace

void installFatalLog() {
    platform::setFatalReporter(&logFatal);
}

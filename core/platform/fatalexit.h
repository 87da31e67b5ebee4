#pragma once
// The end of the process after a fatal error (out of memory, a pure virtual
// call): the reason is reported (to the log, once something has installed a
// reporter; to standard error before that) and the process ends at once with
// exit code 3, without a crash report. The runtime's abort is not used: under
// Wine it starts the debugger or hangs instead of ending the process.

namespace platform {

const unsigned fatalExitCode = 3;

// Called with the reason before the end. A reporter must not count on
// memory: it runs after an allocation failed. Answers the one it replaced.
typedef void (*FatalReporter)(const char* reason);
FatalReporter setFatalReporter(FatalReporter reporter);

// Reports and ends. A fatal error inside the reporter skips it and writes
// the reason to standard error instead.
[[noreturn]] void exitAfterFatal(const char* reason);

// Ends the process at once with the code: no destructors, no exit handlers,
// no debugger.
[[noreturn]] void endProcessNow(unsigned exitCode);

}  // namespace platform

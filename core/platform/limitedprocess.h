#pragma once
// A host program run as a process of its own under limits the kernel holds
// it to: its address space and processor time (setrlimit's RLIMIT_AS and
// RLIMIT_CPU, applied with prlimit before it is given any input, no core
// file), and a bound of wall-clock time after which it is killed. Work that
// may cost without bound (librsvg on a document from the network) goes
// there, never into this process. The process is started with posix_spawn
// (not fork: under Wine this process is Wine's), its standard input and
// output on sockets of their own, its standard error on /dev/null, no
// other descriptor of ours, every signal at its default.

#include <stddef.h>
#include <stdint.h>

namespace platform {

struct ProcessLimits {
    int64_t addressSpaceBytes = 0;
    // Past this much processor time (all its threads), SIGXCPU; a second
    // later SIGKILL.
    int cpuSeconds = 0;
    unsigned wallMilliseconds = 0;
};

struct ProcessRun {
    // It ran (else `error` is the errno of the start).
    bool started = false;
    int error = 0;
    // It ended by itself, with the code; else `signal` ended it.
    bool exited = false;
    int exitCode = -1;
    int signal = 0;
    // Killed here: after the wall-clock bound, or when its output was
    // refused.
    bool overWallClock = false;
    bool outputRefused = false;
    // What it used, as the kernel counted it: its processor time, and the
    // peaks of its resident memory and address space as last read while
    // it ran (every 100 ms at most; its rusage would count this process's
    // memory, which it shares until it executes).
    int64_t cpuMicroseconds = 0;
    int64_t peakResidentBytes = 0;
    int64_t peakAddressSpaceBytes = 0;
};

// Takes the next bytes of the process's standard output; false refuses
// them (the process is killed).
typedef bool (*ProcessOutput)(void* context, const char* bytes, size_t length);

// Runs the program (arguments[0] its host path, the list ending in null)
// with this process's environment and the settings given ("NAME=value",
// the list ending in null; may be null), hands it the input and closes it,
// and gives its output to `output` until it ends. Waits for it.
ProcessRun runLimitedProcess(const char* const* arguments, const char* const* environment, const void* input,
                             size_t inputLength, ProcessOutput output, void* context, const ProcessLimits& limits);

// The host folder of this program's own file (its .exe.so under Wine),
// with a trailing "/", NUL-terminated into the buffer; its length, 0 when
// unknown or longer than the buffer.
size_t hostProgramFolder(char* buffer, size_t size);

}  // namespace platform

#pragma once
// Keeps a source of log lines that outside input can trigger (a device
// sending sequences nobody knows) from flooding the log: at most `lines`
// lines in each period of `periodMillis`; the lines refused are counted and
// the count is written with the next line let through.

#include <stdint.h>

class ostream;

class LogLimiter {
public:
    LogLimiter(uint32_t lines, uint32_t periodMillis);

    // True when a line may be written to the log now. When lines were
    // refused since the last one let through, first writes "(N lines not
    // logged)" to it ("(1 line not logged)").
    bool allow(ostream& log);

    uint32_t refused() const { return refusedLines; }

private:
    uint32_t linesPerPeriod;
    uint32_t period;
    uint32_t periodStart;
    uint32_t linesInPeriod;
    uint32_t refusedLines;
    bool started;
};

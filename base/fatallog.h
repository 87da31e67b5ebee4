#pragma once
// Fatal errors (out of memory, a pure virtual call) end the process without
// a crash report (core/platform/fatalexit.h); this sends their reason to the
// debug log first, as "FATAL: " + reason.

void installFatalLog();

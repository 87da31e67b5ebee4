#pragma once
// The window of the crash-report mode: the report of the previous run
// (whose head is also put on the clipboard), a comment the user may write,
// and "Send", which hands both to the platform's mail program as a mailto
// link, or "Close". Either, like closing the window, ends the process's
// main loop.

#include "base/function.h"
#include "core/text.h"
#include "core/refptr.h"

class TopWindow;

struct CrashReportStart {
    // The report as crashTextFromBytes gives it (empty when it is missing).
    string text;
    string recipient;
    string version;
    // Opens the mail link; the shell's "open" verb when empty (tests record).
    function<void(const string& link)> openLink;
};

// The window, shown and topmost; null when it cannot be made.
RefPtr<TopWindow> openCrashReportWindow(const CrashReportStart& start);

#pragma once
// A start whose first window cannot be made although the display answers:
// under Wine the display driver a process loads with its first window is
// kept for the whole process (a process that found the desktop not ready,
// as while another program's desktop closes, keeps the null driver), so
// only a new process can take the display. The program starts itself anew
// (the same arguments, environment and standard handles) and ends as that
// start ends, a bounded number of times.

#include "core/text.h"

// Starts in all before the program gives up.
const unsigned windowStarts = 3;

// Why a connection to the X display cannot be opened ("connection refused"),
// or empty when it can (or when the display is not a local one, which is
// not checked).
string displayUnreachable(const char* display);
// This start's number: 1, or what startAgain set.
unsigned startNumber();
// The program again as start `next`, waited for: empty with its exit code
// (128 + the signal of a start that was killed), or why it could not start.
string startAgain(unsigned next, int& exitCode);
// The tests' builds fail the first window of a start where their
// environment says so; the program never does.
bool startWindowFault(unsigned start);

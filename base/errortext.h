#pragma once
// The text of a platform error as every failure log line shows it:
// "%u:%s" of the code and the system's message for it (nothing after the
// colon for a code the system does not know).

#include "core/text.h"

// Code 0 means the calling thread's last error.
string getLastErrorText(unsigned code = 0);
// Code 0 means the last error of the socket calls.
string getSocketErrorText(unsigned code = 0);

// The same for a person to read (a status line, a message): the system's
// message first, without its closing stop and line break, and the code
// after it ("Connection refused (10061)"); "error 36984440" for a code the
// system has no message for.
string getLastErrorMessage(unsigned code = 0);
string getSocketErrorMessage(unsigned code = 0);

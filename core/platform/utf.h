#pragma once
// UTF-8 <-> UTF-16 conversion with the code-page semantics of the Win32 wide
// calls: a length of -1 means "up to and including the terminating zero",
// malformed input becomes U+FFFD, and a too small output gives 0.

#include <stddef.h>

namespace platform {
namespace utf {

int utf8ToUtf16(const char* text, int bytes, char16_t* output, int outputUnits);
int utf16ToUtf8(const char16_t* text, int units, char* output, int outputBytes);

}  // namespace utf
}  // namespace platform

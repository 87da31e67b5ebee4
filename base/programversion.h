#pragma once
// The program's own version text, as the assertion line, the crash report,
// the window titles and the version check with the server show it. The
// build may set it with VESK_VERSION_TEXT.

const char* programVersionText();

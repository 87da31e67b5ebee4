#include "base/assert.h"

#include "base/log.h"
#include "base/programversion.h"
#include "core/platform/fatalexit.h"
#include "core/stringstream.h"

#include <string.h>

namespace {

AssertHook currentHook = nullptr;

// The top of the source tree, as the compiler names this file: everything
// before "base/assert.cpp".
size_t sourceRootLength() {
    static const char* const self = __FILE__;
    static const char suffix[] = "base/assert.cpp";
    size_t length = strlen(self);
    size_t suffixLength = sizeof suffix - 1;
    if (length < suffixLength || strcmp(self + length - suffixLength, suffix) != 0)
        return 0;
    return length - suffixLength;
}

}  // namespace

string assertSourcePath(const char* file) {
    if (!file)
        return string();
    size_t root = sourceRootLength();
    if (root && strncmp(file, __FILE__, root) == 0)
        file += root;
    string path(file);
    size_t dot = path.rfind('.');
    size_t separator = path.find_last_of("/\\");
    if (dot != string::npos && (separator == string::npos || dot > separator))
        path.resize(dot);
    return path;
}

string assertFunctionText(const char* function) {
    string text(function ? function : "");
    // Compilers differ in one blank: "f(const T *)" and "f(const T*)".
    text.replaceAll(" *", "*");
    text.replaceAll(" &", "&");
    return text;
}

AssertHook setAssertHook(AssertHook hook) {
    AssertHook old = currentHook;
    currentHook = hook;
    return old;
}

void reportAssert(const char* expression, const char* function, const char* file, int line) {
    ostringstream text;
    text << "BUG in vesk version " << programVersionText() << ": " << "ASSERT " << expression << " failed in "
         << assertFunctionText(function) << " at " << assertSourcePath(file) << ":" << line;
    string message = text.str();
    debugLog() << message << endl;
    if (currentHook) {
        currentHook(message.c_str());
        return;
    }
    // The access violation takes the path of every other fault: the crash
    // handler writes the report and restarts the program.
    // Both volatile: the compiler must neither drop the store nor, knowing
    // the address, turn it into a trap of another kind.
    volatile int* volatile nowhere = nullptr;
    *nowhere = 0;
    platform::exitAfterFatal("assertion failed");
}

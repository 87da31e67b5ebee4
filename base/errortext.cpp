#include "base/errortext.h"

#include "core/platform/platform.h"
#include "core/platform/socketerror.h"

#include <stdio.h>

namespace {

string errorTextOf(unsigned code) {
    // Room for 2,048 UTF-16 units of message as UTF-8.
    static const size_t messageBytes = 3 * 2048 + 1;
    char* buffer = new char[16 + messageBytes];
    int prefix = snprintf(buffer, 16, "%u:", code);
    size_t length = platform::errorText(code, buffer + prefix, messageBytes);
    string text(buffer, size_t(prefix) + length);
    delete[] buffer;
    return text;
}

}  // namespace

string getLastErrorText(unsigned code) {
    return errorTextOf(code ? code : platform::lastError());
}

string getSocketErrorText(unsigned code) {
    return errorTextOf(code ? code : platform::lastSocketError());
}

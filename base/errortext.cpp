#include "base/errortext.h"

#include "core/platform/platform.h"
#include "core/platform/socketerror.h"

#include <stdio.h>

namespace {

// The system's message for the code, without what ends it.
string messageOf(unsigned code) {
    static const size_t messageBytes = 3 * 2048 + 1;
    char* buffer = new char[messageBytes];
    size_t length = platform::errorText(code, buffer, messageBytes);
    while (length && (buffer[length - 1] == '\n' || buffer[length - 1] == '\r' || buffer[length - 1] == ' ' ||
                      buffer[length - 1] == '.'))
        --length;
    string text(buffer, length);
    delete[] buffer;
    return text;
}

string errorMessageOf(unsigned code) {
    char number[16];
    snprintf(number, sizeof number, "%u", code);
    string message = messageOf(code);
    if (message.empty())
        return string("error ") + number;
    return message + " (" + number + ")";
}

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

string getLastErrorMessage(unsigned code) {
    return errorMessageOf(code ? code : platform::lastError());
}

string getSocketErrorMessage(unsigned code) {
    return errorMessageOf(code ? code : platform::lastSocketError());
}

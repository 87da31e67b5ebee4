#include "base/widestring.h"

#include "base/errortext.h"
#include "base/log.h"
#include "core/platform/platform.h"

#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

// One line of the debug log: the step that failed and the system error as
// "code:text".
void logConversionFailure(const char* step) {
    debugLog() << step << getLastErrorText() << endl;
}

// The system calls take int lengths; longer texts are not converted.
bool fitsInt(size_t units) {
    return units < size_t(INT_MAX);
}

char16_t* allocateUnits(size_t count) {
    char16_t* units = static_cast<char16_t*>(malloc(count * sizeof(char16_t)));
    if (!units)
        platform::fatal("WideString out of memory");
    return units;
}

}  // namespace

WideString::WideString(const string& source) : text(nullptr), length(0) {
    // The text with its NUL; a null text converts as "".
    size_t bytes = source.size() + 1;
    int count = fitsInt(bytes) ? platform::utf8ToUtf16(source.c_str(), int(bytes), nullptr, 0) : 0;
    if (count > 0) {
        text = allocateUnits(size_t(count));
        if (platform::utf8ToUtf16(source.c_str(), int(bytes), text, count) == count) {
            text[count - 1] = 0;
            length = count - 1;
            return;
        }
        free(text);
    }
    text = allocateUnits(1);
    text[0] = 0;
    length = 0;
}

WideString::~WideString() {
    free(text);
}

string wideToUtf8(const char16_t* text, int length) {
    if (!text || !text[0] || length == 0)
        return string();
    if (length < 0) {
        size_t units = 0;
        while (text[units])
            ++units;
        if (!fitsInt(units))
            return string();
        length = int(units);
    }
    int bytes = platform::utf16ToUtf8(text, length, nullptr, 0);
    if (bytes <= 0) {
        logConversionFailure("WideCharToMultiByte1: ");
        return string();
    }
    string result(size_t(bytes), '\0');
    if (platform::utf16ToUtf8(text, length, result.begin(), bytes) != bytes) {
        logConversionFailure("WideCharToMultiByte2: ");
        return string();
    }
    return result;
}

int utf8ToWide(const string& text, char16_t* buffer, int bufferUnits) {
    if (buffer && bufferUnits > 0)
        buffer[0] = 0;
    if (text.empty())
        return -1;
    size_t bytes = text.size() + 1;
    if (!fitsInt(bytes))
        return -1;
    int count = platform::utf8ToUtf16(text.c_str(), int(bytes), nullptr, 0);
    if (count <= 0) {
        logConversionFailure("MultiByteToWideChar1: ");
        return -1;
    }
    if (!buffer)
        return count;
    // The platform call refuses a buffer that is too small and sets its error;
    // a size of 0 would be taken as a size query, so a one-unit scratch buffer
    // stands in for it (the text needs at least two units).
    char16_t scratch[1];
    char16_t* output = bufferUnits > 0 ? buffer : scratch;
    int outputUnits = bufferUnits > 0 ? bufferUnits : 1;
    if (platform::utf8ToUtf16(text.c_str(), int(bytes), output, outputUnits) != count) {
        logConversionFailure("MultiByteToWideChar2: ");
        if (bufferUnits > 0)
            buffer[0] = 0;
        return -1;
    }
    return count;
}

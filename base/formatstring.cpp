#include "base/formatstring.h"

#include <stdio.h>

string formatString(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    string result = formatStringList(format, arguments);
    va_end(arguments);
    return result;
}

string formatStringList(const char* format, va_list arguments) {
    char buffer[1024];
    int length = vsnprintf(buffer, sizeof buffer, format, arguments);
    if (length < 0)
        return string();
    if (size_t(length) >= sizeof buffer)
        length = int(sizeof buffer - 1);
    return string(buffer, size_t(length));
}

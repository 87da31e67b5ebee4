#include "common/filepath.h"

#include <string.h>

namespace {

// The end of the path without one trailing backslash.
size_t endWithoutSeparator(const string& path) {
    size_t end = path.size();
    if (end && path[end - 1] == '\\')
        --end;
    return end;
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

}  // namespace

string getParentDirectory(const string& path) {
    size_t end = endWithoutSeparator(path);
    if (!end)
        return string();
    size_t separator = path.rfind('\\', end - 1);
    if (separator == string::npos)
        return string();
    return path.substr(0, separator + 1);
}

string getBaseName(const string& path) {
    size_t end = endWithoutSeparator(path);
    if (!end)
        return string();
    size_t separator = path.rfind('\\', end - 1);
    if (separator == string::npos)
        return string();
    return path.substr(separator + 1, end - separator - 1);
}

string getExtension(const string& path) {
    size_t dot = path.rfind('.');
    if (dot == string::npos)
        return path;
    return path.substr(dot + 1);
}

string toBackslashes(const string& path) {
    string result(path);
    for (char& c : result)
        if (c == '/')
            c = '\\';
    return result;
}

string toSlashes(const string& path) {
    string result(path);
    for (char& c : result)
        if (c == '\\')
            c = '/';
    return result;
}

bool isDeviceName(const string& name) {
    // The device is the part before the first dot, trailing blanks dropped.
    size_t end = name.find('.');
    if (end == string::npos)
        end = name.size();
    while (end && name[end - 1] == ' ')
        --end;
    char stem[8];
    if (end < 3 || end > 7)
        return false;
    for (size_t i = 0; i < end; ++i)
        stem[i] = upper(name[i]);
    stem[end] = 0;
    static const char* const devices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const char* device : devices)
        if (strcmp(stem, device) == 0)
            return true;
    bool port = (stem[0] == 'C' && stem[1] == 'O' && stem[2] == 'M') ||
                (stem[0] == 'L' && stem[1] == 'P' && stem[2] == 'T');
    if (!port)
        return false;
    if (end == 4)
        return stem[3] >= '1' && stem[3] <= '9';
    // Windows takes the superscript digits one to three (U+00B9, U+00B2,
    // U+00B3; two bytes each in UTF-8) as port numbers too.
    if (end == 5 && (unsigned char)stem[3] == 0xC2) {
        unsigned char digit = (unsigned char)stem[4];
        return digit == 0xB9 || digit == 0xB2 || digit == 0xB3;
    }
    return false;
}

string sanitizeFileName(const string& name) {
    string result(name);
    for (char& c : result) {
        unsigned char byte = (unsigned char)c;
        if (byte < 32 || c == '"' || c == '*' || c == '/' || c == ':' || c == '<' || c == '>' || c == '?' ||
            c == '\\' || c == '|')
            c = '-';
    }
    for (size_t i = result.size(); i > 0 && (result[i - 1] == '.' || result[i - 1] == ' '); --i)
        result[i - 1] = '-';
    if (isDeviceName(result))
        result.insert(0, "-");
    return result;
}

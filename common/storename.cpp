#include "common/storename.h"

#include "common/filepath.h"

bool isSafeStoreName(const string& name) {
    if (name.empty() || name.size() > 255)
        return false;
    bool onlyDotsAndBlanks = true;
    for (char c : name) {
        unsigned char byte = (unsigned char)c;
        if (byte < 32 || c == '/' || c == '\\' || c == ':')
            return false;
        if (c != '.' && c != ' ')
            onlyDotsAndBlanks = false;
    }
    return !onlyDotsAndBlanks && !isDeviceName(name);
}

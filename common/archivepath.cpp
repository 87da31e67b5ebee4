#include "common/archivepath.h"

#include "common/filepath.h"

namespace {

bool allowedInName(unsigned char byte) {
    if (byte < 32)
        return false;
    switch (byte) {
    case '"':
    case '*':
    case ':':
    case '<':
    case '>':
    case '?':
    case '|':
        return false;
    default:
        return true;
    }
}

bool isSeparator(char c) {
    return c == '/' || c == '\\';
}

}  // namespace

bool archiveEntryPath(const string& name, string& path) {
    path.clear();
    if (!name.empty() && isSeparator(name[0]))
        return false;
    size_t parts = 0;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = start;
        while (end < name.size() && !isSeparator(name[end]))
            ++end;
        string part = name.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".")
            continue;
        bool unsafe = part == ".." || part.back() == '.' || part.back() == ' ' || isDeviceName(part);
        for (size_t i = 0; !unsafe && i < part.size(); ++i)
            unsafe = !allowedInName((unsigned char)part[i]);
        size_t length = path.size() + (path.empty() ? 0 : 1) + part.size();
        if (unsafe || ++parts > archivePathDepthLimit || length > archivePathLengthLimit) {
            path.clear();
            return false;
        }
        if (!path.empty())
            path += '\\';
        path += part;
    }
    return true;
}

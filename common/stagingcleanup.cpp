#include "common/stagingcleanup.h"

#include "base/log.h"
#include "common/filepath.h"
#include "common/filesystem.h"

#include <string.h>

namespace {

bool isDotsAndBlanks(const char* begin, const char* end) {
    for (const char* at = begin; at != end; ++at)
        if (*at != '.' && *at != ' ')
            return false;
    return true;
}

}  // namespace

bool isInsideFolder(const string& path, const string& root) {
    string folder = toBackslashes(root);
    if (folder.empty())
        return false;
    if (folder[folder.size() - 1] != '\\')
        folder += '\\';
    string below = toBackslashes(path);
    if (below.size() <= folder.size() || memcmp(below.begin(), folder.begin(), folder.size()) != 0)
        return false;
    // Every part after the root must be a real name, so that the path
    // cannot lead back out of it.
    const char* at = below.begin() + folder.size();
    const char* end = below.end();
    if (end[-1] == '\\')
        --end;
    while (at <= end) {
        const char* part = at;
        while (at != end && *at != '\\')
            ++at;
        if (at == part || isDotsAndBlanks(part, at))
            return false;
        ++at;
    }
    return true;
}

size_t deleteEmptyParents(const string& path, const string& root) {
    size_t deleted = 0;
    for (string folder = getParentDirectory(toBackslashes(path)); isInsideFolder(folder, root);
         folder = getParentDirectory(folder)) {
        unsigned bits = filesystem::nodeBits(folder);
        if (!(bits & filesystem::nodeExists))
            continue;  // gone already: its parent may still be empty
        if ((bits & filesystem::nodeLink) || !(bits & filesystem::nodeDirectory) ||
            !filesystem::removeDirectory(folder))
            break;
        debugLog() << "removed empty folder " << folder << endl;
        ++deleted;
    }
    return deleted;
}

// The program's folder under Wine: the .so that holds this code, as the
// loader opened it (/proc/self/exe is Wine's own loader here).

#include "core/platform/limitedprocess.h"

#include <dlfcn.h>
#include <string.h>

namespace platform {

size_t hostProgramFolder(char* buffer, size_t size) {
    Dl_info found;
    if (!dladdr(reinterpret_cast<void*>(&hostProgramFolder), &found) || !found.dli_fname || found.dli_fname[0] != '/')
        return 0;
    const char* slash = strrchr(found.dli_fname, '/');
    size_t length = size_t(slash - found.dli_fname) + 1;
    if (length + 1 > size)
        return 0;
    memcpy(buffer, found.dli_fname, length);
    buffer[length] = 0;
    return length;
}

}  // namespace platform

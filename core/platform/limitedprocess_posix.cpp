// The program's folder natively: its executable's.

#include "core/platform/limitedprocess.h"

#include <string.h>
#include <unistd.h>

namespace platform {

size_t hostProgramFolder(char* buffer, size_t size) {
    if (size < 2)
        return 0;
    ssize_t length = readlink("/proc/self/exe", buffer, size - 1);
    if (length <= 0 || size_t(length) >= size - 1)
        return 0;
    buffer[length] = 0;
    char* slash = strrchr(buffer, '/');
    if (!slash)
        return 0;
    slash[1] = 0;
    return size_t(slash + 1 - buffer);
}

}  // namespace platform

#include "core/platform/fatalexit.h"

#include <unistd.h>

namespace platform {

void endProcessNow(unsigned exitCode) {
    _exit(int(exitCode));
}

}  // namespace platform

// Socket calls report through errno here.

#include "core/platform/socketerror.h"

#include <errno.h>

namespace platform {

unsigned lastSocketError() {
    return unsigned(errno);
}

void setLastSocketError(int errnoValue) {
    errno = errnoValue;
}

}  // namespace platform

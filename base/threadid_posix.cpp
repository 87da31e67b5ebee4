#include "base/threadid.h"

#include <sys/syscall.h>
#include <unistd.h>

uint32_t currentThreadId() {
    return uint32_t(syscall(SYS_gettid));
}

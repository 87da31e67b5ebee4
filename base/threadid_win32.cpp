#include <winsock2.h>
#include <windows.h>

#include "base/threadid.h"

uint32_t currentThreadId() {
    return uint32_t(GetCurrentThreadId());
}

#include <winsock2.h>
#include <windows.h>

#include "core/platform/systemcolor.h"

namespace platform {

uint32_t systemColor(int index) {
    return uint32_t(GetSysColor(index));
}

}  // namespace platform

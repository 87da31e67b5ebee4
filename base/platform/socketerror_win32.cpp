// The last Winsock error. Winsock keeps it in the thread's last-error slot
// (WSAGetLastError is GetLastError), so the seam needs no ws2_32 import.

#include <winsock2.h>
#include <windows.h>

#include "base/platform/socketerror.h"

namespace platform {

unsigned lastSocketError() {
    return unsigned(GetLastError());
}

}  // namespace platform

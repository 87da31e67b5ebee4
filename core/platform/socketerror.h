#pragma once
// The last error of the socket calls, shown by the callers as "%u:%s" with
// `errorText` of platform.h.

namespace platform {

unsigned lastSocketError();

// Makes the errno value of a failed native socket call (nativesockets.h)
// the last socket error: natively as it is; under Wine as the Winsock code
// that Winsock gives for the same failure (EMSGSIZE as WSAEMSGSIZE, ...),
// so that codes and texts stay what they were over Winsock.
void setLastSocketError(int errnoValue);

}  // namespace platform

#pragma once
// The last error of the socket calls, shown by the callers as "%u:%s" with
// `errorText` of platform.h.

namespace platform {

unsigned lastSocketError();

}  // namespace platform

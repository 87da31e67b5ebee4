#pragma once
// The C library's own socket calls, under the native I/O layer
// (net/ioloop.h). Inside the Winelib program winebuild binds socket, bind,
// connect, send, recv, sendto, recvfrom, setsockopt, getsockopt,
// getsockname, listen, accept and shutdown to ws2_32 in every file linked
// into it: a plain call there gets a Winsock handle and the wrong calling
// convention. The Winelib build therefore reaches glibc's functions through
// pointers looked up in the C library (nativesockets_win32.cpp); the native
// build calls them directly (nativesockets_posix.cpp), so that the
// sanitizers see every call. What ws2_32 does not export (poll, close,
// fcntl, sendmmsg, recvmmsg, eventfd) the callers call directly.
//
// Everything answers as the C library does: -1 and errno on failure.

#include <stddef.h>
#include <sys/socket.h>
#include <sys/types.h>

namespace platform {
namespace native {

int socket(int domain, int type, int protocol);
int bind(int fd, const sockaddr* address, socklen_t length);
int connect(int fd, const sockaddr* address, socklen_t length);
int listen(int fd, int backlog);
int accept(int fd, sockaddr* address, socklen_t* length);
ssize_t send(int fd, const void* data, size_t length, int flags);
ssize_t recv(int fd, void* buffer, size_t length, int flags);
ssize_t sendto(int fd, const void* data, size_t length, int flags, const sockaddr* address, socklen_t addressLength);
ssize_t recvfrom(int fd, void* buffer, size_t length, int flags, sockaddr* address, socklen_t* addressLength);
int setsockopt(int fd, int level, int name, const void* value, socklen_t length);
int getsockopt(int fd, int level, int name, void* value, socklen_t* length);
int getsockname(int fd, sockaddr* address, socklen_t* length);
int shutdown(int fd, int how);

}  // namespace native
}  // namespace platform

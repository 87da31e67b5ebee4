// The native build calls the C library's socket functions directly.

#include "core/platform/nativesockets.h"

namespace platform {
namespace native {

int socket(int domain, int type, int protocol) {
    return ::socket(domain, type, protocol);
}

int bind(int fd, const sockaddr* address, socklen_t length) {
    return ::bind(fd, address, length);
}

int connect(int fd, const sockaddr* address, socklen_t length) {
    return ::connect(fd, address, length);
}

int listen(int fd, int backlog) {
    return ::listen(fd, backlog);
}

int accept(int fd, sockaddr* address, socklen_t* length) {
    return ::accept(fd, address, length);
}

ssize_t send(int fd, const void* data, size_t length, int flags) {
    return ::send(fd, data, length, flags);
}

ssize_t recv(int fd, void* buffer, size_t length, int flags) {
    return ::recv(fd, buffer, length, flags);
}

ssize_t sendto(int fd, const void* data, size_t length, int flags, const sockaddr* address, socklen_t addressLength) {
    return ::sendto(fd, data, length, flags, address, addressLength);
}

ssize_t recvfrom(int fd, void* buffer, size_t length, int flags, sockaddr* address, socklen_t* addressLength) {
    return ::recvfrom(fd, buffer, length, flags, address, addressLength);
}

int setsockopt(int fd, int level, int name, const void* value, socklen_t length) {
    return ::setsockopt(fd, level, name, value, length);
}

int getsockopt(int fd, int level, int name, void* value, socklen_t* length) {
    return ::getsockopt(fd, level, name, value, length);
}

int getsockname(int fd, sockaddr* address, socklen_t* length) {
    return ::getsockname(fd, address, length);
}

int shutdown(int fd, int how) {
    return ::shutdown(fd, how);
}

}  // namespace native
}  // namespace platform

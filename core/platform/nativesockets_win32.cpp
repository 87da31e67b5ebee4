// The C library's socket functions inside the Winelib program, through
// pointers looked up in libc itself: winebuild binds the plain names to
// ws2_32. This file includes no Win32 header, and names the functions only
// as texts.

#include "core/platform/nativesockets.h"

#include <dlfcn.h>
#include <errno.h>

namespace platform {
namespace native {
namespace {

void* libraryHandle() {
    // Already loaded (the program runs on it): this only takes a reference.
    static void* handle = dlopen("libc.so.6", RTLD_LAZY | RTLD_NOLOAD);
    return handle;
}

template <class Function>
Function lookUp(const char* name) {
    void* handle = libraryHandle();
    return handle ? reinterpret_cast<Function>(dlsym(handle, name)) : nullptr;
}

// Each function is looked up once, on its first use (thread-safe statics).
#define NATIVE_FUNCTION(type, name) \
    static type function = lookUp<type>(#name); \
    if (!function) { \
        errno = ENOSYS; \
        return -1; \
    }

}  // namespace

int socket(int domain, int type, int protocol) {
    typedef int (*Type)(int, int, int);
    NATIVE_FUNCTION(Type, socket)
    return function(domain, type, protocol);
}

int bind(int fd, const sockaddr* address, socklen_t length) {
    typedef int (*Type)(int, const sockaddr*, socklen_t);
    NATIVE_FUNCTION(Type, bind)
    return function(fd, address, length);
}

int connect(int fd, const sockaddr* address, socklen_t length) {
    typedef int (*Type)(int, const sockaddr*, socklen_t);
    NATIVE_FUNCTION(Type, connect)
    return function(fd, address, length);
}

int listen(int fd, int backlog) {
    typedef int (*Type)(int, int);
    NATIVE_FUNCTION(Type, listen)
    return function(fd, backlog);
}

int accept(int fd, sockaddr* address, socklen_t* length) {
    typedef int (*Type)(int, sockaddr*, socklen_t*);
    NATIVE_FUNCTION(Type, accept)
    return function(fd, address, length);
}

ssize_t send(int fd, const void* data, size_t length, int flags) {
    typedef ssize_t (*Type)(int, const void*, size_t, int);
    NATIVE_FUNCTION(Type, send)
    return function(fd, data, length, flags);
}

ssize_t recv(int fd, void* buffer, size_t length, int flags) {
    typedef ssize_t (*Type)(int, void*, size_t, int);
    NATIVE_FUNCTION(Type, recv)
    return function(fd, buffer, length, flags);
}

ssize_t sendto(int fd, const void* data, size_t length, int flags, const sockaddr* address, socklen_t addressLength) {
    typedef ssize_t (*Type)(int, const void*, size_t, int, const sockaddr*, socklen_t);
    NATIVE_FUNCTION(Type, sendto)
    return function(fd, data, length, flags, address, addressLength);
}

ssize_t recvfrom(int fd, void* buffer, size_t length, int flags, sockaddr* address, socklen_t* addressLength) {
    typedef ssize_t (*Type)(int, void*, size_t, int, sockaddr*, socklen_t*);
    NATIVE_FUNCTION(Type, recvfrom)
    return function(fd, buffer, length, flags, address, addressLength);
}

int setsockopt(int fd, int level, int name, const void* value, socklen_t length) {
    typedef int (*Type)(int, int, int, const void*, socklen_t);
    NATIVE_FUNCTION(Type, setsockopt)
    return function(fd, level, name, value, length);
}

int getsockopt(int fd, int level, int name, void* value, socklen_t* length) {
    typedef int (*Type)(int, int, int, void*, socklen_t*);
    NATIVE_FUNCTION(Type, getsockopt)
    return function(fd, level, name, value, length);
}

int getsockname(int fd, sockaddr* address, socklen_t* length) {
    typedef int (*Type)(int, sockaddr*, socklen_t*);
    NATIVE_FUNCTION(Type, getsockname)
    return function(fd, address, length);
}

int shutdown(int fd, int how) {
    typedef int (*Type)(int, int);
    NATIVE_FUNCTION(Type, shutdown)
    return function(fd, how);
}

}  // namespace native
}  // namespace platform

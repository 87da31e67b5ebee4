#pragma once
// The raw file calls each platform supplies; files.cpp adds the runtime's
// descriptor table and text-mode translation on top of them.

#include <stddef.h>
#include <stdint.h>

namespace platform {
namespace raw {

typedef intptr_t Handle;
const Handle invalidHandle = -1;

Handle open(const char* utf8Path, unsigned flags);  // platform::FileOpenFlags
long read(Handle handle, void* buffer, size_t count);
long write(Handle handle, const void* bytes, size_t count);
int64_t seek(Handle handle, int64_t offset, int whence);
int close(Handle handle);

}  // namespace raw
}  // namespace platform

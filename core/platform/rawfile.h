#pragma once
// The raw file calls each platform supplies; files.cpp adds the runtime's
// descriptor table and text-mode translation on top of them. The host's
// own calls (the C library's, on Unix paths) are there in both builds:
// natively they are the raw calls, under Wine they open the files whose
// path was converted once (fileHostPath).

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
// Writes what the system holds of the file to its disk: 0 or -1.
int flush(Handle handle);
int close(Handle handle);

}  // namespace raw

namespace host {

// As raw, by the C library; failures set the last error
// (setLastErrorFromErrno).
raw::Handle open(const char* unixPath, unsigned flags);
long read(raw::Handle handle, void* buffer, size_t count);
long write(raw::Handle handle, const void* bytes, size_t count);
int64_t seek(raw::Handle handle, int64_t offset, int whence);
int flush(raw::Handle handle);
int close(raw::Handle handle);

}  // namespace host
}  // namespace platform

// The file and folder calls over Win32. Paths are converted to UTF-16 at
// each call; Wine maps them onto the host's files.

#include <windows.h>

#include "common/filesystem.h"

#include "core/platform/platform.h"

#include <stdlib.h>

#ifdef __WINE__
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace filesystem {
namespace {

#ifdef __WINE__
// Wine shows a host symbolic link to a file as the file itself, and deleting
// it deletes the file it points to; a link to a folder cannot be removed
// through Win32 at all. The host's view of the path tells links apart, and
// the host's call removes them.
typedef char*(CDECL* UnixNameFunction)(const WCHAR*);

char* hostName(const WCHAR* path) {
    static UnixNameFunction function = reinterpret_cast<UnixNameFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    return function ? function(path) : nullptr;
}

bool isHostLink(const WCHAR* path) {
    char* name = hostName(path);
    if (!name)
        return false;
    struct stat info;
    bool link = lstat(name, &info) == 0 && S_ISLNK(info.st_mode);
    HeapFree(GetProcessHeap(), 0, name);
    return link;
}

bool removeHostLink(const WCHAR* path) {
    char* name = hostName(path);
    if (!name)
        return false;
    bool removed = unlink(name) == 0;
    HeapFree(GetProcessHeap(), 0, name);
    if (!removed)
        SetLastError(ERROR_ACCESS_DENIED);
    return removed;
}
#else
bool isHostLink(const WCHAR*) {
    return false;
}

bool removeHostLink(const WCHAR*) {
    return false;
}
#endif

// A UTF-16 copy of a UTF-8 text for one call; null when it cannot be
// converted (the error is set).
class WideText {
public:
    explicit WideText(const string& text) : units(nullptr) {
        int count = platform::utf8ToUtf16(text.c_str(), int(text.size()) + 1, nullptr, 0);
        if (count <= 0)
            return;
        units = static_cast<WCHAR*>(malloc(size_t(count) * sizeof(WCHAR)));
        if (units && platform::utf8ToUtf16(text.c_str(), int(text.size()) + 1, reinterpret_cast<char16_t*>(units),
                                           count) != count) {
            free(units);
            units = nullptr;
        }
    }
    ~WideText() { free(units); }
    WideText(const WideText&) = delete;
    WideText& operator=(const WideText&) = delete;

    const WCHAR* get() const { return units; }
    explicit operator bool() const { return units != nullptr; }

private:
    WCHAR* units;
};

string narrow(const WCHAR* text, size_t units) {
    if (!units)
        return string();
    const char16_t* source = reinterpret_cast<const char16_t*>(text);
    int bytes = platform::utf16ToUtf8(source, int(units), nullptr, 0);
    if (bytes <= 0)
        return string();
    string result;
    result.resize(size_t(bytes));
    platform::utf16ToUtf8(source, int(units), result.begin(), bytes);
    return result;
}

size_t wideLength(const WCHAR* text) {
    size_t length = 0;
    while (text[length])
        ++length;
    return length;
}

string withBackslash(string path) {
    if (!path.empty() && path.back() != '\\')
        path += '\\';
    return path;
}

}  // namespace

string hostPath(const string& path) {
    return path;
}

string unixPath(const string& path) {
#ifdef __WINE__
    WideText wide(path);
    if (!wide)
        return string();
    char* name = hostName(wide.get());
    if (!name)
        return string();
    string result(name);
    HeapFree(GetProcessHeap(), 0, name);
    return result;
#else
    return string();
#endif
}

unsigned nodeBits(const string& path) {
    WideText wide(path);
    if (!wide)
        return 0;
    DWORD attributes = GetFileAttributesW(wide.get());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return 0;
    unsigned bits = nodeExists;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        bits |= nodeDirectory;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) || isHostLink(wide.get()))
        bits |= nodeLink;
    return bits;
}

bool makeDirectory(const string& path) {
    WideText wide(path);
    return wide && CreateDirectoryW(wide.get(), nullptr);
}

bool removeDirectory(const string& path) {
    WideText wide(path);
    if (!wide)
        return false;
    if (isHostLink(wide.get()))
        return removeHostLink(wide.get());
    return RemoveDirectoryW(wide.get());
}

bool removeFile(const string& path) {
    WideText wide(path);
    if (!wide)
        return false;
    if (isHostLink(wide.get()))
        return removeHostLink(wide.get());
    return DeleteFileW(wide.get());
}

bool copyFile(const string& source, const string& target) {
    WideText from(source), to(target);
    return from && to && CopyFileW(from.get(), to.get(), FALSE);
}

bool moveNode(const string& source, const string& target) {
    WideText from(source), to(target);
    DWORD flags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH;
    return from && to && MoveFileExW(from.get(), to.get(), flags);
}

bool isLocked(const string& path) {
    WideText wide(path);
    if (!wide)
        return false;
    HANDLE file = CreateFileW(wide.get(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_SHARING_VIOLATION;
    CloseHandle(file);
    return false;
}

bool holdOpen(const string& path) {
    WideText wide(path);
    if (!wide)
        return false;
    HANDLE file = CreateFileW(wide.get(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    // Never closed: the open handle is the lock.
    return file != INVALID_HANDLE_VALUE;
}

uint64_t fileSize(const string& path) {
    WideText wide(path);
    if (!wide)
        return ~uint64_t(0);
    HANDLE file = CreateFileW(wide.get(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return ~uint64_t(0);
    LARGE_INTEGER size;
    BOOL known = GetFileSizeEx(file, &size);
    DWORD error = GetLastError();
    CloseHandle(file);
    if (!known) {
        SetLastError(error);
        return ~uint64_t(0);
    }
    return uint64_t(size.QuadPart);
}

int64_t modificationTime(const string& path) {
    WideText wide(path);
    if (!wide)
        return -1;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(wide.get(), GetFileExInfoStandard, &data))
        return -1;
    // FILETIME counts 100 ns units since 1601-01-01.
    const int64_t unitsFrom1601To1970 = 116444736000000000LL;
    int64_t units = int64_t((uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime);
    return (units - unitsFrom1601To1970) / 10000000LL;
}

string programPath() {
    static const DWORD capacity = 2048;
    WCHAR* buffer = static_cast<WCHAR*>(malloc(capacity * sizeof(WCHAR)));
    if (!buffer)
        return string();
    DWORD length = GetModuleFileNameW(nullptr, buffer, capacity);
    // A full buffer means the path was cut.
    string path = length > 0 && length < capacity ? narrow(buffer, length) : string();
    free(buffer);
    return path;
}

string temporaryDirectory() {
    WCHAR buffer[MAX_PATH + 1];
    DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    if (length == 0 || length > MAX_PATH)
        return string();
    return withBackslash(narrow(buffer, length));
}

string currentDirectory() {
    DWORD needed = GetCurrentDirectoryW(0, nullptr);
    if (!needed)
        return string();
    WCHAR* buffer = static_cast<WCHAR*>(malloc(size_t(needed) * sizeof(WCHAR)));
    if (!buffer)
        return string();
    DWORD length = GetCurrentDirectoryW(needed, buffer);
    string path = length > 0 && length < needed ? withBackslash(narrow(buffer, length)) : string();
    free(buffer);
    return path;
}

bool setCurrentDirectory(const string& path) {
    WideText wide(path);
    return wide && SetCurrentDirectoryW(wide.get());
}

unsigned long processId() {
    return GetCurrentProcessId();
}

namespace {

// Owns one find handle and the find record of the entry not yet handed out.
class FindListing : public Listing {
public:
    explicit FindListing(const string& folder) : handle(INVALID_HANDLE_VALUE), pending(false) {
        string pattern = folder;
        if (!pattern.empty() && pattern.back() != '\\' && pattern.back() != '/')
            pattern += '\\';
        pattern += '*';
        WideText wide(pattern);
        if (!wide)
            return;
        handle = FindFirstFileW(wide.get(), &record);
        pending = handle != INVALID_HANDLE_VALUE;
    }
    ~FindListing() override { close(); }

    string next() override {
        while (pending) {
            string name = narrow(record.cFileName, wideLength(record.cFileName));
            pending = FindNextFileW(handle, &record) != 0;
            if (!pending)
                close();
            if (name == "." || name == ".." || name.empty())
                continue;
            return name;
        }
        return string();
    }

private:
    void close() {
        if (handle != INVALID_HANDLE_VALUE)
            FindClose(handle);
        handle = INVALID_HANDLE_VALUE;
    }

    HANDLE handle;
    WIN32_FIND_DATAW record;
    bool pending;
};

}  // namespace

RefPtr<Listing> listDirectory(const string& folder) {
    return new FindListing(folder);
}

}  // namespace filesystem

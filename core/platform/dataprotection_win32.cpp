// Per-user data protection over CryptProtectData.

#include <winsock2.h>
#include <windows.h>
#include <wincrypt.h>

#include "core/platform/dataprotection.h"

#include <stdlib.h>
#include <string.h>

namespace platform {
namespace {

bool copyOut(DATA_BLOB& blob, unsigned char** output, size_t* outputSize) {
    unsigned char* block = static_cast<unsigned char*>(malloc(blob.cbData ? blob.cbData : 1));
    if (!block) {
        LocalFree(blob.pbData);
        return false;
    }
    if (blob.cbData)
        memcpy(block, blob.pbData, blob.cbData);
    *output = block;
    *outputSize = blob.cbData;
    SecureZeroMemory(blob.pbData, blob.cbData);
    LocalFree(blob.pbData);
    return true;
}

}  // namespace

bool protectData(const void* data, size_t size, unsigned char** output, size_t* outputSize) {
    DATA_BLOB in = {DWORD(size), static_cast<BYTE*>(const_cast<void*>(data))};
    DATA_BLOB out = {};
    if (size > 0xFFFFFFFFu ||
        !CryptProtectData(&in, L"vesk", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return false;
    return copyOut(out, output, outputSize);
}

bool unprotectData(const void* data, size_t size, unsigned char** output, size_t* outputSize) {
    DATA_BLOB in = {DWORD(size), static_cast<BYTE*>(const_cast<void*>(data))};
    DATA_BLOB out = {};
    if (size > 0xFFFFFFFFu ||
        !CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return false;
    return copyOut(out, output, outputSize);
}

void freeProtectedData(unsigned char* block) {
    free(block);
}

}  // namespace platform

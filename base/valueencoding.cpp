#include "base/valueencoding.h"

#include <string.h>

namespace {

// Makes the raw string exactly `size` bytes long (contents to be written by
// the caller) with one allocation at most.
char* sizeRaw(string& raw, size_t size) {
    raw.clear();
    raw.resize(size);
    return raw.begin();
}

// Replaces the list by the whole elements of the raw value; a partial
// element at the end is dropped.
template <class T, class Load>
void decodeNumbers(vector<T>& value, const char* raw, size_t size, Load load) {
    size_t count = size / sizeof(T);
    value.clear();
    value.resize(count);
    T* items = value.data();
    for (size_t i = 0; i < count; ++i)
        items[i] = T(load(raw + sizeof(T) * i));
}

}  // namespace

void encodeValue(string& raw, NoValue) {
    raw.clear();
}

void encodeValue(string& raw, bool value) {
    char byte = value ? 1 : 0;
    raw.assign(&byte, 1);
}

void encodeValue(string& raw, uint32_t value) {
    char bytes[4];
    storeLittle32(bytes, value);
    raw.assign(bytes, 4);
}

void encodeValue(string& raw, int32_t value) {
    encodeValue(raw, uint32_t(value));
}

void encodeValue(string& raw, uint64_t value) {
    char bytes[8];
    storeLittle64(bytes, value);
    raw.assign(bytes, 8);
}

void encodeValue(string& raw, double value) {
    uint64_t bits;
    memcpy(&bits, &value, 8);
    encodeValue(raw, bits);
}

void encodeValue(string& raw, const string& value) {
    raw = value;
}

void encodeValue(string& raw, const char* value) {
    raw.assign(value);
}

void encodeValue(string& raw, const vector<unsigned char>& value) {
    raw.assign(reinterpret_cast<const char*>(value.begin()), value.size());
}

void encodeValue(string& raw, const vector<uint32_t>& value) {
    char* at = sizeRaw(raw, value.size() * 4);
    for (uint32_t item : value) {
        storeLittle32(at, item);
        at += 4;
    }
}

void encodeValue(string& raw, const vector<int32_t>& value) {
    char* at = sizeRaw(raw, value.size() * 4);
    for (int32_t item : value) {
        storeLittle32(at, uint32_t(item));
        at += 4;
    }
}

void encodeValue(string& raw, const vector<uint64_t>& value) {
    char* at = sizeRaw(raw, value.size() * 8);
    for (uint64_t item : value) {
        storeLittle64(at, item);
        at += 8;
    }
}

void encodeValue(string& raw, const vector<string>& value) {
    size_t total = 0;
    for (const string& item : value)
        total += 4 + item.size();
    char* at = sizeRaw(raw, total);
    for (const string& item : value) {
        storeLittle32(at, uint32_t(item.size()));
        at += 4;
        if (!item.empty())
            memcpy(at, item.begin(), item.size());
        at += item.size();
    }
}

bool decodeValue(NoValue&, const char*, size_t) {
    return true;
}

bool decodeValue(bool& value, const char* raw, size_t size) {
    if (size != 1)
        return false;
    value = raw[0] != 0;
    return true;
}

bool decodeValue(uint32_t& value, const char* raw, size_t size) {
    if (size != 4)
        return false;
    value = loadLittle32(raw);
    return true;
}

bool decodeValue(int32_t& value, const char* raw, size_t size) {
    if (size != 4)
        return false;
    value = int32_t(loadLittle32(raw));
    return true;
}

bool decodeValue(uint64_t& value, const char* raw, size_t size) {
    if (size != 8)
        return false;
    value = loadLittle64(raw);
    return true;
}

bool decodeValue(double& value, const char* raw, size_t size) {
    if (size != 8)
        return false;
    uint64_t bits = loadLittle64(raw);
    memcpy(&value, &bits, 8);
    return true;
}

bool decodeValue(string& value, const char* raw, size_t size) {
    value.assign(raw, size);
    return true;
}

bool decodeValue(vector<unsigned char>& value, const char* raw, size_t size) {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(raw);
    value.assign(bytes, bytes + size);
    return true;
}

bool decodeValue(vector<uint32_t>& value, const char* raw, size_t size) {
    decodeNumbers(value, raw, size, loadLittle32);
    return true;
}

bool decodeValue(vector<int32_t>& value, const char* raw, size_t size) {
    decodeNumbers(value, raw, size, loadLittle32);
    return true;
}

bool decodeValue(vector<uint64_t>& value, const char* raw, size_t size) {
    decodeNumbers(value, raw, size, loadLittle64);
    return true;
}

bool decodeValue(vector<string>& value, const char* raw, size_t size) {
    value.clear();
    size_t at = 0;
    while (size - at >= 4) {
        size_t length = loadLittle32(raw + at);
        at += 4;
        // Compared against what remains, so a huge length cannot wrap.
        if (length > size - at)
            break;
        value.push_back(length ? string(raw + at, length) : string());
        at += length;
    }
    return true;
}

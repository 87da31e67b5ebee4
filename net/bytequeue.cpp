#include "net/bytequeue.h"

#include <stdint.h>
#include <string.h>

void ByteQueue::append(const void* data, size_t length) {
    if (length == 0)
        return;
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    uintptr_t at = uintptr_t(bytes), block = uintptr_t(storage.begin());
    if (block && at >= block && at < block + storage.capacity()) {
        // Our own bytes: compacting or growing would move them away.
        vector<unsigned char> copy(bytes, bytes + length);
        append(copy.begin(), length);
        return;
    }
    if (head == storage.size())
        clear();
    size_t needed = storage.size() + length;
    if (needed > storage.capacity()) {
        // Reuse the room of the taken bytes before asking for more.
        if (head > 0) {
            compact();
            needed = storage.size() + length;
        }
        if (needed > storage.capacity()) {
            size_t doubled = 2 * storage.capacity();
            storage.reserve(doubled > needed ? doubled : needed);
        }
    }
    storage.insert(storage.end(), bytes, bytes + length);
}

void ByteQueue::take(size_t count) {
    size_t held = size();
    head += count < held ? count : held;
    if (head == storage.size())
        clear();
}

void ByteQueue::clear() {
    storage.clear();
    head = 0;
}

void ByteQueue::compact() {
    if (head == 0)
        return;
    size_t held = size();
    memmove(storage.begin(), storage.begin() + head, held);
    storage.resize(held);
    head = 0;
}

void ByteQueue::reserve(size_t bytes) {
    compact();
    if (bytes > storage.capacity())
        storage.reserve(bytes);
}

#pragma once
// The growable array. `vector_base` manages one heap block by bytes; the
// template `vector` adds the element type. No capacity is stored: it is the
// usable size of the heap block. Elements are relocated bitwise (realloc and
// overlapping moves), so every element type must stay valid when its bytes
// move to another address.

#include "core/platform/platform.h"

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <initializer_list>
#include <new>
#include <type_traits>
#include <utility>

class vector_base {
public:
    vector_base() : beginPointer(nullptr), endPointer(nullptr) {}
    ~vector_base();

    // Makes the block hold at least the given number of bytes.
    void reserve_raw(size_t bytes);
    // Opens a gap of count * elementSize bytes at the position and returns
    // its address (the block may have moved). The gap holds no elements yet.
    void* insert_raw(void* position, size_t count, size_t elementSize);
    // Removes the bytes of [first, last) by moving the tail down.
    void* erase_raw(void* first, void* last);
    void swap(vector_base& other);

    size_t byteSize() const { return size_t(endPointer - beginPointer); }
    size_t blockSize() const { return platform::heapBlockSize(beginPointer); }

protected:
    // True when the address lies inside the block (the source of an insert
    // may be one of the array's own elements).
    bool inBlock(const void* address) const {
        uintptr_t at = uintptr_t(address);
        return beginPointer && at >= uintptr_t(beginPointer) && at < uintptr_t(beginPointer) + blockSize();
    }

    char* beginPointer;
    char* endPointer;

private:
    vector_base(const vector_base&) = delete;
    vector_base& operator=(const vector_base&) = delete;
};

template <class T>
class vector : public vector_base {
public:
    typedef T value_type;
    typedef T* iterator;
    typedef const T* const_iterator;

    vector() {}
    // n default elements (all-zero for the system's element types) in a block
    // of exactly that size.
    explicit vector(size_t count) {
        if (!count)
            return;
        reserve_raw(count * sizeof(T));
        T* items = begin();
        if (std::is_trivially_default_constructible<T>::value)
            memset(static_cast<void*>(items), 0, count * sizeof(T));
        else
            for (size_t i = 0; i < count; ++i)
                new (static_cast<void*>(items + i)) T();
        endPointer = beginPointer + count * sizeof(T);
    }
    vector(size_t count, const T& value) { insert(end(), count, value); }
    vector(const T* first, const T* last) { insert(end(), first, last); }
    vector(std::initializer_list<T> items) { insert(end(), items.begin(), items.end()); }
    vector(const vector& other) : vector_base() { insert(end(), other.begin(), other.end()); }
    vector(vector&& other) noexcept : vector_base() { swap(other); }
    ~vector() { clear(); }

    vector& operator=(const vector& other) {
        if (this == &other)
            return *this;
        clear();
        insert(begin(), other.begin(), other.end());
        return *this;
    }
    vector& operator=(vector&& other) noexcept {
        if (this != &other) {
            vector old(static_cast<vector&&>(other));
            swap(old);
        }
        return *this;
    }

    size_t size() const { return byteSize() / sizeof(T); }
    size_t capacity() const { return blockSize() / sizeof(T); }
    bool empty() const { return beginPointer == endPointer; }

    T* begin() { return reinterpret_cast<T*>(beginPointer); }
    T* end() { return reinterpret_cast<T*>(endPointer); }
    const T* begin() const { return reinterpret_cast<const T*>(beginPointer); }
    const T* end() const { return reinterpret_cast<const T*>(endPointer); }
    T* data() { return begin(); }
    const T* data() const { return begin(); }

    T& operator[](size_t index) { return begin()[index]; }
    const T& operator[](size_t index) const { return begin()[index]; }
    T& front() { return *begin(); }
    const T& front() const { return *begin(); }
    T& back() { return end()[-1]; }
    const T& back() const { return end()[-1]; }

    void push_back(const T& value) {
        const T* source = &value;
        if (size() == capacity()) {
            // The value may be one of our own elements: find it again after
            // the block has moved.
            bool own = inBlock(source);
            size_t index = own ? size_t(source - begin()) : 0;
            grow();
            if (own)
                source = begin() + index;
        }
        new (static_cast<void*>(endPointer)) T(*source);
        endPointer += sizeof(T);
    }
    void push_back(T&& value) {
        T* source = &value;
        if (size() == capacity()) {
            bool own = inBlock(source);
            size_t index = own ? size_t(source - begin()) : 0;
            grow();
            if (own)
                source = begin() + index;
        }
        new (static_cast<void*>(endPointer)) T(static_cast<T&&>(*source));
        endPointer += sizeof(T);
    }
    void pop_back() {
        endPointer -= sizeof(T);
        reinterpret_cast<T*>(endPointer)->~T();
    }

    // Inserts copies of [first, last) before the position; the block grows to
    // exactly the new size. Returns the first inserted element.
    T* insert(T* position, const T* first, const T* last) {
        size_t count = size_t(last - first);
        if (!count)
            return position;
        if (inBlock(first) || inBlock(last - 1)) {
            // Copying from ourselves: the gap would move or overwrite the source.
            vector copy(first, last);
            return insert(position, copy.begin(), copy.end());
        }
        T* gap = static_cast<T*>(insert_raw(position, count, sizeof(T)));
        for (size_t i = 0; i < count; ++i)
            new (static_cast<void*>(gap + i)) T(first[i]);
        return gap;
    }
    T* insert(T* position, size_t count, const T& value) {
        if (!count)
            return position;
        if (inBlock(&value)) {
            T copy(value);
            return insert(position, count, copy);
        }
        T* gap = static_cast<T*>(insert_raw(position, count, sizeof(T)));
        for (size_t i = 0; i < count; ++i)
            new (static_cast<void*>(gap + i)) T(value);
        return gap;
    }
    T* insert(T* position, const T& value) { return insert(position, size_t(1), value); }

    // Destroys the elements of [first, last) in order and closes the gap.
    T* erase(T* first, T* last) {
        if (first == last)
            return first;
        for (T* item = first; item != last; ++item)
            item->~T();
        return static_cast<T*>(erase_raw(first, last));
    }
    T* erase(T* position) { return erase(position, position + 1); }
    void clear() { erase(begin(), end()); }

    void resize(size_t count, const T& value = T()) {
        size_t current = size();
        if (count < current)
            erase(begin() + count, end());
        else if (count > current)
            insert(end(), count - current, value);
    }
    void reserve(size_t count) { reserve_raw(count * sizeof(T)); }
    void swap(vector& other) { vector_base::swap(other); }

private:
    // An empty array gets room for one element, a full one doubles.
    void grow() {
        size_t current = size();
        reserve_raw((current ? 2 * current : 1) * sizeof(T));
    }
};

template <class T>
bool operator==(const vector<T>& left, const vector<T>& right) {
    size_t count = left.size();
    if (count != right.size())
        return false;
    for (size_t i = 0; i < count; ++i)
        if (!(left[i] == right[i]))
            return false;
    return true;
}

template <class T>
bool operator!=(const vector<T>& left, const vector<T>& right) {
    return !(left == right);
}

#include "core/bytevector.h"

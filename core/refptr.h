#pragma once
// Owns one reference to its pointee while it holds it. Works with anything
// that has retain() and release(), counted by RefCounted or by itself.

#include <stddef.h>

// How a RefPtr counts: by the pointee's own retain and release. A type that
// pure files hold while it is only declared gives its own pair beside its
// declaration (gui/windowref.h), found when the RefPtr is used. Inlined
// even unoptimised: backtraces taken in a release keep their depth.
template <class T>
inline __attribute__((always_inline)) void retainReference(T* object) {
    object->retain();
}
template <class T>
inline __attribute__((always_inline)) void releaseReference(T* object) {
    object->release();
}

template <class T>
class RefPtr {
public:
    RefPtr() : pointer(nullptr) {}
    RefPtr(decltype(nullptr)) : pointer(nullptr) {}
    RefPtr(T* object) : pointer(object) {
        if (pointer)
            retainReference(pointer);
    }
    RefPtr(const RefPtr& other) : RefPtr(other.pointer) {}
    template <class U>
    RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}
    RefPtr(RefPtr&& other) noexcept : pointer(other.pointer) { other.pointer = nullptr; }
    ~RefPtr() {
        if (pointer)
            releaseReference(pointer);
    }

    // The new pointee is retained before the old one is released, so
    // assigning the current pointee, or an object that only the old pointee
    // keeps alive, is safe.
    RefPtr& operator=(T* object) {
        if (object)
            retainReference(object);
        T* old = pointer;
        pointer = object;
        if (old)
            releaseReference(old);
        return *this;
    }
    RefPtr& operator=(const RefPtr& other) { return *this = other.pointer; }
    template <class U>
    RefPtr& operator=(const RefPtr<U>& other) {
        return *this = other.get();
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            T* old = pointer;
            pointer = other.pointer;
            other.pointer = nullptr;
            if (old)
                releaseReference(old);
        }
        return *this;
    }

    T* get() const { return pointer; }
    // Only a RefPtr that stays lends its pointee as a raw pointer:
    // `T* p = createX();` would keep an object whose one owner is gone.
    operator T*() const& { return pointer; }
    operator T*() const&& = delete;
    explicit operator bool() const { return pointer != nullptr; }
    friend bool operator==(const RefPtr& held, decltype(nullptr)) { return held.pointer == nullptr; }
    friend bool operator!=(const RefPtr& held, decltype(nullptr)) { return held.pointer != nullptr; }
    friend bool operator==(decltype(nullptr), const RefPtr& held) { return held.pointer == nullptr; }
    friend bool operator!=(decltype(nullptr), const RefPtr& held) { return held.pointer != nullptr; }
    T* operator->() const { return pointer; }
    T& operator*() const { return *pointer; }

private:
    T* pointer;
};

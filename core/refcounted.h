#pragma once
// The one reference count: one signed count, not atomic. A new object starts
// at 0 and is deleted by the release that brings the count back to 0, so its
// creator must take the first reference (store it in a RefPtr) before handing
// it to anything that takes and drops a temporary one.
//
// `RefCounted` is a plain shared object; `Counted<I...>` is a class that
// implements one or more interfaces (classes derived from IBase) and counts
// for all of them at once.
//
// Checked builds stop loudly on the two ways this goes wrong: a release
// without a matching retain, and deleting an object that is still referenced.

#include "core/ibase.h"

#ifdef VESK_CHECKED
#include "core/platform/platform.h"
#endif

template <class... Interfaces>
class Counted : public Interfaces... {
public:
    Counted() : references(0) {}
    // A copy is a new object with its own (zero) count.
    Counted(const Counted& other) : Interfaces(other)..., references(0) {}
    Counted& operator=(const Counted&) { return *this; }
#ifdef VESK_CHECKED
    ~Counted() override {
        if (references != 0)
            platform::fatalUnlessHooked("RefCounted: object deleted while it is still referenced");
    }
#endif

    void retain() override { ++references; }
    void release() override {
#ifdef VESK_CHECKED
        if (references <= 0) {
            // The hook (tests) returned: leave the object alone.
            platform::fatalUnlessHooked("RefCounted::release on an object whose count is already 0");
            return;
        }
#endif
        if (--references == 0)
            delete this;
    }

    // Gives up a reference without deleting the object: the one its maker
    // (make, createWindow) took while it set the object up, so that the
    // object goes to its caller as a new one does, with the references the
    // set-up left. Checked builds stop on a count that is not positive.
    void handOver() {
#ifdef VESK_CHECKED
        if (references <= 0) {
            platform::fatalUnlessHooked("Counted::handOver on an object whose count is already 0");
            return;
        }
#endif
        --references;
    }

    int32_t referenceCount() const { return references; }

protected:
    int32_t references;
};

using RefCounted = Counted<IBase>;

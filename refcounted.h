#pragma once
// The usual way to be counted: one signed count, not atomic. A new object
// starts at 0 and is deleted by the release that brings the count back to 0,
// so its creator must take the first reference (store it in a RefPtr) before
// handing it to anything that takes and drops a temporary one.
//
// Checked builds stop loudly on the two ways this goes wrong: a release
// without a matching retain, and deleting an object that is still referenced.

#include "ibase.h"

#ifdef VESK_CHECKED
#include "base/platform/platform.h"
#endif

class RefCounted : public IBase {
public:
    RefCounted() : references(0) {}
    // A copy is a new object with its own (zero) count.
    RefCounted(const RefCounted&) : references(0) {}
    RefCounted& operator=(const RefCounted&) { return *this; }
#ifdef VESK_CHECKED
    ~RefCounted() override {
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

    int32_t referenceCount() const { return references; }

protected:
    int32_t references;
};

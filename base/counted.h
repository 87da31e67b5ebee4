#pragma once
// The count of RefCounted for a class that implements an interface (a class
// derived from IBase) instead of deriving from RefCounted: one signed count,
// not atomic, starting at 0; the release that brings it back to 0 deletes.

#include "ibase.h"

#ifdef VESK_CHECKED
#include "base/platform/platform.h"
#endif

template <class Interface>
class Counted : public Interface {
public:
    Counted() : references(0) {}
    Counted(const Counted& other) : Interface(other), references(0) {}
    Counted& operator=(const Counted&) { return *this; }
#ifdef VESK_CHECKED
    ~Counted() override {
        if (references != 0)
            platform::fatalUnlessHooked("Counted: object deleted while it is still referenced");
    }
#endif

    void retain() override { ++references; }
    void release() override {
#ifdef VESK_CHECKED
        if (references <= 0) {
            platform::fatalUnlessHooked("Counted::release on an object whose count is already 0");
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

#pragma once
// The mirror whose objects are made and copied as T. The class of an
// ordered type derives from OrderObject.

#include "common/amirror.h"
#include "core/refptr.h"

#include <stdint.h>

#include <type_traits>

template <class T>
class TypedMirror : public AMirror {
public:
    explicit TypedMirror(bool ordered) : AMirror(ordered, std::is_base_of<OrderObject, T>::value) {}
    ~TypedMirror() override {}

    RefPtr<BaseObject> createObject() override { return new T; }
    void copyObject(BaseObject* target, BaseObject* source) override {
        *static_cast<T*>(target) = *static_cast<T*>(source);
    }

    T* get(uint32_t objectId) const { return static_cast<T*>(find(objectId)); }
};

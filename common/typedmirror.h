#pragma once
// The mirror whose objects are made and copied as T. T's objects carry an
// OrderLink when T is the class of an ordered type.

#include "common/amirror.h"

#include <stdint.h>

template <class T>
class TypedMirror : public AMirror {
public:
    explicit TypedMirror(bool ordered) : AMirror(orderAccessFor<T>(), ordered) {}
    ~TypedMirror() override {}

    BaseObject* createObject() override { return new T; }
    void copyObject(BaseObject* target, BaseObject* source) override {
        *static_cast<T*>(target) = *static_cast<T*>(source);
    }

    T* get(uint32_t objectId) const { return static_cast<T*>(find(objectId)); }
};

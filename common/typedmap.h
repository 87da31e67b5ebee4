#pragma once
// A local, unmirrored map of the client's own objects of class T, which
// numbers new objects itself: one more than the largest id held, 1 in an
// empty map.

#include "common/amap.h"

#include <stdint.h>

template <class T>
class TypedMap : public AMap {
public:
    TypedMap() { type = T().getTypeName(); }
    ~TypedMap() override {}

    T* get(uint32_t objectId) const { return static_cast<T*>(find(objectId)); }

    // An object without an id gets the next free one; one with an id keeps
    // it (the caller makes sure it is not in use).
    void add(T* object) {
        if (object->id == noId) {
            BaseObject* last = index.last();
            object->id = last ? last->id + 1 : 1;
        }
        insertObj(object);
        notify(ListChange::added, object);
    }
    void remove(T* object) {
        RefPtr<T> hold(object);
        notify(ListChange::removed, object);
        if (find(object->id) == object)
            removeObj(object);
    }
    void removeById(uint32_t objectId) {
        if (T* object = get(objectId))
            remove(object);
    }
    void changed(T* object) { notify(ListChange::changed, object); }
    void reset() {
        clear();
        notify(ListChange::reset, nullptr);
    }
    // As reset, but the objects go to `retired` whole, none of them touched
    // (what it held before is let go of first): they leave it, ids -1, when
    // the caller clears it. Maps without an order list only: the order
    // links would stay behind.
    void resetInto(TypedMap& retired) {
        if (!retired.empty())
            retired.clear();
        index.swap(retired.index);
        notify(ListChange::reset, nullptr);
    }
};

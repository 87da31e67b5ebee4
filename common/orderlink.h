#pragma once
// What an object of an ordered type carries besides its BaseObject part:
// the id of the object that follows it ("sys-nextID", -1 for the last) and
// its link in the order list of the map that holds it. The link leaves its
// list when the object goes away.
//
// A map reaches the link through an OrderAccess, since a BaseObject does
// not know whether it is ordered; orderAccessFor<T>() makes one for a class
// that derives from both BaseObject and OrderLink.

#include "base/object.h"
#include "embeddedlist.h"

#include <stdint.h>

#include <type_traits>

struct OrderLink {
    OrderLink() : nextId(BaseObject::noId) {}

    uint32_t nextId;
    EmbeddedLink orderLink;
};

struct OrderAccess {
    OrderLink* (*linkOf)(BaseObject* object);
    BaseObject* (*objectOf)(OrderLink* link);
};

namespace order_link_detail {
template <class T>
OrderLink* linkOf(BaseObject* object) {
    return static_cast<OrderLink*>(static_cast<T*>(object));
}
template <class T>
BaseObject* objectOf(OrderLink* link) {
    return static_cast<BaseObject*>(static_cast<T*>(link));
}
}  // namespace order_link_detail

// The access of class T, or null when T's objects carry no order link.
template <class T>
const OrderAccess* orderAccessFor() {
    if constexpr (std::is_base_of<OrderLink, T>::value) {
        static const OrderAccess access = {&order_link_detail::linkOf<T>, &order_link_detail::objectOf<T>};
        return &access;
    } else {
        return nullptr;
    }
}

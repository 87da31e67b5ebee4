#pragma once
// An id-indexed collection of model objects with change listeners and an
// enumeration view; the lists that windows show, edit and pick from are
// built on it. It is an Object List itself: "type" names the element type
// and "ordered" says whether the map also keeps its objects, which are then
// OrderObjects, in a list of their own order. Iteration: ascending unsigned
// id, or list order when ordered.
//
// The map holds one reference to each object; an object leaves it with its
// id set to -1. Callers that change a map call insertObj / removeObj /
// clear and then notify with the matching ListChange.

#include "base/callbacklist.h"
#include "base/enum.h"
#include "base/object.h"
#include "common/basetypes.h"
#include "core/embeddedlist.h"
#include "core/refptr.h"
#include "core/sectree.h"
#include "core/text.h"

#include <stddef.h>
#include <stdint.h>

class AMap;

// The enumeration view of a map: get and next are the map's, subscribe
// connects to the map's change listeners.
class AMapEnum : public IEnum {
public:
    explicit AMapEnum(AMap* map) : owner(map) { CallbackList::create(listeners); }

    BaseObject* get(uint32_t id) override;
    BaseObject* next(BaseObject* item) override;
    RefPtr<Subscription> subscribe(const EnumCallback& callback) override;

private:
    friend class AMap;
    // Not counted: the map holds the view.
    AMap* owner;
    RefPtr<CallbackList> listeners;
};

class AMap : public ObjectList {
public:
    AMap();
    // Every object leaves (id -1, reference dropped), smallest id first,
    // without notification.
    ~AMap() override;
    AMap(const AMap&) = delete;
    AMap& operator=(const AMap&) = delete;

    const char* getTypeName() const override { return "AMap"; }

    // Sets "ordered"; an ordered map holds OrderObjects only. Only while
    // the map is empty. The map goes by its own copy of the flag, so that
    // loading or assigning the Object List fields cannot change how it
    // reads its objects.
    void setOrdered(bool value);
    bool isOrdered() const { return keepsOrder; }
    // The order part of an object of an ordered map.
    static OrderObject* orderOf(BaseObject* object) { return static_cast<OrderObject*>(object); }

    // Borrowed pointers; the map keeps its reference.
    BaseObject* find(uint32_t id) const;
    BaseObject* next(BaseObject* object) const;
    // Ordered maps only (null otherwise): the object before, the last for
    // null.
    BaseObject* prev(BaseObject* object) const;
    // The first in iteration order with exactly that name and another id
    // than `skip` (-1 skips nothing).
    BaseObject* findByName(const string& name, uint32_t skip = noId) const;

    // Retains and indexes an object whose id is not in the map yet; no
    // notification and no order link.
    void insertObj(BaseObject* object);
    // insertObj unless the id is in the map already; answers whether it
    // inserted.
    bool insertNew(BaseObject* object);
    // Unindexes, sets the id to -1 and releases; an ordered object is
    // unlinked from the order list by the caller first.
    void removeObj(BaseObject* object);
    // removeObj of every object, ascending id; order links are untouched.
    void clear();
    void notify(ListChange code, BaseObject* object);

    // Order list of ordered maps. linkBefore puts the object before the one
    // with that id, or last when there is none (-1 included).
    void linkBefore(BaseObject* object, uint32_t nextId);
    void linkLast(BaseObject* object);
    void unlinkOrder(BaseObject* object);

    size_t size() const { return index.size(); }
    bool empty() const { return index.empty(); }
    IEnum* enumeration() const { return view; }
    bool hasListeners() const { return !view->listeners->empty(); }

protected:
    struct IdLess {
        bool operator()(const BaseObject& a, const BaseObject& b) const { return a.id < b.id; }
        bool operator()(uint32_t a, const BaseObject& b) const { return a < b.id; }
        bool operator()(const BaseObject& a, uint32_t b) const { return a.id < b; }
    };
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    typedef sectree<BaseObject, offsetof(BaseObject, idLink), IdLess> IdIndex;
    typedef EmbeddedList<OrderObject, offsetof(OrderObject, orderLink)> OrderList;
#pragma GCC diagnostic pop

    IdIndex index;
    OrderList orderList;
    bool keepsOrder;
    RefPtr<AMapEnum> view;
};

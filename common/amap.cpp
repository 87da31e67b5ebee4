#include "common/amap.h"

#include "base/assert.h"

BaseObject* AMapEnum::get(uint32_t id) {
    return owner ? owner->find(id) : nullptr;
}

BaseObject* AMapEnum::next(BaseObject* item) {
    return owner ? owner->next(item) : nullptr;
}

RefPtr<Subscription> AMapEnum::subscribe(const EnumCallback& callback) {
    return listeners->connect(callback);
}

AMap::AMap() : keepsOrder(false) {
    view = new AMapEnum(this);
}

AMap::~AMap() {
    clear();
    // Whoever still holds the view gets no answers from it.
    view->owner = nullptr;
    view = nullptr;
}

void AMap::setOrdered(bool value) {
    ASSERT(empty());
    ordered = value;
    keepsOrder = value;
}

BaseObject* AMap::find(uint32_t id) const {
    return index.find(id);
}

BaseObject* AMap::next(BaseObject* object) const {
    if (keepsOrder) {
        OrderList& list = const_cast<OrderList&>(orderList);
        if (!object)
            return list.empty() ? nullptr : list.first();
        list_link* link = orderOf(object)->orderLink.next;
        if (link == list.end().position() || link == &orderOf(object)->orderLink)
            return nullptr;
        return OrderList::elementOf(link);
    }
    if (!object)
        return index.first();
    if (!object->idLink.linked())
        return nullptr;
    tree_node* node = sectree_base::next(&object->idLink);
    return node == index.sectree_base::end() ? nullptr : IdIndex::elementOf(node);
}

BaseObject* AMap::prev(BaseObject* object) const {
    if (!keepsOrder)
        return nullptr;
    OrderList& list = const_cast<OrderList&>(orderList);
    if (!object)
        return list.empty() ? nullptr : list.last();
    list_link* link = orderOf(object)->orderLink.prev;
    if (link == list.end().position() || link == &orderOf(object)->orderLink)
        return nullptr;
    return OrderList::elementOf(link);
}

BaseObject* AMap::findByName(const string& name, uint32_t skip) const {
    for (BaseObject* object = next(nullptr); object; object = next(object))
        if (object->id != skip && object->name == name)
            return object;
    return nullptr;
}

void AMap::insertObj(BaseObject* object) {
    object->retain();
    index.insertEqual(object);
}

bool AMap::insertNew(BaseObject* object) {
    if (!index.insert(object).inserted)
        return false;
    object->retain();
    return true;
}

void AMap::removeObj(BaseObject* object) {
    index.erase(object);
    object->id = noId;
    object->release();
}

void AMap::clear() {
    // Unlinked all at once, not one rebalancing erase each.
    vector<BaseObject*> held;
    held.reserve(index.size());
    for (BaseObject& object : index)
        held.push_back(&object);
    index.clear();
    for (BaseObject* object : held) {
        object->id = noId;
        object->release();
    }
}

void AMap::notify(ListChange code, BaseObject* object) {
    if (view->listeners->empty())
        return;
    RefPtr<CallbackList> hold = view->listeners;
    hold->emit(code, object);
}

void AMap::linkBefore(BaseObject* object, uint32_t nextId) {
    BaseObject* successor = nextId == noId ? nullptr : find(nextId);
    if (!successor || successor == object) {
        linkLast(object);
        return;
    }
    orderList.insertBefore(orderOf(object), orderOf(successor));
}

void AMap::linkLast(BaseObject* object) {
    orderList.pushBack(orderOf(object));
}

void AMap::unlinkOrder(BaseObject* object) {
    OrderList::unlink(orderOf(object));
}

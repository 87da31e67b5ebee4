#include "common/otheridenum.h"

#include "core/keyorder.h"

namespace {

struct OtherIdKey {
    IEnum* source;
    uint32_t idOffset;
    uint32_t nameOffset;
};

}  // namespace

template <>
struct KeyOrder<OtherIdKey> {
    static bool less(const OtherIdKey& first, const OtherIdKey& second) {
        if (first.source != second.source)
            return KeyOrder<IEnum*>::less(first.source, second.source);
        if (first.idOffset != second.idOffset)
            return first.idOffset < second.idOffset;
        return first.nameOffset < second.nameOffset;
    }
};

namespace {

// The enumerations in use; not counted: each leaves when its last user lets
// go.
map<OtherIdKey, OtherIdEnum*>& sharedEnums() {
    static map<OtherIdKey, OtherIdEnum*> enums;
    return enums;
}

}  // namespace

RefPtr<OtherIdEnum> OtherIdEnum::get(IEnum* source, uint32_t idOffset, uint32_t nameOffset) {
    OtherIdKey key = {source, idOffset, nameOffset};
    map<OtherIdKey, OtherIdEnum*>& enums = sharedEnums();
    auto found = enums.find(key);
    if (found != enums.end())
        return RefPtr<OtherIdEnum>(found->value);
    RefPtr<OtherIdEnum> made(new OtherIdEnum(source, idOffset, nameOffset));
    enums.insert(key, made.get());
    return made;
}

OtherIdEnum::OtherIdEnum(IEnum* source, uint32_t idOffset, uint32_t nameOffset)
    : ForwardingEnum(source), idOffset(idOffset), nameOffset(nameOffset) {
    CallbackList::create(listeners);
    sourceSubscription = inner->subscribe([this](ListChange code, BaseObject* object) { onSourceChange(code, object); });
    rebuild();
}

OtherIdEnum::~OtherIdEnum() {
    sourceSubscription = nullptr;
    items.clear();
}

void OtherIdEnum::retain() {
    ++references;
}

void OtherIdEnum::release() {
    if (--references > 0)
        return;
    OtherIdKey key = {inner.get(), idOffset, nameOffset};
    map<OtherIdKey, OtherIdEnum*>& enums = sharedEnums();
    auto found = enums.find(key);
    if (found != enums.end() && found->value == this)
        enums.erase(found);
    delete this;
}

BaseObject* OtherIdEnum::get(uint32_t id) {
    auto found = items.find(id);
    return found == items.end() ? nullptr : found->value.get();
}

BaseObject* OtherIdEnum::next(BaseObject* item) {
    auto at = items.begin();
    if (item) {
        at = items.lowerBound(item->id);
        if (at != items.end() && at->key == item->id)
            ++at;
    }
    return at == items.end() ? nullptr : at->value.get();
}

uint32_t OtherIdEnum::getParentId(BaseObject*) {
    return BaseObject::noId;
}

RefPtr<Subscription> OtherIdEnum::subscribe(const EnumCallback& callback) {
    return listeners->connect(callback);
}

int OtherIdEnum::useCount(uint32_t id) {
    auto found = items.find(id);
    return found == items.end() ? 0 : found->value->uses;
}

uint32_t OtherIdEnum::idOf(BaseObject* object) const {
    return *reinterpret_cast<const uint32_t*>(reinterpret_cast<const char*>(object) + idOffset);
}

const string& OtherIdEnum::nameOf(BaseObject* object) const {
    return *reinterpret_cast<const string*>(reinterpret_cast<const char*>(object) + nameOffset);
}

void OtherIdEnum::onSourceChange(ListChange code, BaseObject* object) {
    // Every kind but the reset names an object; a source that sends none is
    // ignored rather than read through.
    if (code == ListChange::reset) {
        rebuild();
        return;
    }
    if (!object)
        return;
    if (code == ListChange::added)
        add(object, true);
    else if (code == ListChange::changed)
        change(object);
    else if (code == ListChange::removed)
        remove(object);
}

void OtherIdEnum::add(BaseObject* object, bool notifying) {
    uint32_t id = idOf(object);
    auto found = items.find(id);
    if (found != items.end()) {
        RefPtr<Item> item = found->value;
        ++item->uses;
        // While rebuilding, a repeated id keeps the first name.
        if (notifying && item->name != nameOf(object)) {
            item->name = nameOf(object);
            listeners->emit(ListChange::changed, item.get());
        }
        return;
    }
    RefPtr<Item> item(new Item(id, nameOf(object)));
    items.insert(id, item);
    if (notifying)
        listeners->emit(ListChange::added, item.get());
}

void OtherIdEnum::change(BaseObject* object) {
    auto found = items.find(idOf(object));
    if (found == items.end()) {
        add(object, true);
        return;
    }
    RefPtr<Item> item = found->value;
    if (item->name != nameOf(object)) {
        item->name = nameOf(object);
        listeners->emit(ListChange::changed, item.get());
    }
}

void OtherIdEnum::remove(BaseObject* object) {
    uint32_t id = idOf(object);
    auto found = items.find(id);
    if (found == items.end())
        return;
    RefPtr<Item> item = found->value;
    if (--item->uses > 0)
        return;
    listeners->emit(ListChange::removed, item.get());
    items.erase(id);
}

void OtherIdEnum::rebuild() {
    items.clear();
    for (BaseObject* object = inner->next(nullptr); object; object = inner->next(object))
        add(object, false);
    listeners->emit(ListChange::reset, nullptr);
}

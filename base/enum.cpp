#include "base/enum.h"

#include "base/assert.h"

#include <string.h>

namespace {

// The parent id of a top-level item.
const uint32_t noParent = 0xFFFFFFFFu;

}  // namespace

// IEnum: by default each item answers for itself.

IBase* IEnum::getIface(uint32_t number) {
    return number == interfaceNumber ? this : nullptr;
}

string IEnum::getName(BaseObject* item) {
    return item ? item->getName() : string();
}

BaseObject* IEnum::next(BaseObject*) {
    return nullptr;
}

uint32_t IEnum::getParentId(BaseObject*) {
    return noParent;
}

void IEnum::getFlags(BaseObject* item, vector<RowFlag*>& flags) {
    if (item)
        item->getFlags(flags);
}

Icon* IEnum::getIcon(BaseObject* item) {
    return item ? item->getIcon() : nullptr;
}

Bitmap* IEnum::getBitmap(BaseObject* item) {
    return item ? item->getBitmap() : nullptr;
}

Color IEnum::getTextColor(BaseObject* item) {
    return item ? item->getTextColor() : Color(Color::windowText);
}

bool IEnum::isEnabled(BaseObject* item) {
    return item ? item->isEnabled() : false;
}

bool IEnum::isChecked(BaseObject* item) {
    return item ? item->isChecked() : false;
}

string IEnum::nameOf(uint32_t id) {
    BaseObject* item = get(id);
    return item ? getName(item) : string();
}

// ArrayEnum

BaseObject* ArrayEnum::Items::get(uint32_t id) const {
    map<uint32_t, RefPtr<BaseObject>>::const_iterator found = byId.find(id);
    return found == byId.end() ? nullptr : found->value.get();
}

BaseObject* ArrayEnum::Items::after(uint32_t id, bool fromStart) const {
    map<uint32_t, RefPtr<BaseObject>>::const_iterator at = byId.begin();
    if (!fromStart) {
        at = byId.lowerBound(id);
        if (at != byId.end() && at->key == id)
            ++at;
    }
    return at == byId.end() ? nullptr : at->value.get();
}

void ArrayEnum::Items::add(BaseObject* item) {
    byId.insert(item->getId(), RefPtr<BaseObject>(item));
}

ArrayEnum::ArrayEnum(const MapEntry* a) {
    for (size_t i = 0; a && a[i].name; ++i) {
        ASSERT(!objs.get(a[i].id));
        // Only a test's hook lets the assertion return: the first row stays.
        if (objs.get(uint32_t(a[i].id)))
            continue;
        objs.add(new BaseObject(uint32_t(a[i].id), a[i].name));
    }
}

ArrayEnum::ArrayEnum(const char* const* names) {
    for (size_t i = 0; names && names[i]; ++i) {
        if (*names[i])
            objs.add(new BaseObject(uint32_t(i), names[i]));
    }
}

ArrayEnum::~ArrayEnum() {}

BaseObject* ArrayEnum::get(uint32_t id) {
    return objs.get(id);
}

BaseObject* ArrayEnum::next(BaseObject* item) {
    return item ? objs.after(item->getId(), false) : objs.after(0, true);
}

RefPtr<Subscription> ArrayEnum::subscribe(const EnumCallback&) {
    return nullptr;
}

// ForwardingEnum

ForwardingEnum::ForwardingEnum(IEnum* inner) : inner(inner) {}

IBase* ForwardingEnum::getIface(uint32_t number) {
    if (number == interfaceNumber)
        return this;
    return inner ? inner->getIface(number) : nullptr;
}

BaseObject* ForwardingEnum::get(uint32_t id) {
    return inner->get(id);
}

string ForwardingEnum::getName(BaseObject* item) {
    return inner->getName(item);
}

BaseObject* ForwardingEnum::next(BaseObject* item) {
    return inner->next(item);
}

uint32_t ForwardingEnum::getParentId(BaseObject* item) {
    return inner->getParentId(item);
}

void ForwardingEnum::getFlags(BaseObject* item, vector<RowFlag*>& flags) {
    inner->getFlags(item, flags);
}

Icon* ForwardingEnum::getIcon(BaseObject* item) {
    return inner->getIcon(item);
}

Bitmap* ForwardingEnum::getBitmap(BaseObject* item) {
    return inner->getBitmap(item);
}

Color ForwardingEnum::getTextColor(BaseObject* item) {
    return inner->getTextColor(item);
}

bool ForwardingEnum::isEnabled(BaseObject* item) {
    return inner->isEnabled(item);
}

bool ForwardingEnum::isChecked(BaseObject* item) {
    return inner->isChecked(item);
}

RefPtr<Subscription> ForwardingEnum::subscribe(const EnumCallback& callback) {
    return inner->subscribe(callback);
}

namespace {

class EmptyEnum : public IEnum {
public:
    BaseObject* get(uint32_t) override { return nullptr; }
    RefPtr<Subscription> subscribe(const EnumCallback&) override { return nullptr; }
};

// One extra item, then the inner enumeration's items.
class PrependedEnum : public IEnum {
public:
    PrependedEnum(IEnum* inner, int32_t id, const string& name)
        : inner(inner), extra(new BaseObject(uint32_t(id), name)) {}

    BaseObject* get(uint32_t id) override { return id == extra->getId() ? extra.get() : inner->get(id); }
    BaseObject* next(BaseObject* item) override {
        if (!item)
            return extra;
        return inner->next(item == extra ? nullptr : item);
    }
    string getName(BaseObject* item) override { return isExtra(item) ? extra->getName() : inner->getName(item); }
    uint32_t getParentId(BaseObject* item) override {
        return isExtra(item) ? noParent : inner->getParentId(item);
    }
    void getFlags(BaseObject* item, vector<RowFlag*>& flags) override {
        if (!isExtra(item))
            inner->getFlags(item, flags);
    }
    Icon* getIcon(BaseObject* item) override { return isExtra(item) ? extra->getIcon() : inner->getIcon(item); }
    Bitmap* getBitmap(BaseObject* item) override {
        return isExtra(item) ? extra->getBitmap() : inner->getBitmap(item);
    }
    Color getTextColor(BaseObject* item) override {
        return isExtra(item) ? extra->getTextColor() : inner->getTextColor(item);
    }
    bool isEnabled(BaseObject* item) override { return isExtra(item) ? extra->isEnabled() : inner->isEnabled(item); }
    bool isChecked(BaseObject* item) override { return isExtra(item) ? extra->isChecked() : inner->isChecked(item); }
    RefPtr<Subscription> subscribe(const EnumCallback& callback) override { return inner->subscribe(callback); }

private:
    // The extra item answers for its id, unless the item is the inner
    // enumeration's own object with the same id.
    bool isExtra(BaseObject* item) {
        if (!item)
            return false;
        if (item == extra)
            return true;
        return item->getId() == extra->getId() && inner->get(item->getId()) != item;
    }

    RefPtr<IEnum> inner;
    RefPtr<BaseObject> extra;
};

// Holds the subscriptions to both parts of a joined enumeration.
class JoinedSubscription : public Subscription {
public:
    JoinedSubscription(Subscription* first, Subscription* second) : first(first), second(second) {}

private:
    RefPtr<Subscription> first;
    RefPtr<Subscription> second;
};

class JoinedEnum : public IEnum {
public:
    JoinedEnum(IEnum* first, IEnum* second) : first(first), second(second) {}

    BaseObject* get(uint32_t id) override {
        BaseObject* item = first->get(id);
        return item ? item : second->get(id);
    }
    BaseObject* next(BaseObject* item) override {
        if (!item) {
            BaseObject* head = first->next(nullptr);
            return head ? head : second->next(nullptr);
        }
        if (!inFirst(item))
            return second->next(item);
        BaseObject* following = first->next(item);
        return following ? following : second->next(nullptr);
    }
    string getName(BaseObject* item) override { return part(item)->getName(item); }
    uint32_t getParentId(BaseObject* item) override { return part(item)->getParentId(item); }
    void getFlags(BaseObject* item, vector<RowFlag*>& flags) override { part(item)->getFlags(item, flags); }
    Icon* getIcon(BaseObject* item) override { return part(item)->getIcon(item); }
    Bitmap* getBitmap(BaseObject* item) override { return part(item)->getBitmap(item); }
    Color getTextColor(BaseObject* item) override { return part(item)->getTextColor(item); }
    bool isEnabled(BaseObject* item) override { return part(item)->isEnabled(item); }
    bool isChecked(BaseObject* item) override { return part(item)->isChecked(item); }
    RefPtr<Subscription> subscribe(const EnumCallback& callback) override {
        RefPtr<Subscription> a = first->subscribe(callback);
        RefPtr<Subscription> b = second->subscribe(callback);
        if (!a && !b)
            return nullptr;
        return new JoinedSubscription(a, b);
    }

private:
    // The first part answers for the ids it knows, unless the item is the
    // second part's own object with such an id: a walk over parts that
    // share an id must go on in the second part, not start over.
    bool inFirst(BaseObject* item) {
        if (!item)
            return false;
        uint32_t id = item->getId();
        BaseObject* known = first->get(id);
        if (!known)
            return false;
        return known == item || second->get(id) != item;
    }
    IEnum* part(BaseObject* item) { return inFirst(item) ? first.get() : second.get(); }

    RefPtr<IEnum> first;
    RefPtr<IEnum> second;
};

class TreeEnum : public ForwardingEnum {
public:
    TreeEnum(IEnum* inner, size_t offset) : ForwardingEnum(inner), offset(offset) {}

    uint32_t getParentId(BaseObject* item) override {
        if (!item)
            return noParent;
        uint32_t parent;
        memcpy(&parent, reinterpret_cast<const char*>(item) + offset, sizeof parent);
        return parent;
    }

private:
    size_t offset;
};

// The shared enumerations live as long as the process: never destroyed, so
// that no order of static destruction can leave a user without its table.
map<const void*, RefPtr<IEnum>>& tableEnums() {
    static map<const void*, RefPtr<IEnum>>* enums = new map<const void*, RefPtr<IEnum>>;
    return *enums;
}

struct SingleItem {
    const MapEntry* table;
    IEnum* enumeration;
};

vector<SingleItem>& singleItems() {
    static vector<SingleItem>* items = new vector<SingleItem>;
    return *items;
}

template <class Table>
IEnum* sharedEnum(const Table* table) {
    RefPtr<IEnum>& slot = tableEnums()[static_cast<const void*>(table)];
    if (!slot)
        slot = new ArrayEnum(table);
    return slot;
}

}  // namespace

IEnum* getEnum(const char* const* names) {
    return sharedEnum(names);
}

IEnum* getEnum(const MapEntry* table) {
    return sharedEnum(table);
}

IEnum* getSingleItemEnum(const char* name, int32_t id) {
    vector<SingleItem>& items = singleItems();
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].table->name == name && items[i].table->id == id)
            return items[i].enumeration;
    }
    // Kept for the process, like every table that getEnum serves.
    MapEntry* table = new MapEntry[2];
    table[0].id = id;
    table[0].name = name;
    table[1].id = 0;
    table[1].name = nullptr;
    SingleItem item = {table, getEnum(table)};
    items.push_back(item);
    return item.enumeration;
}

IEnum* getEmptyEnum() {
    static IEnum* empty = [] {
        IEnum* made = new EmptyEnum;
        made->retain();
        return made;
    }();
    return empty;
}

RefPtr<IEnum> prependEnumItem(const RefPtr<IEnum>& inner, int32_t id, const string& name) {
    return new PrependedEnum(inner, id, name);
}

RefPtr<IEnum> createJoinedEnum(IEnum* first, IEnum* second) {
    return new JoinedEnum(first, second);
}

RefPtr<IEnum> createTreeEnum(IEnum* inner, size_t parentIdOffset) {
    return new TreeEnum(inner, parentIdOffset);
}

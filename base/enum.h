#pragma once
// Enumerations: read-only, ordered lists of items (BaseObjects: an id and a
// name) that choices are made from: combo boxes, radio rows, menus,
// filters, the choice convertors and the object maps. IEnum is the
// interface; the look of an item in a list comes from the item itself
// unless an enumeration overrides it.

#include "base/callbacklist.h"
#include "base/color.h"
#include "base/object.h"
#include "core/map.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stddef.h>
#include <stdint.h>

class Bitmap;
class Icon;
class RowFlag;

// One row of a constant table; a table ends with a row whose name is null.
struct MapEntry {
    int32_t id;
    const char* name;
};

class IEnum : public RefCounted {
public:
    static const uint32_t interfaceNumber = 20;

    // Answers interface 20 with this enumeration.
    IBase* getIface(uint32_t number) override;
    // The item with that id, or null.
    virtual BaseObject* get(uint32_t id) = 0;
    virtual string getName(BaseObject* item);
    // The item after the given one; for null the first; null after the last.
    virtual BaseObject* next(BaseObject* item);
    // The id of the item's parent in a tree of items; -1 for none.
    virtual uint32_t getParentId(BaseObject* item);
    virtual void getFlags(BaseObject* item, vector<RowFlag*>& flags);
    virtual Icon* getIcon(BaseObject* item);
    virtual Bitmap* getBitmap(BaseObject* item);
    virtual Color getTextColor(BaseObject* item);
    virtual bool isEnabled(BaseObject* item);
    virtual bool isChecked(BaseObject* item);
    // Calls the callback with (code, object) whenever the enumeration
    // changes, for as long as the answered subscription is held. Null when
    // the enumeration never changes.
    [[nodiscard]] virtual RefPtr<Subscription> subscribe(const EnumCallback& callback) = 0;

    // The name of the item with that id; empty when there is none.
    string nameOf(uint32_t id);
};

// The enumeration over a constant table, built once and never changed:
// items ordered by id (as unsigned numbers, like the ids of objects).
class ArrayEnum : public IEnum {
public:
    // One item per row; two rows with the same id are a programming error.
    explicit ArrayEnum(const MapEntry* a);
    // Null-terminated names: the id of an item is its index; empty names
    // give no item.
    explicit ArrayEnum(const char* const* names);
    ~ArrayEnum() override;

    BaseObject* get(uint32_t id) override;
    BaseObject* next(BaseObject* item) override;
    RefPtr<Subscription> subscribe(const EnumCallback& callback) override;

    size_t size() const { return objs.size(); }

private:
    class Items {
    public:
        BaseObject* get(uint32_t id) const;
        // Answers the item after the id, or the first for `fromStart`.
        BaseObject* after(uint32_t id, bool fromStart) const;
        void add(BaseObject* item);
        size_t size() const { return byId.size(); }

    private:
        map<uint32_t, RefPtr<BaseObject>> byId;
    };
    Items objs;
};

// The base of enumerations that wrap another one: every operation goes to
// the inner enumeration; derived classes override single ones.
class ForwardingEnum : public IEnum {
public:
    explicit ForwardingEnum(IEnum* inner);

    // Interface 20 is this wrapper; other numbers go to the inner one.
    IBase* getIface(uint32_t number) override;
    BaseObject* get(uint32_t id) override;
    string getName(BaseObject* item) override;
    BaseObject* next(BaseObject* item) override;
    uint32_t getParentId(BaseObject* item) override;
    void getFlags(BaseObject* item, vector<RowFlag*>& flags) override;
    Icon* getIcon(BaseObject* item) override;
    Bitmap* getBitmap(BaseObject* item) override;
    Color getTextColor(BaseObject* item) override;
    bool isEnabled(BaseObject* item) override;
    bool isChecked(BaseObject* item) override;
    RefPtr<Subscription> subscribe(const EnumCallback& callback) override;

protected:
    RefPtr<IEnum> inner;
};

// The shared ArrayEnum of a constant table, made on first use and kept for
// the life of the process: every caller with the same table (by address)
// gets the same object, so the table must be a static constant.
IEnum* getEnum(const char* const* names);
IEnum* getEnum(const MapEntry* table);
// A shared enumeration of exactly one item, kept per name address and id.
IEnum* getSingleItemEnum(const char* name, int32_t id);
// The one enumeration without items.
IEnum* getEmptyEnum();

// A new enumeration with one extra item in front of the inner
// one's items, such as "none" (-1) or "server" (0) before a list.
RefPtr<IEnum> prependEnumItem(const RefPtr<IEnum>& inner, int32_t id, const string& name);
// A new enumeration of the first one's items, then the second's.
RefPtr<IEnum> createJoinedEnum(IEnum* first, IEnum* second);
// A new enumeration over the inner one whose parent ids are read
// from the items: an unsigned 32-bit value at the byte offset in the item.
RefPtr<IEnum> createTreeEnum(IEnum* inner, size_t parentIdOffset);

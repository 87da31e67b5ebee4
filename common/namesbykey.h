#pragma once
// The names of rows by a number of their own (an interface's index on its
// device, a router object's "oid"): items whose ids are those numbers, the
// first row of each number naming it, in the rows' order, made again after
// every change of the rows. Filters and name columns read them.

#include "base/enum.h"
#include "core/map.h"
#include "core/refptr.h"
#include "core/vector.h"

#include <stdint.h>

class CallbackList;

class NamesByKey : public IEnum {
public:
    typedef uint32_t (*KeyOf)(BaseObject* row);

    NamesByKey(IEnum* rows, KeyOf keyOf);
    ~NamesByKey() override;

    BaseObject* get(uint32_t id) override;
    BaseObject* next(BaseObject* item) override;
    RefPtr<Subscription> subscribe(const EnumCallback& callback) override;

private:
    void build();

    RefPtr<IEnum> rows;
    KeyOf keyOf;
    RefPtr<Subscription> subscription;
    RefPtr<CallbackList> listeners;
    vector<RefPtr<BaseObject>> items;
    map<uint32_t, size_t> byKey;
    bool stale = true;
};

#pragma once
// The session's router of database pushes: for each table type it registers
// one push handler with the session's channel over its message switch (a
// type has one handler there), and hands each push to the
// listeners of the push's "subscriptionID", in the order they were added.
// Lists of listeners and type registrations stay once made, until the
// helper goes with the session's services.

#include "base/message.h"
#include "common/mirrorchannel.h"
#include "core/map.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/vector.h"

#include <stdint.h>

class DBHelper : public RefCounted {
public:
    // A push listener: a function and the word it is called with. Two are
    // equal when both are, which lets a listener take itself off again.
    struct Callback {
        void (*code)(void* data, const Message& push);
        void* data;

        void operator()(const Message& push) const { code(data, push); }
        bool operator==(const Callback& other) const { return code == other.code && data == other.data; }
        bool operator!=(const Callback& other) const { return !(*this == other); }
    };
    // The listener that calls the member on the object.
    template <class T, void (T::*member)(const Message&)>
    static Callback bind(T* object) {
        return Callback{&callMember<T, member>, object};
    }

    // Without a channel nothing is registered and pushes come only through
    // dispatch.
    explicit DBHelper(MirrorChannel* channel);
    // Lets go of every registration (the switch forgets the handlers).
    ~DBHelper() override;

    void addListener(uint32_t type, uint32_t subscription, const Callback& callback);
    // Removes every listener of the subscription equal to the callback;
    // unknown types and subscriptions are no fault.
    void removeListener(uint32_t type, uint32_t subscription, const Callback& callback);
    // The push handler of one type.
    void dispatch(uint32_t type, const Message& push);

    // Listeners of a subscription, and types registered with the switch.
    size_t listenerCount(uint32_t type, uint32_t subscription) const;
    size_t typeCount() const { return types.size(); }

private:
    template <class T, void (T::*member)(const Message&)>
    static void callMember(void* object, const Message& push) {
        (static_cast<T*>(object)->*member)(push);
    }

    struct TypeEntry : public RefCounted {
        RefPtr<Request> registration;
        map<uint32_t, vector<Callback>> subscriptions;
    };

    RefPtr<MirrorChannel> link;
    map<uint32_t, RefPtr<TypeEntry>> types;
};

#pragma once
// A counted list of function connections that announces changes: the object
// maps, the enumerations and the client lists emit (code, object) to every
// connected function, in the order they were connected. A connection
// belongs to whoever connected it; the list only links it, and releasing
// the connection disconnects it. List and connections may die in either
// order.

#include "base/function.h"
#include "base/listchange.h"
#include "base/subscription.h"
#include "core/embeddedlist.h"
#include "core/refcounted.h"
#include "core/refptr.h"

#include <stddef.h>

class BaseObject;

// The change listener of maps and enumerations.
typedef function<void(ListChange, BaseObject*)> EnumCallback;

class CallbackConnection : public Subscription {
public:
    explicit CallbackConnection(const EnumCallback& callback) : callback(callback) {}
    // Linked or not: the link leaves the list on its own.
    ~CallbackConnection() override {}

    bool connected() const { return links.linked(); }

private:
    friend class CallbackList;
    EmbeddedLink links;
    EnumCallback callback;
};

class CallbackList : public RefCounted {
public:
    // Makes a new, empty list held by the given RefPtr (usually a fresh
    // member of the list's owner).
    static void create(RefPtr<CallbackList>& holder);

    CallbackList() {}
    // Connections still linked are detached and live on with their owners.
    ~CallbackList() override {}

    // A new connection with a copy of the callback, linked at the end; it
    // lasts while the caller holds it. An empty callback connects nothing
    // and answers null.
    [[nodiscard]] RefPtr<CallbackConnection> connect(const EnumCallback& callback);
    // Calls every connected function with (code, object) in connection
    // order. A connection added meanwhile at the end is called in the same
    // walk; one released before the walk reaches it is not; one released
    // during its own call finishes that call.
    void emit(ListChange code, BaseObject* object);

    bool empty() const { return connections.empty(); }
    size_t size() const { return connections.size(); }

private:
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    typedef EmbeddedList<CallbackConnection, offsetof(CallbackConnection, links)> ConnectionList;
#pragma GCC diagnostic pop
    ConnectionList connections;
};

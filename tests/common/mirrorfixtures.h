#pragma once
// A server in-process for the mirror tests: it answers subscribe and paged
// get-all requests from its own table, pushes every change it makes to the
// registered type handler at once, and holds replies back until the test
// delivers them, so that pushes can be placed between pages. Two test
// types: an unordered item and an ordered one.

#include "base/baseobjecttype.h"
#include "base/message.h"
#include "base/object.h"
#include "base/objectinterface.h"
#include "common/mirrorchannel.h"
#include "common/basetypes.h"
#include "core/indexedkey.h"
#include "core/list.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

ObjectInterface* mirrorItemInterface();
ObjectInterface* orderedItemInterface();

class MirrorItem : public BaseObject {
public:
    MirrorItem() : count(0) {}
    const char* getTypeName() const override { return "Mirror Test Item"; }
    ObjectInterface* getObjectInterface() const override { return mirrorItemInterface(); }

    uint32_t count;
    string label;
};

class OrderedItem : public OrderObject {
public:
    OrderedItem() : rank(0) {}
    const char* getTypeName() const override { return "Mirror Test Ordered Item"; }
    ObjectInterface* getObjectInterface() const override { return orderedItemInterface(); }

    uint32_t rank;
    string label;
};

inline RefPtr<BaseObject> createMirrorItem() {
    return new MirrorItem;
}
inline RefPtr<BaseObject> createOrderedItem() {
    return new OrderedItem;
}

inline ObjectInterface* mirrorItemInterface() {
    static ObjectInterface* iface = nullptr;
    if (iface)
        return iface;
    iface = new ObjectInterface(createMirrorItem, registerBaseObjectType());
    iface->addProperty("count", &MirrorItem::count, 93000);
    iface->addProperty("label", &MirrorItem::label, 93001);
    return iface;
}

inline ObjectInterface* orderedItemInterface() {
    static ObjectInterface* iface = nullptr;
    if (iface)
        return iface;
    registerBaseObjectType();
    iface = new ObjectInterface(createOrderedItem, registerType<OrderObject>());
    iface->addProperty("rank", &OrderedItem::rank, 94000);
    iface->addProperty("label", &OrderedItem::label, 94001);
    return iface;
}

// One row of the server's table.
struct ServerRow {
    uint32_t id;
    std::string name;
    uint32_t count;
};

class FakeServer : public MirrorChannel {
public:
    static const uint32_t noId = 0xFFFFFFFFu;

    // The handle of a request or a registration: the server forgets the
    // callback when the holder lets go.
    class Handle : public Request {
    public:
        Handle(FakeServer* server, const Callback& callback) : server(server), callback(callback) {}
        ~Handle() override {
            if (server)
                server->forget(this);
        }
        FakeServer* server;
        Callback callback;
        Message request;
    };

    FakeServer(uint32_t type, bool ordered, size_t pageSize)
        : type(type), ordered(ordered), pageSize(pageSize), nextNewId(1), handler(nullptr) {}
    ~FakeServer() override {
        for (Handle* handle : pending)
            handle->server = nullptr;
        if (handler)
            handler->server = nullptr;
    }

    RefPtr<Request> request(Message& message, const Callback& callback) override {
        Handle* handle = new Handle(this, callback);
        handle->request = message;
        pending.push_back(handle);
        ++requestCount;
        return handle;
    }
    RefPtr<Request> addTypeHandler(uint32_t pushType, const Callback& callback) override {
        if (handler)
            handler->server = nullptr;
        handler = new Handle(this, callback);
        handlerType = pushType;
        return handler;
    }

    size_t waiting() const { return pending.size(); }
    bool hasHandler() const { return handler != nullptr; }
    const Message& nextRequest() const { return pending.front()->request; }

    // Answers the oldest request from the table as it is now (or with the
    // error, when one is set for that command).
    void deliver() {
        Handle* handle = pending.front();
        pending.erase(pending.begin());
        handle->server = nullptr;
        Message reply = answer(handle->request);
        RefPtr<Handle> hold(handle);
        if (hold->callback)
            hold->callback(reply);
    }
    void deliverAll() {
        while (!pending.empty())
            deliver();
    }

    // Table changes, each pushed at once.
    uint32_t add(const std::string& name, uint32_t count, uint32_t before = noId) {
        ServerRow row{nextNewId++, name, count};
        size_t at = ordered ? position(before) : rows.size();
        rows.insert(rows.begin() + at, row);
        if (!ordered)
            sortById();
        push(3, rowMessage(row));
        return row.id;
    }
    void change(uint32_t id, const std::string& name, uint32_t count) {
        ServerRow& row = rows[position(id)];
        row.name = name;
        row.count = count;
        push(4, rowMessage(row));
    }
    void remove(uint32_t id) {
        rows.erase(rows.begin() + position(id));
        Message message;
        message.setU32("sys-id", id);
        push(5, message);
    }
    void move(uint32_t id, uint32_t before) {
        ServerRow row = rows[position(id)];
        rows.erase(rows.begin() + position(id));
        rows.insert(rows.begin() + (before == noId ? rows.size() : position(before)), row);
        Message message;
        message.setU32("sys-id", id);
        message.setU32("sys-nextID", before);
        push(6, message);
    }
    void pushRaw(Message message) {
        if (handler && handler->callback)
            handler->callback(message);
    }

    uint32_t nextOf(size_t at) const { return at + 1 < rows.size() ? rows[at + 1].id : noId; }
    size_t position(uint32_t id) const {
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].id == id)
                return i;
        return rows.size();
    }
    Message rowMessage(const ServerRow& row) const {
        Message message;
        message.setU32("sys-id", row.id);
        message.setString("sys-name", string(row.name.c_str()));
        if (ordered) {
            message.setU32("rank", row.count);
            message.setU32("sys-nextID", nextOf(position(row.id)));
        } else {
            message.setU32("count", row.count);
        }
        auto extra = extras.find(row.id);
        if (extra != extras.end())
            for (const MessageField& field : extra->second)
                message.set(field.name.data(), field.name.size(), field.value.c_str(), field.value.size());
        return message;
    }

    uint32_t type;
    bool ordered;
    size_t pageSize;
    uint32_t nextNewId;
    // In the order the client must show: by id, or the list order.
    std::vector<ServerRow> rows;
    // More fields of a row's messages, by id.
    std::map<uint32_t, Message> extras;
    std::vector<Handle*> pending;
    Handle* handler;
    uint32_t handlerType = noId;
    // Error texts for the subscribe and the page requests ("" for none).
    std::string subscribeError;
    std::string pageError;
    // A page's "sys-nextID" in place of the true one, by the page's first
    // id (noId: the first page); pages after the first without objects.
    std::map<uint32_t, uint32_t> nextIds;
    bool emptyPages = false;
    // Rewrites a page reply after all of the above (the page's first id).
    std::function<void(uint32_t first, Message& reply)> pageHook;
    size_t requestCount = 0;
    size_t pushCount = 0;

private:
    friend class Handle;
    void forget(Handle* handle) {
        if (handle == handler) {
            handler = nullptr;
            return;
        }
        pending.erase(std::remove(pending.begin(), pending.end(), handle), pending.end());
    }
    void push(uint32_t command, Message message) {
        message.setU32("sys-cmd", command);
        message.setU32("sys-type", type);
        ++pushCount;
        pushRaw(message);
    }
    void sortById() {
        std::sort(rows.begin(), rows.end(), [](const ServerRow& a, const ServerRow& b) { return a.id < b.id; });
    }
    // Pages run in ascending id whatever the type's order: the client
    // rebuilds the order from "sys-nextID".
    Message answer(const Message& request) {
        Message reply;
        reply.setU32("sys-cmd", 7);
        reply.setU32("sys-transID", request.getU32("sys-transID", 0));
        uint32_t command = request.getU32("sys-cmd", 0);
        if (command == 8) {
            if (!subscribeError.empty())
                reply.setError(string(subscribeError.c_str()));
            return reply;
        }
        if (command != 2)
            return reply;
        if (!pageError.empty()) {
            reply.setError(string(pageError.c_str()));
            return reply;
        }
        std::vector<ServerRow> byId = rows;
        std::sort(byId.begin(), byId.end(), [](const ServerRow& a, const ServerRow& b) { return a.id < b.id; });
        uint32_t first = request.getU32("sys-id", noId);
        size_t at = 0;
        if (first != noId)
            while (at < byId.size() && byId[at].id < first)
                ++at;
        unsigned n = 0;
        for (; at < byId.size() && n < pageSize; ++at, ++n)
            reply.setMessage(indexedKey("message", n), rowMessage(byId[at]));
        reply.setU32("sys-nextID", at < byId.size() ? byId[at].id : noId);
        auto bent = nextIds.find(first);
        if (bent != nextIds.end())
            reply.setU32("sys-nextID", bent->second);
        if (emptyPages && first != noId) {
            // Nothing, and on to an id never seen.
            Message empty;
            empty.setU32("sys-cmd", 7);
            empty.setU32("sys-transID", request.getU32("sys-transID", 0));
            empty.setU32("sys-nextID", first + 1);
            reply = empty;
        }
        if (pageHook)
            pageHook(first, reply);
        return reply;
    }
};

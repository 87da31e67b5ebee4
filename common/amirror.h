#pragma once
// The client's copy of every object of one server type. The mirror
// subscribes to its type, reads all objects page by page and then applies
// the server's pushes (add, change, remove, move), telling its listeners
// after each one. The client never changes a mirror itself: commands go to
// the server with request, and their effect comes back as a push.
//
// Pushes that arrive while the first load is still running are kept and
// applied after the last page, each one only to objects whose page was read
// before the push (a later page already holds its effect). An ordered
// type's order is rebuilt from the objects' "sys-nextID" chains after the
// load; when the order changed while the pages were read, the pages mix
// several orders (and may miss an object that moved into the part already
// read), so the mirror reads them again, until a read sees no order change
// between its pages. A type that fits one page never needs that.
// A refused subscribe or page ends the load: the mirror reports the error
// to its refresh listeners instead of leaving them waiting.

#include "base/event.h"
#include "base/function.h"
#include "base/message.h"
#include "common/amap.h"
#include "common/mirrorchannel.h"
#include "map.h"
#include "refptr.h"
#include "text.h"
#include "vector.h"

#include <stdint.h>

class AMirror : public AMap {
public:
    typedef function<void(const Message&)> ReplyCallback;

    enum : uint32_t {
        commandGetAll = 2,
        commandAdd = 3,
        commandChange = 4,
        commandRemove = 5,
        commandMove = 6,
        commandReply = 7,
        commandSubscribe = 8,
    };
    // An ordered type's objects must be OrderObjects (orderObjects); a
    // class that is not one keeps the mirror unordered.
    AMirror(bool ordered, bool orderObjects);
    ~AMirror() override;

    // A new object of the mirrored type with its defaults (count 0).
    virtual BaseObject* createObject();
    // Copies every member of the source into the target except its count,
    // change snapshot and links.
    virtual void copyObject(BaseObject* target, BaseObject* source);

    // Takes the channel, registers for the type's pushes and, unless the
    // mirror is subscribed and loaded or loading, subscribes (again).
    void attach(MirrorChannel* channel);
    // Lets go of the channel and every request; an unfinished load ends as
    // failed. Attaching null does the same.
    void detach();
    void subscribe();
    void getAll(uint32_t first);
    // An object command for the mirror's type: "sys-cmd", "sys-undoable",
    // "sys-type" and the object's settings. Null (nothing sent) without a
    // channel. Releasing the handle before the reply cancels the callback.
    RefCounted* request(uint32_t command, const ReplyCallback& callback, BaseObject* object, bool undoable);

    // Loaded or failed: the listener hears of it at once (null event) and
    // is not kept. Otherwise it is called once when the load ends.
    void addRefreshListener(EventListener* listener);
    void removeRefreshListener(EventListener* listener);

    bool isSubscribed() const { return subscribed; }
    bool isLoaded() const { return loaded; }
    // The load ended with a refused subscribe or page.
    bool loadFailed() const { return failed; }
    const string& loadError() const { return errorText; }
    // How many times the pages were read for the current load.
    unsigned readCount() const { return reads; }
    size_t queuedPushes() const { return queue.size(); }
    MirrorChannel* channel() const { return link; }

    // The handlers of the channel's callbacks.
    void onSubscribed(const Message& reply);
    void gotReply(const Message& reply);
    void onPush(const Message& push);

private:
    struct QueuedPush {
        Message push;
        // Page replies received before the push.
        uint32_t pagesBefore;
    };

    void apply(const Message& push);
    void addObj(const Message& message);
    void changeObj(const Message& message);
    void removeObj(const Message& message);
    void moveObj(const Message& message);
    // Loads a message into a new object; null when it names no id.
    RefPtr<BaseObject> makeObject(const Message& message);
    void notifyLoaded(unsigned code, BaseObject* object);
    void rebuildOrder();
    void startRead();
    void finishLoad();
    void failLoad(const string& error);
    void endWaiting();
    void dropQueue();

    RefPtr<MirrorChannel> link;
    RefPtr<RefCounted> subscribeRequest;
    RefPtr<RefCounted> pushHandler;
    RefPtr<RefCounted> pageRequest;
    bool subscribed;
    bool loaded;
    bool failed;
    string errorText;
    RefPtr<Dependee> refreshListeners;

    // Load state: pushes kept for after the last page, the pages read so
    // far in this read, the last page (after the push) holding each pushed
    // id, and whether an order push came in this read.
    bool readingPage;
    vector<QueuedPush> queue;
    uint32_t pagesRead;
    map<uint32_t, uint32_t> pushedIds;
    bool orderPushed;
    unsigned reads;
};

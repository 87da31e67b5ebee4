#pragma once
// The client's copy of every object of one server type. The mirror
// subscribes to its type, reads all objects page by page and then applies
// the server's pushes (add, change, remove, move), telling its listeners
// after each one. The client never changes a mirror itself: commands go to
// the server with request, and their effect comes back as a push.
//
// The server answers in order, so a push that comes before the first page
// reply is already in the pages: it is dropped. Pushes that come later are
// applied at once, in the order they come with the pages, without telling
// the listeners: a page read after a push shows the newer state and simply
// replaces what the push did.
//
// An ordered type's pages carry each object's successor ("sys-nextID") as it
// was when the page was read. From the first order change of the load on,
// the mirror keeps those links current: a move, add or removal updates the
// links it touches, and a link it cannot know (the successor of an object
// whose follower moved away unread) is marked unsettled. After the last
// page it reads one page from each place the changes left open (an
// unsettled object, a successor or a moved-in object not read yet) and
// repeats that until the links form one list, so that a steady stream of
// moves costs a few pages, not a read of the whole type again and again.
// Only when the links cannot form one list, or settling costs more than a
// read, does it read everything again, a few times at most.
//
// A refused subscribe or page, or a request left unanswered longer than the
// reply time limit, ends the load: the mirror reports the error to its
// refresh listeners instead of leaving them waiting.
//
// An object too large for any page of the server's leads its page on to
// itself without coming. An unordered type's pages run by id, so the read
// goes on from the next id and the object is kept as not read; an ordered
// type's pages follow its list, which has no place after an object not
// read, so its load ends there as failed.

#include "base/event.h"
#include "base/function.h"
#include "base/message.h"
#include "base/propertytype.h"
#include "base/request.h"
#include "base/timerslot.h"
#include "common/amap.h"
#include "common/mirrorchannel.h"
#include "core/map.h"
#include "core/refptr.h"
#include "core/set.h"
#include "core/text.h"
#include "core/vector.h"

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

    // A new object of the mirrored type with its defaults.
    virtual RefPtr<BaseObject> createObject();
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
    // "sys-type" and the object's settings (those the save mask selects:
    // with SAVE_CHANGED only what changed since the object's snapshot).
    // Null (nothing sent) without a channel. Releasing the handle before the
    // reply cancels the callback.
    [[nodiscard]] RefPtr<Request> request(uint32_t command, const ReplyCallback& callback, BaseObject* object,
                                          bool undoable, uint32_t saveMask = MASK_CONFIG);

    // Loaded or failed: the listener hears of it at once (null event), is
    // not kept and the answer is null. Otherwise it is called once when the
    // load ends, while the answered handle is held.
    [[nodiscard]] RefPtr<Subscription> subscribeRefresh(EventListener* listener);

    // Subscribe and page requests unanswered for this long (from their
    // sending, or from the last reply while several wait) end the load with
    // "request timed out"; 0, the default, sets no limit.
    void setReplyTimeLimit(uint32_t milliseconds) { replyLimit = milliseconds; }
    // Pages of one read that no table has: a server whose pages lead on
    // past it is answered with an error (tests lower it).
    static const unsigned defaultPageLimit = 1000000;
    // Pages a read may take beyond what its objects need: pages without a
    // new object in a row beyond a whole round of the objects read (a
    // server whose pages go round), or pages beyond one for each object
    // read, once more for every change pushed meanwhile (each may lead the
    // read back over objects read), end it. A moved object met again on a
    // busy server costs pages within those bounds.
    static const unsigned pageSlack = 8;
    void setPageLimit(unsigned limit) { pageLimit = limit; }

    bool isSubscribed() const { return subscribed; }
    bool isLoaded() const { return loaded; }
    // The load ended with a refused subscribe or page, or a lost reply.
    bool loadFailed() const { return failed; }
    // A failed load of a subscribed table keeps what it read and follows
    // the pushes from then on (adds, changes, moves, removals), telling its
    // listeners as a loaded table does, until it is read again.
    bool followsPushes() const { return following; }
    const string& loadError() const { return errorText; }
    // The objects this read passed over, each too large for a page, less
    // those a push brought or removed since.
    const set<uint32_t>& unpagedObjects() const { return unpaged; }
    // An object the mirror does not hold because it was not read: passed
    // over as too large for a page, or anywhere after a failed load (which
    // cannot tell what it did not reach). False for held objects.
    bool wasNotRead(uint32_t objectId) const;
    // The text of unpagedObjects for a message ("" when there are none).
    string describeUnpaged() const;
    // How many times the pages were read from the start for this load (an
    // ordered type reads again only when its links cannot form a list).
    unsigned readCount() const { return reads; }
    // Page requests sent for this load, those that settle an order
    // included.
    unsigned pageCount() const { return pages; }
    MirrorChannel* channel() const { return link; }

    // The handlers of the channel's callbacks. gotReply takes a page of
    // the read in progress.
    void onSubscribed(const Message& reply);
    void gotReply(const Message& reply);
    void onPush(const Message& push);

    // The text of a load ended by the reply time limit.
    static const char* const timedOut;

private:
    void apply(const Message& push);
    void addObj(const Message& message);
    void changeObj(const Message& message);
    void removeObj(const Message& message);
    void moveObj(const Message& message);
    // Loads a message into a new object; null when it names no id.
    RefPtr<BaseObject> makeObject(const Message& message);
    void notifyLoaded(ListChange code, BaseObject* object);
    // Links the order list by the objects' successors; answers whether they
    // form exactly one list of all objects.
    bool rebuildOrder();

    void startRead();
    // Reads the page's objects; answers how many of their ids this read's
    // pages had not brought before.
    size_t readRows(const Message& page);
    // A page asked for to settle the order, from the object with that id.
    void requestSettlePage(uint32_t first);
    void onSettlePage(const Message& reply, uint32_t first);
    // No page outstanding: reads the places still open, or ends the load.
    void settle();
    void finishLoad();
    void failLoad(const string& error);
    void endWaiting();
    // Lets go of every outstanding request and the time limit.
    void endRequests();
    void resetLoadState();
    // Restarts the time limit while a request waits, else drops it.
    void watchReplies();
    void onReplyTimeout();

    // The ordered load: page rows, pushes, and the links kept current.
    void loadRow(const Message& message);
    void loadPush(const Message& push);
    // Loads the message into a held object, its link kept.
    void loadKeepingLink(BaseObject* object, const Message& message);
    void startTracking();
    void setLink(BaseObject* object, uint32_t nextId);
    void untrack(BaseObject* object);
    void markUnsettled(uint32_t objectId);
    // The server takes the object out of its place, then puts it before
    // the one with nextId (-1: last).
    void detachFromChain(uint32_t objectId);
    void placeBefore(uint32_t objectId, BaseObject* object, uint32_t nextId);
    void removeTracked(uint32_t objectId);
    // Whoever still needs the id read: held, wanted, or someone's successor.
    bool stillNeeded(uint32_t objectId) const;

    RefPtr<MirrorChannel> link;
    RefPtr<Request> subscribeRequest;
    RefPtr<Request> pushHandler;
    RefPtr<Request> pageRequest;
    bool subscribed;
    bool loaded;
    bool failed;
    bool following;
    string errorText;
    RefPtr<Dependee> refreshListeners;

    uint32_t replyLimit;
    TimerSlot replyTimer;
    unsigned pageLimit;

    // Load state: whether a page of this read came in (pushes before it
    // are dropped), the reads and page requests of this load, the pages
    // of the last full read and the settle pages since, and the settle
    // requests outstanding.
    bool paged;
    unsigned reads;
    unsigned pages;
    unsigned readPages;
    // The ids the pages of this read brought, the pages in a row that
    // brought none of them new, and the pushes taken meanwhile: see
    // pageSlack.
    set<uint32_t> pagedIds;
    // The first id of the page asked for last (noId: the table's start).
    uint32_t pageFirst;
    set<uint32_t> unpaged;
    unsigned stalledPages;
    unsigned loadPushes;
    unsigned settlePages;
    vector<RefPtr<Request>> settleRequests;
    size_t settleWaiting;
    // Ordered load, from the first order change on: the predecessor of
    // each successor id (-1: the last object) over the links known to be
    // current; the held objects whose successor is not known; ids in the
    // list that are not held yet.
    bool tracking;
    map<uint32_t, uint32_t> predecessors;
    set<uint32_t> unsettled;
    set<uint32_t> wanted;
};

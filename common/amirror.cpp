#include "common/amirror.h"

#include "base/log.h"
#include "base/numbertext.h"
#include "base/propertytype.h"
#include "core/indexedkey.h"

#include <algorithm>

namespace {
const uint32_t loadMask = MASK_CONFIG | MASK_STATE;
// Full reads of one load at most: only links that cannot form a list (a
// server that contradicts itself) make a mirror read everything again.
const unsigned readLimit = 3;
// Settle pages of one read at most, over the pages of the read itself:
// beyond that, reading everything again costs less.
const unsigned settleAllowance = 16;
// Settle pages asked for at once.
const size_t settleBatch = 64;
}  // namespace

const char* const AMirror::timedOut = "request timed out";

AMirror::AMirror(bool ordered, bool orderObjects)
    : subscribed(false),
      loaded(false),
      failed(false),
      following(false),
      replyLimit(0),
      pageLimit(defaultPageLimit),
      paged(false),
      reads(0),
      pages(0),
      readPages(0),
      pageFirst(noId),
      stalledPages(0),
      loadPushes(0),
      settlePages(0),
      settleWaiting(0),
      tracking(false) {
    if (ordered && !orderObjects)
        debugLog() << "AMirror: ordered type without order links, kept unordered" << endl;
    setOrdered(ordered && orderObjects);
    refreshListeners = new Dependee;
}

AMirror::~AMirror() {
    refreshListeners = nullptr;
    settleRequests.clear();
    pageRequest = nullptr;
    pushHandler = nullptr;
    subscribeRequest = nullptr;
    link = nullptr;
    // The order list goes before the objects so that none is left linked.
    if (isOrdered())
        while (BaseObject* object = next(nullptr))
            unlinkOrder(object);
}

RefPtr<BaseObject> AMirror::createObject() {
    return nullptr;
}

void AMirror::copyObject(BaseObject*, BaseObject*) {}

void AMirror::detach() {
    RefPtr<AMirror> hold(referenceCount() > 0 ? this : nullptr);
    endRequests();
    pushHandler = nullptr;
    link = nullptr;
    following = false;
    // Nothing more can come: whoever waits for the load hears it ended.
    if (!loaded && !failed)
        failLoad("detached from the session");
}

void AMirror::attach(MirrorChannel* channel) {
    if (!channel) {
        detach();
        return;
    }
    link = channel;
    // The new registration replaces the one in hand, in the channel too.
    pushHandler = nullptr;
    pushHandler = link->addTypeHandler(id, [this](const Message& push) { onPush(push); });
    if (!subscribed) {
        subscribe();
    } else if (!loaded && failed) {
        // A page was refused or lost: read everything again.
        failed = false;
        following = false;
        errorText.clear();
        reads = 0;
        startRead();
    }
}

void AMirror::subscribe() {
    if (!link)
        return;
    failed = false;
    following = false;
    errorText.clear();
    reads = 0;
    Message message;
    message.setU32("sys-cmd", commandSubscribe);
    message.setU32("sys-type", id);
    subscribeRequest = link->request(message, [this](const Message& reply) { onSubscribed(reply); });
    watchReplies();
}

void AMirror::onSubscribed(const Message& reply) {
    RefPtr<AMirror> hold(referenceCount() > 0 ? this : nullptr);
    subscribeRequest = nullptr;
    if (reply.hasError()) {
        failLoad(reply.getError());
        return;
    }
    if (subscribed) {
        watchReplies();
        return;
    }
    subscribed = true;
    startRead();
}

void AMirror::resetLoadState() {
    paged = false;
    readPages = 0;
    pagedIds.clear();
    stalledPages = 0;
    loadPushes = 0;
    settlePages = 0;
    settleRequests.clear();
    settleWaiting = 0;
    tracking = false;
    predecessors.clear();
    unsettled.clear();
    wanted.clear();
}

void AMirror::startRead() {
    following = false;
    // Whatever an earlier read left is replaced by this one.
    if (!empty()) {
        if (isOrdered())
            while (BaseObject* object = next(nullptr))
                unlinkOrder(object);
        AMap::clear();
    }
    if (reads == 0)
        pages = 0;
    resetLoadState();
    unpaged.clear();
    ++reads;
    getAll(noId);
}

void AMirror::getAll(uint32_t first) {
    if (!link)
        return;
    Message message;
    message.setU32("sys-cmd", commandGetAll);
    message.setU32("sys-id", first);
    message.setU32("sys-type", id);
    ++pages;
    ++readPages;
    pageFirst = first;
    pageRequest = link->request(message, [this](const Message& reply) { gotReply(reply); });
    watchReplies();
}

void AMirror::gotReply(const Message& reply) {
    RefPtr<AMirror> hold(referenceCount() > 0 ? this : nullptr);
    if (reply.hasError()) {
        debugLog() << "AMirror::gotReply: " << reply.getError() << endl;
        failLoad(reply.getError());
        return;
    }
    paged = true;
    size_t fresh = readRows(reply);
    uint32_t nextId = reply.getU32("sys-nextID", noId);
    if (nextId != noId && nextId == pageFirst && !isOrdered() && reply.getMessage(indexedKey("message", 0)).empty()) {
        // The object there fits no page: the next page starts past it.
        debugLog() << "AMirror(" << id << "): object " << nextId << " fits no page, read on past it" << endl;
        unpaged.insert(nextId);
        nextId = nextId + 1 == noId ? noId : nextId + 1;
        if (nextId == noId) {
            pageRequest = nullptr;
            settle();
            return;
        }
    }
    if (nextId != noId) {
        // Only a read that cannot end is refused: pages that go round bring
        // nothing new for longer than a round of the objects read, and
        // pages of a table that ends are few beside its objects but for
        // those that meet moved objects again.
        stalledPages = fresh ? 0 : stalledPages + 1;
        // Objects passed over cost a page each, but bring nothing.
        size_t objects = pagedIds.size();
        string problem;
        if (stalledPages > objects + pageSlack)
            problem = "the server's pages brought no new object in " + formatNumber(stalledPages, 10) +
                      " pages in a row (the last led to object " + formatNumber(nextId, 10) + ")";
        else if (readPages > (objects + unpaged.size() + pageSlack) * (uint64_t(loadPushes) + 1))
            problem = "the server sent " + formatNumber(readPages, 10) + " pages for " +
                      formatNumber(uint32_t(objects), 10) + " objects";
        else if (readPages >= pageLimit)
            problem = "the server's pages go on past " + formatNumber(pageLimit, 10) + " pages";
        if (!problem.empty()) {
            debugLog() << "AMirror(" << id << "): " << problem << endl;
            failLoad(problem);
            return;
        }
        getAll(nextId);
        return;
    }
    pageRequest = nullptr;
    settle();
}

size_t AMirror::readRows(const Message& page) {
    size_t fresh = 0;
    for (unsigned n = 0;; ++n) {
        Message object = page.getMessage(indexedKey("message", n));
        if (object.empty())
            break;
        if (pagedIds.insert(object.getU32("sys-id", noId)).inserted)
            ++fresh;
        if (isOrdered())
            loadRow(object);
        else
            addObj(object);
    }
    return fresh;
}

void AMirror::requestSettlePage(uint32_t first) {
    Message message;
    message.setU32("sys-cmd", commandGetAll);
    message.setU32("sys-id", first);
    message.setU32("sys-type", id);
    ++pages;
    ++settlePages;
    ++settleWaiting;
    RefPtr<Request> handle =
        link->request(message, [this, first](const Message& reply) { onSettlePage(reply, first); });
    settleRequests.push_back(handle);
}

void AMirror::onSettlePage(const Message& reply, uint32_t first) {
    RefPtr<AMirror> hold(referenceCount() > 0 ? this : nullptr);
    --settleWaiting;
    if (reply.hasError()) {
        // The object may have gone meanwhile, and its removal with it.
        if (stillNeeded(first)) {
            debugLog() << "AMirror::gotReply: " << reply.getError() << endl;
            failLoad(reply.getError());
            return;
        }
    } else {
        readRows(reply);
    }
    if (settleWaiting > 0) {
        watchReplies();
        return;
    }
    settleRequests.clear();
    settle();
}

void AMirror::settle() {
    if (!isOrdered()) {
        finishLoad();
        return;
    }
    // The places the changes left open: unsettled objects, objects known
    // to be in the list but not read, and successors not read.
    set<uint32_t> open = unsettled;
    for (set<uint32_t>::iterator it = wanted.begin(); it != wanted.end(); ++it)
        open.insert(*it);
    for (IdIndex::iterator it = index.begin(); it != index.end(); ++it) {
        uint32_t nextId = orderOf(&*it)->nextID;
        if (nextId != noId && !find(nextId) && !unsettled.contains(it->id))
            open.insert(nextId);
    }
    if (open.empty()) {
        if (rebuildOrder()) {
            finishLoad();
            return;
        }
        debugLog() << "AMirror(" << id << "): the order links form no single list" << endl;
    } else if (!link) {
        failLoad("detached from the session");
        return;
    } else if (settlePages < settleAllowance + 2 * readPages) {
        size_t asked = 0;
        for (set<uint32_t>::iterator it = open.begin(); it != open.end() && asked < settleBatch; ++it, ++asked)
            requestSettlePage(*it);
        watchReplies();
        return;
    }
    if (reads < readLimit) {
        startRead();
        return;
    }
    // Out of reads: the order as the links give it.
    debugLog() << "AMirror(" << id << "): order not settled after " << reads << " reads" << endl;
    rebuildOrder();
    finishLoad();
}

void AMirror::finishLoad() {
    resetLoadState();
    replyTimer.stop();
    loaded = true;
    notify(ListChange::reset, nullptr);
    endWaiting();
}

void AMirror::failLoad(const string& error) {
    failed = true;
    errorText = error;
    endRequests();
    resetLoadState();
    // The server pushes the subscribed table's changes whatever its pages
    // did: what was read goes on following them, in one order.
    following = subscribed && link;
    if (following) {
        if (isOrdered())
            rebuildOrder();
        notify(ListChange::reset, nullptr);
    }
    endWaiting();
}

void AMirror::endWaiting() {
    RefPtr<Dependee> listeners = refreshListeners;
    listeners->fire(nullptr);
    listeners->clear();
}

void AMirror::endRequests() {
    replyTimer.stop();
    settleRequests.clear();
    settleWaiting = 0;
    pageRequest = nullptr;
    subscribeRequest = nullptr;
}

void AMirror::watchReplies() {
    bool waiting = subscribeRequest || pageRequest || settleWaiting > 0;
    if (!replyLimit || !waiting || loaded) {
        replyTimer.stop();
        return;
    }
    replyTimer.start(replyLimit, [this] { onReplyTimeout(); });
}

void AMirror::onReplyTimeout() {
    RefPtr<AMirror> hold(referenceCount() > 0 ? this : nullptr);
    debugLog() << "AMirror(" << id << "): no reply within " << replyLimit << " ms" << endl;
    failLoad(timedOut);
}

void AMirror::onPush(const Message& push) {
    RefPtr<AMirror> hold(referenceCount() > 0 ? this : nullptr);
    if (loaded || following) {
        apply(push);
        return;
    }
    // Before the first page reply the pages show the push already; a load
    // that failed before its table was subscribed keeps nothing.
    if (failed || !link || !paged)
        return;
    ++loadPushes;
    if (isOrdered())
        loadPush(push);
    else
        apply(push);
}

void AMirror::apply(const Message& push) {
    uint32_t command = push.getU32("sys-cmd", 0);
    // An object passed over comes with its add or change, or goes.
    if (!unpaged.empty() && (command == commandAdd || command == commandChange || command == commandRemove))
        unpaged.erase(push.getU32("sys-id", noId));
    switch (command) {
    case commandAdd:
        addObj(push);
        break;
    case commandChange:
        changeObj(push);
        break;
    case commandRemove:
        removeObj(push);
        break;
    case commandMove:
        moveObj(push);
        break;
    default:
        break;
    }
}

bool AMirror::wasNotRead(uint32_t objectId) const {
    if (objectId == noId || find(objectId))
        return false;
    return failed || unpaged.contains(objectId);
}

string AMirror::describeUnpaged() const {
    if (unpaged.empty())
        return string();
    // A few ids name them; a table of many says how many more.
    const size_t named = 5;
    string text = unpaged.size() == 1 ? "object " : "objects ";
    size_t at = 0;
    for (set<uint32_t>::iterator it = unpaged.begin(); it != unpaged.end() && at < named; ++it, ++at)
        text += (at ? ", " : "") + formatNumber(*it, 10);
    if (unpaged.size() > named)
        text += " and " + formatNumber(uint32_t(unpaged.size() - named), 10) + " more";
    return text + (unpaged.size() == 1 ? " fits" : " fit") + " no page of the server's";
}

void AMirror::notifyLoaded(ListChange code, BaseObject* object) {
    if (loaded || following)
        notify(code, object);
}

RefPtr<BaseObject> AMirror::makeObject(const Message& message) {
    RefPtr<BaseObject> object = createObject();
    if (!object)
        return nullptr;
    object->load(message, loadMask);
    if (object->id == noId)
        return nullptr;
    if (isOrdered())
        orderOf(object)->nextID = message.getU32("sys-nextID", noId);
    return object;
}

void AMirror::addObj(const Message& message) {
    uint32_t objectId = message.getU32("sys-id", noId);
    if (BaseObject* held = find(objectId)) {
        if (!isOrdered()) {
            changeObj(message);
            return;
        }
        // An add for an id already held: the object takes the new values and
        // the place the add names, and stays linked exactly once.
        RefPtr<BaseObject> hold(held);
        held->load(message, loadMask);
        OrderObject* order = orderOf(held);
        order->nextID = message.getU32("sys-nextID", order->nextID);
        notifyLoaded(ListChange::changed, held);
        if (held->id != objectId || find(objectId) != held)
            return;
        BaseObject* successor = next(held);
        uint32_t successorId = successor ? successor->id : noId;
        if (successorId != order->nextID && (order->nextID == noId || find(order->nextID))) {
            linkBefore(held, order->nextID);
            notifyLoaded(ListChange::moved, held);
        }
        return;
    }
    RefPtr<BaseObject> made = makeObject(message);
    if (!made)
        return;
    // The loaded id may differ from the one looked up; it must be new too.
    if (!insertNew(made))
        return;
    if (isOrdered())
        linkBefore(made, orderOf(made)->nextID);
    notifyLoaded(ListChange::added, made);
}

void AMirror::changeObj(const Message& message) {
    BaseObject* object = find(message.getU32("sys-id", noId));
    if (!object) {
        if (!isOrdered())
            addObj(message);
        return;
    }
    RefPtr<BaseObject> hold(object);
    object->load(message, loadMask);
    if (isOrdered()) {
        OrderObject* order = orderOf(object);
        order->nextID = message.getU32("sys-nextID", order->nextID);
    }
    notifyLoaded(ListChange::changed, object);
}

void AMirror::removeObj(const Message& message) {
    BaseObject* object = find(message.getU32("sys-id", noId));
    if (!object)
        return;
    RefPtr<BaseObject> hold(object);
    notifyLoaded(ListChange::removed, object);
    // A listener may have cleared the map meanwhile.
    if (find(object->id) != object)
        return;
    if (isOrdered())
        unlinkOrder(object);
    AMap::removeObj(object);
}

void AMirror::moveObj(const Message& message) {
    if (!isOrdered()) {
        debugLog() << "AMirror::moveObj: not an ordered mirror" << endl;
        return;
    }
    BaseObject* object = find(message.getU32("sys-id", noId));
    if (!object)
        return;
    RefPtr<BaseObject> hold(object);
    uint32_t nextId = message.getU32("sys-nextID", noId);
    orderOf(object)->nextID = nextId;
    linkBefore(object, nextId);
    notifyLoaded(ListChange::moved, object);
}

bool AMirror::rebuildOrder() {
    // The objects in id order, each with the index of its successor and
    // whether some other object already names it as its successor.
    static constexpr size_t none = size_t(-1);
    struct Entry {
        BaseObject* object;
        size_t successor = none;
        bool hasPredecessor = false;
        bool placed = false;
    };
    vector<Entry> entries;
    entries.reserve(size());
    for (IdIndex::iterator it = index.begin(); it != index.end(); ++it)
        entries.push_back(Entry{&*it});
    auto position = [&entries](uint32_t objectId) -> size_t {
        size_t low = 0, high = entries.size();
        while (low < high) {
            size_t middle = low + (high - low) / 2;
            if (entries[middle].object->id < objectId)
                low = middle + 1;
            else
                high = middle;
        }
        return low < entries.size() && entries[low].object->id == objectId ? low : none;
    };
    bool whole = true;
    for (size_t i = 0; i < entries.size(); ++i) {
        uint32_t nextId = orderOf(entries[i].object)->nextID;
        size_t successor = nextId == noId ? none : position(nextId);
        if (nextId != noId && successor == none)
            whole = false;
        // Two objects naming the same successor: the first keeps it.
        if (successor == none || successor == i || entries[successor].hasPredecessor) {
            if (successor != none)
                whole = false;
            continue;
        }
        entries[i].successor = successor;
        entries[successor].hasPredecessor = true;
    }
    for (size_t i = 0; i < entries.size(); ++i)
        unlinkOrder(entries[i].object);
    size_t placed = 0;
    auto walk = [this, &entries, &placed](size_t start) {
        for (size_t at = start; at != none && !entries[at].placed; at = entries[at].successor) {
            entries[at].placed = true;
            linkLast(entries[at].object);
            ++placed;
        }
    };
    // Chain heads first, then whatever closed into a circle. One list: the
    // first head's walk places every object.
    size_t heads = 0;
    for (size_t i = 0; i < entries.size(); ++i)
        if (!entries[i].hasPredecessor) {
            walk(i);
            if (++heads == 1 && placed != entries.size())
                whole = false;
        }
    for (size_t i = 0; i < entries.size(); ++i)
        walk(i);
    return whole && heads == (entries.empty() ? 0 : 1);
}

void AMirror::loadKeepingLink(BaseObject* object, const Message& message) {
    OrderObject* order = orderOf(object);
    uint32_t kept = order->nextID;
    object->load(message, loadMask);
    order->nextID = kept;
}

void AMirror::loadRow(const Message& message) {
    // A page row is the object and its successor as the server had them
    // when it read the page: current, until a later push says otherwise.
    uint32_t objectId = message.getU32("sys-id", noId);
    uint32_t nextId = message.getU32("sys-nextID", noId);
    BaseObject* object = find(objectId);
    if (object) {
        loadKeepingLink(object, message);
    } else {
        RefPtr<BaseObject> made = makeObject(message);
        if (!made || !insertNew(made))
            return;
        // Not tracked yet: the link is set below.
        orderOf(made)->nextID = noId;
        linkLast(made);
        object = made;
        wanted.erase(object->id);
    }
    if (object->id != objectId)
        return;
    setLink(object, nextId);
}

void AMirror::startTracking() {
    if (tracking)
        return;
    // Until the first order change every link is as its page gave it, and
    // still current.
    tracking = true;
    for (IdIndex::iterator it = index.begin(); it != index.end(); ++it)
        setLink(&*it, orderOf(&*it)->nextID);
}

void AMirror::untrack(BaseObject* object) {
    if (!tracking)
        return;
    auto found = predecessors.find(orderOf(object)->nextID);
    if (found != predecessors.end() && found->value == object->id)
        predecessors.erase(found);
}

void AMirror::setLink(BaseObject* object, uint32_t nextId) {
    untrack(object);
    orderOf(object)->nextID = nextId;
    if (!tracking)
        return;
    unsettled.erase(object->id);
    auto found = predecessors.find(nextId);
    // Two objects naming one successor: the other one's link is stale.
    if (found != predecessors.end() && found->value != object->id)
        markUnsettled(found->value);
    predecessors[nextId] = object->id;
}

void AMirror::markUnsettled(uint32_t objectId) {
    BaseObject* object = find(objectId);
    if (!object)
        return;
    untrack(object);
    unsettled.insert(objectId);
}

bool AMirror::stillNeeded(uint32_t objectId) const {
    return find(objectId) || wanted.contains(objectId) || predecessors.contains(objectId);
}

void AMirror::detachFromChain(uint32_t objectId) {
    BaseObject* object = find(objectId);
    auto found = predecessors.find(objectId);
    uint32_t predecessor = found == predecessors.end() ? noId : found->value;
    if (object && !unsettled.contains(objectId)) {
        // Its predecessor takes its successor.
        uint32_t successor = orderOf(object)->nextID;
        untrack(object);
        if (predecessor != noId)
            setLink(find(predecessor), successor);
    } else if (predecessor != noId) {
        // Its successor is not known here, so neither is the predecessor's.
        markUnsettled(predecessor);
    }
}

void AMirror::placeBefore(uint32_t objectId, BaseObject* object, uint32_t nextId) {
    auto found = predecessors.find(nextId);
    if (found != predecessors.end() && found->value != objectId) {
        setLink(find(found->value), objectId);
    } else if (!object && nextId != noId && find(nextId)) {
        // Put before a held object whose predecessor is not known (the
        // first one, maybe): the pages to come may never show it.
        wanted.insert(objectId);
    }
    if (object)
        setLink(object, nextId);
}

void AMirror::removeTracked(uint32_t objectId) {
    detachFromChain(objectId);
    unsettled.erase(objectId);
    wanted.erase(objectId);
    BaseObject* object = find(objectId);
    if (!object)
        return;
    RefPtr<BaseObject> hold(object);
    untrack(object);
    unlinkOrder(object);
    AMap::removeObj(object);
}

void AMirror::loadPush(const Message& push) {
    uint32_t command = push.getU32("sys-cmd", 0);
    uint32_t objectId = push.getU32("sys-id", noId);
    uint32_t nextId = push.getU32("sys-nextID", noId);
    if (command == commandChange) {
        // An object not read yet is read later as it then is.
        if (BaseObject* object = find(objectId))
            loadKeepingLink(object, push);
        return;
    }
    if (command != commandAdd && command != commandRemove && command != commandMove)
        return;
    if (objectId == noId)
        return;
    startTracking();
    if (command == commandRemove) {
        removeTracked(objectId);
        return;
    }
    BaseObject* object = find(objectId);
    if (command == commandAdd) {
        if (object) {
            loadKeepingLink(object, push);
        } else {
            RefPtr<BaseObject> made = makeObject(push);
            if (!made || made->id != objectId || !insertNew(made))
                return;
            orderOf(made)->nextID = noId;
            linkLast(made);
            wanted.erase(objectId);
            placeBefore(objectId, made, nextId);
            return;
        }
    }
    if (nextId == objectId)
        return;
    detachFromChain(objectId);
    unsettled.erase(objectId);
    placeBefore(objectId, object, nextId);
}

RefPtr<Request> AMirror::request(uint32_t command, const ReplyCallback& callback, BaseObject* object,
                                    bool undoable, uint32_t saveMask) {
    if (!link)
        return nullptr;
    Message message;
    message.setU32("sys-cmd", command);
    message.setBool("sys-undoable", undoable);
    message.setU32("sys-type", id);
    if (object)
        object->save(message, saveMask);
    return link->request(message, callback);
}

RefPtr<Subscription> AMirror::subscribeRefresh(EventListener* listener) {
    if (loaded || failed) {
        RefPtr<EventListener> hold(listener);
        listener->onEvent(nullptr);
        return nullptr;
    }
    return ::subscribe(refreshListeners, listener);
}

#include "common/amirror.h"

#include "base/log.h"
#include "base/propertytype.h"
#include "indexedkey.h"

#include <algorithm>

namespace {
const uint32_t loadMask = MASK_CONFIG | MASK_STATE;
}

AMirror::AMirror(bool ordered, bool orderObjects)
    : subscribed(false), loaded(false), failed(false), readingPage(false), pagesRead(0), orderPushed(false), reads(0) {
    if (ordered && !orderObjects)
        debugLog() << "AMirror: ordered type without order links, kept unordered" << endl;
    setOrdered(ordered && orderObjects);
    refreshListeners = new Dependee;
}

AMirror::~AMirror() {
    refreshListeners = nullptr;
    pageRequest = nullptr;
    pushHandler = nullptr;
    subscribeRequest = nullptr;
    link = nullptr;
    // The order list goes before the objects so that none is left linked.
    if (isOrdered())
        while (BaseObject* object = next(nullptr))
            unlinkOrder(object);
}

BaseObject* AMirror::createObject() {
    return nullptr;
}

void AMirror::copyObject(BaseObject*, BaseObject*) {}

void AMirror::detach() {
    RefPtr<AMirror> hold(referenceCount() > 0 ? this : nullptr);
    pageRequest = nullptr;
    pushHandler = nullptr;
    subscribeRequest = nullptr;
    link = nullptr;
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
        // A page was refused: read everything again.
        failed = false;
        errorText.clear();
        startRead();
    }
}

void AMirror::subscribe() {
    if (!link)
        return;
    failed = false;
    errorText.clear();
    Message message;
    message.setU32("sys-cmd", commandSubscribe);
    message.setU32("sys-type", id);
    subscribeRequest = link->request(message, [this](const Message& reply) { onSubscribed(reply); });
}

void AMirror::onSubscribed(const Message& reply) {
    RefPtr<AMirror> hold(referenceCount() > 0 ? this : nullptr);
    subscribeRequest = nullptr;
    if (reply.hasError()) {
        failLoad(reply.getError());
        return;
    }
    if (subscribed)
        return;
    subscribed = true;
    startRead();
}

void AMirror::startRead() {
    // Whatever an earlier read left is replaced by this one.
    if (reads > 0) {
        if (isOrdered())
            while (BaseObject* object = next(nullptr))
                unlinkOrder(object);
        AMap::clear();
        dropQueue();
    }
    ++reads;
    pagesRead = 0;
    orderPushed = false;
    getAll(noId);
}

void AMirror::getAll(uint32_t first) {
    if (!link)
        return;
    Message message;
    message.setU32("sys-cmd", commandGetAll);
    message.setU32("sys-id", first);
    message.setU32("sys-type", id);
    pageRequest = link->request(message, [this](const Message& reply) { gotReply(reply); });
}

void AMirror::gotReply(const Message& reply) {
    RefPtr<AMirror> hold(referenceCount() > 0 ? this : nullptr);
    if (reply.hasError()) {
        debugLog() << "AMirror::gotReply: " << reply.getError() << endl;
        pageRequest = nullptr;
        failLoad(reply.getError());
        return;
    }
    ++pagesRead;
    readingPage = true;
    for (unsigned n = 0;; ++n) {
        Message object = reply.getMessage(indexedKey("message", n));
        if (object.empty())
            break;
        if (!pushedIds.empty()) {
            auto pushed = pushedIds.find(object.getU32("sys-id", noId));
            if (pushed != pushedIds.end())
                pushed->value = pagesRead;
        }
        addObj(object);
    }
    readingPage = false;
    uint32_t nextId = reply.getU32("sys-nextID", noId);
    if (nextId != noId) {
        getAll(nextId);
        return;
    }
    pageRequest = nullptr;
    if (isOrdered() && orderPushed) {
        startRead();
        return;
    }
    finishLoad();
}

void AMirror::finishLoad() {
    if (isOrdered())
        rebuildOrder();
    // Only pushes newer than the page that held their object: that page
    // already shows the older ones.
    vector<QueuedPush> pending;
    pending.swap(queue);
    for (size_t i = 0; i < pending.size(); ++i) {
        const QueuedPush& queued = pending[i];
        auto pushed = pushedIds.find(queued.push.getU32("sys-id", noId));
        if (pushed != pushedIds.end() && pushed->value > queued.pagesBefore)
            continue;
        apply(queued.push);
    }
    dropQueue();
    loaded = true;
    notify(reset, nullptr);
    endWaiting();
}

void AMirror::failLoad(const string& error) {
    failed = true;
    errorText = error;
    dropQueue();
    endWaiting();
}

void AMirror::endWaiting() {
    RefPtr<Dependee> listeners = refreshListeners;
    listeners->fire(nullptr);
    listeners->clear();
}

void AMirror::dropQueue() {
    queue.clear();
    pushedIds.clear();
}

void AMirror::onPush(const Message& push) {
    RefPtr<AMirror> hold(referenceCount() > 0 ? this : nullptr);
    if (loaded) {
        apply(push);
        return;
    }
    // Only while subscribing or reading; a failed load keeps nothing.
    if (failed || !link)
        return;
    uint32_t command = push.getU32("sys-cmd", 0);
    if (command < commandAdd || command > commandMove)
        return;
    // Between two pages of a read, an order push leaves pages of two
    // orders; before the first page every page shows it.
    if (isOrdered() && command != commandChange && pagesRead > 0)
        orderPushed = true;
    queue.push_back(QueuedPush{push, pagesRead});
    pushedIds.insert(push.getU32("sys-id", noId), 0);
}

void AMirror::apply(const Message& push) {
    switch (push.getU32("sys-cmd", 0)) {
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

void AMirror::notifyLoaded(unsigned code, BaseObject* object) {
    if (loaded)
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
        notifyLoaded(changed, held);
        if (readingPage || held->id != objectId || find(objectId) != held)
            return;
        BaseObject* successor = next(held);
        uint32_t successorId = successor ? successor->id : noId;
        if (successorId != order->nextID && (order->nextID == noId || find(order->nextID))) {
            linkBefore(held, order->nextID);
            notifyLoaded(moved, held);
        }
        return;
    }
    RefPtr<BaseObject> made = makeObject(message);
    if (!made)
        return;
    // The loaded id may differ from the one looked up; it must be new too.
    if (!insertNew(made))
        return;
    if (isOrdered()) {
        // The order of the pages is rebuilt after the last one.
        if (readingPage)
            linkLast(made);
        else
            linkBefore(made, orderOf(made)->nextID);
    }
    notifyLoaded(added, made);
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
    notifyLoaded(changed, object);
}

void AMirror::removeObj(const Message& message) {
    BaseObject* object = find(message.getU32("sys-id", noId));
    if (!object)
        return;
    RefPtr<BaseObject> hold(object);
    notifyLoaded(removed, object);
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
    notifyLoaded(moved, object);
}

void AMirror::rebuildOrder() {
    // The objects in id order, each with the index of its successor and
    // whether some other object already names it as its successor.
    struct Entry {
        BaseObject* object;
        size_t successor;
        bool hasPredecessor;
        bool placed;
    };
    static constexpr size_t none = size_t(-1);
    vector<Entry> entries;
    entries.reserve(size());
    for (IdIndex::iterator it = index.begin(); it != index.end(); ++it)
        entries.push_back(Entry{&*it, none, false, false});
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
    for (size_t i = 0; i < entries.size(); ++i) {
        uint32_t nextId = orderOf(entries[i].object)->nextID;
        size_t successor = nextId == noId ? none : position(nextId);
        // Two objects naming the same successor: the first keeps it.
        if (successor == none || successor == i || entries[successor].hasPredecessor)
            continue;
        entries[i].successor = successor;
        entries[successor].hasPredecessor = true;
    }
    for (size_t i = 0; i < entries.size(); ++i)
        unlinkOrder(entries[i].object);
    auto walk = [this, &entries](size_t start) {
        for (size_t at = start; at != none && !entries[at].placed; at = entries[at].successor) {
            entries[at].placed = true;
            linkLast(entries[at].object);
        }
    };
    // Chain heads first, then whatever closed into a circle.
    for (size_t i = 0; i < entries.size(); ++i)
        if (!entries[i].hasPredecessor)
            walk(i);
    for (size_t i = 0; i < entries.size(); ++i)
        walk(i);
}

RefCounted* AMirror::request(uint32_t command, const ReplyCallback& callback, BaseObject* object, bool undoable) {
    if (!link)
        return nullptr;
    Message message;
    message.setU32("sys-cmd", command);
    message.setBool("sys-undoable", undoable);
    message.setU32("sys-type", id);
    if (object)
        object->save(message, MASK_CONFIG);
    return link->request(message, callback);
}

void AMirror::addRefreshListener(EventListener* listener) {
    if (loaded || failed) {
        RefPtr<EventListener> hold(listener);
        listener->onEvent(nullptr);
        return;
    }
    refreshListeners->addListener(listener);
}

void AMirror::removeRefreshListener(EventListener* listener) {
    refreshListeners->removeListener(listener);
}

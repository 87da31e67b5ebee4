#include "common/dbmirror.h"

#include "base/log.h"
#include "common/dbhelper.h"
#include "common/session.h"

namespace {

const uint32_t commandFetch = 2;
const uint32_t commandAdd = 3;
const uint32_t commandChange = 4;
const uint32_t commandRemove = 5;
const uint32_t commandSubscribe = 8;
const uint32_t commandUnsubscribe = 9;
const uint32_t commandReset = 19;

const unsigned char* bytesOf(const string& text) {
    return reinterpret_cast<const unsigned char*>(text.begin());
}

}  // namespace

DBMirror::DBMirror(Session* owner, uint32_t type, IDBQuery* given)
    : session(owner), tableType(type), subscriptionId(noSubscription), query(given), more(false) {
    log() << "new" << endl;
    Message message;
    describe(message, commandSubscribe, query->getSubscribeParams());
    if (session)
        subscribeRequest = session->request(message, PendingReply::Callback(this, &DBMirror::onSubscribe));
    fetch();
}

DBMirror::~DBMirror() {
    if (subscribeRequest || subscriptionId != noSubscription)
        unsubscribe();
    query = nullptr;
    queue.clear();
    pageRequest = nullptr;
    subscribeRequest = nullptr;
    unsubscribeRequest = nullptr;
    session = nullptr;
}

ostream& DBMirror::log() {
    ostream& out = debugLog();
    out << "DBMirror(" << tableType << " " << (query ? query->getQueryType() : string()) << "): ";
    return out;
}

void DBMirror::describe(Message& message, uint32_t command, const vector<uint64_t>& parameters) {
    message.setU32("sys-type", tableType);
    message.setU32("sys-cmd", command);
    message.setString("queryType", query->getQueryType());
    message.setU64Array("queryParams", parameters);
}

void DBMirror::fetch() {
    Message message;
    describe(message, commandFetch, query->getFetchParams());
    pageRequest = session ? session->request(message, PendingReply::Callback(this, &DBMirror::onFetchReply)) : nullptr;
}

bool DBMirror::fetchMore() {
    if (!more || pageRequest || !query)
        return false;
    more = false;
    fetch();
    return pageRequest.get() != nullptr;
}

void DBMirror::onSubscribe(const Message& reply) {
    RefPtr<DBMirror> hold = this;
    subscribeRequest = nullptr;
    if (reply.hasError()) {
        // Taking the refusal for subscription 0 would hand this mirror the
        // pushes of somebody else's subscription 0.
        string text = reply.getError();
        log() << "onSubscribe error: " << text << endl;
        query->onError(text);
        return;
    }
    subscriptionId = reply.getU32("subscriptionID", 0);
    log() << "onSubscribe " << subscriptionId << endl;
    DBHelper* helper = session ? session->dbHelper() : nullptr;
    if (helper)
        helper->addListener(tableType, subscriptionId, DBHelper::bind<DBMirror, &DBMirror::onNotification>(this));
}

void DBMirror::onFetchReply(const Message& reply) {
    RefPtr<DBMirror> hold = this;
    pageRequest = nullptr;
    if (reply.hasError()) {
        // Paging ends: the rows held stay as they are and the pushes that
        // waited are applied to them, but the query learns that rows are
        // missing instead of taking the refusal for an empty last page.
        string text = reply.getError();
        log() << "onFetchReply error: " << text << endl;
        query->onError(text);
        applyQueue();
        query->onFetchDone();
        return;
    }
    const string* data = reply.find("data");
    uint32_t count = reply.getU32("count", 0);
    if (data)
        query->onData(bytesOf(*data), data->size());
    else
        query->onData(nullptr, 0);
    uint32_t recordSize = query->getRecordSize();
    if (recordSize != 0 && count == pageBytes / recordSize) {
        if (query->wantsNextPage()) {
            fetch();
            return;
        }
        more = true;
    }
    applyQueue();
    query->onFetchDone();
}

void DBMirror::onNotification(const Message& push) {
    RefPtr<DBMirror> hold = this;
    uint32_t code = push.getU32("sys-cmd", 0);
    const string* data = push.find("data");
    size_t length = data ? data->size() : 0;
    log() << "onNotification cmd:" << code << " data.size():" << length << endl;
    if (code == commandReset) {
        queue.clear();
        more = false;
        query->reset();
        // The reply to the page outstanding now, if it comes, is dropped.
        pageRequest = nullptr;
        fetch();
        return;
    }
    if (pageRequest) {
        queue.push_back(QueuedPush{code, data ? *data : string()});
        return;
    }
    apply(code, data ? bytesOf(*data) : nullptr, length);
}

void DBMirror::applyQueue() {
    vector<QueuedPush> pending;
    pending.swap(queue);
    for (const QueuedPush& entry : pending)
        apply(entry.code, bytesOf(entry.data), entry.data.size());
}

void DBMirror::apply(uint32_t code, const unsigned char* data, size_t length) {
    if (code == commandAdd)
        query->onAdd(data, length);
    else if (code == commandChange)
        query->onChange(data, length);
    else if (code == commandRemove)
        query->onRemove(data, length);
}

void DBMirror::unsubscribe() {
    Message message;
    describe(message, commandUnsubscribe, query->getSubscribeParams());
    if (session)
        unsubscribeRequest = session->request(message, PendingReply::Callback());
    if (subscriptionId != noSubscription) {
        DBHelper* helper = session ? session->dbHelper() : nullptr;
        if (helper)
            helper->removeListener(tableType, subscriptionId,
                                   DBHelper::bind<DBMirror, &DBMirror::onNotification>(this));
    }
}

#pragma once
// One query on a server database table, kept current: construction
// subscribes and starts reading the rows page by page (a page holds at most
// 61,440 bytes of rows; a full page asks for the next one); the pushes of
// the subscription reach the query once paging has ended, in the order they
// came, so a push never falls between two pages of one read. A reset push
// starts the read again. Releasing the last reference ends the
// subscription. A refused subscription or page goes to the query's onError:
// a refused subscription leaves the mirror without pushes, a refused page
// ends paging (the waiting pushes are applied, then onFetchDone).
//
// A query that wants no more pages for now ends a read at a full page
// (IDBQuery::wantsNextPage); fetchMore reads on below its rows later.

#include "base/message.h"
#include "common/dbquery.h"
#include "net/pendingreply.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

class ostream;
class Session;

class DBMirror : public RefCounted {
public:
    static constexpr uint32_t noSubscription = 0xFFFFFFFFu;
    // Bytes of rows in a full page.
    static constexpr uint32_t pageBytes = 61440;

    // Sends the subscribe request and the first page request at once.
    DBMirror(Session* session, uint32_t type, IDBQuery* query);
    // Ends the subscription (also one whose reply has not come yet).
    ~DBMirror() override;

    uint32_t type() const { return tableType; }
    uint32_t subscription() const { return subscriptionId; }
    // A page request is outstanding.
    bool paging() const { return pageRequest.get() != nullptr; }
    // Reads on from where the query's rows end, page by page, when the last
    // read ended early and no page is outstanding; answers whether it
    // started.
    bool fetchMore();
    size_t queuedPushes() const { return queue.size(); }

private:
    struct QueuedPush {
        uint32_t code;
        string data;
    };

    void fetch();
    void onSubscribe(const Message& reply);
    void onFetchReply(const Message& reply);
    void onNotification(const Message& push);
    // Hands the queued pushes to the query in order, then empties the queue.
    void applyQueue();
    void apply(uint32_t code, const unsigned char* data, size_t length);
    void unsubscribe();
    // Fields common to the three requests.
    void describe(Message& message, uint32_t command, const vector<uint64_t>& parameters);
    // "DBMirror(<type> <query type>): " on the debug log.
    ostream& log();

    RefPtr<Session> session;
    uint32_t tableType;
    RefPtr<PendingReply> pageRequest;
    uint32_t subscriptionId;
    RefPtr<PendingReply> subscribeRequest;
    RefPtr<PendingReply> unsubscribeRequest;
    vector<QueuedPush> queue;
    RefPtr<IDBQuery> query;
    bool more;
};

#pragma once
// The SNMP table window: one table of one host, a row per row of the table
// and a column per column of its entry in the MIB. It walks the table's
// subtree (from this client on the native I/O loop, else through the
// session) and puts each variable into the cell of its column in the row
// of its index; "Refresh" (F5, R) walks it again from nothing.

#include "base/loopturn.h"
#include "common/amap.h"
#include "gui/persistent.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

class ClientSession;
class IEvent;
class PacedIdleWork;
class ObjectTable;
class PersistentDependence;
class SnmpCallRequest;
class SnmpOidReply;
class SnmpProfile;
class SnmpTableFill;
class SnmpWalk;
class SubscriptionList;
class TopWindow;

class SnmpTableWindow : public RefCounted, public IPersistent {
public:
    enum : int { buttonRefresh = 0 };

    SnmpTableWindow(ClientSession* session, uint32_t address, uint32_t profileId, uint32_t agentId,
        uint32_t entryNodeId);
    // With the MIB's nodes and the profile given (the session may be null).
    SnmpTableWindow(ClientSession* session, AMap* nodes, SnmpProfile* profile, uint32_t address, uint32_t agentId,
        uint32_t entryNodeId);
    ~SnmpTableWindow() override;

    IBase* getIface(uint32_t number) override;
    void loadState(const Message& state) override;
    void saveState(Message& state) override;

    void refresh();
    // Walking, or rows still being built from what the walk gave.
    bool isWalking() const;
    const string& getStatusText() const { return status; }
    TopWindow* getFrame() const { return frame.get(); }
    ObjectTable* getTable() const { return table.get(); }
    AMap* getRows() const { return rows.get(); }
    SnmpTableFill* getFill() const { return fill.get(); }

private:
    void onVariables(const vector<RefPtr<SnmpOidReply>>& variables);
    void onEnd(const string& text);
    // Builds rows from the queued variables while the loop's turn allows
    // (base/loopturn.h), then lets the loop turn (an idle slice: input,
    // paints and timers go first); true while some are left. While a walk
    // streams in, builds begin at most every batchMillis; its end builds
    // the rest at once.
    bool buildSlice();
    void place(const vector<RefPtr<SnmpOidReply>>& variables, size_t from, size_t to);
    void onRefresh(IEvent* event);
    void onDestroyed(IEvent* event);
    void onFocus(IEvent* event);

    RefPtr<ClientSession> session;
    RefPtr<TopWindow> frame;
    RefPtr<ObjectTable> table;
    RefPtr<AMap> rows;
    RefPtr<SnmpTableFill> fill;
    RefPtr<SnmpWalk> walk;
    RefPtr<SnmpCallRequest> request;
    RefPtr<SubscriptionList> subscriptions;
    RefPtr<PersistentDependence> persistence;
    vector<uint32_t> tableOid;
    // Variables not yet in rows, from queuedAt on; the end's text waits
    // for them.
    vector<RefPtr<SnmpOidReply>> queued;
    size_t queuedAt = 0;
    RefPtr<PacedIdleWork> builder;
    LoopTurnPiece turn;
    bool ended = false;
    string endText;
    uint32_t nextRowId = 1;
    string status;
    bool destroyed = false;
};

// Opens the window of the table entry node for the address, or brings an
// open one forward; nothing when the MIB has no such node.
void openSnmpTableWindow(ClientSession* session, uint32_t address, uint32_t profileId, uint32_t agentId,
    uint32_t entryNodeId);

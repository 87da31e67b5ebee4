#pragma once
// The SNMP walk window: walks an agent (all of it, a subtree, or one
// variable) from the server, this client or an agent, and shows the
// variables as a list, as a tree along the MIB and as the list of tables
// met, from which the SNMP table window opens. A walk from this client runs
// on the native I/O loop's thread and hands its variables over in batches;
// the rows are built in idle slices of the loop (20 variables at a time),
// at most ten times a second while the walk goes on, so the window stays
// responsive through a walk of a whole agent. The first build waits 50 ms
// after Start, unless the walk ends sooner, and the last walk's rows go
// with it (or then, when no row has come): a list emptied and painted
// before a fast walk's rows, or painted after its first burst, would have
// its scroll bar drawn again, disabled and enabled, each drawn at once by
// the platform and costing more than the rows. The session's window
// tracker keeps one window an address.

#include "base/timerslot.h"
#include "client/framework/deviceactions.h"
#include "client/tools/probewindow.h"
#include "net/call.h"
#include "net/snmpwalk.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

class IdleWork;
class PacedIdleWork;
class MenuChoice;
class MenuEvent;
class Table;
class MibSource;
class RowEvent;
class Session;
class SnmpCallRequest;
class SnmpOidReply;
class SnmpProfile;
class SnmpWalk;
class SnmpWalkRow;
class SnmpWalkRows;
class TabbedPane;

class SnmpWalkWindow : public ProbeWindow {
public:
    enum : int { commandCopyOid = 1, commandCopyValue = 2, commandCreateProbe = 3, commandCreateDataSource = 4 };
    // The tabs, in their order.
    enum : size_t { tabList = 0, tabTree = 1, tabTable = 2 };

    SnmpWalkWindow(ClientSession* session, uint32_t address, uint32_t profileId);
    ~SnmpWalkWindow() override;

    void start() override;
    void stop() override;
    void loadState(const Message& state) override;
    void saveState(Message& state) override;

    bool isWalking() const;
    // As a person sets "From" (-1 the server, 0 this client, or an agent),
    // and the "Type" with its "Oid" (numbers or MIB names; false when the
    // text names no OID, which leaves the field empty).
    void setAgent(uint32_t agent);
    bool setWalk(SnmpWalkType walkType, const string& oid);
    // A profile of the caller's own in place of the session's (a window
    // without a session).
    void setProfile(const RefPtr<SnmpProfile>& profile);
    SnmpWalkRows* getRows() const { return rows.get(); }
    // tabList "List", tabTree "Tree", tabTable "Table".
    ObjectTable* getTab(size_t index) const { return index < tables.size() ? tables[index].get() : nullptr; }
    TabbedPane* getTabs() const { return tabs.get(); }
    // What a menu entry does to the row (as the row menu's choice does).
    void runCommand(int command, SnmpWalkRow* row);
    // The same for the rows; a copy puts one line a row on the clipboard.
    void runCommand(int command, const vector<RefPtr<BaseObject>>& rows);

private:
    ObjectTable* addTab(const char* caption, IEnum* source, const char* name);
    void onRowMenu(Table* table, MenuEvent* event);
    void onRowCommand(MenuChoice* event);
    void onTableActivated(RowEvent* event);
    // While a walk streams in, builds begin at most every batchMillis; its
    // end builds the rest at once.
    void onVariables(const vector<RefPtr<SnmpOidReply>>& variables);
    void onEnd(uint32_t error, const string& status);
    // Rows made from the variables received, for at most sliceMillis, and
    // shown every batch when `showing`; true while some are left.
    bool makeRows(bool showing);
    // The rows made so far shown, then more made and shown for at most
    // sliceMillis; true while some are left. The walk's end shows once all
    // are rows.
    bool buildSlice();
    // Every variable received into rows now, and the end shown.
    void buildAll();
    // The rows made so far shown; the first time since Start, in place of
    // the last walk's, which are freed in an idle turn after.
    void showRows();
    void showTitle();

    RefPtr<SnmpCallRequest> request;
    RefPtr<SnmpWalk> walk;
    RefPtr<SnmpWalkRows> rows;
    // The variables received and not yet rows, from receivedAt on.
    vector<RefPtr<SnmpOidReply>> received;
    size_t receivedAt = 0;
    RefPtr<PacedIdleWork> builder;
    RefPtr<IdleWork> releaser;
    // The last walk's rows are still shown; the timer drops them when the
    // new walk brings no rows in time.
    bool lastRowsShown = false;
    TimerSlot lastRowsTimer;
    // The walk has ended with this status, shown once the rows are built.
    bool ended = false;
    string endStatus;
    RefPtr<MibSource> mib;
    RefPtr<SnmpProfile> givenProfile;
    RefPtr<TabbedPane> tabs;
    vector<RefPtr<ObjectTable>> tables;
    // The rows the last row menu was for: the selected ones when the
    // menu's row is among them, else that row alone.
    vector<RefPtr<BaseObject>> menuRows;
    uint32_t profileId = uint32_t(-1);
    uint32_t type = uint32_t(SnmpWalkType::all);
    vector<uint32_t> walkOid;
    uint32_t timeout = 3000;
    uint32_t tries = 3;
    string profileName;
};

// Brings the open walk window of the address forward, or opens one (which
// starts at once unless the address is 0.0.0.0); an agent in the arguments
// is where it walks from ("From") in place of the device's agent.
void openSnmpWalkWindow(ClientSession* session, uint32_t address, uint32_t profileId,
                        const ToolRunArgs& args = ToolRunArgs());

#pragma once
// The session's file transfers as a table: "#", file, time, device,
// direction, status, progress and error of each, with "Cleanup" (every
// transfer that has ended goes) and, on a row, "Cancel" (a transfer in
// process) and "Remove". As a window ("Transfers", tracked as "transfer")
// it comes forward without the focus when a transfer is added, and with
// "Close window when all transfers finished" it closes 100 ms after the
// last transfer ended. Embedded in a pane it has no check box and keeps no
// state of its own.

#include "base/event.h"
#include "base/listchange.h"
#include "base/timerslot.h"
#include "gui/persistent.h"
#include "core/refcounted.h"
#include "core/refptr.h"

#include <stdint.h>

class BaseObject;
class BorderPane;
class CheckBox;
class ClientSession;
class IWindow;
class MenuChoice;
class MenuEvent;
class ObjectTable;
class PersistentDependence;
class SubscriptionList;
class TopWindow;
class TransferList;

class TransfersView : public RefCounted, public IPersistent {
public:
    enum : int { commandCleanup = 500, commandCancel = 501, commandRemove = 502 };
    static const uint32_t closeDelay = 100;

    // pane null: a top-level window; otherwise the view fills the pane.
    TransfersView(ClientSession* session, BorderPane* pane);
    ~TransfersView() override;

    // Answers as the window (or the table's body) does.
    IBase* getIface(uint32_t number) override;
    // "closeWhenFinished" next to the table's state (window only).
    void loadState(const Message& state) override;
    void saveState(Message& state) override;

    void run(int command, BaseObject* transfer);
    bool closesWhenFinished() const { return closeWhenFinished; }

    TopWindow* getFrame() const { return frame.get(); }
    ObjectTable* getTable() const { return table.get(); }
    CheckBox* getCheckBox() const { return check.get(); }
    bool isClosed() const { return closed; }

private:
    void onTransfers(ListChange code, BaseObject* transfer);
    void onContextMenu(MenuEvent* event);
    void onMenuCommand(MenuChoice* event);
    void onCleanup(IEvent* event);
    void onCheck(IEvent* event);
    void onDestroyed(IEvent* event);
    void startCloseCheck();
    void closeCheck();

    RefPtr<ClientSession> session;
    RefPtr<TransferList> transfers;
    RefPtr<Subscription> transferSubscription;
    RefPtr<TopWindow> frame;
    RefPtr<ObjectTable> table;
    RefPtr<CheckBox> check;
    RefPtr<SubscriptionList> subscriptions;
    RefPtr<PersistentDependence> persistence;
    TimerSlot closeTimer;
    bool closeWhenFinished = false;
    bool closed = false;
};

// Brings the session's "Transfers" window forward, or opens it.
void openTransfersWindow(ClientSession* session);

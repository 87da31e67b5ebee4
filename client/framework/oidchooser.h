#pragma once
// Picking an SNMP object identifier: the chooser popup (a tree of rows in
// one column, placed at the pointer, closed on a choice or when it loses
// the focus), the chooser over the condensed MIB tree of the session's
// "Mib Node" objects, and the OID field of editors (the OID as text with
// the MIB's names, and a "Select Oid" button).

#include "base/event.h"
#include "base/function.h"
#include "base/timerslot.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

class ClientSession;
class ICellRenderer;
class IEnum;
class IWindow;
class MibTree;
class PopupWindow;
class RowEvent;
class Table;
class View;

class OidChooser : public RefCounted {
public:
    typedef function<void(uint32_t id)> Callback;

    // Shows the popup at the pointer with the rows (nested by their parent
    // ids) in the one column, and gives the table the focus. The popup
    // holds itself until it closes.
    OidChooser(IBase* parent, IEnum* rows, const Callback& callback, ICellRenderer* column);
    ~OidChooser() override;

    // Reports the row's id (then closes soon after), as a double click or
    // Enter on it does.
    void choose(uint32_t id);
    // Closes without a report.
    void close();
    bool isOpen() const { return open; }
    Table* getTable() const { return table.get(); }
    IWindow* getWindow() const;

    // The chooser open now, if any (tests).
    static OidChooser* current();

private:
    void onActivate(RowEvent* event);
    void onKillFocus(IEvent* event);
    void closeSoon();

    RefPtr<PopupWindow> popup;
    RefPtr<Table> table;
    Callback callback;
    RefPtr<Subscription> activateSubscription;
    RefPtr<Subscription> focusSubscription;
    TimerSlot closer;
    RefPtr<OidChooser> self;
    bool open = true;
};

// The chooser over the condensed tree of the session's MIB; the callback
// gets the chosen "Mib Node" id. Nothing opens without the mirror.
void chooseOidFromMib(IBase* parent, ClientSession* session, const OidChooser::Callback& callback);

// The chooser forgets which branches were open (tests).
void forgetOidChooserBranches();

// The arcs of the node from the root down (following parentID), by the
// session's MIB; empty for an unknown node.
vector<uint32_t> mibNodeOid(ClientSession* session, uint32_t node);

// The field of an OID property (vector<uint32_t>): its text through the
// "snmp oid" convertor with the MIB's names, and "Select Oid", which puts
// the chosen node's OID (with an instance 0 appended when appendZero) into
// the field as if typed.
RefPtr<View> createOidField(const string& caption, vector<uint32_t>* member, ClientSession* session, bool appendZero);

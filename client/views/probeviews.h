#pragma once
// Probes: the reusable checks services run against devices (ICMP echo,
// random, TCP and UDP exchanges, DNS, an SNMP value compared, a logic of
// other probes, server functions). The list ("Probes", filtered by kind)
// and the editor, which shows the rows of the chosen kind only: a TCP
// probe's exchange rows are inactive for "Connect Only", its first "Send"
// also for "First Receive, Then Send"; an SNMP probe's compare methods are
// the numeric or the textual ones by the value type.

#include "client/framework/objectwindow.h"
#include "client/framework/typelistwindow.h"
#include "gui/view.h"
#include "core/refptr.h"

class ClientSession;
class IPaneContent;
class ObjectList;

class ProbeList : public TypeListWindow {
public:
    ProbeList(ClientSession* session, IWindow* parent);
};

class ProbeEditor : public ObjectWindow {
public:
    ProbeEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects);

    // The TCP rows: "Connect Only", "First Receive, Then Send" and the
    // three send and receive pairs in their order.
    View* connectOnlyRow() const { return connectOnly.get(); }
    View* firstReceiveRow() const { return firstReceive.get(); }
    View* exchangeRow(size_t index) const { return exchange[index].get(); }

private:
    RefPtr<View> connectOnly;
    RefPtr<View> firstReceive;
    RefPtr<View> exchange[6];
};

// The SNMP value types whose values compare as numbers (the others as
// text).
bool isNumericSnmpType(uint32_t type);

RefPtr<IPaneContent> createProbesContent(ClientSession* session, IWindow* parent, ObjectList* list);
RefPtr<IBase> createProbeEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects);

#pragma once
// What the tool windows share: their frame shown at the size it wants, the
// button row of the tools that run ("Start", "Stop", "Close", Start what
// Enter presses), and a fixed list of choices in the order given.

#include "base/enum.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

class ButtonBar;
class ClientSession;
class EventListener;
class IBase;
class PendingReply;
class SubscriptionList;
class TopWindow;

enum ToolButton : int { toolStartButton = 0, toolStopButton = 1, toolCloseButton = 2 };

// Places the frame at its preferred size (the window tracker moves it where
// its kind was last) and shows it.
void showAtPreferredSize(TopWindow* frame);

// "Start", "Stop" and "Close" in a bar of the parent (a column when
// vertical), each click going to the listener through the subscriptions.
RefPtr<ButtonBar> createRunButtons(IBase* parent, bool vertical, const RefPtr<EventListener>& clicks,
                                   SubscriptionList* subscriptions);

// The session's managed routers (live), for the router tools' device
// choices; empty without a session.
RefPtr<IEnum> routerDevices(ClientSession* session);
// The name of the session's device with the id; empty when there is none.
string deviceNameOf(ClientSession* session, uint32_t id);
// The SNMP profiles a tool asks with: createSnmpProfileChoices of the
// session's configuration and profiles (common/snmpprofilelookup.h).
RefPtr<IEnum> snmpProfileChoices(ClientSession* session);

// Keeps the start request of a tool stopped before its reply came until
// the reply comes (its handler then stops the job on the router); beyond
// a few waiting, the oldest are given up.
void keepStartPending(PendingReply* start);

// Items that never change, in the order given.
class FixedItemsEnum : public IEnum {
public:
    void add(BaseObject* item) { items.push_back(item); }

    BaseObject* get(uint32_t id) override;
    BaseObject* next(BaseObject* item) override;
    RefPtr<Subscription> subscribe(const EnumCallback&) override { return nullptr; }

private:
    vector<RefPtr<BaseObject>> items;
};

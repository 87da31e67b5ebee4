#pragma once
// The outages of a service, a device or a network map, or all of them, as a
// pane content: the rows of an OutageQuery kept current by a DBMirror over
// the server's outage table, in an ObjectTable with filters by status, map,
// device and service as the scope allows, newest first. A row opens its
// service's editor (double click, or "Service Settings" in its menu) and
// offers the device actions of its device; "Remove Resolved" asks the
// server to remove the resolved outages of the scope, whose removals come
// back as pushes.

#include "base/event.h"
#include "base/request.h"
#include "client/framework/panecontent.h"
#include "core/refptr.h"

#include <stdint.h>

class ClientSession;
class DBMirror;
class IEnum;
class MenuChoice;
class MenuEvent;
class ObjectTable;
class OutageQuery;
class RowEvent;
class SubscriptionList;

class OutageList : public PaneContent {
public:
    enum : int { commandServiceSettings = 101, commandRemoveResolved = 102 };

    // scope: OutageQuery's (service, device, map, all); objectId the
    // service, device or map (-1 for all).
    OutageList(ClientSession* session, IWindow* parent, uint32_t scope, uint32_t objectId);
    ~OutageList() override;

    void getTitle(string& out) override { out = "Outages"; }
    void loadState(const Message& state) override;
    void saveState(Message& state) override;

    void removeResolved();
    // Opens the editor of the record's service under the list's window.
    void openService(BaseObject* record);

    OutageQuery* getQuery() const { return query.get(); }
    ObjectTable* getTable() const { return table.get(); }

private:
    void onContextMenu(MenuEvent* menuEvent);
    void onMenuCommand(MenuChoice* choice);
    void onActivate(RowEvent* event);
    void onButton(IEvent* event);
    void onTableChanged(IEvent* event);

    RefPtr<ClientSession> session;
    uint32_t scope;
    uint32_t objectId;
    RefPtr<OutageQuery> query;
    RefPtr<DBMirror> database;
    RefPtr<IEnum> rows;
    RefPtr<ObjectTable> table;
    RefPtr<SubscriptionList> subscriptions;
    RefPtr<BaseObject> menuRecord;
    // "Remove Resolved" asked about.
    RefPtr<Request> removeQuestion;
};

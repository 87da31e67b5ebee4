#pragma once
// "Device Discovery": a discovery request for one map, prefilled from the
// server configuration's discovery defaults and the server's networks,
// edited in a tabbed form and sent as the map type's discover command.
// With "Layout Map After Discovery Complete" the map editor lays the map
// out once the scan has ended.
//
// getIface answers windowInterface with the frame's window while it lives.

#include "base/request.h"
#include "core/refcounted.h"
#include "core/refptr.h"

#include <stdint.h>

class IEvent;

class ButtonBar;
class ClientSession;
class DiscoverInfo;
class NetworkMap;
class NetworkMapEditor;
class ObjectForm;
class SubscriptionList;
class TopWindow;

class DiscoverDialog : public RefCounted {
public:
    // The map type's discover command.
    static const uint32_t commandDiscover = 0x80000001u;

    // A new dialog (shown) for the map the editor shows; in first-connection
    // mode up to five networks, three hops and the layout afterwards.
    static DiscoverDialog* open(ClientSession* session, NetworkMapEditor* editor, NetworkMap* map,
                                bool firstConnection);
    ~DiscoverDialog() override;

    IBase* getIface(uint32_t number) override;

    // Takes over the form and sends the request; false (the window stays)
    // when the form holds invalid input.
    bool discover();

    DiscoverInfo* request() const { return discovery; }
    bool layoutAfter() const { return layoutFlag; }
    ButtonBar* buttonBar() const { return buttons; }

private:
    DiscoverDialog();
    // The window went: what it held goes.
    void onDestroyed(IEvent* event);

    RefPtr<ClientSession> session;
    RefPtr<NetworkMapEditor> editor;
    RefPtr<TopWindow> frame;
    RefPtr<ObjectForm> form;
    RefPtr<ButtonBar> buttons;
    RefPtr<SubscriptionList> subscriptions;
    RefPtr<DiscoverInfo> discovery;
    RefPtr<Request> sent;
    bool layoutFlag = false;
};

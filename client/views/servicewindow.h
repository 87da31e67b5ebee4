#pragma once
// The service editor: the standard editor window with tabs ("General",
// "Notifications", and for one existing service "Outages" and "History"),
// Copy, Notes and Remove, and for existing services the commands
// "Reprobe", "Ack" and "Unack" for every edited service. Several services
// edited at once show only the settings they share: neither the device nor
// the probe nor the state.

#include "client/framework/objectwindow.h"
#include "core/refptr.h"

#include <stdint.h>

class AMirror;
class ButtonBarClick;
class ClientSession;
class IPaneContent;
class InfoView;
class ObjectArray;
class OutageList;

class ServiceWindow : public ObjectWindow {
public:
    enum : int { buttonSeparator = 1000, buttonReprobe = 1001, buttonAck = 1002, buttonUnack = 1003 };

    // services: the session's "Service" mirror; objects: copies of services
    // or one new service.
    ServiceWindow(ClientSession* session, IBase* parent, AMirror* services, ObjectArray* objects);
    ~ServiceWindow() override;

    // The command of a button for every edited service.
    void runCommand(int button);

    OutageList* getOutages() const { return outages.get(); }
    IPaneContent* getChart() const { return chart.get(); }
    // The "Time Up" and "Time Down" rows of one service (else null).
    InfoView* getTimeUp() const { return timeUp.get(); }
    InfoView* getTimeDown() const { return timeDown.get(); }

private:
    void onCommand(ButtonBarClick* event);

    RefPtr<ClientSession> session;
    RefPtr<OutageList> outages;
    RefPtr<IPaneContent> chart;
    RefPtr<InfoView> timeUp;
    RefPtr<InfoView> timeDown;
    RefPtr<SubscriptionList> commandSubscriptions;
};

// The session opener's editor of "Service".
RefPtr<IBase> createServiceEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects);

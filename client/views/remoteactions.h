#pragma once
// The session's handler of the server's remote actions: every "Remote
// Action" the server adds is acted on at once (popup, flash, beep, sound,
// command, speech) through the desktop the shell gives. Popup events
// collect in the "Attention" window, a tracked window of the session
// ("popup"): an event never goes to a closed window, a new one opens.
//
// A command runs only as judgeRemoteCommand allows; a refused one is
// logged and shown in the popup by its program's name alone.

#include "base/event.h"
#include "base/listchange.h"
#include "base/loopturn.h"
#include "base/object.h"
#include "base/timerslot.h"
#include "client/framework/remotedesktop.h"
#include "client/framework/sessionviews.h"
#include "gui/persistent.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

class AMap;
class IEnum;
class ClientSession;
class ObjectTable;
class PersistentDependence;
class SubscriptionList;
class TopWindow;

// One line of the popup.
class PopupEvent : public BaseObject {
public:
    const char* getTypeName() const override { return "Popup Event"; }
    uint32_t time = 0;
    string text;
    uint32_t color = 0;
    uint32_t deviceID = 0xFFFFFFFF;
};

class NotificationPopup : public RefCounted, public IPersistent {
public:
    NotificationPopup(ClientSession* session, RemoteDesktop* desktop);
    ~NotificationPopup() override;

    // Answers as the window does.
    IBase* getIface(uint32_t number) override;
    void loadState(const Message& state) override;
    void saveState(Message& state) override;

    // Queues the event; its row shows with the next batch. A batch adds the
    // rows queued (as one piece of the loop's turn, base/loopturn.h, the
    // rest in the next one, so that a burst leaves the loop its turns) and
    // shows the last: with the main window minimised only the notification
    // area's balloon tells of it; otherwise the window is registered and
    // shown the first time, and raised without taking the focus after that,
    // once a batch.
    void addEvent(uint32_t time, const string& text, uint32_t color, uint32_t deviceID);
    // The user closed the window (or it was never made).
    bool isClosed() const { return closed; }

    TopWindow* getFrame() const { return frame.get(); }
    ObjectTable* getTable() const { return table.get(); }
    AMap* getEvents() const { return events.get(); }

private:
    void onDestroyed(IEvent* event);
    void addBatch();

    RefPtr<ClientSession> session;
    RefPtr<RemoteDesktop> desktop;
    RefPtr<TopWindow> frame;
    RefPtr<AMap> events;
    RefPtr<IEnum> rows;
    RefPtr<ObjectTable> table;
    RefPtr<SubscriptionList> subscriptions;
    RefPtr<PersistentDependence> persistence;
    vector<RefPtr<PopupEvent>> queued;
    size_t shownFrom = 0;
    TimerSlot batchTimer;
    LoopTurnPiece turn;
    uint32_t nextId = 1;
    bool registered = false;
    bool closed = false;
};

class RemoteActionHandler : public SessionServices {
public:
    // The colour of the line of a refused command.
    static const uint32_t refusedColor = 0x0000C0;

    // Follows the session's "Remote Action" mirror from now on.
    RemoteActionHandler(ClientSession* session, RemoteDesktop* desktop);
    ~RemoteActionHandler() override;

    // What a new remote action does (the mirror's pushes lead here).
    void act(BaseObject* action);
    NotificationPopup* getPopup() const { return popupWindow.get(); }
    // Sound downloads still waited for (tests).
    size_t pendingSounds() const;

private:
    class SoundFetch;
    void onActions(ListChange code, BaseObject* action);
    void showPopup(uint32_t time, const string& text, uint32_t color, uint32_t deviceID);
    void runCommand(BaseObject* action);
    void fetchSound(uint32_t fileId);
    void soundDone(SoundFetch* fetch, bool ok, const string& path);

    RefPtr<ClientSession> session;
    RefPtr<RemoteDesktop> desktop;
    RefPtr<Subscription> subscription;
    RefPtr<NotificationPopup> popupWindow;
    vector<RefPtr<SoundFetch>> sounds;
};

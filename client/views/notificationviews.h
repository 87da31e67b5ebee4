#pragma once
// Notifications: how the server tells people that a service changed state
// (mail, syslog, a popup, a sound, speech, a command, a log line, or a
// group of other notifications), at chosen hours and for chosen state
// changes. The list ("Notifications", filtered by kind) and the editor,
// whose "Test" sends the settings shown, applied or not, and shows the
// server's answer in the status line: its error in red, or "Ok".

#include "base/request.h"
#include "client/framework/objectwindow.h"
#include "client/framework/typelistwindow.h"
#include "core/refptr.h"

class ClientSession;
class IPaneContent;
class ObjectList;
class PendingReply;
class SoundChoiceField;
class SoundPlayer;
class View;

class NotificationList : public TypeListWindow {
public:
    NotificationList(ClientSession* session, IWindow* parent);
};

class NotificationWindow : public ObjectWindow {
public:
    enum : int { buttonTestSeparator = 1000, buttonTest = 1001 };
    enum : uint32_t { commandTest = 0x10001 };

    // The sound kind plays through the player (null: the process's).
    NotificationWindow(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects,
                       SoundPlayer* player = nullptr);
    ~NotificationWindow() override;

    // Validates the form and sends the working copy's settings as a test.
    void test();
    // The mail kind's "Body" row.
    View* mailBodyRow() const { return mailBody.get(); }
    SoundChoiceField* soundRow() const { return sound.get(); }

private:
    void onTest(IEvent* event);
    void onTestReply(const Message& reply);

    RefPtr<ClientSession> session;
    RefPtr<Request> testing;
    RefPtr<EventListener> testListener;
    RefPtr<Subscription> testSubscription;
    RefPtr<View> mailBody;
    RefPtr<SoundChoiceField> sound;
};

RefPtr<IPaneContent> createNotificationsContent(ClientSession* session, IWindow* parent, ObjectList* list);
RefPtr<IBase> createNotificationEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects);

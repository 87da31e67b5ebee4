#pragma once
// Terminal sessions: a text console on a managed router that the server
// relays. The window opens a session on the server, long-polls it for
// output and feeds that to a VT102 terminal view, and sends back the keys
// typed (all of them: Ctrl+D and Escape go to the device like any key) and
// the view's size. Closing the window closes the session. "Terminal" is
// the router's own console; "Telnet", "SSH" and "MAC Telnet" connections
// are made by the router to another host, asked for in the remote
// connection dialog.
//
// Requests go on the "Tool" type: 0x10003 open (the terminal settings),
// 0x10004 close, 0x10005 keys ("data"), 0x10006 poll (answered with "data"
// when there is output), 0x10007 size ("width", "height").

#include "base/event.h"
#include "base/message.h"
#include "base/valueset.h"
#include "client/tools/pollloop.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"

#include <stdint.h>

class ClientSession;
class Device;
class PendingReply;
class SubscriptionList;
class TerminalOutputEvent;
class TerminalView;
class TopWindow;

// The kinds, the "type" of the open request: the router's own console, or
// a connection from the router to a target.
#define TERMINAL_CONNECTION_KIND_VALUES(row) row(telnet, 1, "Telnet") row(ssh, 2, "SSH") row(macTelnet, 3, "MAC Telnet")
#define TERMINAL_KIND_VALUES(row) row(console, 0, "Terminal") TERMINAL_CONNECTION_KIND_VALUES(row)
VALUE_SET(TerminalKind, terminalKindChoices, TERMINAL_KIND_VALUES)
// The connections alone (the remote-connect dialog's choice).
inline constexpr MapEntry terminalConnectionChoices[] = {TERMINAL_CONNECTION_KIND_VALUES(VALUE_SET_CHOICE){0, nullptr}};

// "Terminal", "Telnet", "SSH", "MAC Telnet".
const char* terminalKindName(TerminalKind kind);
// "<device> <kind>", and for a connection " to <target>" ("<user>@<target>"
// for SSH).
string terminalTitle(const string& device, TerminalKind kind, const string& user, const string& target);

class TerminalSession : public RefCounted {
public:
    enum : uint32_t {
        commandOpen = 0x10003,
        commandClose = 0x10004,
        commandKeys = 0x10005,
        commandPoll = 0x10006,
        commandSize = 0x10007,
    };
    // The least time between two polls when a poll brings no output.
    enum : uint32_t { emptyPollPause = 100 };

    TerminalSession(ClientSession* session, Device* device, TerminalKind kind, const string& address,
                    const string& user, const string& password);
    ~TerminalSession() override;

    // Answers as the top-level window does.
    IBase* getIface(uint32_t number) override;

    // Sends the close request while a session is held.
    void close();

    TopWindow* getFrame() const { return frame.get(); }
    TerminalView* getView() const { return view.get(); }
    // -1 while none is held.
    int32_t sessionId() const { return serverSession; }
    const string& getTitle() const { return title; }

private:
    void open(const string& address, const string& user, const string& password);
    void onOpened(const Message& reply);
    PollLoop::Next onPolled(const Message& reply);
    void sendSize();
    void onOutput(TerminalOutputEvent* event);
    void onResize(IEvent* event);
    void onDestroyed(IEvent* event);
    void onFocus(IEvent* event);
    void setTitle(const string& text);
    Message request(uint32_t command);

    RefPtr<ClientSession> session;
    uint32_t toolType;
    RefPtr<Device> device;
    TerminalKind kind;
    RefPtr<TopWindow> frame;
    RefPtr<TerminalView> view;
    RefPtr<SubscriptionList> subscriptions;
    int32_t serverSession = -1;
    uint32_t sentWidth = 0;
    uint32_t sentHeight = 0;
    RefPtr<PendingReply> pendingOpen;
    PollLoop polls{this};
    string title;
    bool destroyed = false;
};

// Opens a new session window (there is no look-up: each call opens one),
// tracked under "terminal". An empty user name takes the device's user
// name and password instead.
TerminalSession* openTerminalSession(ClientSession* session, Device* device, TerminalKind kind, const string& address,
                                     const string& user, const string& password);

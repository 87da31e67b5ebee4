#pragma once
// The polls of a job the server relays (a router's scan or test, a
// terminal): one request outstanding at a time; each reply says whether the
// next poll follows at once, after the pause, or not at all. The pause
// counts from the reply (a job that reports at its own pace) or from the
// poll's send (a server that holds a poll until there is output but may
// answer at once with none: such answers then make no busy loop). A poll
// unanswered longer than the time limit ends the loop and calls the
// time-out. An outstanding poll holds the loop's owner; stop() and the
// loop's end cancel the poll and the pause.
//   PollLoop polls{this};
//   polls.setPause(100, PollLoop::PauseFrom::send);
//   polls.start(session, [this] { return request(commandPoll); },
//               [this](const Message& reply) { return onPolled(reply); });

#include "base/function.h"
#include "base/message.h"
#include "base/timerslot.h"
#include "core/refcounted.h"
#include "core/refptr.h"

#include <stdint.h>

class PendingReply;
class Session;

class PollLoop {
public:
    // Where the pause before the next poll counts from.
    enum class PauseFrom { reply, send };
    // What a reply asks for.
    enum class Next { afterPause, atOnce, end };

    typedef function<Message()> Request;
    typedef function<Next(const Message&)> ReplyHandler;

    // The owner is held while a poll is outstanding and while a reply or
    // the end of a pause is handled.
    explicit PollLoop(RefCounted* owner);
    ~PollLoop();
    PollLoop(const PollLoop&) = delete;
    PollLoop& operator=(const PollLoop&) = delete;

    // 0: the next poll goes at once.
    void setPause(uint32_t milliseconds, PauseFrom from = PauseFrom::reply);
    // How long a poll may go unanswered; 0 for no limit.
    void setTimeLimit(uint32_t milliseconds) { timeLimit = milliseconds; }
    uint32_t getTimeLimit() const { return timeLimit; }

    // Sends the first poll, in place of any outstanding or waiting one:
    // `request` makes each poll's message, `onReply` hears each reply,
    // `onTimeout` a poll unanswered too long (the loop has ended then).
    void start(Session* session, Request request, ReplyHandler onReply, function<void()> onTimeout = nullptr);
    void stop();
    // A poll is outstanding or the pause before the next one runs.
    bool isPolling() const;

private:
    void send();
    void onReplied(const Message& reply);

    RefCounted* owner;
    RefPtr<Session> session;
    Request request;
    ReplyHandler onReply;
    function<void()> onTimeout;
    uint32_t pause = 0;
    PauseFrom pauseFrom = PauseFrom::reply;
    uint32_t timeLimit = 0;
    uint32_t sentAt = 0;
    RefPtr<PendingReply> pending;
    TimerSlot pauseTimer;
    TimerSlot deadline;
};

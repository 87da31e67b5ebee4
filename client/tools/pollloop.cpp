#include "client/tools/pollloop.h"

#include "base/clock.h"
#include "common/session.h"
#include "net/pendingreply.h"

#include <utility>

PollLoop::PollLoop(RefCounted* owner) : owner(owner) {}

PollLoop::~PollLoop() {}

void PollLoop::setPause(uint32_t milliseconds, PauseFrom from) {
    pause = milliseconds;
    pauseFrom = from;
}

void PollLoop::start(Session* on, Request makeRequest, ReplyHandler handler, function<void()> timeout) {
    session = on;
    request = std::move(makeRequest);
    onReply = std::move(handler);
    onTimeout = std::move(timeout);
    pauseTimer.stop();
    send();
}

void PollLoop::stop() {
    pending = nullptr;
    pauseTimer.stop();
    deadline.stop();
}

bool PollLoop::isPolling() const {
    return pending || pauseTimer.pending();
}

void PollLoop::send() {
    if (!session)
        return;
    Message message = request();
    RefPtr<RefCounted> hold(owner);
    sentAt = getTickMillis();
    pending = session->request(message, [this, hold](const Message& reply) { onReplied(reply); });
    if (timeLimit)
        deadline.start(timeLimit, [this] {
            RefPtr<RefCounted> keep(owner);
            stop();
            if (onTimeout)
                onTimeout();
        });
}

void PollLoop::onReplied(const Message& reply) {
    RefPtr<RefCounted> hold(owner);
    deadline.stop();
    pending = nullptr;
    Next next = onReply(reply);
    if (next == Next::end)
        return;
    uint32_t wait = 0;
    if (next == Next::afterPause) {
        wait = pause;
        if (pauseFrom == PauseFrom::send) {
            uint32_t elapsed = getTickMillis() - sentAt;
            wait = elapsed >= pause ? 0 : pause - elapsed;
        }
    }
    if (!wait) {
        send();
        return;
    }
    pauseTimer.start(wait, [this] {
        RefPtr<RefCounted> keep(owner);
        send();
    });
}

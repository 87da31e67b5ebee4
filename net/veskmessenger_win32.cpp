// The messenger's pauses in the GUI thread's loop: its idle turns, and the
// medium's reading held meanwhile.

#include "net/veskmessenger.h"

#include "base/idlework.h"
#include "net/connection.h"
#include "net/medium.h"

VeskMessenger::VeskMessenger(Connection* connection)
    : link(connection), received(0), held(false) {
    link->setDataHandler(Connection::DataHandler(this, &VeskMessenger::onData));
    idle = new IdleWork([this] { return onIdle(); });
}

VeskMessenger::~VeskMessenger() {
    idle->stop();
    link->setDataHandler(nullptr);
    if (Medium* medium = link->medium())
        medium->holdReading(false);
}

bool VeskMessenger::onIdle() {
    RefPtr<VeskMessenger> self(this);
    if (!held)
        return false;
    return deliver() && held;
}

void VeskMessenger::onFallback() {
    if (onIdle() && !fallback.pending())
        fallback.start(fallbackMillis, [this] { onFallback(); });
}

void VeskMessenger::hold(bool on) {
    if (on == held)
        return;
    held = on;
    if (held) {
        idle->start();
        fallback.start(fallbackMillis, [this] { onFallback(); });
    } else {
        fallback.stop();
    }
    if (Medium* medium = link->medium())
        medium->holdReading(held);
}

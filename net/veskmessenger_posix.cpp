// Without the GUI thread's loop (the native build) the messenger hands on
// every message at once: there is nothing to give way to.

#include "net/veskmessenger.h"

#include "base/idlework.h"
#include "net/connection.h"

VeskMessenger::VeskMessenger(Connection* connection)
    : link(connection), received(0), held(false) {
    link->setDataHandler(Connection::DataHandler(this, &VeskMessenger::onData));
}

VeskMessenger::~VeskMessenger() {
    link->setDataHandler(nullptr);
}

bool VeskMessenger::onIdle() {
    return false;
}

void VeskMessenger::onFallback() {}

void VeskMessenger::hold(bool) {}

#include "net/connection.h"

#include "base/log.h"
#include "net/framer.h"
#include "net/medium.h"

#include <stdio.h>

Connection::Connection(Medium* medium, unsigned char protocol) : protocolByte(protocol) {
    framerLink = new Framer(medium, Framer::FrameHandler(this, &Connection::onFrameReceived));
    medium->setCloseHandler(Medium::CloseHandler(this, &Connection::onClose));
}

Connection::~Connection() {
    if (framerLink)
        framerLink->medium()->setCloseHandler(nullptr);
}

Medium* Connection::medium() const {
    return framerLink ? framerLink->medium() : nullptr;
}

void Connection::logPrefix(string& prefix) const {
    char text[48];
    snprintf(text, sizeof text, "Connection(%p): ", static_cast<const void*>(this));
    prefix = text;
}

void Connection::onFrameReceived(const unsigned char* payload, size_t length, unsigned protocol) {
    if (protocol == protocolByte) {
        onFrame(payload, length);
        return;
    }
    string prefix;
    logPrefix(prefix);
    debugLog() << prefix << "ignore frame proto:" << protocol << ", len:" << unsigned(length) << endl;
}

void Connection::deliver(const unsigned char* data, size_t length) {
    if (dataHandler) {
        DataHandler handler = dataHandler;
        handler(data, length);
    }
}

void Connection::onClose(const string& text) {
    if (!closeHandler)
        return;
    RefPtr<Connection> self(this);
    CloseHandler handler = closeHandler;
    closeHandler = nullptr;
    handler(string(text));
}

void Connection::fail(const string& text) {
    if (framerLink) {
        framerLink->medium()->setCloseHandler(nullptr);
        framerLink = nullptr;
    }
    failLater(text);
}

void Connection::failLater(const string& text) {
    if (failed)
        return;
    failed = true;
    string copy = text;
    failureTimer.start(0, [this, copy] { onClose(copy); });
}

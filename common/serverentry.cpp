#include "common/serverentry.h"

ServerEntry::ServerEntry()
    : mode(modeSecure), address("localhost"), port(2210), portSecure(2211), username("admin"),
      rememberPassword(true) {}

void ServerEntry::writeMessage(Message& message) const {
    message.setU32("mode", uint32_t(mode));
    message.setString("address", address);
    message.setU32("port", uint32_t(port));
    message.setU32("portSecure", uint32_t(portSecure));
    message.setString("username", username);
    if (rememberPassword)
        message.setString("password", password);
    message.setBool("rememberPassword", rememberPassword);
    message.setString("comment", comment);
}

void ServerEntry::readMessage(const Message& message) {
    mode = int32_t(message.getU32("mode", uint32_t(mode)));
    address = message.getString("address", address);
    port = int32_t(message.getU32("port", uint32_t(port)));
    portSecure = int32_t(message.getU32("portSecure", uint32_t(portSecure)));
    username = message.getString("username", username);
    password = message.getString("password", password);
    rememberPassword = message.getBool("rememberPassword", rememberPassword);
    comment = message.getString("comment", comment);
}

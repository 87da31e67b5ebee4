#include "common/switchchannel.h"

SwitchChannel::SwitchChannel(MessageSwitch* messageSwitch) : link(messageSwitch) {}

RefPtr<Request> SwitchChannel::request(Message& message, const Callback& callback) {
    if (!link)
        return nullptr;
    return link->request(message, callback);
}

RefPtr<Request> SwitchChannel::addTypeHandler(uint32_t type, const Callback& callback) {
    if (!link)
        return nullptr;
    return link->addTypeHandler(type, callback);
}

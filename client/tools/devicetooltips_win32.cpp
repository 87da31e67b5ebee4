#include "gui/win32.h"

#include "client/tools/devicetooltips.h"

#include "base/addresstext.h"
#include "base/event.h"
#include "base/timerslot.h"
#include "client/framework/devicelookup.h"
#include "client/framework/templatepopup.h"
#include "client/session/clientsession.h"
#include "client/tools/devicelookups.h"
#include "common/amirror.h"
#include "common/config.h"
#include "common/devicetypes.h"
#include "common/mirrorregistry.h"
#include "common/templatecontext.h"
#include "common/templatevariableset.h"
#include "gui/interfacenumbers.h"
#include "gui/tooltip.h"
#include "gui/window.h"
#include "core/refcounted.h"

namespace {

class KeptPopup : public Counted<EventListener> {
public:
    void onEvent(IEvent*) override {
        RefPtr<KeptPopup> self(this);
        // The timer holds the popup's keeper until it has fired.
        releaser.start(0, [self] {
            self->popup = nullptr;
            self->subscription = nullptr;
        });
    }

    RefPtr<TemplatePopup> popup;
    RefPtr<Subscription> subscription;
    TimerSlot releaser;
};

RefPtr<IWindow> deviceTooltip(IBase* owner, Device* device, ClientSession* session) {
    AMirror* configs = getMirror<Config>(session->registry());
    Config* config = configs ? static_cast<Config*>(configs->next(nullptr)) : nullptr;
    RefPtr<TemplateContext> templates = session->templateContext();
    if (!config || !templates)
        return nullptr;
    string text = templates->devices()->substitute(config->mapDeviceTooltip, TemplateSubject(device));
    if (text.empty())
        return nullptr;
    // The server evaluates what the device's variables left.
    RefPtr<TemplatePopup> popup = new TemplatePopup(session, owner, text, device->id, BaseObject::noId);
    IWindow* window = queryInterface<IWindow>(popup);
    if (!window)
        return nullptr;
    // The popup lives as long as its window, as a tooltip's owner does; it
    // goes from the loop once the window is gone (its destructor would
    // destroy the window again).
    RefPtr<KeptPopup> kept = new KeptPopup;
    kept->popup = popup;
    kept->subscription = subscribe(window->getDestroyEvent(), kept);
    return window;
}

}  // namespace

RefPtr<IWindow> createDeviceTooltip(IBase* owner, uint32_t deviceId, ClientSession* session) {
    AMirror* devices = session ? getMirror<Device>(session->registry()) : nullptr;
    Device* device = devices ? static_cast<Device*>(devices->find(deviceId)) : nullptr;
    return device ? deviceTooltip(owner, device, session) : nullptr;
}

RefPtr<IWindow> createAddressTooltip(IBase* owner, uint32_t address, ClientSession* session) {
    if (RefPtr<Device> device = findDeviceByAddress(session, address))
        return deviceTooltip(owner, device, session);
    return createTooltip(describeUnknownAddress(session, address));
}

RefPtr<IWindow> createAddressTextTooltip(IBase* owner, const string& text, ClientSession* session) {
    uint32_t address = 0;
    if (!parseIpAddress(text, address))
        return nullptr;
    return createAddressTooltip(owner, address, session);
}

RefPtr<IWindow> createAddressListTooltip(IBase* owner, const vector<uint32_t>& addresses, ClientSession* session) {
    return addresses.empty() ? nullptr : createAddressTooltip(owner, addresses[0], session);
}

RefPtr<IWindow> createMacTooltip(IBase* owner, const vector<unsigned char>& mac, ClientSession* session) {
    if (RefPtr<Device> device = findDeviceByMac(session, mac))
        return deviceTooltip(owner, device, session);
    return createTooltip(describeUnknownMac(session, mac));
}

RefPtr<IWindow> createMacTextTooltip(IBase* owner, const string& text, ClientSession* session) {
    vector<unsigned char> mac;
    if (!parseMacAddress(text, mac))
        return nullptr;
    return createMacTooltip(owner, mac, session);
}

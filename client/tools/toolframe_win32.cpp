#include "gui/win32.h"

#include "client/tools/toolframe.h"

#include "base/subscriptionlist.h"
#include "client/session/clientsession.h"
#include "common/amirror.h"
#include "common/config.h"
#include "common/devicetypes.h"
#include "common/filteredenum.h"
#include "common/mirrorregistry.h"
#include "common/objectfilter.h"
#include "common/snmpprofilelookup.h"
#include "gui/buttonbar.h"
#include "gui/topwindow.h"
#include "gui/window.h"
#include "net/pendingreply.h"
#include "net/snmpprofile.h"
#include "core/vector.h"

void showAtPreferredSize(TopWindow* frame) {
    IWindow* window = frame ? frame->getWindow() : nullptr;
    if (!window)
        return;
    Point size = frame->getPreferredSize(-1, -1);
    window->setRect(nullptr, Rect(80, 80, 80 + size.x, 80 + size.y), 0);
    window->show(true);
}

RefPtr<ButtonBar> createRunButtons(IBase* parent, bool vertical, const RefPtr<EventListener>& clicks,
                                   SubscriptionList* subscriptions) {
    RefPtr<ButtonBar> buttons = createButtonBar(parent, ButtonBarArgs().vertical(vertical));
    buttons->setMargins(Rect(5, 4, 3, 3));
    buttons->addItem(toolStartButton, "Start", nullptr, nullptr, "");
    buttons->addItem(toolStopButton, "Stop", nullptr, nullptr, "");
    buttons->addItem(toolCloseButton, "Close", nullptr, nullptr, "");
    buttons->setDefaultId(toolStartButton);
    for (int id : {int(toolStartButton), int(toolStopButton), int(toolCloseButton)})
        subscriptions->subscribe(buttons->getClickEvent(id), clicks);
    return buttons;
}

BaseObject* FixedItemsEnum::get(uint32_t id) {
    for (const RefPtr<BaseObject>& item : items)
        if (item->id == id)
            return item.get();
    return nullptr;
}

BaseObject* FixedItemsEnum::next(BaseObject* item) {
    if (!item)
        return items.empty() ? nullptr : items[0].get();
    for (size_t at = 0; at + 1 < items.size(); ++at)
        if (items[at].get() == item)
            return items[at + 1].get();
    return nullptr;
}

RefPtr<IEnum> snmpProfileChoices(ClientSession* session) {
    MirrorRegistry* mirrors = session ? session->registry() : nullptr;
    AMirror* configs = mirrors ? getMirror<Config>(mirrors) : nullptr;
    const Config* config = configs ? static_cast<const Config*>(configs->next(nullptr)) : nullptr;
    return createSnmpProfileChoices(config, mirrors ? getMirror<SnmpProfile>(mirrors) : nullptr);
}

void keepStartPending(PendingReply* start) {
    static vector<RefPtr<PendingReply>>* waiting = new vector<RefPtr<PendingReply>>;
    vector<RefPtr<PendingReply>>& starts = *waiting;
    for (size_t at = 0; at < starts.size();) {
        if (starts[at]->pending())
            ++at;
        else
            starts.erase(starts.begin() + at);
    }
    if (starts.size() >= 16)
        starts.erase(starts.begin());
    starts.push_back(RefPtr<PendingReply>(start));
}

namespace {

class RouterFilter : public ObjectFilter {
public:
    bool matches(BaseObject* object) override { return static_cast<Device*>(object)->zorvanix; }
};

}  // namespace

RefPtr<IEnum> routerDevices(ClientSession* session) {
    AMirror* devices = session ? getMirror<Device>(session->registry()) : nullptr;
    if (!devices)
        return getEmptyEnum();
    RefPtr<ObjectFilter> routers = new RouterFilter;
    return filterEnum(devices->enumeration(), routers);
}

string deviceNameOf(ClientSession* session, uint32_t id) {
    AMirror* devices = session ? getMirror<Device>(session->registry()) : nullptr;
    BaseObject* device = devices ? devices->find(id) : nullptr;
    return device ? device->name : string();
}

#include "gui/win32.h"

#include "client/tools/toolframe.h"

#include "base/subscriptionlist.h"
#include "gui/buttonbar.h"
#include "gui/topwindow.h"
#include "gui/window.h"

void showAtPreferredSize(TopWindow* frame) {
    IWindow* window = frame ? frame->getWindow() : nullptr;
    if (!window)
        return;
    Point size = frame->getPreferredSize(-1, -1);
    window->setRect(nullptr, Rect(80, 80, 80 + size.x, 80 + size.y), 0);
    window->show(true);
}

ButtonBar* createRunButtons(IBase* parent, bool vertical, EventListener* clicks, SubscriptionList* subscriptions) {
    ButtonBar* buttons = createButtonBar(parent, ButtonBarArgs().vertical(vertical));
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

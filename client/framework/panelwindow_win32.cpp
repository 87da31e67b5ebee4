#include "gui/win32.h"

#include "client/framework/panelwindow.h"

#include "base/enum.h"
#include "base/event.h"
#include "client/framework/contenttyperegistry.h"
#include "client/framework/panecontent.h"
#include "client/framework/panelview.h"
#include "client/session/clientsession.h"
#include "common/amap.h"
#include "common/mirrorregistry.h"
#include "gui/topwindow.h"
#include "gui/windowsettings.h"
#include "core/refptr.h"
#include "core/vector.h"

namespace {

// One open window: its frame, its content and, for an object of the
// contents list, the subscription that follows the object.
class PanelWindow : public RefCounted {
public:
    void onContentsChanged(ListChange code, BaseObject* object) {
        if (!object || object->id != objectId || !frame || !frame->getWindow()) return;
        if (code == ListChange::removed) {
            frame->getWindow()->destroy();
        } else if (code == ListChange::changed) {
            string title;
            content->getTitle(title);
            frame->getWindow()->setText(title);
        }
    }
    void onDestroyed(IEvent*);

    ClientSession* session = nullptr;
    WindowSettings* windows = nullptr;
    uint32_t objectId = BaseObject::noId;
    RefPtr<TopWindow> frame;
    RefPtr<IPaneContent> content;
    RefPtr<IEnum> contents;
    RefPtr<Subscription> contentsSubscription;
    RefPtr<Subscription> destroySubscription;
};

vector<RefPtr<PanelWindow>>& openWindows() {
    static vector<RefPtr<PanelWindow>> windows;
    return windows;
}

void PanelWindow::onDestroyed(IEvent*) {
    RefPtr<PanelWindow> self(this);
    contentsSubscription = nullptr;
    destroySubscription = nullptr;
    content = nullptr;
    contents = nullptr;
    frame = nullptr;
    vector<RefPtr<PanelWindow>>& windows = openWindows();
    for (size_t at = 0; at < windows.size(); ++at) {
        if (windows[at] == this) {
            windows.erase(windows.begin() + at);
            break;
        }
    }
}

}  // namespace

IPaneContent* openPanelWindow(ClientSession* session, WindowSettings* windows, IWindow* owner, uint32_t objectId) {
    if (!session || !session->registry()) return nullptr;
    if (windows && windows->activate("panel", int(objectId), true)) {
        for (RefPtr<PanelWindow>& open : openWindows()) {
            if (open->session == session && open->objectId == objectId) return open->content;
        }
    }
    RefPtr<PanelWindow> record = new PanelWindow;
    record->session = session;
    record->windows = windows;
    record->objectId = objectId;
    IEnum* roots = session->registry()->rootView();
    BaseObject* object = roots ? roots->get(objectId) : nullptr;
    if (!object) {
        record->contents = createContentsList(session);
        object = record->contents ? record->contents->get(objectId) : nullptr;
        if (!object) return nullptr;
    }
    ObjectList* list = asObjectList(object);
    if (!list) return nullptr;
    record->frame = createTopWindow(owner, "Panel", nullptr, 0, 0, true, Point(600, 400));
    if (!record->frame || !record->frame->getWindow()) return nullptr;
    record->content = getContentTypeRegistry()->create(session, record->frame->getWindow(), list);
    if (!record->content) {
        record->frame->getWindow()->destroy();
        return nullptr;
    }
    record->frame->setCenter(record->content);
    string title;
    record->content->getTitle(title);
    record->frame->getWindow()->setText(title);
    if (record->contents) {
        PanelWindow* target = record;
        record->contentsSubscription = record->contents->subscribe(
            [target](ListChange code, BaseObject* changed) { target->onContentsChanged(code, changed); });
    }
    record->destroySubscription =
        subscribe(record->frame->getWindow()->getDestroyEvent(), record.get(), &PanelWindow::onDestroyed);
    openWindows().push_back(record);
    if (windows) {
        windows->addWindow(record->frame, "panel", int(objectId), 0);
    } else {
        record->frame->getWindow()->fitToWorkArea();
        record->frame->getWindow()->show(true);
    }
    return record->content;
}

unsigned openPanelWindowCount() {
    return unsigned(openWindows().size());
}

#include "gui/win32.h"

#include "client/framework/objectopener.h"

#include "base/functionlistener.h"
#include "base/log.h"
#include "base/object.h"
#include "client/framework/objectedit.h"
#include "common/amirror.h"
#include "gui/mainwindow.h"
#include "gui/window.h"
#include "gui/windowsettings.h"

#include <string.h>

const char* const editorTypeNames[] = {
    "Device", "Device Group", "Device Type", "Network", "Link", "Link Type", "Service", "Probe", "Notification",
    "Network Map", "Network Map Element", "Note", "Tool", "Snmp Profile", "Agent", "Address List",
    "Address List Entry", "Chart", "Chart Line", "Data Source", "Mib Node", "Function", "Panel", "File",
    "Syslog Rule", "Snmp Trap Rule", "Snmp Interface", "Snmp Route", "Snmp Storage", "Snmp Wireless Station",
    "Snmp Registration Table Entry", "Snmp Queue", "Zorvanix File", "Zorvanix Interface", "Zorvanix IP",
    "Zorvanix Neighbor", "Zorvanix Wireless Registration", "Zorvanix Simple Queue", "Zorvanix Arp",
    "Zorvanix Route", nullptr};

class EditorOpener::Request : public RefCounted {
public:
    vector<uint32_t> ids;
    RefPtr<AMirror> waitFor;
    RefPtr<AMirror> current;
    RefPtr<IBase> parent;
    RefPtr<EventListener> listener;
    // The wait for the current mirror's load.
    RefPtr<Subscription> waiting;
};

namespace {

// The parent's window while it still has a handle.
IWindow* liveWindow(IBase* parent) {
    IWindow* window = queryInterface<IWindow>(parent);
    return window && window->getHandle() ? window : nullptr;
}

}  // namespace

bool hasObjectEditor(const char* typeName) {
    for (const char* const* name = editorTypeNames; *name; ++name) {
        if (strcmp(*name, typeName) == 0)
            return true;
    }
    return false;
}

EditorOpener::EditorOpener(WindowSettings* tracker, const Factory& factory, IBase* mainWindow)
    : tracker(tracker), factory(factory), mainWindow(mainWindow) {}

EditorOpener::~EditorOpener() {
    // The requests' waits end with them; a request held on meanwhile must
    // not call back.
    for (RefPtr<Request>& request : pending)
        request->waiting = nullptr;
}

int EditorOpener::keyOf(ObjectArray* objects) {
    return int(objects->at(0)->getId());
}

void EditorOpener::openById(AMirror* mirror, uint32_t id, IBase* parent) {
    openByIds(mirror, vector<uint32_t>{id}, parent);
}

void EditorOpener::openByIds(AMirror* mirror, const vector<uint32_t>& ids, IBase* parent) {
    if (ids.empty())
        return;
    RefPtr<Request> request = new Request;
    request->ids = ids;
    request->waitFor = mirror;
    if (parent)
        request->parent = queryInterface<IWindow>(parent);
    Request* raw = request.get();
    request->listener = new FunctionListener([this, raw](IEvent*) { step(raw); });
    pending.push_back(request);
    step(raw);
}

void EditorOpener::step(Request* request) {
    RefPtr<Request> held;
    for (RefPtr<Request>& each : pending) {
        if (each.get() == request)
            held = each;
    }
    if (!held)
        return;
    if (!request->waitFor) {
        finish(request);
        return;
    }
    request->current = request->waitFor;
    request->waitFor = nullptr;
    // A loaded mirror calls at once (and answers no handle: the nested step
    // may have kept the next mirror's), otherwise when its load completes.
    if (RefPtr<Subscription> wait = request->current->subscribeRefresh(request->listener.get()))
        request->waiting = wait;
}

void EditorOpener::finish(Request* request) {
    RefPtr<Request> held(request);
    for (size_t index = 0; index < pending.size(); ++index) {
        if (pending[index].get() == request) {
            pending.erase(pending.begin() + index);
            break;
        }
    }
    AMirror* mirror = request->current.get();
    RefPtr<ObjectArray> objects = new ObjectArray;
    for (uint32_t id : request->ids) {
        BaseObject* source = mirror->find(id);
        if (!source)
            continue;
        RefPtr<BaseObject> copy = mirror->createObject();
        mirror->copyObject(copy.get(), source);
        objects->add(copy.get());
    }
    if (objects->size() == 0) {
        debugLog() << "OPENER: no such objs in mirror" << endl;
        return;
    }
    open(mirror, objects.get(), request->parent.get());
}

void EditorOpener::openObject(AMirror* mirror, const RefPtr<BaseObject>& object, IBase* parent) {
    RefPtr<ObjectArray> objects = new ObjectArray(object);
    open(mirror, objects.get(), parent);
}

void EditorOpener::open(AMirror* mirror, ObjectArray* objects, IBase* parent) {
    RefPtr<ObjectArray> held(objects);
    if (!objects || objects->size() == 0)
        return;
    const char* typeName = objects->at(0)->getTypeName();
    int key = keyOf(objects);
    bool isNew = objects->at(0)->getId() == BaseObject::noId;
    // A new object's editor never stands for another new object's.
    if (!isNew && tracker && tracker->activate(typeName, key, true))
        return;
    IBase* owner = liveWindow(parent);
    if (!owner)
        owner = mainWindow ? mainWindow.get() : static_cast<IBase*>(getMainWindow());
    RefPtr<IBase> editor = factory(typeName, owner, mirror, objects);
    if (!editor)
        return;
    if (tracker)
        tracker->addWindow(editor.get(), typeName, isNew ? nextNewObjectKey() : key, 0);
}

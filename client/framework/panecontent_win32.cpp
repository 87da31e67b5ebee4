#include "gui/win32.h"

#include "client/framework/panecontent.h"

#include "client/framework/panelgeometry.h"
#include "gui/interfacenumbers.h"

PaneContent::PaneContent(IWindow* parent) {
    bodyPane = createBorderPane(parent);
    if (bodyPane && bodyPane->getWindow()) {
        bodyPane->getWindow()->show(true);
        persistence = createPersistentDependence(bodyPane, this);
    }
}

PaneContent::~PaneContent() {
    dragCallback = nullptr;
    openCallback = nullptr;
    stateCallback = nullptr;
    replaceCallback = nullptr;
    asideCallback = nullptr;
    persistence = nullptr;
    bodyPane = nullptr;
}

IBase* PaneContent::getIface(uint32_t number) {
    return bodyPane ? bodyPane->getIface(number) : nullptr;
}

void PaneContent::getTitle(string& out) {
    out = "(unknown)";
}

uint32_t PaneContent::getOptions() {
    return panelDefaultOptions;
}

namespace {

void call(EventListener* callback, BaseObject* object, uint32_t elementId, IPaneContent* content) {
    if (!callback) return;
    // The callback may replace itself (a content moved to another cell).
    RefPtr<EventListener> held(callback);
    ContentEvent event(object, elementId, content);
    held->onEvent(&event);
}

}  // namespace

void PaneContent::callDrag(BaseObject* object) {
    call(dragCallback, object, BaseObject::noId, this);
}

void PaneContent::callOpen(BaseObject* object) {
    call(openCallback, object, BaseObject::noId, this);
}

void PaneContent::callState() {
    call(stateCallback, nullptr, BaseObject::noId, this);
}

void PaneContent::callReplace(BaseObject* object, uint32_t elementId, IPaneContent* content) {
    call(replaceCallback, object, elementId, content);
}

void PaneContent::callAside(BaseObject* object) {
    call(asideCallback, object, BaseObject::noId, this);
}

IWindow* contentWindow(IPaneContent* content) {
    return queryInterface<IWindow>(content);
}

#include "gui/win32.h"

#include "gui/windoweventregistry.h"

#include "gui/window.h"

WindowMessageEvent::WindowMessageEvent(IWindow* window, UINT message, uint32_t code)
    : window(window), message(message), code(code), id(0), data(nullptr), result(0), passOn(false) {}

WindowMessageEvent::~WindowMessageEvent() {}

Dependee* WindowEventRegistry::getEvent(IWindow* window, UINT message, uint32_t code) {
    RefPtr<Dependee>& event = events[WindowEventKey{uintptr_t(window), message, code}];
    if (!event)
        event = new Dependee;
    return event;
}

Dependee* WindowEventRegistry::find(IWindow* window, UINT message, uint32_t code) {
    auto found = events.find(WindowEventKey{uintptr_t(window), message, code});
    return found == events.end() ? nullptr : found->value.get();
}

void WindowEventRegistry::fire(IWindow* window, UINT message, uint32_t code, WindowMessageEvent* event) {
    // Each source is held while it fires: a listener may destroy the window,
    // which drops the window's events from the registry.
    RefPtr<Dependee> every = find(window, 0, 0);
    if (every)
        every->fire(event);
    RefPtr<Dependee> kind = find(window, message, 0);
    if (kind)
        kind->fire(event);
    if (code != 0) {
        RefPtr<Dependee> one = find(window, message, code);
        if (one)
            one->fire(event);
    }
}

void WindowEventRegistry::eraseWindow(IWindow* window) {
    auto position = events.lowerBound(WindowEventKey{uintptr_t(window), 0, 0});
    while (position != events.end() && position->key.window == uintptr_t(window))
        position = events.erase(position);
}

WindowEventRegistry* getWindowEventRegistry() {
    static RefPtr<WindowEventRegistry> registry = new WindowEventRegistry;
    return registry;
}

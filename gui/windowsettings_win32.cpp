#include "gui/win32.h"

#include "gui/windowsettings.h"

#include "base/log.h"
#include "base/membercallback.h"
#include "gui/interfacenumbers.h"
#include "gui/tooltip.h"
#include "gui/window.h"
#include "gui/windoweventregistry.h"
#include "gui/windowfit.h"
#include "gui/windowplacement.h"

namespace {

IWindow* topMostAncestor(IWindow* window) {
    while (window && window->getParent())
        window = window->getParent();
    return window;
}

void toPlacement(const WindowPlacementRecord& record, WINDOWPLACEMENT& placement) {
    placement.length = sizeof placement;
    placement.flags = record.flags;
    placement.showCmd = record.showCommand;
    placement.ptMinPosition = {record.minimizedPosition.x, record.minimizedPosition.y};
    placement.ptMaxPosition = {record.maximizedPosition.x, record.maximizedPosition.y};
    placement.rcNormalPosition = {record.normal.left, record.normal.top, record.normal.right, record.normal.bottom};
}

WindowPlacementRecord fromPlacement(const WINDOWPLACEMENT& placement) {
    WindowPlacementRecord record;
    record.flags = placement.flags;
    record.showCommand = placement.showCmd;
    record.minimizedPosition = Point(placement.ptMinPosition.x, placement.ptMinPosition.y);
    record.maximizedPosition = Point(placement.ptMaxPosition.x, placement.ptMaxPosition.y);
    const RECT& normal = placement.rcNormalPosition;
    record.normal = Rect(normal.left, normal.top, normal.right, normal.bottom);
    return record;
}

string windowName(IWindow* window, const char* givenName) {
    string name = givenName ? givenName : "";
    return name.empty() ? window->getTrimmedText() : name;
}

}  // namespace

WindowSettings::WindowSettings() {
    destroyListener = listenerOf(this, &WindowSettings::onDestroy);
    focusListener = listenerOf(this, &WindowSettings::onFocus);
}

WindowSettings::~WindowSettings() {
    closeAll();
    windows.clear();
}

int WindowSettings::findRecord(IWindow* window) const {
    for (size_t i = 0; i < windows.size(); ++i) {
        if (windows[i].window == window)
            return int(i);
    }
    return -1;
}

WindowSettings::Record& WindowSettings::track(IBase* owner, IWindow* window, const string& name, int key,
                                              int value) {
    Record record;
    record.owner = owner;
    record.window = window;
    record.name = name;
    record.key = key;
    record.value = value;
    record.destroySubscription = subscribe(window->getDestroyEvent(), destroyListener);
    record.focusSubscription = subscribe(window->getFocusEvent(), focusListener);
    windows.push_back(record);
    return windows.back();
}

void WindowSettings::place(IWindow* window, const string& name, WindowPlacementRecord& placement) {
    Rect work = getDesktopRect();
    if (!name.empty()) {
        if (const string* stored = placements.find(name))
            readWindowPlacement(*stored, placement);
    }
    // What the content needs: its natural size, the title whole.
    Point needed = window->getPreferredSize(-1, -1);
    Rect rect = placement.normal;
    if (rect.width() == 0 && rect.height() == 0) {
        rect = centredWindowRect(needed, work);
    } else {
        // The size it wants within the one it was left at, but never less
        // than it needs: a place kept from a smaller window of the name (an
        // earlier version's, a shorter title, other fields) cuts nothing.
        Point wanted = window->getPreferredSize(rect.width(), rect.height());
        rect = Rect(rect.origin(), Point(wanted.x > needed.x ? wanted.x : needed.x,
                                         wanted.y > needed.y ? wanted.y : needed.y));
    }
    fitRect(rect, window->getPreferredSize(0, 0), work);
    vector<Point> sameName;
    for (const Record& record : windows) {
        if (record.name == name && record.window != window)
            sameName.push_back(record.window->getRect().origin());
    }
    cascadeWindowRect(rect, sameName, GetSystemMetrics(SM_CYCAPTION), work);
    if (!name.empty()) {
        if (IPersistent* persistent = getPersistent(window))
            persistent->loadState(settings.getCompactMessage(name.c_str()));
    }
    placement.normal = rect;
}

void WindowSettings::addWindow(IBase* owner, const char* givenName, int key, int value) {
    RefPtr<IWindow> window = queryInterface<IWindow>(owner);
    if (!window || !window->getHandle())
        return;
    string name = windowName(window, givenName);
    track(owner, window, name, key, value).placed = true;
    WindowPlacementRecord placement;
    place(window, name, placement);
    WINDOWPLACEMENT applied = {};
    toPlacement(placement, applied);
    SetWindowPlacement(window->getHandle(), &applied);
    window->show(true);
    window->update();
    window->setFocus();
    SetActiveWindow(window->getHandle());
}

void WindowSettings::addWindowInTurns(IBase* owner, const char* givenName, int key, int value) {
    RefPtr<IWindow> window = queryInterface<IWindow>(owner);
    if (!window || !window->getHandle())
        return;
    Record& record = track(owner, window, windowName(window, givenName), key, value);
    record.opening = new Opening;
    IWindow* opened = window;
    record.opening->next.start(0, [this, opened] { openingStep(opened); });
}

void WindowSettings::openingStep(IWindow* window) {
    RefPtr<WindowSettings> keep = this;
    int index = findRecord(window);
    if (index < 0)
        return;
    RefPtr<Opening> opening = windows[size_t(index)].opening;
    HWND handle = window->getHandle();
    switch (opening->step++) {
    case 0: {
        // Placed while hidden: the show comes in the next turn.
        WindowPlacementRecord placement;
        place(window, windows[size_t(index)].name, placement);
        windows[size_t(index)].placed = true;
        opening->showCommand = placement.showCommand;
        placement.showCommand = SW_HIDE;
        WINDOWPLACEMENT applied = {};
        toPlacement(placement, applied);
        SetWindowPlacement(handle, &applied);
        break;
    }
    case 1:
        if (opening->showCommand == SW_SHOWMAXIMIZED) {
            ShowWindow(handle, SW_SHOWMAXIMIZED);
        } else {
            // Shown without drawing: each window's paint (its frame with it)
            // comes as the loop takes it, one a turn.
            SetWindowPos(handle, HWND_TOP, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_SHOWWINDOW);
            RedrawWindow(handle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        }
        break;
    default:
        window->setFocus();
        SetActiveWindow(handle);
        windows[size_t(index)].opening = nullptr;
        return;
    }
    opening->next.start(0, [this, window] { openingStep(window); });
}

bool WindowSettings::setKey(IBase* owner, int key) {
    IWindow* window = queryInterface<IWindow>(owner);
    int index = window ? findRecord(window) : -1;
    if (index < 0)
        return false;
    windows[size_t(index)].key = key;
    return true;
}

bool WindowSettings::activate(const char* name, int key, bool bringToFront) {
    for (const Record& record : windows) {
        if (record.name != name || record.key != key)
            continue;
        if (bringToFront) {
            RefPtr<IWindow> window = record.window;
            SetWindowPos(window->getHandle(), HWND_TOP, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE);
            window->setFocus();
            SetActiveWindow(window->getHandle());
        }
        return true;
    }
    return false;
}

vector<string> WindowSettings::closeAll() {
    RefPtr<WindowSettings> keep = referenceCount() > 0 ? this : nullptr;
    vector<RefPtr<IWindow>> open;
    vector<string> titles;
    for (const Record& record : windows) {
        open.push_back(record.window);
        string title = record.window->getText();
        titles.push_back(title.empty() ? record.name : title);
    }
    for (const RefPtr<IWindow>& window : open)
        window->destroy();
    hideTooltip();
    return titles;
}

int WindowSettings::find(const char* name, int key) {
    for (const Record& record : windows) {
        if (record.name == name && record.key == key)
            return record.value;
    }
    return 0;
}

IBase* WindowSettings::findOwner(const char* name, int key) const {
    for (const Record& record : windows) {
        if (record.name == name && record.key == key)
            return record.owner.get();
    }
    return nullptr;
}

void WindowSettings::onFocus(WindowMessageEvent* event) {
    IWindow* window = event->window;
    int index = findRecord(window);
    if (index < 0) {
        debugLog() << "WARNING: onFocus on unknown window=" << static_cast<void*>(window) << endl;
        return;
    }
    Record record = windows[index];
    windows.erase(windows.begin() + index);
    windows.push_back(record);
}

void WindowSettings::onDestroy(WindowMessageEvent* event) {
    RefPtr<IWindow> window = event->window;
    int index = findRecord(window);
    if (index < 0)
        return;
    Record record = windows[index];
    if (record.placed && !record.name.empty()) {
        WINDOWPLACEMENT placement = {};
        placement.length = sizeof placement;
        if (GetWindowPlacement(window->getHandle(), &placement))
            placements.set(record.name, writeWindowPlacement(fromPlacement(placement)));
        if (IPersistent* persistent = getPersistent(window)) {
            Message state;
            persistent->saveState(state);
            settings.setCompactMessage(record.name.c_str(), state);
        }
    }
    windows.erase(windows.begin() + index);
    IWindow* root = topMostAncestor(window);
    for (size_t i = windows.size(); i-- > 0;) {
        IWindow* other = windows[i].window;
        if (other->getHandle() && topMostAncestor(other) == root) {
            RefPtr<IWindow> next = other;
            next->setFocus();
            SetActiveWindow(next->getHandle());
            break;
        }
    }
}

void WindowSettings::loadState(const Message& state) {
    placements = state.getCompactMessage("window-placement");
    settings = state.getCompactMessage("window-settings");
}

void WindowSettings::saveState(Message& state) {
    state.setCompactMessage("window-placement", placements);
    state.setCompactMessage("window-settings", settings);
}

RefPtr<WindowSettings> createWindowSettings() {
    return new WindowSettings;
}

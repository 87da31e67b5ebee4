#pragma once
// The tracker of the program's top-level windows (editor, list and tool
// windows). While a window is open it knows it by name and key; when the
// window closes it remembers, per name, where the window was (its
// placement) and its own persisted state. A window opened through it goes
// where one of its name was last, at the size it wants there but never
// smaller than its content's natural size (its title whole), inside the
// desktop, moved down and right past windows of the same name that sit at
// that place; it gets its state back and is activated. Closing a tracked
// window activates the last focused remaining window under the same
// top-level ancestor. The tracker's memory is saved in the settings file
// through its IPersistent part.
//
//     RefPtr<WindowSettings> windows = createWindowSettings();
//     if (!windows->activate("Device", id, true))
//         windows->addWindow(editor, "Device", id, 0);

#include "base/event.h"
#include "base/message.h"
#include "base/timerslot.h"
#include "gui/persistent.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

class IWindow;
class WindowMessageEvent;
struct WindowPlacementRecord;

class WindowSettings : public RefCounted, public IPersistent {
public:
    // Closes every tracked window first.
    ~WindowSettings() override;

    // Places, restores and activates the owner's window and tracks it until
    // it is destroyed. An empty name takes the window's title. Nothing for
    // an owner without a window.
    void addWindow(IBase* owner, const char* name, int key, int value);
    // The same for a window that opens by itself amid other work (the
    // popups of a burst): tracked now, then placed and restored in a turn of
    // the loop of its own, shown without the activation in the next one
    // (each of its windows then paints in a turn of its own), and
    // activated last, so that no turn of the loop runs the whole opening.
    void addWindowInTurns(IBase* owner, const char* name, int key, int value);
    // False when no window of that name and key is open; otherwise, when
    // asked, brings it to the front with the focus.
    bool activate(const char* name, int key, bool bringToFront);
    // Destroys every tracked window (each saves its place) and hides the
    // tooltip; answers their titles (their names where they have none).
    vector<string> closeAll();
    // The value given with the window of that name and key; 0 for none.
    int find(const char* name, int key);
    // The owner given with the window of that name and key; null for none.
    IBase* findOwner(const char* name, int key) const;
    // Files the owner's tracked window under another key (a new object's
    // editor, once the server gave the object its id); false when the window
    // is not tracked.
    bool setKey(IBase* owner, int key);

    size_t windowCount() const { return windows.size(); }

    // "window-placement" and "window-settings", nested compact messages.
    void loadState(const Message& state) override;
    void saveState(Message& state) override;

private:
    friend RefPtr<WindowSettings> createWindowSettings();
    WindowSettings();

    // A window opening over the loop's turns: its next step, and what it is
    // shown as once placed.
    struct Opening : RefCounted {
        TimerSlot next;
        int step = 0;
        uint32_t showCommand = 0;
    };
    struct Record {
        RefPtr<IBase> owner;
        RefPtr<IWindow> window;
        string name;
        int key = 0;
        int value = 0;
        RefPtr<Subscription> destroySubscription;
        RefPtr<Subscription> focusSubscription;
        // Until the window is placed there is no place or state to keep.
        bool placed = false;
        RefPtr<Opening> opening;
    };
    int findRecord(IWindow* window) const;
    Record& track(IBase* owner, IWindow* window, const string& name, int key, int value);
    // Where the window opens (the place kept for its name, or the middle of
    // the work area), at the size it wants there, past the other windows of
    // its name; its state restored.
    void place(IWindow* window, const string& name, WindowPlacementRecord& placement);
    void openingStep(IWindow* window);
    void onDestroy(WindowMessageEvent* event);
    void onFocus(WindowMessageEvent* event);

    vector<Record> windows;
    RefPtr<EventListener> destroyListener;
    RefPtr<EventListener> focusListener;
    Message placements;
    Message settings;
};

// A new tracker.
RefPtr<WindowSettings> createWindowSettings();

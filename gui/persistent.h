#pragma once
// Remembered window state. Tables, forms, tabbed panes and tool windows keep
// their state between runs (column widths, the active tab, window
// placement...) as fields of a Message that ends up nested in the settings
// file. The object that owns a window declares that it can save and restore
// itself by implementing IPersistent and registering it against its window
// for as long as it lives, through a PersistentDependence; whoever saves or
// restores a tree of windows (the window tracker, a form pane, a tabbed
// pane, an editor window) looks it up by window with getPersistent and hands
// it a message of its own.
//
// Containers keep a child's state as a nested message in the compact form
// under a key of their choice (saveChildState, loadChildState). GUI thread
// only.

#include "base/message.h"
#include "core/ibase.h"
#include "core/refcounted.h"
#include "core/refptr.h"

#include <stddef.h>

// A secondary base of a counted class (a table, a pane content, an editor
// window), whose primary base carries the count.
class IPersistent {
public:
    virtual ~IPersistent() {}
    // Restores from the fields of the message; a missing field leaves the
    // current value.
    virtual void loadState(const Message& state) = 0;
    // Writes the state into the message.
    virtual void saveState(Message& state) = 0;
};

// The registration of one IPersistent for the window of one owner: the
// entry exists exactly while this object lives.
class PersistentDependence : public RefCounted {
public:
    // Removes the entry.
    ~PersistentDependence() override;

    // The owner's window (the registry key; not retained).
    IBase* getWindow() const { return window; }
    IPersistent* getPersistent() const { return persistent; }

private:
    friend RefPtr<PersistentDependence> createPersistentDependence(IBase* owner, IPersistent* persistent);
    PersistentDependence(IBase* window, IPersistent* persistent);

    IBase* window;
    IPersistent* persistent;
    // False when the registration was refused (no window, or the window
    // already had an entry): then there is nothing to remove.
    bool registered;
};

// Registers the persistent for the owner's window (getIface(windowInterface)).
// A new dependence; the owner keeps it in a RefPtr for its own
// lifetime. An owner without a window, or a window that already has an
// entry, is a programming error (an assertion; the dependence then
// registers nothing).
RefPtr<PersistentDependence> createPersistentDependence(IBase* owner, IPersistent* persistent);
// The entry of the object's window, or null.
IPersistent* getPersistent(IBase* object);
// Entries now (tests).
size_t persistentEntryCount();

// The convention of containers. Saving: when the child's window has an
// entry, its state goes into `into` under `key` as a nested compact message;
// false when the child has none. Restoring: the nested message under `key`
// (an absent or unreadable field gives the empty message) goes to the
// child's loadState; with `skipEmpty` an empty one is not handed on. False
// when the child has no entry or nothing was handed on.
bool saveChildState(IBase* child, Message& into, const char* key);
bool loadChildState(IBase* child, const Message& from, const char* key, bool skipEmpty);

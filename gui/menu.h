#pragma once
// Popup menus (context and drop-down menus). Callers address items by ids
// of their own; the platform's 16-bit command numbers come from one pool
// (gui/menucommands.h) and each menu takes them back to its ids through its
// own map, so a menu kept open while numbers wrap still answers its own
// ids. A menu is shown with showPopupMenu, which opens it from a zero-delay
// timer (the calling handler finishes first) and reports the chosen item to
// a listener as a MenuChoice; the handle it answers cancels a popup that
// has not opened yet.
//
//     RefPtr<IMenu> menu = createPopupMenu();
//     menu->addItem(1, "Open", false);
//     menu->addSeparator(2);
//     menu->addItem(3, "Remove", false);
//     pending = showPopupMenu(menu, createMemberCallback(this, &Owner::onChoice), Point(), 0);
//
// GUI thread only.

#include "base/event.h"
#include "base/geometry.h"
#include "gui/win32.h"
#include "core/ibase.h"
#include "core/refptr.h"

class Bitmap;

class IMenu : public IBase {
public:
    virtual HMENU getHandle() = 0;
    // Appends a string item, checked or not, with a new command number.
    virtual void addItem(int id, const char* text, bool checked) = 0;
    // Appends a submenu item (with a bitmap when given); this menu keeps the
    // submenu alive.
    virtual void addSubmenu(int id, const char* text, IMenu* submenu, Bitmap* bitmap) = 0;
    // Appends a string item with a bitmap; the caller keeps the bitmap alive.
    virtual void addBitmapItem(int id, const char* text, Bitmap* bitmap) = 0;
    virtual void addSeparator(int id) = 0;
    virtual void setItemText(int id, const char* text) = 0;
    virtual void enableItem(int id, bool enabled) = 0;
    // Only the check mark changes.
    virtual void checkItem(int id, bool checked) = 0;
    // Removes the item (a submenu item lets go of its submenu) and forgets
    // the id.
    virtual void removeItem(int id) = 0;
    // Removes every item, from the last to the first, forgets every id and
    // lets go of the submenus; answers the count removed, or -1 (nothing
    // changed) when the menu's handle is gone.
    virtual int clear() = 0;
    // Items added and not removed.
    virtual int getCount() = 0;
    // Whether the command number is one of this menu's items or of its
    // submenus' items.
    virtual bool hasCommand(int command) = 0;
    // The caller id of one of this menu's (or its submenus') command
    // numbers; 0 for other numbers.
    virtual int getIdOfCommand(int command) = 0;
    // The enabled item whose text ends in the key after a tab ("Copy
    // Value\tCtrl+C" for "Ctrl+C"): its id, its command number in *command;
    // 0 for none.
    virtual int findShortcut(const char* shortcut, int* command) = 0;
    // Shows the menu at the screen point, owned by the main window (the
    // active window before there is one), and runs the platform's menu loop
    // until an item is chosen or the menu is cancelled. The command number
    // goes to *command when given; answers the item's id, 0 when cancelled.
    virtual int track(Point screen, int* command) = 0;
};

// A new popup menu, owned by the caller. Check
// marks and bitmaps share one column.
RefPtr<IMenu> createPopupMenu();

// The event of a popup shown by showPopupMenu.
class MenuChoice : public IEvent {
public:
    MenuChoice(int id, int command, int value) : id(id), command(command), value(value) {}

    // The chosen item's id; 0 when nothing was chosen.
    int getId() const { return id; }
    // The platform's command number; 0 when cancelled.
    int getCommand() const { return command; }
    // The value given to showPopupMenu.
    int getValue() const { return value; }

private:
    int id;
    int command;
    int value;
};

// Opens the menu at the screen point ((0, 0): where the cursor is now) from
// a zero-delay timer and gives the listener a MenuChoice. One popup waits at
// a time: another call replaces it, and the listener of the replaced one is
// never called. The handle holds the listener; releasing it before
// the menu opens cancels the popup. Writes the debug notes "sm:" (shown)
// and "cm:" (cancelled) with a backtrace.
RefPtr<IBase> showPopupMenu(IMenu* menu, const RefPtr<EventListener>& listener, Point screen, int value);
// Forgets a popup that waits (runGui at its end; tests).
void cancelPendingPopupMenu();

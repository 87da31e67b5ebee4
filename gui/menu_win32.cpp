#include "gui/win32.h"

#include "gui/menu.h"

#include "base/backtrace.h"
#include "base/errortext.h"
#include "base/log.h"
#include "base/logdebug.h"
#include "base/timerslot.h"
#include "base/widestring.h"
#include "gui/drawingobjects.h"
#include "gui/mainwindow.h"
#include "gui/menucommands.h"
#include "gui/window.h"
#include "core/refcounted.h"
#include "core/vector.h"

namespace {

wchar_t* wide(WideString& text) {
    return reinterpret_cast<wchar_t*>(text.text);
}

class Menu : public Counted<IMenu> {
public:
    Menu() : count(0), handle(CreatePopupMenu()), items(getMenuCommandPool()) {
        if (!handle) {
            debugLog() << "ERROR: CreatePopupMenu failed err=" << getLastErrorText() << endl;
            return;
        }
        MENUINFO info = {sizeof info};
        info.fMask = MIM_STYLE | MIM_APPLYTOSUBMENUS;
        info.dwStyle = MNS_CHECKORBMP;
        SetMenuInfo(handle, &info);
    }
    ~Menu() override {
        // Submenus destroy their own handles when they go: take them out
        // first, or DestroyMenu would destroy them with this one.
        removeAll();
        if (handle)
            DestroyMenu(handle);
    }

    HMENU getHandle() override { return handle; }

    void addItem(int id, const char* text, bool checked) override {
        WideString title(text);
        MENUITEMINFOW item = {sizeof item};
        item.fMask = MIIM_TYPE | MIIM_ID | MIIM_STATE;
        item.fType = MFT_STRING;
        item.fState = checked ? MFS_CHECKED : 0;
        item.dwTypeData = wide(title);
        append(id, item);
    }
    void addSubmenu(int id, const char* text, IMenu* submenu, Bitmap* bitmap) override {
        if (!submenu)
            return;
        WideString title(text);
        MENUITEMINFOW item = {sizeof item};
        item.fMask = MIIM_STRING | MIIM_SUBMENU | MIIM_ID | MIIM_STATE | (bitmap ? MIIM_BITMAP : 0);
        item.hSubMenu = submenu->getHandle();
        item.dwTypeData = wide(title);
        if (bitmap)
            item.hbmpItem = bitmap->getHandle();
        if (append(id, item))
            submenus.push_back(Submenu{id, submenu});
    }
    void addBitmapItem(int id, const char* text, Bitmap* bitmap) override {
        WideString title(text);
        MENUITEMINFOW item = {sizeof item};
        item.fMask = MIIM_STATE | MIIM_ID | MIIM_STRING | (bitmap ? MIIM_BITMAP : 0);
        item.dwTypeData = wide(title);
        if (bitmap)
            item.hbmpItem = bitmap->getHandle();
        append(id, item);
    }
    void addSeparator(int id) override {
        MENUITEMINFOW item = {sizeof item};
        item.fMask = MIIM_TYPE | MIIM_ID;
        item.fType = MFT_SEPARATOR;
        append(id, item);
    }
    void setItemText(int id, const char* text) override {
        uint32_t number = items.numberOf(id);
        if (!handle || !number)
            return;
        WideString title(text);
        MENUITEMINFOW item = {sizeof item};
        item.fMask = MIIM_STRING;
        item.dwTypeData = wide(title);
        SetMenuItemInfoW(handle, number, FALSE, &item);
    }
    void enableItem(int id, bool enabled) override {
        uint32_t number = items.numberOf(id);
        if (handle && number)
            EnableMenuItem(handle, number, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
    }
    void checkItem(int id, bool checked) override {
        uint32_t number = items.numberOf(id);
        if (handle && number)
            CheckMenuItem(handle, number, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
    }
    void removeItem(int id) override {
        uint32_t number = items.numberOf(id);
        if (!handle || !number)
            return;
        // RemoveMenu: a submenu item must not take the submenu's handle
        // with it.
        if (RemoveMenu(handle, number, MF_BYCOMMAND))
            --count;
        items.forget(id);
        for (size_t i = 0; i < submenus.size(); ++i) {
            if (submenus[i].id == id) {
                submenus.erase(submenus.begin() + i);
                break;
            }
        }
    }
    int clear() override {
        if (!handle || GetMenuItemCount(handle) == -1)
            return -1;
        int removed = removeAll();
        items.clear();
        submenus.clear();
        count = 0;
        return removed;
    }
    int getCount() override { return count; }
    bool hasCommand(int command) override { return getIdOfCommand(command) != 0 || ownsNumber(command); }
    int getIdOfCommand(int command) override {
        if (command <= 0)
            return 0;
        if (items.hasNumber(uint32_t(command)))
            return items.idOf(uint32_t(command));
        for (const Submenu& submenu : submenus) {
            if (submenu.menu->hasCommand(command))
                return submenu.menu->getIdOfCommand(command);
        }
        return 0;
    }
    int findShortcut(const char* shortcut, int* command) override {
        WideString wanted(string("\t") + shortcut);
        const wchar_t* key = wide(wanted);
        size_t keyLength = size_t(lstrlenW(key));
        int total = handle ? GetMenuItemCount(handle) : 0;
        for (int position = 0; position < total; ++position) {
            wchar_t text[256] = {};
            MENUITEMINFOW item = {sizeof item};
            item.fMask = MIIM_STRING | MIIM_ID | MIIM_STATE | MIIM_SUBMENU;
            item.dwTypeData = text;
            item.cch = 255;
            if (!GetMenuItemInfoW(handle, UINT(position), TRUE, &item) || item.hSubMenu ||
                (item.fState & MFS_DISABLED))
                continue;
            size_t length = size_t(lstrlenW(text));
            if (length >= keyLength && lstrcmpiW(text + length - keyLength, key) == 0 && items.hasNumber(item.wID)) {
                if (command)
                    *command = int(item.wID);
                return items.idOf(item.wID);
            }
        }
        return 0;
    }
    int track(Point screen, int* command) override {
        if (!handle)
            return 0;
        IWindow* main = getMainWindow();
        HWND owner = main && main->getHandle() ? main->getHandle() : GetActiveWindow();
        // Held: the menu loop runs messages, whose handlers may let go of it.
        RefPtr<IMenu> held(this);
        int chosen = int(TrackPopupMenuEx(handle, TPM_RETURNCMD | TPM_NONOTIFY | TPM_VERTICAL, screen.x, screen.y,
                                          owner, nullptr));
        if (command)
            *command = chosen;
        return getIdOfCommand(chosen);
    }

private:
    struct Submenu {
        int id;
        RefPtr<IMenu> menu;
    };

    bool ownsNumber(int command) {
        return command > 0 && items.hasNumber(uint32_t(command));
    }
    // Gives the item a number and appends it; false when no number was
    // left or the platform refused.
    bool append(int id, MENUITEMINFOW& item) {
        if (!handle)
            return false;
        uint32_t number = items.assign(id);
        if (!number) {
            debugLog() << "ERROR: no free menu command number" << endl;
            return false;
        }
        item.wID = number;
        if (!InsertMenuItemW(handle, UINT(GetMenuItemCount(handle)), TRUE, &item)) {
            debugLog() << "ERROR: InsertMenuItem failed err=" << getLastErrorText() << endl;
            items.forget(id);
            return false;
        }
        ++count;
        return true;
    }
    int removeAll() {
        if (!handle)
            return 0;
        int removed = 0;
        for (int position = GetMenuItemCount(handle) - 1; position >= 0; --position) {
            if (RemoveMenu(handle, UINT(position), MF_BYPOSITION))
                ++removed;
        }
        return removed;
    }

    int count;
    HMENU handle;
    MenuItemNumbers items;
    vector<Submenu> submenus;
};

// The popup that waits for its timer: at most one. Each popup has a serial
// number, so that a handle cancels its own popup only, even when a later one
// has the same listener.
struct PendingPopup {
    RefPtr<IMenu> menu;
    Point screen;
    RefPtr<EventListener> listener;
    int value = 0;
    TimerSlot timer;
    uint64_t serial = 0;

    void clear() {
        menu = nullptr;
        listener = nullptr;
        timer.stop();
    }
};

// Never destroyed: menus and timers must not go with the static objects.
PendingPopup& pending() {
    static PendingPopup* popup = new PendingPopup;
    return *popup;
}

void openPendingPopup() {
    PendingPopup& popup = pending();
    if (!popup.menu || !popup.listener)
        return;
    RefPtr<IMenu> menu = popup.menu;
    RefPtr<EventListener> listener = popup.listener;
    int value = popup.value;
    uint64_t serial = popup.serial;
    int command = 0;
    int id = menu->track(popup.screen, &command);
    // Cancelled or replaced while the menu was open: nobody waits for this
    // answer any more.
    if (popup.serial != serial || !popup.listener)
        return;
    popup.clear();
    MenuChoice choice(id, command, value);
    listener->onEvent(&choice);
}

// Holds the listener of one popup; releasing it cancels the popup while it
// still waits.
class PopupHandle : public RefCounted {
public:
    PopupHandle(EventListener* listener, uint64_t serial) : listener(listener), serial(serial) {}
    ~PopupHandle() override {
        PendingPopup& popup = pending();
        if (popup.listener && popup.serial == serial) {
            logDebug("cm:" + getBacktraceText(100));
            popup.clear();
        }
    }

private:
    RefPtr<EventListener> listener;
    uint64_t serial;
};

}  // namespace

RefPtr<IMenu> createPopupMenu() {
    return new Menu;
}

RefPtr<IBase> showPopupMenu(IMenu* menu, const RefPtr<EventListener>& listener, Point screen, int value) {
    logDebug("sm:" + getBacktraceText(100));
    if (screen == Point()) {
        POINT cursor = {};
        GetCursorPos(&cursor);
        screen = Point(cursor.x, cursor.y);
    }
    PendingPopup& popup = pending();
    popup.menu = menu;
    popup.screen = screen;
    popup.listener = listener;
    popup.value = value;
    popup.timer.start(0, openPendingPopup);
    ++popup.serial;
    return new PopupHandle(listener, popup.serial);
}

void cancelPendingPopupMenu() {
    pending().clear();
}

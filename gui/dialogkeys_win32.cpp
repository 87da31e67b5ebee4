#include "gui/win32.h"

#include "gui/dialogkeys.h"

#include "gui/dialogkeytable.h"
#include "gui/interfacenumbers.h"
#include "gui/keyboardtargets.h"
#include "gui/mainwindow.h"
#include "gui/mnemonic.h"
#include "gui/scrollpane.h"
#include "gui/window.h"
#include "core/refptr.h"
#include "core/vector.h"

#include <richedit.h>

static_assert(keyTab == VK_TAB && keyReturn == VK_RETURN && keyEscape == VK_ESCAPE && keyLeft == VK_LEFT &&
                  keyUp == VK_UP && keyRight == VK_RIGHT && keyDown == VK_DOWN && keyF4 == VK_F4 && keyF11 == VK_F11,
              "the key table numbers keys as the platform does");
static_assert(dialogWantsArrows == DLGC_WANTARROWS && dialogWantsTab == DLGC_WANTTAB &&
                  dialogWantsAllKeys == DLGC_WANTALLKEYS && dialogHasSetSel == DLGC_HASSETSEL &&
                  dialogStatic == DLGC_STATIC,
              "the key table reads dialog codes as the platform answers them");

namespace {

bool keyHeld(int key) {
    return GetKeyState(key) < 0;
}

uint32_t dialogCode(HWND window, const MSG* message) {
    return uint32_t(SendMessageW(window, WM_GETDLGCODE, message ? message->wParam : 0, LPARAM(message)));
}

// The first tab stop of the root that answers the interface and passes the
// test; null when none does.
template <class Interface, class Test>
Interface* findTabStop(IWindow* root, Test test) {
    vector<IWindow*> stops;
    root->getTabStops(stops);
    for (IWindow* stop : stops) {
        Interface* found = queryInterface<Interface>(stop);
        if (found && test(found))
            return found;
    }
    return nullptr;
}

// The top-level window of a key's window: up through the parents while the
// window is a child (and no MDI child).
HWND rootOf(HWND window) {
    while (window) {
        LONG style = GetWindowLongW(window, GWL_STYLE);
        LONG exStyle = GetWindowLongW(window, GWL_EXSTYLE);
        if (!(style & WS_CHILD) || (exStyle & WS_EX_MDICHILD))
            return window;
        HWND parent = GetParent(window);
        if (!parent)
            return window;
        window = parent;
    }
    return nullptr;
}

// Asks the root to close, as its close box does: the window decides (the
// main window through its own closing path). Never a destroy from here.
void askToClose(IWindow* root) {
    root->send(WM_CLOSE, 0, 0);
}

// Ctrl+Z and Ctrl+Y: an edit field with the focus does its own undo (the
// key goes on to it); otherwise the root gets the command and the key is
// consumed only when the root answers that it handled it.
bool undoOrRedo(IWindow* root, UINT command, uint32_t focusCode) {
    if (focusCode & DLGC_HASSETSEL)
        return false;
    return root->send(command, 0, 0) != 0;
}

}  // namespace

bool focusControl(IWindow* control, const FocusArgs& args) {
    if (!control || !control->getHandle())
        return false;
    uint32_t code = dialogCode(control->getHandle(), nullptr);
    bool accepts = args.isAnyControl ? !(code & DLGC_STATIC) : (control->getStyle() & WS_TABSTOP) != 0;
    if (!accepts)
        return false;
    if (IButtonBarItems* items = queryInterface<IButtonBarItems>(control))
        return items->enterFocus(!args.isBackward);
    if (!control->setFocus())
        return false;
    revealInScrollPanes(control);
    if (code & DLGC_HASSETSEL)
        control->send(EM_SETSEL, 0, -1);
    return true;
}

bool focusFirst(IWindow* window) {
    vector<IWindow*> stops;
    window->getTabStops(stops);
    for (IWindow* stop : stops) {
        // Held: taking the focus runs handlers that may close windows.
        RefPtr<IWindow> held(stop);
        if (focusControl(stop))
            return true;
    }
    return false;
}

namespace {

// Every shown, enabled window under the root, depth first in z-order (the
// order of the tab stops, with the containers and captions among them).
void collectWindows(IWindow* root, vector<IWindow*>& out) {
    for (IWindow* child = root->getFirstChild(); child; child = child->getNextSibling()) {
        if (!child->isVisible() || !child->isEnabled())
            continue;
        out.push_back(child);
        collectWindows(child, out);
    }
}

}  // namespace

bool focusControlAfter(IWindow* window) {
    if (!window || !window->getHandle())
        return false;
    RefPtr<IWindow> root = windowFromHandle(rootOf(window->getHandle()));
    if (!root)
        return false;
    vector<IWindow*> all;
    collectWindows(root, all);
    vector<RefPtr<IWindow>> held;
    for (IWindow* one : all)
        held.push_back(one);
    bool after = false;
    for (IWindow* one : all) {
        if (after && !(one->getExStyle() & WS_EX_CONTROLPARENT) && focusControl(one))
            return true;
        if (one == window)
            after = true;
    }
    return false;
}

bool takeMnemonic(IWindow* root, uint32_t key) {
    vector<IWindow*> all;
    collectWindows(root, all);
    vector<RefPtr<IWindow>> held;
    for (IWindow* one : all)
        held.push_back(one);
    for (IWindow* one : all) {
        IMnemonicTarget* target = queryInterface<IMnemonicTarget>(one);
        if (target && target->takeMnemonic(key))
            return true;
    }
    return false;
}

namespace {

const wchar_t mnemonicsProperty[] = L"vesk_mnemonics";

// Every shown window under the root, enabled or not, depth first in
// z-order.
void collectShownWindows(IWindow* root, vector<RefPtr<IWindow>>& out) {
    for (IWindow* child = root->getFirstChild(); child; child = child->getNextSibling()) {
        if (!child->isVisible())
            continue;
        out.push_back(child);
        collectShownWindows(child, out);
    }
}

void assignMnemonics(IWindow* root) {
    vector<RefPtr<IWindow>> shown;
    collectShownWindows(root, shown);
    vector<IMnemonicTarget*> targets;
    for (const RefPtr<IWindow>& one : shown) {
        if (IMnemonicTarget* target = queryInterface<IMnemonicTarget>(one.get()))
            targets.push_back(target);
    }
    // The marks there are first, then the free keys in tab order.
    MnemonicKeys taken;
    for (IMnemonicTarget* target : targets)
        target->noteMnemonics(taken, false);
    for (IMnemonicTarget* target : targets)
        target->noteMnemonics(taken, true);
}

}  // namespace

void giveMnemonics(IWindow* root) {
    if (!root || !root->getHandle())
        return;
    SetPropW(root->getHandle(), mnemonicsProperty, HANDLE(1));
    assignMnemonics(root);
}

bool wantsMnemonics(IWindow* window) {
    HWND handle = window ? window->getHandle() : nullptr;
    HWND root = handle ? rootOf(handle) : nullptr;
    return root && GetPropW(root, mnemonicsProperty);
}

void refreshMnemonics(IWindow* window) {
    if (!wantsMnemonics(window))
        return;
    RefPtr<IWindow> root = windowFromHandle(rootOf(window->getHandle()));
    if (root)
        assignMnemonics(root);
}

bool cycleFocus(IWindow* root, const FocusArgs& args) {
    bool forward = !args.isBackward;
    HWND focused = GetFocus();
    if (!focused)
        return false;
    if (IWindow* focusedWindow = windowFromHandle(focused)) {
        IButtonBarItems* items = queryInterface<IButtonBarItems>(focusedWindow);
        if (items && items->moveFocus(forward))
            return true;
    }
    IWindow* current = nullptr;
    for (HWND walk = focused; walk && walk != root->getHandle(); walk = GetParent(walk)) {
        current = windowFromHandle(walk);
        if (current)
            break;
    }
    if (!current)
        return false;
    vector<IWindow*> stops;
    root->getTabStops(stops);
    size_t count = stops.size();
    if (count == 0)
        return false;
    vector<RefPtr<IWindow>> held;
    for (IWindow* stop : stops)
        held.push_back(stop);
    size_t start = count;
    for (size_t i = 0; i < count; ++i) {
        if (stops[i] == current)
            start = i;
    }
    if (start == count) {
        // Not a tab stop itself (a container, a disabled control): from the
        // first one on.
        if (focusControl(stops[0], args))
            return true;
        start = 0;
    }
    for (size_t step = 1; step < count; ++step) {
        size_t i = forward ? (start + step) % count : (start + count - step) % count;
        if (focusControl(stops[i], args))
            return true;
    }
    return false;
}

namespace {

// The combo box the focus is in (the box, or its edit field) when its
// drop-down list is open; else null.
HWND droppedComboBox(HWND focus) {
    for (HWND at = focus; at; at = (GetWindowLongW(at, GWL_STYLE) & WS_CHILD) ? GetParent(at) : nullptr) {
        wchar_t name[16];
        if (GetClassNameW(at, name, 16) && lstrcmpiW(name, L"ComboBox") == 0)
            return SendMessageW(at, CB_GETDROPPEDSTATE, 0, 0) ? at : nullptr;
    }
    return nullptr;
}

// An arrow on a radio button: the focus and the choice to the next (or
// previous) radio button of its group, past other controls, wrapping within
// the group, as in any dialog.
void stepInRadioGroup(HWND radio, bool backward) {
    HWND parent = GetParent(radio);
    HWND next = radio;
    for (int steps = 0; steps < 256; ++steps) {
        next = GetNextDlgGroupItem(parent, next, backward);
        if (!next || next == radio)
            return;
        if (dialogCode(next, nullptr) & DLGC_RADIOBUTTON)
            break;
    }
    RefPtr<IWindow> held = windowFromHandle(next);
    SetFocus(next);
    SendMessageW(next, BM_CLICK, 0, 0);
}

}  // namespace

bool moveToNextDialogControl(IWindow* container, WPARAM wParam, LPARAM lParam) {
    if (!container || !container->getHandle())
        return false;
    if (LOWORD(lParam))
        return focusControl(windowFromHandle(HWND(wParam)), FocusArgs().anyControl());
    RefPtr<IWindow> root = windowFromHandle(rootOf(container->getHandle()));
    return root && cycleFocus(root, FocusArgs().backward(wParam != 0));
}

bool dialogKeyFilter(MSG* message) {
    if ((message->message == WM_SYSKEYUP || message->message == WM_KEYUP) && message->wParam == VK_MENU) {
        // Alt let go, after a mnemonic or alone: kept from the platform,
        // which would take the window into its menu mode, deaf to every key
        // but Escape (no window of the toolkit has a menu bar).
        return windowFromHandle(rootOf(message->hwnd)) != nullptr;
    }
    if (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN)
        return false;
    HWND rootHandle = rootOf(message->hwnd);
    RefPtr<IWindow> root = windowFromHandle(rootHandle);
    if (!root)
        return false;
    // A key for a control that is not shown (a field of a page that went)
    // never lands there: the focus goes to the first control shown.
    if (!IsWindowVisible(message->hwnd) && IsWindowVisible(rootHandle)) {
        focusFirst(root);
        return true;
    }
    uint32_t key = uint32_t(message->wParam);
    if (message->message == WM_SYSKEYDOWN && key == VK_MENU && !(message->lParam & (1 << 30))) {
        // Alt goes down: captions shown since the last time get their keys.
        refreshMnemonics(root);
        return false;
    }
    if (message->message == WM_SYSKEYDOWN && key == VK_F4 && keyHeld(VK_MENU) && !keyHeld(VK_CONTROL)) {
        // Alt+F4 closes the window as its close box does, whatever control
        // has the focus (a combo box keeps the key from the platform).
        root->close();
        return true;
    }
    if (message->message == WM_SYSKEYDOWN) {
        // Alt with a letter or digit: a mnemonic (the other Alt keys stay
        // the platform's).
        bool mnemonicKey = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
        return mnemonicKey && keyHeld(VK_MENU) && !keyHeld(VK_CONTROL) && takeMnemonic(root, key);
    }
    if (key == VK_ESCAPE) {
        // The first Escape folds an open list away, as in any dialog; only
        // the next one cancels the window.
        if (HWND box = droppedComboBox(message->hwnd)) {
            SendMessageW(box, CB_SHOWDROPDOWN, FALSE, 0);
            return true;
        }
    }
    bool control = keyHeld(VK_CONTROL);
    bool shift = keyHeld(VK_SHIFT);
    uint32_t focusCode = dialogCode(message->hwnd, message);
    uint32_t rootCode = key == VK_ESCAPE ? dialogCode(rootHandle, message) : 0;
    switch (dialogKeyAction(key, control, shift, focusCode, rootCode)) {
    case DialogKeyAction::none:
        return false;
    case DialogKeyAction::nextControl:
    case DialogKeyAction::previousControl:
        // Tab from an open list takes the entry it shows, as Enter does.
        if (HWND box = droppedComboBox(message->hwnd))
            SendMessageW(box, WM_KEYDOWN, VK_RETURN, 0);
        return cycleFocus(root, FocusArgs().backward(shift));
    case DialogKeyAction::nextTab:
    case DialogKeyAction::previousTab: {
        ITabStrip* strip = findTabStop<ITabStrip>(root, [](ITabStrip*) { return true; });
        if (!strip)
            return false;
        RefPtr<IBase> held(strip);
        strip->selectNext(!shift);
        return true;
    }
    case DialogKeyAction::pressDefault: {
        IButtonBar* bar = findTabStop<IButtonBar>(root, [](IButtonBar* bar) { return bar->hasDefault(); });
        if (!bar)
            return false;
        RefPtr<IBase> held(bar);
        bar->pressDefault();
        return true;
    }
    case DialogKeyAction::cancel: {
        IButtonBar* bar = findTabStop<IButtonBar>(root, [](IButtonBar* bar) { return bar->hasCancel(); });
        if (bar) {
            RefPtr<IBase> held(bar);
            bar->pressCancel();
        } else if (root != getMainWindow()) {
            // The main window is closed only by its own commands.
            askToClose(root);
        }
        return true;
    }
    case DialogKeyAction::previousControlByArrow:
    case DialogKeyAction::nextControlByArrow: {
        bool backward = key != VK_RIGHT && key != VK_DOWN;
        if (focusCode & DLGC_RADIOBUTTON)
            stepInRadioGroup(message->hwnd, backward);
        else
            cycleFocus(root, FocusArgs().backward(backward).anyControl());
        return false;
    }
    case DialogKeyAction::undo:
        return undoOrRedo(root, EM_UNDO, focusCode);
    case DialogKeyAction::redo:
        return undoOrRedo(root, EM_REDO, focusCode);
    case DialogKeyAction::close:
        askToClose(root);
        return true;
    case DialogKeyAction::fullScreen:
        root->send(WM_KEYDOWN, VK_F11, message->lParam);
        return true;
    case DialogKeyAction::selectAll:
        SendMessageW(message->hwnd, EM_SETSEL, 0, -1);
        return true;
    }
    return false;
}

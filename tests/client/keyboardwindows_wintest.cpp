// The editor windows of the sample network under the keyboard, a table of
// them: in every window with tabs, keys typed after a change of tab (a
// click on its header, Ctrl+Tab) never reach a field of the page that went;
// in every editor, each caption and button shown has its Alt letter, no two
// alike, and Alt with a button's letter presses it.

#include "gui/win32.h"

#include "samplesession.h"

#include "client/framework/objectform.h"
#include "client/views/serversettingswindow.h"
#include "common/config.h"
#include "common/devicetypes.h"
#include "common/networktypes.h"
#include "gui/buttonbar.h"
#include "gui/keyboardtargets.h"
#include "gui/mnemonic.h"
#include "gui/tabbedpane.h"
#include "net/snmpprofile.h"

#include <string>
#include <vector>

namespace {

using sample::SampleSession;

// The editor of the first object of the type, opened as a list opens it.
template <class T>
ObjectWindow* openFirstOf(SampleSession& f) {
    AMirror* mirror = getMirror<T>(f.registry);
    REQUIRE(mirror);
    REQUIRE(f.harness.runUntil([&] { return mirror->isLoaded(); }));
    BaseObject* object = mirror->next(nullptr);
    REQUIRE(object);
    uint32_t id = object->id;
    std::string type = object->getTypeName();
    getObjectOpener(f.session.get())->openById(mirror, id, nullptr);
    WindowSettings* tracker = f.session->windowSettings();
    REQUIRE(pumpUntil([&] { return tracker->findOwner(type.c_str(), int(id)) != nullptr; }));
    return static_cast<ObjectWindow*>(tracker->findOwner(type.c_str(), int(id)));
}

ObjectWindow* openServerConfiguration(SampleSession& f) {
    AMirror* configs = getMirror<Config>(f.registry);
    REQUIRE(configs);
    uint32_t id = configs->next(nullptr)->getId();
    openServerSettings(f.session.get(), nullptr);
    WindowSettings* tracker = f.session->windowSettings();
    REQUIRE(pumpUntil([&] { return tracker->findOwner("Server Configuration", int(id)) != nullptr; }));
    return static_cast<ObjectWindow*>(tracker->findOwner("Server Configuration", int(id)));
}

struct EditorCase {
    const char* name;
    ObjectWindow* (*open)(SampleSession&);
};

const EditorCase keyboardEditors[] = {
    {"Server Configuration", &openServerConfiguration},
    {"Device", &openFirstOf<Device>},
    {"Service", &openFirstOf<Service>},
    {"Device Type", &openFirstOf<DeviceType>},
    {"Probe", &openFirstOf<Probe>},
    {"Notification", &openFirstOf<Notification>},
    {"Network", &openFirstOf<Network>},
    {"Network Map", &openFirstOf<NetworkMap>},
    {"Link", &openFirstOf<Link>},
    {"Network Map Element", &openFirstOf<NetworkMapElement>},
    {"Tool", &openFirstOf<Tool>},
    {"Data Source", &openFirstOf<DataSource>},
    {"Chart", &openFirstOf<Chart>},
    {"Function", &openFirstOf<Function>},
    {"Snmp Profile", &openFirstOf<SnmpProfile>},
};

// The editor in front, at a size that shows its rows, the pointer parked.
HWND bringForward(ObjectWindow* editor) {
    IWindow* top = editor->getTopWindow()->getWindow();
    REQUIRE(top);
    HWND frame = top->getHandle();
    SetForegroundWindow(frame);
    REQUIRE(pumpUntil([&] { return GetActiveWindow() == frame; }));
    GuiTestSession::settleWindows();
    parkMouse();
    return frame;
}

// Every shown window under the root, depth first.
void keyboardShown(IWindow* root, std::vector<RefPtr<IWindow>>& out) {
    for (IWindow* child = root->getFirstChild(); child; child = child->getNextSibling()) {
        if (!child->isVisible())
            continue;
        out.push_back(child);
        keyboardShown(child, out);
    }
}

// The Alt letters shown in the window, none twice; the captions and bars
// shown that have none although a letter of theirs is free go to `without`.
std::string checkShownMnemonics(IWindow* root, int& without) {
    std::vector<RefPtr<IWindow>> shown;
    keyboardShown(root, shown);
    std::vector<IMnemonicTarget*> targets;
    for (const RefPtr<IWindow>& window : shown) {
        if (IMnemonicTarget* target = queryInterface<IMnemonicTarget>(window.get()))
            targets.push_back(target);
    }
    MnemonicKeys all;
    std::string keys;
    std::vector<IMnemonicTarget*> keyless;
    for (IMnemonicTarget* target : targets) {
        MnemonicKeys own;
        target->noteMnemonics(own, false);
        bool any = false;
        for (uint32_t key = '0'; key <= 'Z'; ++key) {
            if (!own.has(key))
                continue;
            any = true;
            INFO("key " << char(key));
            CHECK_FALSE(all.has(key));
            all.add(key);
            keys += char(key);
        }
        if (!any)
            keyless.push_back(target);
    }
    // Offered the keys still free, a caption without a letter (":" alone)
    // takes none; one that takes one should have had it.
    without = 0;
    for (IMnemonicTarget* target : keyless) {
        MnemonicKeys offer = all;
        target->noteMnemonics(offer, true);
        MnemonicKeys own;
        target->noteMnemonics(own, false);
        for (uint32_t key = '0'; key <= 'Z'; ++key) {
            if (own.has(key)) {
                ++without;
                break;
            }
        }
    }
    return keys;
}

BOOL CALLBACK keyboardFindEdit(HWND child, LPARAM found) {
    wchar_t name[16] = {};
    GetClassNameW(child, name, 16);
    LONG style = GetWindowLongW(child, GWL_STYLE);
    if (lstrcmpiW(name, L"Edit") != 0 || !IsWindowVisible(child) || !IsWindowEnabled(child) ||
        (style & ES_READONLY) || !(style & WS_TABSTOP))
        return TRUE;
    *reinterpret_cast<HWND*>(found) = child;
    return FALSE;
}

// The first edit field shown in the frame that takes typing, or null.
HWND firstShownEdit(HWND frame) {
    HWND found = nullptr;
    EnumChildWindows(frame, keyboardFindEdit, LPARAM(&found));
    return found;
}

std::string editText(HWND edit) {
    wchar_t text[512] = {};
    GetWindowTextW(edit, text, 512);
    std::string narrow;
    for (const wchar_t* at = text; *at; ++at)
        narrow += char(*at);
    return narrow;
}

}  // namespace

TEST_CASE("Every editor: each caption and button shown has its own Alt letter, on every tab, and Alt+C cancels") {
    SampleSession f;
    for (const EditorCase& each : keyboardEditors) {
        INFO(std::string(each.name));
        ObjectWindow* editor = each.open(f);
        REQUIRE(editor);
        HWND frame = bringForward(editor);
        IWindow* top = editor->getTopWindow()->getWindow();
        TabbedPane* tabs = editor->getForm() ? editor->getForm()->getTabbedPane() : nullptr;
        int pages = tabs ? int(tabs->getTabCount()) : 1;
        for (int page = 0; page < pages; ++page) {
            CAPTURE(page);
            if (tabs) {
                if (!tabs->isTabVisible(page))
                    continue;
                // The page's captions get their letters as it shows.
                tabs->setActive(page);
                GuiTestSession::settleWindows();
            }
            // As a user looks for them: Alt down shows every caption's.
            pressKey(VK_MENU);
            int without = 0;
            std::string keys = checkShownMnemonics(top, without);
            INFO("keys " << keys);
            CHECK(without == 0);
        }
        // The buttons' letters press them: Cancel closes the window.
        pressKey('C', {VK_MENU});
        CHECK(pumpUntil([&] { return !IsWindow(frame); }));
    }
}

TEST_CASE("Every window with tabs: keys typed after a change of tab never reach a field of the page that went") {
    SampleSession f;
    for (const EditorCase& each : keyboardEditors) {
        INFO(std::string(each.name));
        for (bool byKey : {false, true}) {
            CAPTURE(byKey);
            ObjectWindow* editor = each.open(f);
            REQUIRE(editor);
            TabbedPane* tabs = editor->getForm() ? editor->getForm()->getTabbedPane() : nullptr;
            if (!tabs || tabs->getTabCount() < 2) {
                sample::closeEditor(editor);
                break;
            }
            IWindow* top = editor->getTopWindow()->getWindow();
            top->setRect(nullptr, Rect(10, 10, 900, 700), 0);
            top->layout();
            HWND frame = bringForward(editor);
            tabs->setActive(0);
            GuiTestSession::settleWindows();
            HWND field = firstShownEdit(frame);
            if (!field) {
                sample::closeEditor(editor);
                break;
            }
            RECT box;
            GetWindowRect(field, &box);
            clickAt(Point(box.left + 4, (box.top + box.bottom) / 2));
            REQUIRE(GetFocus() == field);
            std::string before = editText(field);
            if (byKey) {
                pressKey(VK_TAB, {VK_CONTROL});
            } else {
                const Rect& header = tabs->getStrip().rects[1];
                clickWindow(tabs->getWindow(), sample::centre(header));
            }
            REQUIRE(tabs->getActive() != 0);
            REQUIRE_FALSE(IsWindowVisible(field));
            typeText(u"99");
            CHECK(editText(field) == before);
            HWND focus = GetFocus();
            CHECK((focus && IsWindowVisible(focus)));
            sample::closeEditor(editor);
        }
    }
}

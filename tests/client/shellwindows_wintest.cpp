// The shell's smaller windows driven by real input: the preferences dialog
// (opened once, Ok stores, Cancel keeps), the server list pane's Save,
// Remove and choice of a saved server, the crash report's Send and close,
// and the banner's turn of pictures.

#include "gui/win32.h"

#include <shellapi.h>

#include "../common/sessionharness.h"

#include "base/programversion.h"
#include "base/widestring.h"
#include "client/framework/objectform.h"
#include "client/shell/banner.h"
#include "client/shell/crashmail.h"
#include "client/shell/crashreportwindow.h"
#include "client/shell/mainwindow.h"
#include "client/shell/serverlistpane.h"
#include "client/shell/trayicon.h"
#include "common/registertypes.h"
#include "gui/buttonbar.h"
#include "gui/editcontrol.h"
#include "gui/interfacenumbers.h"
#include "gui/table.h"
#include "gui/topwindow.h"
#include "gui/window.h"
#include "gui/windowsettings.h"

#include "gui/guiharness.h"
#include "gui/guiinput.h"
#include "core/stdtext.h"

#include <doctest/doctest.h>

#include <unistd.h>

#include <string>

namespace {

bool takeQuitMessage() {
    MSG message;
    bool posted = false;
    while (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
        posted = true;
    return posted;
}

// Replaces the text of a form field by typing.
void shellWindowsTypeInto(ITextControl* field, const std::u16string& typed) {
    clickWindow(queryInterface<IWindow>(field), Point(4, 4));
    REQUIRE(pumpUntil([&] { return queryInterface<IWindow>(field)->hasFocus(); }));
    field->setSelection(0, -1);
    if (typed.empty())
        pressKey(VK_DELETE);
    else
        typeText(typed);
}

// A main window without a server: autoConnect off, the server list shown.
struct IdleWindow {
    IdleWindow() : path("shellwindows-" + std::to_string(getpid()) + ".viw") {
        registerTypesOnce();
        ShellSettings* settings = new ShellSettings;
        settings->preferences.autoConnect = false;
        settings->preferences.hideTrayIcon = true;
        MainWindowStart start;
        start.settings = settings;
        start.settingsPath = path.c_str();
        main = MainWindow::open(start, SW_SHOWNORMAL);
        REQUIRE(main);
        main->getWindow()->setRect(nullptr, Rect(40, 40, 740, 600), 0);
        SetForegroundWindow(main->getWindow()->getHandle());
        REQUIRE(pumpUntil([&] { return main->getServerListPane() != nullptr; }));
    }
    ~IdleWindow() {
        if (main->getWindow()->getHandle())
            main->getWindow()->destroy();
        releaseShellMainWindow();
        takeQuitMessage();
        remove(path.c_str());
    }
    std::string path;
    RefPtr<MainWindow> main;
};

// The frame's read-only report field: the edit whose text starts with the
// report's first word.
BOOL CALLBACK crashReportFindText(HWND child, LPARAM data) {
    wchar_t kind[16] = {};
    wchar_t start[10] = {};
    GetClassNameW(child, kind, 16);
    GetWindowTextW(child, start, 10);
    if (lstrcmpiW(kind, L"EDIT") != 0 || lstrcmpW(start, L"exception") != 0)
        return TRUE;
    *reinterpret_cast<HWND*>(data) = child;
    return FALSE;
}

HFONT crashReportTextFont(HWND frame) {
    HWND found = nullptr;
    EnumChildWindows(frame, crashReportFindText, LPARAM(&found));
    return found ? HFONT(SendMessageW(found, WM_GETFONT, 0, 0)) : nullptr;
}

}  // namespace

TEST_CASE("preferences: opened once; Ok stores the flags and the status line goes, Cancel keeps them") {
    GuiTestSession gui;
    IdleWindow idle;
    MainWindow* main = idle.main;
    ClientPreferences& preferences = main->getSettings()->preferences;
    REQUIRE(main->getStatusBar());
    struct Case {
        WORD closeKey;
        bool stored;
    } cases[] = {{VK_ESCAPE, false}, {VK_RETURN, true}};
    for (const Case& c : cases) {
        CAPTURE(c.closeKey);
        clickItem(main->getToolbar(), MainWindow::preferencesItem);
        REQUIRE(pumpUntil([&] { return main->getWindowSettings()->windowCount() == 1; }));
        clickItem(main->getToolbar(), MainWindow::preferencesItem);
        GuiTestSession::settleWindows();
        CHECK(main->getWindowSettings()->windowCount() == 1);
        HWND dialog = FindWindowW(nullptr, L"Preferences");
        REQUIRE(dialog);
        SetForegroundWindow(dialog);
        REQUIRE(pumpUntil([&] { return GetForegroundWindow() == dialog; }));
        // The sixth box, "Status Bar", toggled by the keyboard.
        GuiTestSession::settleWindows();
        for (int i = 0; i < 5; ++i)
            pressKey(VK_TAB);
        pressKey(VK_SPACE);
        GuiTestSession::settleWindows();
        pressKey(c.closeKey);
        REQUIRE(pumpUntil([&] { return main->getWindowSettings()->windowCount() == 0; }));
        CHECK(preferences.statusBar == !c.stored);
        CHECK(preferences.autoConnect == false);
        CHECK(preferences.autoReconnect);
    }
    // The next status text takes the status line away.
    REQUIRE(pumpUntil([&] { return main->getStatusBar() == nullptr; }));
}

TEST_CASE("the server list: a saved server chosen fills the form; Save adds or replaces by address and user") {
    GuiTestSession gui;
    IdleWindow idle;
    ServerListPane* pane = idle.main->getServerListPane();
    ServerList* servers = idle.main->getSettings()->servers;
    TypedMap<ServerEntry>* saved = servers->savedEntries();
    struct Step {
        const char16_t* address;
        const char16_t* user;
        size_t savedAfter;
    } steps[] = {
        {u"10.0.0.1", u"admin", 1},
        {u"10.0.0.1", u"operator", 2},  // another user: a second entry
        {u"10.0.0.1", u"admin", 2},     // the same address and user: replaced
    };
    for (const Step& step : steps) {
        shellWindowsTypeInto(pane->getAddressField(), step.address);
        shellWindowsTypeInto(pane->getUserField(), step.user);
        clickItem(pane->getButtons(), ServerListPane::saveItem);
        REQUIRE(pumpUntil([&] { return saved->size() == step.savedAfter; }));
    }
    REQUIRE(pumpUntil([&] { return pane->getTable()->getRowCount() == 2; }));
    // The second row into the form.
    Table* table = pane->getTable();
    TableRow* second = table->rowAtIndex(1);
    REQUIRE(second);
    uint32_t secondId = second->id();
    table->selectItem(secondId);
    REQUIRE(pumpUntil([&] { return text(pane->getUserField()->getText()) == text(saved->get(secondId)->username); }));
    // Remove takes the selected entry away.
    clickItem(pane->getButtons(), ServerListPane::removeItem);
    REQUIRE(pumpUntil([&] { return saved->size() == 1; }));
    CHECK(saved->get(secondId) == nullptr);
    // A port that is no number stops Connect with a message.
    shellWindowsTypeInto(pane->getPortField(), u"80x");
    clickItem(pane->getButtons(), ServerListPane::connectItem);
    HWND box = nullptr;
    REQUIRE(pumpUntil([&] { return (box = FindWindowW(nullptr, L"Error in Port")) != nullptr; }));
    CHECK(!servers->connectRequested);
    CHECK(idle.main->getSession()->state() == SessionDisconnected);
    SetForegroundWindow(box);
    REQUIRE(pumpUntil([&] { return GetForegroundWindow() == box; }));
    pressKey(VK_RETURN);
    REQUIRE(pumpUntil([&] { return !IsWindow(box); }));
}

TEST_CASE("the server form's port: base 10 from 0 to 65535 (empty is 0), nothing else") {
    GuiTestSession gui;
    IdleWindow idle;
    ServerListPane* pane = idle.main->getServerListPane();
    ServerEntry* entry = idle.main->getSettings()->servers->defaultEntry();
    struct Case {
        const char16_t* text;
        bool valid;
        int32_t port;
    } cases[] = {{u"0", true, 0},          {u"2210", true, 2210}, {u"65535", true, 65535}, {u"65536", false, 0},
                 {u"99999", false, 0},     {u"", true, 0},        {u"-1", false, 0},       {u"22 10", false, 0},
                 {u"0x10", false, 0},      {u"8o", false, 0}};
    for (const Case& c : cases) {
        std::u16string typed(c.text);
        CAPTURE(std::string(typed.begin(), typed.end()));
        entry->portSecure = 7;
        shellWindowsTypeInto(pane->getPortField(), c.text);
        // Saved as a person saves it: the focus leaves the field first.
        clickItem(pane->getButtons(), ServerListPane::saveItem);
        HWND box = nullptr;
        bool refused = pumpUntil([&] { return (box = FindWindowW(nullptr, L"Error in Port")) != nullptr; }, 500);
        CHECK(refused == !c.valid);
        if (refused) {
            CHECK(entry->portSecure == 7);
            SetForegroundWindow(box);
            REQUIRE(pumpUntil([&] { return GetForegroundWindow() == box; }));
            pressKey(VK_RETURN);
            REQUIRE(pumpUntil([&] { return !IsWindow(box); }));
        } else {
            CHECK(entry->portSecure == c.port);
        }
    }
}

TEST_CASE("the crash report: the head on the clipboard; Send mails the report with an empty comment, closing nothing") {
    GuiTestSession gui;
    const std::string report = "exception c0000005 at 0x1234\r\nthread main\r\nstack:\r\n0x1234 vesk!main";
    struct Case {
        int button;
        bool mailed;
    } cases[] = {{1, true}, {2, false}};
    for (const Case& c : cases) {
        CAPTURE(c.button);
        std::string link;
        CrashReportStart start;
        start.text = report.c_str();
        start.recipient = "reports@example.test";
        start.version = "1.0";
        start.openLink = [&](const string& opened) { link = std::string(opened.c_str(), opened.size()); };
        RefPtr<TopWindow> frame = openCrashReportWindow(start);
        REQUIRE(frame);
        IWindow* window = frame->getWindow();
        CHECK(text(window->getText()) == "The Vesk 1.0 Crash Report");
        CHECK((GetWindowLongW(window->getHandle(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0);
        // The report's fixed-pitch font lives as long as its field.
        HFONT font = crashReportTextFont(window->getHandle());
        REQUIRE(font);
        REQUIRE(GetObjectType(font) == OBJ_FONT);
        LOGFONTW described = {};
        GetObjectW(font, sizeof described, &described);
        CHECK((described.lfPitchAndFamily & 3) == FIXED_PITCH);
        REQUIRE(OpenClipboard(nullptr));
        HANDLE data = GetClipboardData(CF_UNICODETEXT);
        REQUIRE(data);
        std::string copied = wideToUtf8(static_cast<const char16_t*>(GlobalLock(data))).c_str();
        GlobalUnlock(data);
        CloseClipboard();
        CHECK(copied == "exception c0000005 at 0x1234\r\nthread main\r\n");
        if (c.button == 1) {
            // "Send", the first item of the bar on the frame's right.
            IWindow* right = frame->getRight();
            REQUIRE(right);
            clickWindow(right, Point(right->getClientRect().width() / 2, 12));
        } else {
            PostMessageW(window->getHandle(), WM_CLOSE, 0, 0);
        }
        REQUIRE(pumpUntil([&] { return !window->getHandle(); }));
        takeQuitMessage();
        if (c.mailed)
            CHECK(link == text(crashMailLink("reports@example.test", "1.0", "", report.c_str())));
        else
            CHECK(link.empty());
    }
}

TEST_CASE("the banner shows its four pictures in turn and starts again with the first") {
    GuiTestSession gui;
    RefPtr<TopWindow> frame = createTopWindow(nullptr, "Banner", nullptr, 0, 0, true, Point(400, 100));
    RefPtr<Banner> banner = createBanner(frame);
    frame->setTop(banner);
    int seen[5];
    for (int i = 0; i < 5; ++i) {
        seen[i] = banner->shownIndex();
        banner->rotate();
    }
    CHECK(seen[0] == 0);
    CHECK(seen[1] == 1);
    CHECK(seen[3] == 3);
    CHECK(seen[4] == 0);
    CHECK(banner->getPreferredSize(0, 0).y == 40);
    CHECK(banner->getPreferredSize(0, 0).x == 230);
    frame->getWindow()->destroy();
}

namespace {

// The tray icon's calls: whether the icon was last shown (or hidden).
int trayHidden = -1;
int recordTrayCall(unsigned long message, void* data) {
    const NOTIFYICONDATAW* record = static_cast<const NOTIFYICONDATAW*>(data);
    if (message == NIM_MODIFY && (record->uFlags & NIF_STATE) && (record->dwStateMask & NIS_HIDDEN))
        trayHidden = (record->dwState & NIS_HIDDEN) ? 1 : 0;
    return 1;
}

}  // namespace

TEST_CASE("a double click on the tray icon hides the frame to the notification area, a second brings it back") {
    GuiTestSession gui;
    NotifyIconCall old = setNotifyIconCall(&recordTrayCall);
    {
        IdleWindow idle;
        MainWindow* main = idle.main;
        HWND frame = main->getWindow()->getHandle();
        // With hideTrayIcon set, the icon stays hidden while the frame shows.
        CHECK(trayHidden == 1);
        SendMessageW(frame, MainWindow::trayMessage, 0, WM_LBUTTONDBLCLK);
        REQUIRE(pumpUntil([&] { return !IsWindowVisible(frame); }));
        CHECK(main->isHidden());
        CHECK(trayHidden == 0);
        SendMessageW(frame, MainWindow::trayMessage, 0, WM_LBUTTONDBLCLK);
        REQUIRE(pumpUntil([&] { return IsWindowVisible(frame) && !IsIconic(frame); }));
        CHECK(!main->isHidden());
        CHECK(trayHidden == 1);
        // The balloon's click shows it too.
        main->getSettings()->preferences.hideOnMinimize = false;
        SendMessageW(frame, MainWindow::trayMessage, 0, WM_LBUTTONDBLCLK);
        REQUIRE(pumpUntil([&] { return IsIconic(frame); }));
        CHECK(!main->isHidden());
        SendMessageW(frame, MainWindow::trayMessage, 0, 0x405);
        REQUIRE(pumpUntil([&] { return !IsIconic(frame); }));
    }
    setNotifyIconCall(old);
}

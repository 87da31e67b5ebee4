// The transfers window over a client session's transfer list against the
// protocol test server's file store, driven by the mouse and keys: its row
// menu offers "Cancel" only for a transfer in process, "Remove" for any,
// "Cleanup" removes the ended ones, and "Close window when all transfers
// finished" closes it once nothing runs, also when restored with it set.
#include "gui/win32.h"

#include "../common/sessionharness.h"
#include "../gui/guiharness.h"
#include "../gui/guiinput.h"

#include "client/framework/objecttable.h"
#include "client/session/clientsession.h"
#include "client/views/transferswindow.h"
#include "common/basetypes.h"
#include "common/filesystem.h"
#include "common/filetools.h"
#include "common/mirrorregistry.h"
#include "gui/buttonbar.h"
#include "gui/cellrenderer.h"
#include "gui/checkbox.h"
#include "gui/interfacenumbers.h"
#include "gui/table.h"
#include "gui/tablecolumn.h"
#include "gui/tableheader.h"
#include "gui/tablerow.h"
#include "gui/topwindow.h"
#include "gui/window.h"
#include "gui/windowsettings.h"

#include <string>
#include <vector>

namespace {

// "File" is type 30: file 5 downloads at once, the open of file 6 is never
// answered (it stays in process until cancelled).
std::string transfersWindowScenario() {
    return R"({"plugins": ["sessionserver.py", "mirrortable.py", "filestoreserver.py"], "connections": 1,
  "onConnect": [{"fileStore": {"type": 30, "files": [
      {"sys-id": 5, "sys-name": "notes.txt", "parentID": -1, "type": 0, "content": {"text": "hello"}},
      {"sys-id": 6, "sys-name": "stalled.bin", "parentID": -1, "type": 0, "content": {"pattern": 5000}}]}}],
  "handlers": [)" +
           loginHandlers("", R"(, ["File", 30])") + R"(,
    {"match": {"sys-cmd": 2, "sys-type": 30}, "actions": [{"tablePage": {}}]},
    {"match": {"sys-cmd": 65539, "sys-id": 6}, "actions": []},
    {"match": {"sys-cmd": 65539}, "actions": [{"fileStoreCommand": {}}]},
    {"match": {"sys-cmd": 65540}, "actions": [{"fileStoreCommand": {}}]},
    {"match": {"sys-cmd": 65541}, "actions": [{"fileStoreCommand": {}}]}
  ]})";
}

// The texts of the menu that shows next, then the keys typed into it.
std::vector<std::string>& transfersWindowMenuTexts() {
    static std::vector<std::string> texts;
    return texts;
}
std::vector<WORD>& menuKeys() {
    static std::vector<WORD> keys;
    return keys;
}

void CALLBACK readMenuWhenShown(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND menuWindow = FindWindowW(L"#32768", nullptr);
    if (!menuWindow || !IsWindowVisible(menuWindow))
        return;
    KillTimer(nullptr, timer);
    HMENU menu = HMENU(SendMessageW(menuWindow, 0x01E1 /* MN_GETHMENU */, 0, 0));
    transfersWindowMenuTexts().clear();
    for (int index = 0; menu && index < GetMenuItemCount(menu); ++index) {
        char16_t text[128] = {};
        GetMenuStringW(menu, UINT(index), (LPWSTR)text, 128, MF_BYPOSITION);
        std::string utf8;
        for (char16_t* c = text; *c; ++c)
            utf8 += char(*c);
        if (!utf8.empty())
            transfersWindowMenuTexts().push_back(utf8);
    }
    std::vector<INPUT> inputs;
    for (WORD key : menuKeys()) {
        inputs.push_back(keyInput(key, false));
        inputs.push_back(keyInput(key, true));
    }
    SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
}

struct TransfersWindowFixture {
    TransfersWindowFixture() : server(transfersWindowScenario()) {
        registerTypesOnce();
        session = new ClientSession;
        RefPtr<ServerEntry> entry = new ServerEntry;
        entry->mode = int32_t(ServerMode::plain);
        entry->address = "127.0.0.1";
        entry->port = server.port;
        session->connect(entry, [](SessionState) {});
        REQUIRE(harness.runUntil([&] { return session->state() == SessionConnected; }, 20000));
        folder = "transferswindow-wine\\";
        deleteNode(folder);
        REQUIRE(createDirectory(folder));
    }
    ~TransfersWindowFixture() {
        session->windowSettings()->closeAll();
        session->disconnect();
        GuiTestSession::settleWindows();
        deleteNode(folder);
    }
    TransferList* list() { return session->transferList(); }
    TransfersView* view() {
        return static_cast<TransfersView*>(session->windowSettings()->findOwner("transfer", 0));
    }
    // Right-clicks the transfer's row and answers the menu's texts after
    // typing the keys into it.
    std::vector<std::string> rowMenu(uint32_t id, std::vector<WORD> keys) {
        Table* table = view()->getTable()->getTable();
        // The window shown and laid out before the click, also on a loaded
        // machine.
        GuiTestSession::settleWindows();
        REQUIRE(pumpUntil([&] { return table->getWindow()->isVisible() && table->findRow(id); }));
        TableRow* row = table->findRow(id);
        REQUIRE(row);
        Rect rect = table->rowRect(row);
        menuKeys() = keys;
        transfersWindowMenuTexts().clear();
        SetTimer(nullptr, 0, 40, readMenuWhenShown);
        clickWindow(table->getWindow(), Point(rect.left + 20, (rect.top + rect.bottom) / 2), MouseButton::right);
        pumpUntil([] { return !transfersWindowMenuTexts().empty(); }, 10000);
        GuiTestSession::settleWindows();
        return transfersWindowMenuTexts();
    }
    void clickCleanup() {
        ButtonBar* bar = view()->getTable()->getMainBar();
        Rect rect = bar->getItemRect(TransfersView::commandCleanup);
        IWindow* window = queryInterface<IWindow>(bar);
        clickWindow(window, Point((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
        GuiTestSession::settleWindows();
    }

    LinkHarness harness;
    GuiTestSession gui;
    TestServerProcess server;
    RefPtr<ClientSession> session;
    string folder;
};

bool contains(const std::vector<std::string>& texts, const char* text) {
    for (const std::string& entry : texts)
        if (entry == text)
            return true;
    return false;
}

}  // namespace

TEST_CASE("transfers window: Cancel only in process, Remove, Cleanup of the ended ones") {
    TransfersWindowFixture f;
    uint32_t done = f.list()->download(TransferList::serverStore, true, 5, f.folder + "notes.txt");
    uint32_t stalled = f.list()->download(TransferList::serverStore, true, 6, f.folder + "stalled.bin");
    REQUIRE(f.harness.runUntil([&] {
        return f.list()->find(done)->state == TransferState::done &&
               f.list()->find(stalled)->state == TransferState::inProcess;
    }));
    openTransfersWindow(f.session);
    REQUIRE(f.view());
    parkMouse();
    GuiTestSession::settleWindows();
    IWindow* window = f.view()->getFrame()->getWindow();
    CHECK(std::string(window->getText().c_str()) == "Transfers");
    CHECK(f.view()->getTable()->getTable()->getRowCount() == 2);
    // It opens with every column whole beside the vertical bar: the
    // progress is not behind a horizontal one.
    Table* table = f.view()->getTable()->getTable();
    CHECK(table->getHeader()->visibleWidth() <= table->getWindow()->getClientRect().width());
    // The Status column shows each state's text.
    Table* rows = f.view()->getTable()->getTable();
    auto statusOf = [rows](uint32_t id) {
        rows->reloadIfNeeded();
        TableRow* row = rows->findRow(id);
        TableHeader* header = rows->getHeader();
        for (uint32_t column = 0; row && column < header->columnCount(); ++column)
            if (header->column(column)->getTitle() == "Status")
                return std::string(header->column(column)->getRenderer()->getText(row->object.get()).c_str());
        return std::string();
    };
    CHECK(statusOf(done) == "done");
    CHECK(statusOf(stalled) == "in process");
    // A second open only brings it forward.
    TransfersView* first = f.view();
    openTransfersWindow(f.session);
    CHECK(f.view() == first);
    CHECK(f.session->windowSettings()->windowCount() == 1);

    std::vector<std::string> doneMenu = f.rowMenu(done, {VK_ESCAPE});
    CHECK(contains(doneMenu, "Remove"));
    CHECK_FALSE(contains(doneMenu, "Cancel"));
    // The first entry of the stalled transfer's menu is Cancel.
    std::vector<std::string> stalledMenu = f.rowMenu(stalled, {VK_DOWN, VK_RETURN});
    REQUIRE(!stalledMenu.empty());
    CHECK(stalledMenu[0] == "Cancel");
    CHECK(contains(stalledMenu, "Remove"));
    REQUIRE(pumpUntil([&] { return f.list()->find(stalled)->state == TransferState::canceled; }));
    CHECK_FALSE(contains(f.rowMenu(stalled, {VK_ESCAPE}), "Cancel"));
    CHECK(statusOf(stalled) == "canceled");

    // One in process and one queued behind it stay through Cleanup; the
    // done and the canceled go, from the list and from the table.
    uint32_t running = f.list()->download(TransferList::serverStore, false, 6, f.folder + "again.bin");
    uint32_t queued = f.list()->download(TransferList::serverStore, false, 6, f.folder + "later.bin");
    f.harness.runFor(100);
    REQUIRE(f.list()->find(running)->state == TransferState::inProcess);
    REQUIRE(f.list()->find(queued)->state == TransferState::queued);
    CHECK(statusOf(queued) == "queued");
    f.clickCleanup();
    CHECK(f.list()->find(done) == nullptr);
    CHECK(f.list()->find(stalled) == nullptr);
    CHECK(f.list()->find(running) != nullptr);
    CHECK(f.list()->find(queued) != nullptr);
    CHECK(f.view()->getTable()->getTable()->getRowCount() == 2);
    CHECK(f.view()->getTable()->getTable()->findRow(done) == nullptr);

    // Remove from the menu (its second entry: a queued one has no Cancel).
    std::vector<std::string> queuedMenu = f.rowMenu(queued, {VK_DOWN, VK_RETURN});
    REQUIRE(!queuedMenu.empty());
    CHECK(queuedMenu[0] == "Remove");
    CHECK(pumpUntil([&] { return f.list()->find(queued) == nullptr; }));
    CHECK(f.view()->getTable()->getTable()->getRowCount() == 1);
}

TEST_CASE("transfers window: closes when all transfers finished only while the box is checked") {
    TransfersWindowFixture f;
    uint32_t stalled = f.list()->download(TransferList::serverStore, true, 6, f.folder + "stalled.bin");
    REQUIRE(f.harness.runUntil([&] { return f.list()->find(stalled)->state == TransferState::inProcess; }));
    openTransfersWindow(f.session);
    REQUIRE(f.view());
    RefPtr<TransfersView> view = f.view();
    CheckBox* box = view->getCheckBox();
    REQUIRE(box);
    CHECK(std::string(view->getFrame()->getWindow()->getText().c_str()) == "Transfers");
    clickWindow(box->getWindow(), Point(6, box->getWindow()->getClientRect().height() / 2));
    GuiTestSession::settleWindows();
    REQUIRE(view->closesWhenFinished());

    // A transfer that ends while another runs leaves it open.
    uint32_t done = f.list()->download(TransferList::serverStore, true, 5, f.folder + "notes.txt");
    REQUIRE(f.harness.runUntil([&] { return f.list()->find(done)->state == TransferState::done; }));
    pumpFor(300);
    CHECK_FALSE(view->isClosed());
    // The last one ends: it closes about 100 ms later.
    f.list()->cancel(stalled);
    CHECK(pumpUntil([&] { return view->isClosed(); }, 2000));
    CHECK(f.session->windowSettings()->findOwner("transfer", 0) == nullptr);

    // Opened again, it comes back with the box checked and, nothing to
    // transfer, closes by itself.
    f.list()->removeFinished();
    openTransfersWindow(f.session);
    RefPtr<TransfersView> again = f.view();
    REQUIRE(again);
    CHECK(again->getCheckBox()->isChecked());
    CHECK(pumpUntil([&] { return again->isClosed(); }, 2000));

    // Unchecked it stays open.
    Message state;
    state.setBool("closeWhenFinished", false);
    RefPtr<TransfersView> plain = new TransfersView(f.session, nullptr);
    plain->loadState(state);
    pumpFor(300);
    CHECK_FALSE(plain->isClosed());
}

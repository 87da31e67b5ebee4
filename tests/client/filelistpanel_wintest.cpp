// The server files lists over a client session on the protocol test
// server's file store: the "All" tab and the "Images" window show the
// folders as a tree, without temporary, compressed or executable files and
// with only the folders that hold a picture; Add imports through the
// import dialog of the kind (a second press brings that dialog forward);
// Paste uploads another program's file list into the selected folder; a
// row dragged onto a folder row is uploaded into that folder; both ask first
// beside a file of the same name, and a Replace keeps the old file until the
// new one is stored; Copy gives another program the downloaded file.
#include "gui/win32.h"

#include "../common/sessionharness.h"
#include "../gui/guiharness.h"
#include "../gui/guiinput.h"
#include "../gui/recordingowner.h"
#include "../gui/screenshot.h"
#include "filedialoginput.h"

#include "base/function.h"
#include "client/framework/clipboard.h"
#include "client/framework/objecttable.h"
#include "client/framework/sessionclipboard.h"
#include "client/session/clientsession.h"
#include "client/views/filelistpanel.h"
#include "common/basetypes.h"
#include "common/filesystem.h"
#include "common/filetools.h"
#include "common/mirrorregistry.h"
#include "gui/buttonbar.h"
#include "gui/labels.h"
#include "gui/messagebox.h"
#include "gui/messageboxlayout.h"
#include "gui/table.h"
#include "gui/window.h"
#include "gui/windowsettings.h"

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// What another program reads of the display's clipboard in that form
// (empty when it holds none).
std::string otherProgramReads(const char* target) {
    std::string text;
    FILE* pipe = popen(("timeout 5 xclip -o -selection clipboard -t " + std::string(target) + " 2>/dev/null").c_str(),
                       "r");
    if (!pipe)
        return text;
    char buffer[512];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        text.append(buffer, got);
    pclose(pipe);
    return text;
}

// "File" is type 30. Folders docs (1), maps (2) > icons (3) > router.png
// (4), empty (10); docs holds readme.txt (5); at the top a compressed (6),
// an executable (7), a temporary file (8) and a sound (9). Step 1 turns
// readme.txt into a picture inside "empty". `faults`: handlers that come
// first (each followed by a comma).
std::string scenario(const std::string& faults = std::string()) {
    return R"({"plugins": ["sessionserver.py", "mirrortable.py", "filestoreserver.py"], "connections": 1,
  "onConnect": [{"fileStore": {"type": 30, "files": [
      {"sys-id": 1, "sys-name": "docs", "parentID": -1, "type": 11, "content": {"text": ""}},
      {"sys-id": 2, "sys-name": "maps", "parentID": -1, "type": 11, "content": {"text": ""}},
      {"sys-id": 3, "sys-name": "icons", "parentID": 2, "type": 11, "content": {"text": ""}},
      {"sys-id": 4, "sys-name": "router.png", "parentID": 3, "type": 1, "content": {"pattern": 1536}},
      {"sys-id": 5, "sys-name": "readme.txt", "parentID": 1, "type": 0, "content": {"text": "read me"}},
      {"sys-id": 6, "sys-name": "firmware.gz", "parentID": -1, "type": 7, "content": {"text": "gz"}},
      {"sys-id": 7, "sys-name": "setup.exe", "parentID": -1, "type": 8, "content": {"text": "MZ"}},
      {"sys-id": 8, "sys-name": "half.tmp", "parentID": -1, "type": 0, "temporary": true, "content": {"text": "t"}},
      {"sys-id": 9, "sys-name": "alert.wav", "parentID": -1, "type": 2, "content": {"pattern": 3000000}},
      {"sys-id": 10, "sys-name": "empty", "parentID": -1, "type": 11, "content": {"text": ""}}]}}],
  "handlers": [)" + faults +
           loginHandlers("", R"(, ["File", 30])") + R"(,
    {"match": {"sys-cmd": 2, "sys-type": 30}, "actions": [{"tablePage": {}}]},
    {"match": {"sys-cmd": 70001}, "actions": [{"reply": {}},
        {"fileChange": {"id": 5, "fields": {"type": 1, "parentID": 10}}}]},
    {"match": {"sys-cmd": 5, "sys-id": 5}, "actions": [{"reply": {}}, {"fileRemove": 5}]},
    {"match": {"sys-cmd": 4, "sys-type": 30}, "actions": [{"tableCommand": {}}]},
    {"match": {"sys-cmd": 65537}, "actions": [{"fileStoreCommand": {}}]},
    {"match": {"sys-cmd": 65538}, "actions": [{"fileStoreCommand": {}}]},
    {"match": {"sys-cmd": 65539}, "actions": [{"fileStoreCommand": {}}]},
    {"match": {"sys-cmd": 65540}, "actions": [{"fileStoreCommand": {}}]},
    {"match": {"sys-cmd": 65541}, "actions": [{"fileStoreCommand": {}}]},
    {"match": {"sys-cmd": 65542}, "actions": [{"fileStoreCommand": {}}]}
  ]})";
}

// The program's way of handing downloaded files to the clipboard.
class ClipboardWindows : public SessionWindows {
public:
    RefPtr<TransferClipboard> transferClipboard() override { return createTransferClipboard(); }
};

struct FileListFixture {
    explicit FileListFixture(const std::string& faults = std::string()) : server(scenario(faults)) {
        registerTypesOnce();
        session = new ClientSession(new ClipboardWindows);
        RefPtr<ServerEntry> entry = new ServerEntry;
        entry->mode = int32_t(ServerMode::plain);
        entry->address = "127.0.0.1";
        entry->port = server.port;
        session->connect(entry, [](SessionState) {});
        REQUIRE(harness.runUntil([&] { return session->state() == SessionConnected; }, 20000));
        AMirror* files = getMirror<File>(session->registry());
        REQUIRE(files);
        REQUIRE(harness.runUntil([&] { return files->isLoaded(); }));
        top = owner->createTopLevel(Rect(40, 40, 440, 340));
        panel = new FilePanel(session, top);
        panel->body()->getWindow()->setRect(nullptr, Rect(0, 0, 400, 300), 0);
        local = getCurrentDirectory() + "filelist-wine\\";
        deleteNode(local);
        REQUIRE(createDirectory(local));
    }
    ~FileListFixture() {
        panel = nullptr;
        top->destroy();
        session->windowSettings()->closeAll();
        session->disconnect();
        GuiTestSession::settleWindows();
        deleteNode(local);
    }
    FileListPanel* all() { return static_cast<FileListPanel*>(panel->tab(0)); }
    // "parent/name" of each row a list shows (top rows by name alone),
    // sorted.
    static std::vector<std::string> rows(FileListPanel* list) {
        std::vector<std::string> names;
        IEnum* shown = list->getTable()->getShownRows();
        for (BaseObject* row = shown->next(nullptr); row; row = shown->next(row)) {
            uint32_t parent = shown->getParentId(row);
            BaseObject* above = parent == BaseObject::noId ? nullptr : shown->get(parent);
            names.push_back((above ? std::string(above->name.c_str()) + "/" : std::string()) + row->name.c_str());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    Point rowPoint(FileListPanel* list, uint32_t id) {
        Table* table = list->getTable()->getTable();
        TableRow* row = table->findRow(id);
        REQUIRE(row);
        Rect rect = table->rowRect(row);
        return table->getWindow()->clientToScreen(Point(rect.left + 60, (rect.top + rect.bottom) / 2));
    }
    // Expands every folder, so that every row shows.
    void expandAll(FileListPanel* list) {
        Table* table = list->getTable()->getTable();
        table->setCollapsedItems(vector<uint32_t>());
        GuiTestSession::settleWindows();
    }
    // The names of the files the folder holds, sorted.
    std::vector<std::string> namesIn(uint32_t folder) {
        std::vector<std::string> names;
        AMirror* files = getMirror<File>(session->registry());
        for (BaseObject* at = files->next(nullptr); at; at = files->next(at))
            if (static_cast<File*>(at)->parentID == folder)
                names.push_back(at->name.c_str());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Waits for the open box of the list, checks that it is the list's,
    // speaks of `words` (each) and answers it with the button.
    void answerBox(const function<MessageBox*()>& box, const std::vector<std::string>& words, uint32_t answer) {
        REQUIRE(pumpUntil([&] { return box() && box()->getWindow()->isVisible(); }));
        RefPtr<MessageBox> shown = box();
        std::string text = shown->getLabel()->getText().c_str();
        INFO(text);
        CHECK(std::string(shown->getWindow()->getText().c_str()) == "Paste Files");
        for (const std::string& word : words)
            CHECK(text.find(word) != std::string::npos);
        CHECK(GetWindow(shown->getWindow()->getHandle(), GW_OWNER) == top->getHandle());
        clickItem(shown->getButtons(), answer);
        REQUIRE(pumpUntil([&] { return !shown->getWindow()->getHandle(); }));
    }
    // A readme.txt of our own (8 bytes) on the clipboard, for a paste beside
    // the server's in docs (1), every folder of the list shown.
    void copyLocalReadme(FileListPanel* list) {
        writeLocal("readme.txt", "new text");
        getClipboard()->copyFiles(vector<string>{local + "readme.txt"});
        ButtonBar* bar = list->getTable()->getMainBar();
        REQUIRE(pumpUntil([&] { return bar->isItemEnabled(FileListPanel::buttonPaste); }));
        expandAll(list);
    }
    // "name in parent, bytes" of each upload the server stored.
    std::vector<std::string> stored() {
        std::vector<std::string> uploads;
        for (const std::string& line : server.records("fileStored")) {
            std::string name = recordValue(line, "name");
            if (name.size() >= 2 && name[0] == '"')
                name = name.substr(1, name.size() - 2);
            uploads.push_back(name + " in " + recordValue(line, "parent") + ", " + recordValue(line, "bytes"));
        }
        std::sort(uploads.begin(), uploads.end());
        return uploads;
    }
    void writeLocal(const char* name, const std::string& text) {
        FILE* out = fopen(filesystem::unixPath(local + name).c_str(), "wb");
        REQUIRE(out);
        fwrite(text.data(), 1, text.size(), out);
        fclose(out);
    }

    LinkHarness harness;
    GuiTestSession gui;
    TestServerProcess server;
    RefPtr<ClientSession> session;
    // Counted: the top window holds it until it is gone.
    RefPtr<RecordingOwner> owner = new RecordingOwner;
    IWindow* top = nullptr;
    RefPtr<FilePanel> panel;
    string local;
};

const std::string topId = "4294967295";

}  // namespace

TEST_CASE("server files: All and Images show the tree they may, and follow a change deep down") {
    FileListFixture f;
    CHECK(f.panel->tabCount() == 3);
    // The cell's title bar names the panel.
    string cellTitle;
    f.panel->getTitle(cellTitle);
    CHECK(cellTitle == "Files");
    CHECK(FileListFixture::rows(f.all()) == std::vector<std::string>{"alert.wav", "docs", "docs/readme.txt", "empty",
                                                              "icons/router.png", "maps", "maps/icons"});
    f.expandAll(f.all());
    parkMouse();
    CHECK_SCREENSHOT(f.all()->getTable()->getBody()->getWindow(), "filelist-all");

    FileListPanel* images = openFileKindWindow(f.session, FileType::image, "images");
    REQUIRE(images);
    CHECK(openFileKindWindow(f.session, FileType::image, "images") == images);
    string title;
    images->getTitle(title);
    CHECK(title == "Images");
    CHECK(FileListFixture::rows(images) == std::vector<std::string>{"icons/router.png", "maps", "maps/icons"});

    // readme.txt becomes a picture inside "empty": the folder now shows.
    Message message;
    message.setU32("sys-cmd", 70001);
    bool replied = false;
    RefPtr<PendingReply> request = f.session->request(message, [&](const Message&) { replied = true; });
    REQUIRE(f.harness.runUntil([&] { return replied; }));
    CHECK(pumpUntil([&] { return FileListFixture::rows(images).size() == 5; }));
    CHECK(FileListFixture::rows(images) ==
          std::vector<std::string>{"empty", "empty/readme.txt", "icons/router.png", "maps", "maps/icons"});
}

TEST_CASE("server files: Add imports the chosen file to the top; a second Add brings its dialog forward") {
    FileListFixture f;
    f.writeLocal("tiny.png", "not really a picture");
    FileListPanel* images = openFileKindWindow(f.session, FileType::image, "images");
    REQUIRE(images);
    GuiTestSession::settleWindows();
    ButtonBar* bar = images->getTable()->getMainBar();
    clickItem(bar, FileListPanel::buttonAdd);
    HWND dialog = filedialoginput::waitForDialog(L"Import Image");
    REQUIRE(dialog);
    uint32_t request = images->importRequest();
    // Out of the way of the button, then Add again.
    SetWindowPos(dialog, nullptr, 700, 600, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    GuiTestSession::settleWindows();
    clickItem(bar, FileListPanel::buttonAdd);
    GuiTestSession::settleWindows();
    CHECK(images->importRequest() == request);
    CHECK(filedialoginput::findDialog(L"Import Image") == dialog);
    CHECK(pumpUntil([&] { return GetForegroundWindow() == dialog; }));

    filedialoginput::enterFileName(dialog, (f.local + "tiny.png").c_str());
    filedialoginput::clickItem(dialog, IDOK);
    CHECK(filedialoginput::waitUntilGone(dialog));
    CHECK(pumpUntil([&] { return f.stored().size() == 1; }, 15000));
    CHECK(f.stored() == std::vector<std::string>{"tiny.png in " + topId + ", 20"});
    // The user's file stays.
    CHECK(fileExists(f.local + "tiny.png"));
}

TEST_CASE("server files: Paste uploads another program's files into the selected row's folder") {
    FileListFixture f;
    getClipboard()->setText("no files here");
    FileListPanel* list = f.all();
    ButtonBar* bar = list->getTable()->getMainBar();
    CHECK(pumpUntil([&] { return !bar->isItemEnabled(FileListPanel::buttonPaste); }));
    // The system takes the display's clipboard for our text a moment after
    // ours closes (and would take it back from a program that came first).
    CHECK(pumpUntil([&] { return otherProgramReads("UTF8_STRING") == "no files here"; }));
    f.writeLocal("report.pdf", "%PDF-1.4 report");
    f.writeLocal("unknown.xyz", "no kind");
    std::string folder = filesystem::unixPath(f.local).c_str();
    std::string uris = "file://" + folder + "report.pdf\r\nfile://" + folder + "unknown.xyz\r\n";
    std::string path = folder + "uris";
    {
        FILE* out = fopen(path.c_str(), "wb");
        REQUIRE(out);
        fwrite(uris.data(), 1, uris.size(), out);
        fclose(out);
    }
    // Another program puts the file list on the display's clipboard.
    REQUIRE(system(("xclip -i -selection clipboard -t text/uri-list < '" + path + "' >/dev/null 2>&1").c_str()) == 0);
    CHECK(pumpUntil([&] { return bar->isItemEnabled(FileListPanel::buttonPaste); }, 20000));

    // readme.txt selected: the files go into its folder, docs (1); the
    // file of no known kind is left out.
    f.expandAll(list);
    clickAt(f.rowPoint(list, 5));
    GuiTestSession::settleWindows();
    clickItem(bar, FileListPanel::buttonPaste);
    CHECK(pumpUntil([&] { return f.stored().size() == 1; }, 15000));
    f.harness.runFor(300);
    CHECK(f.stored() == std::vector<std::string>{"report.pdf in 1, 15"});
    CHECK(fileExists(f.local + "report.pdf"));
    CHECK(fileExists(f.local + "unknown.xyz"));
}

TEST_CASE("server files: Paste beside a file of the same name asks first: Cancel pastes nothing, Keep Both names the "
          "pasted one anew, Replace takes the old one's place") {
    FileListFixture f;
    FileListPanel* list = f.all();
    ButtonBar* bar = list->getTable()->getMainBar();
    AMirror* files = getMirror<File>(f.session->registry());
    f.copyLocalReadme(list);
    // Replace uploads under a free name, then removes the old file and
    // gives the new one its name.
    struct Case {
        uint32_t answer;
        std::vector<std::string> stored;
        std::vector<std::string> docs;
        bool oldStays;
    };
    const Case cases[] = {
        {messageBoxCancel, {}, {"readme.txt"}, true},
        {FileListPanel::answerKeepBoth, {"readme (2).txt in 1, 8"}, {"readme (2).txt", "readme.txt"}, true},
        {FileListPanel::answerReplace, {"readme (2).txt in 1, 8", "readme (3).txt in 1, 8"},
         {"readme (2).txt", "readme.txt"}, false},
    };
    for (const Case& item : cases) {
        CAPTURE(item.answer);
        clickAt(f.rowPoint(list, 5));
        GuiTestSession::settleWindows();
        clickItem(bar, FileListPanel::buttonPaste);
        f.answerBox([&] { return list->pasteQuestion(); }, {"\"readme.txt\""}, item.answer);
        if (!item.stored.empty())
            CHECK(pumpUntil([&] { return f.stored().size() == item.stored.size(); }, 15000));
        else
            f.harness.runFor(300);
        CHECK(f.stored() == item.stored);
        CHECK(pumpUntil([&] { return (files->find(5) != nullptr) == item.oldStays; }));
        CHECK(pumpUntil([&] { return f.namesIn(1) == item.docs; }));
    }
    CHECK(!list->pasteProblem());
}

TEST_CASE("server files: a Replace that fails at any step keeps what it has and says so in a box over the list") {
    // The first upload's chunk, the first removal and the first rename are
    // refused, one Replace after the other.
    FileListFixture f(R"({"match": {"sys-cmd": 65538}, "times": 1, "actions": [{"error": "the disk is full"}]},
    {"match": {"sys-cmd": 5}, "times": 1, "actions": [{"error": "the file is in use"}]},
    {"match": {"sys-cmd": 4, "sys-type": 30}, "times": 1, "actions": [{"error": "the name is taken"}]},)");
    FileListPanel* list = f.all();
    ButtonBar* bar = list->getTable()->getMainBar();
    AMirror* files = getMirror<File>(f.session->registry());
    f.copyLocalReadme(list);
    struct Case {
        std::vector<std::string> said;
        std::vector<std::string> docs;
        bool oldStays;
    };
    const Case cases[] = {
        {{"\"readme.txt\"", "the disk is full", "old file is kept"}, {"readme.txt"}, true},
        {{"\"readme.txt\"", "the file is in use", "kept as \"readme (2).txt\""}, {"readme (2).txt", "readme.txt"},
         true},
        {{"\"readme.txt\" was removed", "the name is taken", "kept as \"readme (3).txt\""},
         {"readme (2).txt", "readme (3).txt"}, false},
    };
    for (const Case& item : cases) {
        CAPTURE(item.said[1]);
        clickAt(f.rowPoint(list, 5));
        GuiTestSession::settleWindows();
        clickItem(bar, FileListPanel::buttonPaste);
        f.answerBox([&] { return list->pasteQuestion(); }, {"\"readme.txt\""}, FileListPanel::answerReplace);
        f.answerBox([&] { return list->pasteProblem(); }, item.said, messageBoxOk);
        CHECK((files->find(5) != nullptr) == item.oldStays);
        CHECK(pumpUntil([&] { return f.namesIn(1) == item.docs; }));
    }
}

TEST_CASE("server files: a file row dragged onto a folder row is uploaded into that folder; where the folder holds "
          "its name, the drop asks as Paste does") {
    FileListFixture f;
    FileListPanel* list = f.all();
    AMirror* files = getMirror<File>(f.session->registry());
    f.expandAll(list);
    dragMouse(f.rowPoint(list, 4), f.rowPoint(list, 1), 8);
    CHECK(pumpUntil([&] { return f.stored().size() == 1; }, 20000));
    CHECK(f.stored() == std::vector<std::string>{"router.png in 1, 1536"});

    // readme.txt dropped onto its own folder: Cancel leaves it, Replace
    // puts the dropped copy in its place.
    for (uint32_t answer : {uint32_t(messageBoxCancel), uint32_t(FileListPanel::answerReplace)}) {
        CAPTURE(answer);
        dragMouse(f.rowPoint(list, 5), f.rowPoint(list, 1), 8);
        f.answerBox([&] { return list->pasteQuestion(); }, {"\"readme.txt\""}, answer);
    }
    CHECK(pumpUntil([&] { return !files->find(5); }, 20000));
    CHECK(pumpUntil([&] { return f.namesIn(1) == std::vector<std::string>{"readme.txt", "router.png"}; }));
    CHECK(f.stored() == std::vector<std::string>{"readme (2).txt in 1, 7", "router.png in 1, 1536"});
    CHECK(!list->pasteProblem());
}

namespace {

// A URI's path with its escapes undone (Wine escapes every byte of it).
std::string unescaped(const std::string& uri) {
    std::string path;
    for (size_t i = 0; i < uri.size(); ++i) {
        if (uri[i] == '%' && i + 2 < uri.size()) {
            path += char(strtoul(uri.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            path += uri[i];
        }
    }
    return path;
}

}  // namespace

TEST_CASE("server files: Copy gives other programs the downloaded files") {
    FileListFixture f;
    getClipboard()->setText("no files here");
    FileListPanel* list = f.all();
    ButtonBar* bar = list->getTable()->getMainBar();
    f.expandAll(list);
    clickAt(f.rowPoint(list, 9));
    GuiTestSession::settleWindows();
    REQUIRE(bar->isItemEnabled(FileListPanel::buttonCopy));
    clickItem(bar, FileListPanel::buttonCopy);
    std::string uris;
    REQUIRE(pumpUntil(
        [&] {
            uris = unescaped(otherProgramReads("text/uri-list"));
            return uris.find("alert.wav") != std::string::npos;
        },
        // The 3 MB download first: beside load it took over 20 s.
        120000));
    INFO(uris);
    REQUIRE(uris.rfind("file://", 0) == 0);
    std::string path = uris.substr(7, uris.find_first_of("\r\n") - 7);
    // The whole download, where the file list says.
    struct stat about;
    REQUIRE(stat(path.c_str(), &about) == 0);
    CHECK(about.st_size == 3000000);
    CHECK(bar->isItemEnabled(FileListPanel::buttonPaste));
}

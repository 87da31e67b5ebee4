// Files between the desktop and the server's store through the temporary
// folders of a FileDropHandler, against the protocol test server's file
// store: hostile names from the server become safe, distinct leaf names
// inside the copy folder and nothing is written outside it; the wait for a
// copy's downloads is bounded; a paste prunes what the target does not
// take, uploads the rest (seen at the server) and moves nothing that is not
// the handler's own.
#include "gui/win32.h"

#include "../common/sessionharness.h"

#include "client/session/clientsession.h"
#include "client/views/filedrop.h"
#include "common/filesystem.h"
#include "common/filetools.h"
#include "common/mirrorregistry.h"
#include "common/storename.h"
#include "core/filestream.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// "File" is type 30 with three small files; the open of file 9 is never
// answered.
std::string fileDropScenario() {
    return R"({"plugins": ["sessionserver.py", "mirrortable.py", "filestoreserver.py"], "connections": 1,
  "onConnect": [{"fileStore": {"type": 30, "files": [
      {"sys-id": 5, "sys-name": "a.txt", "parentID": -1, "type": 0, "content": {"text": "five"}},
      {"sys-id": 6, "sys-name": "b.txt", "parentID": -1, "type": 0, "content": {"text": "six"}},
      {"sys-id": 7, "sys-name": "c.txt", "parentID": -1, "type": 0, "content": {"text": "seven"}},
      {"sys-id": 9, "sys-name": "stalled.bin", "parentID": -1, "type": 0, "content": {"text": "never"}}]}}],
  "handlers": [)" +
           loginHandlers("", R"(, ["File", 30])") + R"(,
    {"match": {"sys-cmd": 2, "sys-type": 30}, "actions": [{"tablePage": {}}]},
    {"match": {"sys-cmd": 65539, "sys-id": 9}, "actions": []},
    {"match": {"sys-cmd": 65537}, "actions": [{"fileStoreCommand": {}}]},
    {"match": {"sys-cmd": 65538}, "actions": [{"fileStoreCommand": {}}]},
    {"match": {"sys-cmd": 65539}, "actions": [{"fileStoreCommand": {}}]},
    {"match": {"sys-cmd": 65540}, "actions": [{"fileStoreCommand": {}}]},
    {"match": {"sys-cmd": 65541}, "actions": [{"fileStoreCommand": {}}]},
    {"match": {"sys-cmd": 65542}, "actions": [{"fileStoreCommand": {}}]}
  ]})";
}

std::string fileText(const string& path) {
    ifstream file(filesystem::hostPath(path), ios::in | ios::binary);
    if (file.fail())
        return "<missing>";
    std::string text;
    char chunk[4096];
    size_t got;
    while ((got = file.rdbuf()->xsgetn(chunk, sizeof chunk)) > 0)
        text.append(chunk, got);
    return text;
}

void fileDropWriteFile(const string& path, const std::string& text) {
    ofstream file(filesystem::hostPath(path), ios::out | ios::binary);
    REQUIRE(!file.fail());
    file.write(text.data(), text.size());
    file.close();
}

std::vector<std::string> namesIn(const string& folder) {
    std::vector<std::string> names;
    RefPtr<DirectoryIterator> entries = createDirectoryIterator(folder);
    for (string name = entries ? entries->next() : string(); !name.empty(); name = entries->next())
        if (name != "." && name != "..")
            names.push_back(name.c_str());
    std::sort(names.begin(), names.end());
    return names;
}

struct FileDropFixture {
    FileDropFixture() : server(fileDropScenario()) {
        registerTypesOnce();
        session = new ClientSession;
        RefPtr<ServerEntry> entry = new ServerEntry;
        entry->mode = int32_t(ServerMode::plain);
        entry->address = "127.0.0.1";
        entry->port = server.port;
        session->connect(entry, [](SessionState) {});
        REQUIRE(harness.runUntil([&] { return session->state() == SessionConnected; }, 20000));
        AMirror* files = getMirror<File>(session->registry());
        REQUIRE(files);
        REQUIRE(harness.runUntil([&] { return files->isLoaded(); }));
        local = "filedrop-wine\\";
        deleteNode(local);
        REQUIRE(createDirectory(local));
    }
    ~FileDropFixture() {
        session->disconnect();
        deleteNode(local);
    }
    std::vector<std::string> stored() {
        std::vector<std::string> names;
        for (const std::string& line : server.records("fileStored")) {
            std::string name = recordValue(line, "name");
            if (name.size() >= 2 && name[0] == '"')
                name = name.substr(1, name.size() - 2);
            names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    LinkHarness harness;
    TestServerProcess server;
    RefPtr<ClientSession> session;
    string local;
};

}  // namespace

TEST_CASE("file drop: names from outside become one safe leaf name each") {
    struct Case {
        const char* name;
        const char* leaf;
    };
    const Case cases[] = {
        {"report.txt", "report.txt"},
        {"..\\..\\..\\windows\\evil.dll", "evil.dll"},
        {"../../etc/passwd", "passwd"},
        {"C:evil.txt", "evil.txt"},
        {"name.txt:stream", "stream"},
        {"..", "file"},
        {"...", "file"},
        {" . ", "file"},
        {"", "file"},
        {"dir\\", "dir"},
        {"CON", "_CON"},
        {"nul.txt", "_nul.txt"},
        {"com1", "_com1"},
        {"a\x01" "b?c*d|e\"f<g>h", "a_b_c_d_e_f_g_h"},
        {"trailing. . ", "trailing"},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        string leaf = safeLeafName(c.name);
        CHECK(std::string(leaf.c_str()) == c.leaf);
        CHECK(isSafeStoreName(leaf));
    }
    string longName(std::string(600, 'x').c_str());
    CHECK(safeLeafName(longName).size() <= 200);
    // A multi-byte letter is never cut in half.
    std::string wide;
    for (int i = 0; i < 150; ++i)
        wide += "\xc3\xa9";
    string cut = safeLeafName(wide.c_str());
    CHECK(cut.size() == 200);
    CHECK(((unsigned char)cut[cut.size() - 1] & 0xC0) != 0xC0);
}

TEST_CASE("file drop: hostile names of a copy land as distinct files inside the copy folder only") {
    FileDropFixture f;
    // The server's names as a hostile server or router gives them.
    std::map<uint32_t, std::string> names = {
        {5, "..\\..\\escaped.txt"}, {6, "C:\\Windows\\escaped.txt"}, {7, "ESCAPED.TXT"}};
    RefPtr<FileDropHandler> handler = new FileDropHandler(f.session, fileTypeAny, TransferList::serverStore);
    handler->setNameOf([&](uint32_t id) { return string(names[id].c_str()); });
    std::vector<std::string> before = namesIn(getTempDirectory());
    vector<string> paths = handler->copyFiles(vector<uint32_t>{5, 6, 7});
    REQUIRE(paths.size() == 3);
    CHECK(handler->waitForDownloads(10000));
    REQUIRE(handler->copyFolders().size() == 1);
    string folder = handler->copyFolders()[0]->getPath();
    for (const string& path : paths)
        CHECK(isInsideFolderAnyCase(path, folder));
    CHECK(namesIn(folder) == std::vector<std::string>{"ESCAPED (3).TXT", "escaped (2).txt", "escaped.txt"});
    CHECK(fileText(paths[0]) == "five");
    CHECK(fileText(paths[1]) == "six");
    CHECK(fileText(paths[2]) == "seven");
    // Outside the copy folder the temporary folder only gained that folder
    // (and the store's own cache).
    std::vector<std::string> after = namesIn(getTempDirectory());
    for (const std::string& name : after) {
        if (std::find(before.begin(), before.end(), name) != before.end())
            continue;
        CHECK((isDirectory(getTempDirectory() + "\\" + name.c_str()) || name.find("escaped") == std::string::npos));
    }
    handler->releaseTemporaries();
    CHECK_FALSE(isDirectory(folder));
}

TEST_CASE("file drop: the wait for a copy's downloads ends at its deadline or when cancelled") {
    FileDropFixture f;
    RefPtr<FileDropHandler> handler = new FileDropHandler(f.session, fileTypeAny, TransferList::serverStore);
    handler->setNameOf([](uint32_t) { return string("stalled.bin"); });
    REQUIRE(handler->copyFiles(vector<uint32_t>{9}).size() == 1);
    DWORD start = GetTickCount();
    CHECK_FALSE(handler->waitForDownloads(300));
    DWORD waited = GetTickCount() - start;
    CHECK(waited >= 250);
    CHECK(waited < 5000);
    start = GetTickCount();
    CHECK_FALSE(handler->waitForDownloads(60000, [] { return true; }));
    CHECK(GetTickCount() - start < 5000);
}

TEST_CASE("file drop: a paste prunes by kind, uploads the rest and moves only the handler's own copies") {
    FileDropFixture f;
    string source = f.local + "photos";
    REQUIRE(createDirectory(source));
    REQUIRE(createDirectory(source + "\\deep"));
    REQUIRE(createDirectory(source + "\\empty"));
    fileDropWriteFile(source + "\\deep\\pic.png", "png bytes");
    fileDropWriteFile(source + "\\readme.txt", "text");
    fileDropWriteFile(f.local + "lone.txt", "lone");

    RefPtr<FileDropHandler> images = new FileDropHandler(f.session, FileType::image, TransferList::serverStore);
    CHECK_FALSE(images->acceptsAll(vector<string>{f.local + "lone.txt"}));
    CHECK(images->acceptsAll(vector<string>{source}));
    CHECK(images->acceptsAll(vector<string>{source + "\\deep\\pic.png"}));
    // The move flag from outside is not obeyed: the user's files stay.
    CHECK(images->paste(vector<string>{source}, 0xFFFFFFFF, true) == 1);
    REQUIRE(f.harness.runUntil([&] { return f.session->transferList()->isIdle(); }, 15000));
    CHECK(f.stored() == std::vector<std::string>{"pic.png"});
    CHECK(fileText(source + "\\deep\\pic.png") == "png bytes");
    CHECK(fileText(source + "\\readme.txt") == "text");
    // The paste folder went once its uploads were done.
    images->paste(vector<string>{f.local + "lone.txt"}, 0xFFFFFFFF, false);
    CHECK(images->pasteFolders().empty());
    CHECK(fileText(f.local + "lone.txt") == "lone");

    // A copy's own file is moved: it leaves the copy folder.
    RefPtr<FileDropHandler> all = new FileDropHandler(f.session, fileTypeAny, TransferList::serverStore);
    all->setNameOf([](uint32_t) { return string("copied.txt"); });
    vector<string> copied = all->copyFiles(vector<uint32_t>{5});
    REQUIRE(copied.size() == 1);
    REQUIRE(all->waitForDownloads(10000));
    fileDropWriteFile(f.local + "outside.txt", "outside");
    CHECK(all->paste(vector<string>{copied[0], f.local + "outside.txt"}, 0xFFFFFFFF, true) == 2);
    CHECK_FALSE(fileExists(copied[0]));
    CHECK(fileText(f.local + "outside.txt") == "outside");
    REQUIRE(f.harness.runUntil([&] { return f.session->transferList()->isIdle(); }, 15000));
    CHECK(f.stored() == std::vector<std::string>{"copied.txt", "outside.txt", "pic.png"});
}

// The transfer list over a real session against the protocol test server:
// the file store plugin serves the "File" table and its contents, the router
// file plugin plays the server's copies between its store and the routers,
// answering each status poll with the next progress step.

#include "../common/sessionharness.h"

#include "base/message.h"
#include "base/propertytype.h"
#include "client/session/filestore.h"
#include "client/session/progressregistry.h"
#include "client/session/transfer.h"
#include "client/session/transferlist.h"
#include "common/amirror.h"
#include "common/basetypes.h"
#include "common/filesystem.h"
#include "common/filetools.h"
#include "common/mirrorregistry.h"
#include "common/registertypes.h"
#include "common/routertypes.h"
#include "common/session.h"
#include "core/filestream.h"

#include <stdio.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

const uint32_t transferListFileType = 30;
const uint32_t routerFileType = 31;

// A row of the pages action from an object as the mirror reads it (the
// router types use one-byte keys, so the names are written as escapes).
std::string rowJson(BaseObject* object) {
    registerTypesOnce();
    Message message;
    object->save(message, MASK_CONFIG | MASK_STATE);
    std::string json = "{";
    for (const MessageField* field = message.begin(); field != message.end(); ++field) {
        json += json.size() > 1 ? ", \"" : "\"";
        for (char c : std::string(field->name.data(), field->name.size())) {
            unsigned char byte = (unsigned char)c;
            char escape[8];
            if (byte < 0x20 || byte >= 0x7F || c == '"' || c == '\\') {
                snprintf(escape, sizeof escape, "\\u%04x", byte);
                json += escape;
            } else {
                json += c;
            }
        }
        json += "\": {\"hex\": \"";
        for (char c : std::string(field->value.c_str(), field->value.size())) {
            char hex[3];
            snprintf(hex, sizeof hex, "%02x", (unsigned char)c);
            json += hex;
        }
        json += "\"}";
    }
    return json + "}";
}

std::string transferListRouterFile(uint32_t id, uint32_t device, uint32_t oid, const char* name, uint32_t type,
                       uint32_t container = BaseObject::noId) {
    RefPtr<ZorvanixFile> file = new ZorvanixFile;
    file->id = id;
    file->deviceID = device;
    file->oid = oid;
    file->name = name;
    file->type = type;
    file->container = container;
    return rowJson(file);
}

// The session's scenario around the handlers of one test.
std::string transferListScenario(const std::string& storeFiles, const std::string& routerFiles,
                                 const std::string& handlers) {
    return R"({"plugins": ["sessionserver.py", "mirrortable.py", "filestoreserver.py", "routerfileserver.py"],
  "connections": 1,
  "onConnect": [{"fileStore": {"type": 30, "files": [)" + storeFiles + R"(]}}],
  "handlers": [)" + handlers + R"(
    {"match": {"sys-cmd": 12}, "actions": [{"login": {"username": "admin", "password": "", "rootType": 1}}]},
    {"match": {"sys-cmd": 8}, "actions": [{"reply": {}}]},
    {"match": {"sys-cmd": 2, "sys-type": 1}, "actions": [{"rootList": {"types":
        [["Object List", 1], ["Server Configuration", 2], ["File", 30], ["Zorvanix File", 31]]}}]},
    {"match": {"sys-cmd": 2, "sys-type": 2}, "actions": [{"pages": {"objects": [{"sys-id": 1}]}}]},
    {"match": {"sys-cmd": 2, "sys-type": 30}, "actions": [{"tablePage": {}}]},
    {"match": {"sys-cmd": 2, "sys-type": 31}, "actions": [{"pages": {"objects": [)" + routerFiles + R"(]}}]},
    {"match": {"sys-cmd": 65537}, "actions": [{"fileStoreCommand": {}}]},
    {"match": {"sys-cmd": 65538}, "actions": [{"fileStoreCommand": {}}]},
    {"match": {"sys-cmd": 65539}, "actions": [{"fileStoreCommand": {}}]},
    {"match": {"sys-cmd": 65540}, "actions": [{"fileStoreCommand": {}}]},
    {"match": {"sys-cmd": 65541}, "actions": [{"fileStoreCommand": {}}]},
    {"match": {"sys-cmd": 65542}, "actions": [{"fileStoreCommand": {}}]},
    {"match": {"sys-cmd": 65545}, "actions": [{"deviceCancel": {}}]},
    {"match": {"sys-cmd": 65546}, "actions": [{"deviceStatus": {}}]},
    {"match": {"sys-cmd": 65547}, "actions": [{"deviceFolder": {}}]}
  ]})";
}

struct CountingClipboard : TransferClipboard {
    void copyFiles(const vector<string>& paths) override {
        ++puts;
        count = paths.size();
    }
    int puts = 0;
    size_t count = 0;
};

// A connected session with its file store and transfer list, the mirrors
// loaded, and what the list's listeners heard.
struct TransferFixture {
    explicit TransferFixture(const std::string& text) : server(text) {
        session = connectSession(harness, server.port);
        progress = new ProgressRegistry;
        store = new FileStore(session, progress);
        AMirror* files = getMirror<File>(session->registry());
        AMirror* routerFiles = getMirror<ZorvanixFile>(session->registry());
        REQUIRE(files);
        REQUIRE(routerFiles);
        REQUIRE(harness.runUntil([&] { return files->isLoaded() && routerFiles->isLoaded(); }));
        clipboard = new CountingClipboard;
        list = new TransferList(session, store, progress, clipboard);
        listening = list->getNotifier()->subscribe([this](ListChange code, BaseObject* object) {
            if (code == ListChange::changed)
                progressSeen[object->id].push_back(static_cast<Transfer*>(object)->progress);
        });
        folder = "transfers-wine\\";
        deleteNode(folder);
        REQUIRE(createDirectory(folder));
    }
    ~TransferFixture() {
        listening = nullptr;
        list = nullptr;
        store = nullptr;
        session->disconnect();
        session = nullptr;
        deleteNode(folder);
    }

    bool runUntilIdle(unsigned milliseconds = 15000) {
        return harness.runUntil([&] { return list->isIdle(); }, milliseconds);
    }
    Transfer* transfer(uint32_t id) { return list->find(id); }
    // The record's device and store events in order, as "event:field".
    std::vector<std::string> events(const char* event, const char* field) {
        std::vector<std::string> found;
        for (const std::string& line : server.records(event))
            found.push_back(recordValue(line, field));
        return found;
    }

    LinkHarness harness;
    TestServerProcess server;
    RefPtr<Session> session;
    RefPtr<ProgressRegistry> progress;
    RefPtr<FileStore> store;
    RefPtr<CountingClipboard> clipboard;
    RefPtr<TransferList> list;
    RefPtr<Subscription> listening;
    std::map<uint32_t, std::vector<uint32_t>> progressSeen;
    string folder;
};

std::string transferListFileText(const string& path) {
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

void transferListWriteFile(const string& path, const std::string& text) {
    ofstream file(filesystem::hostPath(path), ios::out | ios::binary);
    REQUIRE(!file.fail());
    file.write(text.data(), text.size());
    file.close();
}

}  // namespace

TEST_CASE("Device downloads: one device's run in turn, another's meanwhile, each 0..50 then 50..100") {
    std::string routerFiles = transferListRouterFile(1, 7, 100, "big.rsc", 0) + ", " +
                              transferListRouterFile(2, 7, 101, "small.rsc", 0) + ", " +
                              transferListRouterFile(3, 8, 100, "other.rsc", 0);
    std::string handlers = R"(
    {"match": {"sys-cmd": 65544, "devid": 7, "fileid": 100}, "actions": [{"deviceJob": {"steps": [0, 40, 100],
        "storeFile": {"sys-name": "big.rsc", "temporary": true, "content": {"pattern": 150000}}}}]},
    {"match": {"sys-cmd": 65544, "devid": 7, "fileid": 101}, "actions": [{"deviceJob": {"steps": [100],
        "storeFile": {"sys-name": "small.rsc", "temporary": true, "content": {"text": "small"}}}}]},
    {"match": {"sys-cmd": 65544, "devid": 8}, "actions": [{"deviceJob": {"steps": [30, 100],
        "storeFile": {"sys-name": "other.rsc", "temporary": true, "content": {"text": "other"}}}}]},)";
    TransferFixture f(transferListScenario("", routerFiles, handlers));
    vector<string> clip;
    clip.push_back(f.folder + "big.rsc");
    f.list->setClipboardFiles(clip);
    uint32_t big = f.list->download(7, false, 1, f.folder + "big.rsc");
    uint32_t little = f.list->download(7, false, 2, f.folder + "small.rsc");
    uint32_t other = f.list->download(8, false, 3, f.folder + "other.rsc");
    CHECK(f.transfer(little)->state == TransferState::queued);
    REQUIRE(f.runUntilIdle());
    for (uint32_t id : {big, little, other}) {
        CAPTURE(id);
        CHECK(f.transfer(id)->state == TransferState::done);
        CHECK(f.transfer(id)->progress == 100);
        CHECK(std::string(f.list->getError(id).c_str()) == "");
    }
    CHECK(transferListFileText(f.folder + "big.rsc").size() == 150000);
    CHECK(transferListFileText(f.folder + "small.rsc") == "small");
    CHECK(transferListFileText(f.folder + "other.rsc") == "other");

    // Device 7's second copy was asked for only after its first had ended;
    // device 8's went out at once.
    std::vector<std::string> order;
    for (const std::string& line : f.server.records()) {
        std::string event = recordValue(line, "event");
        if (event == "\"deviceJob\"")
            order.push_back("job " + recordValue(line, "devid") + "/" + recordValue(line, "fileid"));
        else if (event == "\"deviceDone\"")
            order.push_back("done");
    }
    REQUIRE(order.size() == 6);
    CHECK(order[0] == "job 7/100");
    CHECK(order[1] == "job 8/100");
    auto firstSmall = std::find(order.begin(), order.end(), "job 7/101");
    REQUIRE(firstSmall != order.end());
    CHECK(std::count(order.begin(), firstSmall, std::string("done")) == 2);

    // The big one: 0, 20 and 50 from the polls, then the store's chunks
    // above 50, never backwards.
    const std::vector<uint32_t>& seen = f.progressSeen[big];
    CAPTURE(seen.size());
    CHECK(std::is_sorted(seen.begin(), seen.end()));
    CHECK(std::find(seen.begin(), seen.end(), 20u) != seen.end());
    CHECK(std::find(seen.begin(), seen.end(), 50u) != seen.end());
    CHECK(std::count_if(seen.begin(), seen.end(), [](uint32_t p) { return p > 50 && p < 100; }) >= 1);
    CHECK(seen.back() == 100);

    // Idle: the progress text went, the clipboard got its files once.
    CHECK(f.harness.runUntil([&] { return f.clipboard->puts == 1; }, 1000));
    CHECK(f.clipboard->count == 1);
    CHECK(f.progress->firstText() == "");
    f.harness.runFor(100);
    CHECK(f.clipboard->puts == 1);
}

TEST_CASE("Uploading a local folder to the store makes the folder, then uploads the files of known kinds") {
    TransferFixture f(transferListScenario(R"({"sys-id": 5, "sys-name": "pictures", "type": 11})", "", ""));
    REQUIRE(createDirectory(f.folder + "holiday"));
    transferListWriteFile(f.folder + "holiday\\beach.png", "png bytes");
    transferListWriteFile(f.folder + "holiday\\sea.wav", std::string(61440, 'w'));
    transferListWriteFile(f.folder + "holiday\\notes.unknown", "not for the store");
    uint32_t id = f.list->upload(TransferList::serverStore, f.folder + "holiday", 5);
    REQUIRE(f.runUntilIdle());
    CHECK(f.transfer(id)->state == TransferState::done);
    uint32_t made = f.transfer(id)->fileId;
    AMirror* files = getMirror<File>(f.session->registry());
    File* folder = static_cast<File*>(files->find(made));
    REQUIRE(folder);
    CHECK(folder->name == "holiday");
    CHECK(folder->type == 11);
    CHECK(folder->parentID == 5);
    std::vector<std::string> stored = f.events("fileStored", "name");
    std::sort(stored.begin(), stored.end());
    CHECK(stored == std::vector<std::string>{"\"beach.png\"", "\"sea.wav\""});
    CHECK(f.list->size() == 3);
    for (BaseObject* object = files->next(nullptr); object; object = files->next(object))
        if (object->name == "beach.png" || object->name == "sea.wav")
            CHECK(static_cast<File*>(object)->parentID == made);
}

TEST_CASE("A store download answered from the cache ends done, and a router upload copies on after staging") {
    std::string routerFiles = transferListRouterFile(1, 7, 10, "flash", 5);
    std::string handlers = R"(
    {"match": {"sys-cmd": 65543, "devid": 7}, "actions": [{"deviceJob": {"steps": [50, 100]}}]},
    {"match": {"sys-cmd": 65547, "devid": 9}, "actions": [{"deviceFolder": {"error": "disk full"}}]},)";
    TransferFixture f(transferListScenario(
        R"({"sys-id": 9, "sys-name": "logo.png", "type": 1, "content": {"text": "logo"}})", routerFiles, handlers));
    uint32_t first = f.list->download(TransferList::serverStore, false, 9, f.folder + "first.png");
    REQUIRE(f.runUntilIdle());
    uint32_t second = f.list->download(TransferList::serverStore, false, 9, f.folder + "second.png");
    // Answered before download returned: nothing is left to wait for.
    CHECK(f.transfer(second)->state == TransferState::done);
    CHECK(std::string(f.list->getError(second).c_str()) == "");
    CHECK(transferListFileText(f.folder + "first.png") == "logo");
    CHECK(transferListFileText(f.folder + "second.png") == "logo");
    CHECK(f.events("fileOpen", "mode") == std::vector<std::string>{"\"download\""});
    CHECK(f.transfer(first)->state == TransferState::done);

    transferListWriteFile(f.folder + "setup.rsc", "script");
    uint32_t up = f.list->upload(7, f.folder + "setup.rsc", 10);
    REQUIRE(f.runUntilIdle());
    CHECK(f.transfer(up)->state == TransferState::done);
    CHECK(f.events("fileStored", "name") == std::vector<std::string>{"\"flash/setup.rsc\""});
    std::vector<std::string> jobs = f.events("deviceJob", "fileid");
    REQUIRE(jobs.size() == 1);
    CHECK(jobs[0] == f.events("fileStored", "id")[0]);
    CHECK(f.progressSeen[up].back() == 100);
    CHECK(std::is_sorted(f.progressSeen[up].begin(), f.progressSeen[up].end()));

    // A folder: made on the router first, then each entry staged and
    // copied below it; a folder the router refuses fails with its text.
    REQUIRE(createDirectory(f.folder + "conf"));
    transferListWriteFile(f.folder + "conf\\a.rsc", "a");
    transferListWriteFile(f.folder + "conf\\b.rsc", "b");
    uint32_t folder = f.list->upload(7, f.folder + "conf", 10);
    uint32_t refused = f.list->upload(9, f.folder + "conf", TransferList::serverStore);
    REQUIRE(f.runUntilIdle());
    CHECK(f.transfer(folder)->state == TransferState::done);
    CHECK(f.transfer(refused)->state == TransferState::failed);
    CHECK(std::string(f.list->getError(refused).c_str()) == "disk full");
    CHECK(f.events("deviceFolder", "dirname") == std::vector<std::string>{"\"flash/conf\"", "\"conf\""});
    std::vector<std::string> stored = f.events("fileStored", "name");
    std::sort(stored.begin(), stored.end());
    CHECK(stored == std::vector<std::string>{"\"flash/conf/a.rsc\"", "\"flash/conf/b.rsc\"",
                                             "\"flash/setup.rsc\""});
    CHECK(f.events("deviceJob", "cmd").size() == 3);
    CHECK(f.list->size() == 7);  // two downloads, the file, both folders, two entries
}

TEST_CASE("Cancelling a device download tells the server; a failed copy gives way to the next") {
    std::string routerFiles =
        transferListRouterFile(1, 7, 100, "slow.rsc", 0) + ", " + transferListRouterFile(2, 7, 101, "gone.rsc", 0) +
        ", " + transferListRouterFile(3, 7, 102, "fine.rsc", 0) + ", " + transferListRouterFile(4, 7, 103, "dir", 5);
    std::string handlers = R"(
    {"match": {"sys-cmd": 65544, "fileid": 100}, "actions": [{"deviceJob": {"steps": [0, 1, 2, 3, 4, 5, 6, 7, 8, 9,
        10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 100]}}]},
    {"match": {"sys-cmd": 65544, "fileid": 101}, "actions": [{"deviceJob": {"error": "no such file on router"}}]},
    {"match": {"sys-cmd": 65544, "fileid": 102}, "actions": [{"deviceJob": {"steps": [100],
        "storeFile": {"sys-name": "fine.rsc", "temporary": true, "content": {"text": "fine"}}}}]},)";
    TransferFixture f(transferListScenario("", routerFiles, handlers));
    uint32_t slow = f.list->download(7, false, 1, f.folder + "slow.rsc");
    uint32_t gone = f.list->download(7, false, 2, f.folder + "gone.rsc");
    uint32_t fine = f.list->download(7, false, 3, f.folder + "fine.rsc");
    // A router folder comes down as a local folder, and its files after it.
    uint32_t dir = f.list->download(7, false, 4, f.folder + "dir");
    REQUIRE(f.harness.runUntil([&] { return f.events("deviceStatus", "progress").size() >= 2; }));
    f.list->cancel(slow);
    CHECK(f.transfer(slow)->state == TransferState::canceled);
    REQUIRE(f.runUntilIdle());
    std::vector<std::string> cancels = f.events("deviceCancel", "known");
    REQUIRE(cancels.size() == 1);
    CHECK(cancels[0] == "true");
    CHECK(f.events("deviceCancel", "transID") == std::vector<std::string>{f.events("deviceJob", "transID")[0]});
    CHECK(f.transfer(gone)->state == TransferState::failed);
    CHECK(std::string(f.list->getError(gone).c_str()) == "no such file on router");
    CHECK(f.transfer(fine)->state == TransferState::done);
    CHECK(transferListFileText(f.folder + "fine.rsc") == "fine");
    CHECK(f.transfer(dir)->state == TransferState::done);
    CHECK(isDirectory(f.folder + "dir"));
    // No poll named the cancelled copy after the cancel.
    size_t polls = f.events("deviceStatus", "transID").size();
    f.harness.runFor(1200);
    CHECK(f.events("deviceStatus", "transID").size() == polls);
    f.list->removeFinished();
    CHECK(f.list->size() == 0);
}

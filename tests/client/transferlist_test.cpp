// The transfer queue with a fake file store and a fake server behind it:
// order per device, the two phases of a device transfer, folders, the cache
// answer, the progress text, the clipboard, cancel and failures; and the
// path rules that keep names from the server inside the chosen folder.

#include "base/message.h"
#include "base/numbertext.h"
#include "common/basetypes.h"
#include "client/session/filestore.h"
#include "common/filesystem.h"
#include "common/filetools.h"
#include "client/session/progressregistry.h"
#include "common/routertypes.h"
#include "client/session/transfer.h"
#include "client/session/transferlist.h"
#include "tests/base/timerharness.h"
#include "gui/displaytext.h"

#include "core/filestream.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

const uint32_t store = TransferList::serverStore;

void writeHostFile(const string& path, const std::string& text) {
    ofstream file(filesystem::hostPath(path), ios::out | ios::binary);
    REQUIRE(!file.fail());
    file.write(text.data(), text.size());
    file.close();
}

std::string readText(const string& path) {
    ifstream file(filesystem::hostPath(path), ios::in | ios::binary);
    if (file.fail())
        return "<missing>";
    std::string text;
    char chunk[512];
    size_t got;
    while ((got = file.rdbuf()->xsgetn(chunk, sizeof chunk)) > 0)
        text.append(chunk, got);
    return text;
}

string transferListScratch(const char* tag) {
    string folder = string("transferlist-") + tag;
    deleteNode(folder);
    REQUIRE(createDirectory(folder));
    return folder + "\\";
}

// The store as the list sees it: transfers run until the test ends them;
// files named in `cached` are answered from the cache at once.
struct FakeStore : FileStore {
    struct Job {
        uint32_t id;
        bool download;
        uint32_t fileId;
        RefPtr<File> file;
        RefPtr<EventListener> listener;
    };

    FakeStore() : FileStore(static_cast<Session*>(nullptr), nullptr) {}

    uint32_t download(uint32_t fileId, EventListener* listener, void* userData, bool progress) override {
        auto hit = cached.find(fileId);
        if (hit != cached.end()) {
            FileTransferEvent event;
            event.transferId = noTransfer;
            event.state = FileTransferEvent::done;
            event.userData = userData;
            event.percent = 0;
            event.file = new File;
            event.file->id = fileId;
            event.file->fileName = hit->second.c_str();
            listener->onEvent(&event);
            return noTransfer;
        }
        if (refuse)
            return noTransfer;
        jobs.push_back({++last, true, fileId, nullptr, listener});
        return last;
    }
    uint32_t upload(File* file, EventListener* listener, void* userData, bool progress) override {
        if (refuse)
            return noTransfer;
        jobs.push_back({++last, false, BaseObject::noId, file, listener});
        return last;
    }
    // As the store's: a transfer that ended has nothing left to remove.
    void removeListener(uint32_t transferId, EventListener* listener) override {
        if (!job(transferId))
            return;
        removed.push_back(transferId);
        jobs.erase(std::remove_if(jobs.begin(), jobs.end(), [&](const Job& job) { return job.id == transferId; }),
                   jobs.end());
    }

    Job* job(uint32_t id) {
        for (Job& job : jobs)
            if (job.id == id)
                return &job;
        return nullptr;
    }
    void progress(uint32_t id, uint32_t percent) {
        FileTransferEvent event;
        event.transferId = id;
        event.state = FileTransferEvent::progress;
        event.userData = nullptr;
        event.percent = percent;
        RefPtr<EventListener> listener = job(id)->listener;
        listener->onEvent(&event);
    }
    // Ends the transfer: a download with its cached copy at `path`, an
    // upload with the new "File" id.
    void finish(uint32_t id, uint32_t newFileId, const string& path = string()) {
        Job ended = *job(id);
        removeListener(id, nullptr);
        removed.pop_back();
        FileTransferEvent event;
        event.transferId = id;
        event.state = FileTransferEvent::done;
        event.userData = nullptr;
        event.percent = 0;
        event.file = ended.file ? ended.file : RefPtr<File>(new File);
        event.file->id = newFileId;
        if (!path.empty())
            event.file->fileName = path;
        ended.listener->onEvent(&event);
    }
    void fail(uint32_t id, const char* text) {
        Job ended = *job(id);
        removeListener(id, nullptr);
        removed.pop_back();
        FileTransferEvent event;
        event.transferId = id;
        event.state = FileTransferEvent::failed;
        event.text = text;
        event.userData = nullptr;
        event.percent = 0;
        ended.listener->onEvent(&event);
    }

    std::vector<Job> jobs;
    std::vector<uint32_t> removed;
    std::map<uint32_t, std::string> cached;
    bool refuse = false;
    uint32_t last = 0;
};

struct FakeClipboard : TransferClipboard {
    void copyFiles(const vector<string>& paths) override {
        std::vector<std::string> names;
        for (const string& path : paths)
            names.push_back(path.c_str());
        puts.push_back(names);
    }
    void reportNotCopied(const string& text) override { reports.push_back(text.c_str()); }
    std::vector<std::vector<std::string>> puts;
    std::vector<std::string> reports;
};

// The list with the mirrors and the server of the test.
struct TestList : TransferList {
    struct Sent {
        Message message;
        RefPtr<Request> record;
        function<void(const Message&)> callback;
    };

    TestList(FileStore* store, ProgressRegistry* progress, TransferClipboard* clipboard, TimerManager* timers)
        : TransferList(nullptr, store, progress, clipboard, timers), storeMap(new AMap), deviceMap(new AMap) {}

    AMap* storeFiles() const override { return storeMap; }
    AMap* deviceFiles() const override { return deviceMap; }
    RefPtr<Request> request(Message& message, const function<void(const Message&)>& callback) override {
        if (refuse)
            return nullptr;
        Request* record = new Request;
        message.setU32("sys-transID", ++lastTransId);
        sent.push_back({message, record, callback});
        return record;
    }

    // The requests with that command, in the order sent.
    std::vector<Sent*> withCommand(uint32_t command) {
        std::vector<Sent*> found;
        for (Sent& entry : sent)
            if (entry.message.getU32("sys-cmd") == command)
                found.push_back(&entry);
        return found;
    }
    Sent* lastWith(uint32_t command) {
        std::vector<Sent*> found = withCommand(command);
        return found.empty() ? nullptr : found.back();
    }
    // Answers like the switch: only while the sender still holds the
    // record.
    bool reply(Sent* entry, const Message& answer) {
        if (entry->record->referenceCount() < 2 || !entry->callback)
            return false;
        function<void(const Message&)> callback = entry->callback;
        entry->callback = function<void(const Message&)>();
        callback(answer);
        return true;
    }

    void addStoreFile(uint32_t id, const char* name, FileType type, uint32_t parent = BaseObject::noId) {
        RefPtr<File> file = new File;
        file->id = id;
        file->name = name;
        file->type = uint32_t(type);
        file->parentID = parent;
        storeMap->insertObj(file);
    }
    void addDeviceFile(uint32_t id, uint32_t device, uint32_t oid, const char* name, RouterFileType type,
                       uint32_t container = BaseObject::noId) {
        RefPtr<ZorvanixFile> file = new ZorvanixFile;
        file->id = id;
        file->deviceID = device;
        file->oid = oid;
        file->name = name;
        file->type = uint32_t(type);
        file->container = container;
        deviceMap->insertObj(file);
    }

    RefPtr<AMap> storeMap;
    RefPtr<AMap> deviceMap;
    std::deque<Sent> sent;  // entries stay where they are while more come
    uint32_t lastTransId = 100;
    bool refuse = false;
};

Message progressReply(uint32_t percent) {
    Message reply;
    reply.setU32("progress", percent);
    return reply;
}
Message errorReply(const char* text) {
    Message reply;
    reply.setString("error", text);
    return reply;
}

struct TransferListFixture {
    timer_harness::Harness harness;
    RefPtr<ProgressRegistry> progress{new ProgressRegistry(&harness.manager)};
    RefPtr<FakeStore> store{new FakeStore};
    RefPtr<FakeClipboard> clipboard{new FakeClipboard};
    RefPtr<TestList> list{new TestList(store, progress, clipboard, &harness.manager)};
    std::vector<uint32_t> changes;
    RefPtr<Subscription> listening{list->getNotifier()->subscribe([this](ListChange code, BaseObject* object) {
        if (code == ListChange::changed)
            progressSeen[object->id].push_back(static_cast<Transfer*>(object)->progress);
        changes.push_back(unsigned(code));
    })};
    std::map<uint32_t, std::vector<uint32_t>> progressSeen;

    Transfer* transfer(uint32_t id) { return list->find(id); }
    uint32_t state(uint32_t id) { return transfer(id)->state; }
};

}  // namespace

TEST_CASE("transfers: a router folder's path joins the names up to the top, and gives up on gaps and loops") {
    RefPtr<AMap> files = new AMap;
    auto add = [&](uint32_t id, uint32_t device, uint32_t oid, const char* name, uint32_t container) {
        RefPtr<ZorvanixFile> file = new ZorvanixFile;
        file->id = id;
        file->deviceID = device;
        file->oid = oid;
        file->name = name;
        file->container = container;
        files->insertObj(file);
    };
    add(1, 7, 10, "flash", BaseObject::noId);
    add(2, 7, 11, "backups", 10);
    add(3, 7, 12, "old", 11);
    add(4, 8, 11, "other device", BaseObject::noId);  // same oid, another router
    add(5, 7, 20, "orphan", 99);
    add(6, 7, 30, "loop-a", 31);
    add(7, 7, 31, "loop-b", 30);
    struct Case {
        uint32_t device, oid;
        const char* path;
    };
    const Case cases[] = {
        {7, 10, "flash"}, {7, 12, "flash/backups/old"}, {8, 11, "other device"},
        {7, 20, ""},      {7, 30, ""},                  {7, 99, ""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.oid);
        CHECK(std::string(getDevicePath(files, c.device, c.oid).c_str()) == c.path);
    }
}

TEST_CASE("transfers: names from the server stay one entry of the folder they are downloaded into") {
    struct Case {
        const char* name;
        const char* path;
    };
    const Case cases[] = {
        {"report.txt", "dl\\report.txt"}, {"..", ""},  {".", ""},     {"..\\..\\evil", ""}, {"a/b", ""},
        {"c:boot.ini", ""},               {"CON", ""}, {"nul.txt", ""}, {"", ""},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        CHECK(std::string(childLocalPath("dl", c.name).c_str()) == c.path);
    }
}

TEST_CASE("transfers: a folder download skips the entries whose names would leave the folder") {
    TransferListFixture f;
    string root = transferListScratch("unsafe");
    f.list->addStoreFile(3, "folder", FileType::directory);
    f.list->addStoreFile(4, "..", FileType::image, 3);
    f.list->addStoreFile(5, "..\\escape.png", FileType::image, 3);
    f.list->addStoreFile(6, "good.png", FileType::image, 3);
    f.list->addDeviceFile(10, 7, 200, "dir", RouterFileType::folder);
    f.list->addDeviceFile(11, 7, 201, "CON", RouterFileType::none, 200);
    f.list->addDeviceFile(12, 7, 202, "ok.rsc", RouterFileType::none, 200);
    uint32_t storeFolder = f.list->download(store, false, 3, root + "store");
    uint32_t routerFolder = f.list->download(7, false, 10, root + "router");
    CHECK(f.state(storeFolder) == TransferState::done);
    CHECK(f.state(routerFolder) == TransferState::done);
    std::vector<std::string> paths;
    for (BaseObject* object = f.list->transfers()->next(nullptr); object; object = f.list->transfers()->next(object))
        paths.push_back(static_cast<Transfer*>(object)->localPath.c_str());
    CHECK(paths == std::vector<std::string>{(root + "store").c_str(), (root + "store\\good.png").c_str(),
                                            (root + "router").c_str(), (root + "router\\ok.rsc").c_str()});
    CHECK(deleteNode(root));
}

TEST_CASE("transfers: emptied folders go only below the chosen folder's parent and never at or above temp") {
    struct Case {
        const char* folder;
        const char* boundary;
        bool removable;
    };
    const Case cases[] = {
        {"C:\\work\\chosen\\", "C:\\work\\", true},
        {"C:\\work\\chosen\\sub", "C:\\work\\", true},
        {"C:\\work\\", "C:\\work\\", false},   // the folder that held the choice
        {"C:\\", "C:\\work\\", false},         // above it
        {"C:\\workshop\\x\\", "C:\\work\\", false},  // a sibling that shares the prefix
        {"c:\\WORK\\chosen\\", "C:\\work\\", true},  // case does not matter
        {"C:\\tmp\\", "C:\\", false},          // the temporary folder itself
        {"C:\\tmp\\x\\", "C:\\", true},
        {"C:\\work\\chosen\\", "", false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.folder);
        CHECK(mayRemoveEmptiedFolder(c.folder, c.boundary, "C:\\tmp\\") == c.removable);
    }
}

TEST_CASE("transfers: two downloads of one device run one after the other, another device's at the same time") {
    TransferListFixture f;
    f.list->addDeviceFile(1, 7, 100, "a.rsc", RouterFileType::none);
    f.list->addDeviceFile(2, 7, 101, "b.rsc", RouterFileType::none);
    f.list->addDeviceFile(3, 8, 100, "c.rsc", RouterFileType::none);
    uint32_t first = f.list->download(7, false, 1, "a.rsc");
    uint32_t second = f.list->download(7, false, 2, "b.rsc");
    uint32_t other = f.list->download(8, false, 3, "c.rsc");
    CHECK(first == 1);
    CHECK(second == 2);
    CHECK(other == 3);
    std::vector<TestList::Sent*> copies = f.list->withCommand(Transfer::commandCopyFromDevice);
    REQUIRE(copies.size() == 2);
    CHECK(copies[0]->message.getU32("devid") == 7);
    CHECK(copies[0]->message.getU32("fileid") == 100);
    CHECK(copies[1]->message.getU32("devid") == 8);
    CHECK(f.state(second) == TransferState::queued);
    CHECK(f.list->getStatusText() == "download " + isolatedName("a.rsc"));

    // The first one fails on the server: the next of its device starts.
    f.list->reply(copies[0], errorReply("router not reachable"));
    CHECK(f.state(first) == TransferState::failed);
    CHECK(f.list->getError(first) == "router not reachable");
    CHECK(f.state(second) == TransferState::inProcess);
    CHECK(f.list->lastWith(Transfer::commandCopyFromDevice)->message.getU32("fileid") == 101);
    CHECK(f.state(other) == TransferState::inProcess);
}

TEST_CASE("transfers: a device download shows 0..50 while the server copies and 50..100 while the client loads") {
    TransferListFixture f;
    string root = transferListScratch("phases");
    writeHostFile(root + "cached", "router file contents");
    f.list->addDeviceFile(1, 7, 100, "log.txt", RouterFileType::none);
    f.list->addStoreFile(40, "log.txt", FileType::log);
    uint32_t id = f.list->download(7, false, 1, root + "log.txt");
    TestList::Sent* copy = f.list->lastWith(Transfer::commandCopyFromDevice);
    REQUIRE(copy);
    uint32_t copyTransId = copy->message.getU32("sys-transID");
    // Polled at once, then every 500 ms, naming the copy request.
    for (uint32_t percent : {20u, 60u, 100u}) {
        TestList::Sent* poll = f.list->lastWith(Transfer::commandDeviceStatus);
        REQUIRE(poll);
        CHECK(poll->message.getU32("transID") == copyTransId);
        f.list->reply(poll, progressReply(percent));
        f.harness.advance(Transfer::pollInterval);
    }
    size_t polls = f.list->withCommand(Transfer::commandDeviceStatus).size();
    TestList::Sent* pendingPoll = f.list->lastWith(Transfer::commandDeviceStatus);
    Message copied;
    copied.setU32("fileid", 40);
    f.list->reply(copy, copied);
    // The copy is over: the poll still out is let go, and no more are sent.
    CHECK_FALSE(f.list->reply(pendingPoll, progressReply(100)));
    f.harness.advance(5 * Transfer::pollInterval);
    CHECK(f.list->withCommand(Transfer::commandDeviceStatus).size() == polls);
    REQUIRE(f.store->jobs.size() == 1);
    CHECK(f.store->jobs[0].fileId == 40);
    f.store->progress(f.store->jobs[0].id, 40);
    f.store->progress(f.store->jobs[0].id, 100);
    f.store->finish(f.store->jobs[0].id, 40, root + "cached");
    CHECK(f.state(id) == TransferState::done);
    CHECK(f.progressSeen[id] == std::vector<uint32_t>{0, 10, 30, 50, 70, 100, 100});
    CHECK(readText(root + "log.txt") == "router file contents");
    CHECK(deleteNode(root));
}

TEST_CASE("transfers: uploading a local folder to the store makes the folder, then one upload per known kind") {
    TransferListFixture f;
    string root = transferListScratch("folderup");
    REQUIRE(createDirectory(root + "pictures"));
    writeHostFile(root + "pictures\\a.png", "png");
    writeHostFile(root + "pictures\\b.wav", "wav");
    writeHostFile(root + "pictures\\notes.unknown", "kept");
    uint32_t id = f.list->upload(store, root + "pictures", 5, UploadArgs().removeLocal());
    REQUIRE(f.store->jobs.size() == 1);
    CHECK(f.store->jobs[0].file->fileName == root + "pictures");
    CHECK(f.store->jobs[0].file->parentID == 5);
    f.store->finish(f.store->jobs[0].id, 60);
    CHECK(f.state(id) == TransferState::done);
    CHECK(f.transfer(id)->fileId == 60);
    // The folder itself still holds its entries and stays.
    CHECK(isDirectory(root + "pictures"));
    REQUIRE(f.list->size() == 3);
    std::vector<std::string> names;
    for (uint32_t child : {2u, 3u}) {
        CHECK(f.transfer(child)->userValue == id);
        CHECK(f.transfer(child)->storeFolder == 60);
        CHECK(f.transfer(child)->removeLocal);
        names.push_back(f.transfer(child)->name.c_str());
    }
    std::sort(names.begin(), names.end());
    CHECK(names == std::vector<std::string>{"a.png", "b.wav"});
    // One at a time: the store is one device.
    REQUIRE(f.store->jobs.size() == 1);
    f.store->finish(f.store->jobs[0].id, 61);
    REQUIRE(f.store->jobs.size() == 1);
    f.store->finish(f.store->jobs[0].id, 62);
    CHECK(f.list->isIdle());
    // Moved: the uploaded files went, the one of an unknown kind stays, and
    // so does its folder.
    CHECK_FALSE(fileExists(root + "pictures\\a.png"));
    CHECK_FALSE(fileExists(root + "pictures\\b.wav"));
    CHECK(readText(root + "pictures\\notes.unknown") == "kept");
    CHECK(deleteNode(root));
}

TEST_CASE("transfers: a moved folder's emptied folders go, the folder that held it stays") {
    TransferListFixture f;
    string root = transferListScratch("move");
    REQUIRE(createDirectory(root + "chosen"));
    REQUIRE(createDirectory(root + "chosen\\sub"));
    writeHostFile(root + "chosen\\sub\\x.png", "png");
    f.list->upload(store, root + "chosen", 5, UploadArgs().removeLocal());
    f.store->finish(f.store->jobs[0].id, 60);  // "chosen"
    REQUIRE(f.store->jobs.size() == 1);
    f.store->finish(f.store->jobs[0].id, 61);  // "sub"
    REQUIRE(f.store->jobs.size() == 1);
    CHECK(f.store->jobs[0].file->parentID == 61);
    f.store->finish(f.store->jobs[0].id, 62);  // "x.png"
    CHECK(f.list->isIdle());
    CHECK_FALSE(fileExists(root + "chosen"));
    CHECK(isDirectory(root));
    CHECK(deleteNode(root));
}

TEST_CASE("transfers: a failed or cancelled move keeps its source") {
    TransferListFixture f;
    string root = transferListScratch("keep");
    writeHostFile(root + "a.png", "a");
    writeHostFile(root + "b.png", "b");
    uint32_t failing = f.list->upload(store, root + "a.png", 5, UploadArgs().removeLocal());
    uint32_t cancelled = f.list->upload(store, root + "b.png", 5, UploadArgs().removeLocal());
    f.store->fail(f.store->jobs[0].id, "disk full");
    CHECK(f.state(failing) == TransferState::failed);
    CHECK(f.list->getError(failing) == "disk full");
    REQUIRE(f.store->jobs.size() == 1);
    f.list->cancel(cancelled);
    CHECK(f.state(cancelled) == TransferState::canceled);
    CHECK(f.store->removed.size() == 1);
    CHECK(readText(root + "a.png") == "a");
    CHECK(readText(root + "b.png") == "b");
    CHECK(deleteNode(root));
}

TEST_CASE("transfers: a download answered from the cache ends done without an error") {
    TransferListFixture f;
    string root = transferListScratch("cache");
    writeHostFile(root + "cached-copy", "from the cache");
    f.list->addStoreFile(9, "picture.png", FileType::image);
    f.store->cached[9] = (root + "cached-copy").c_str();
    uint32_t id = f.list->download(store, false, 9, root + "picture.png");
    CHECK(f.state(id) == TransferState::done);
    CHECK(f.list->getError(id) == "");
    CHECK(f.list->getProgress(id) == 100);
    CHECK(readText(root + "picture.png") == "from the cache");
    CHECK(f.list->isIdle());
    CHECK(deleteNode(root));
}

TEST_CASE("transfers: the progress text lasts while anything is queued, the clipboard gets its files once") {
    TransferListFixture f;
    f.list->addStoreFile(1, "a.png", FileType::image);
    f.list->addStoreFile(2, "b.png", FileType::image);
    string root = transferListScratch("clipboard");
    writeHostFile(root + "copy", "x");
    vector<string> paths;
    paths.push_back(root + "a.png");
    paths.push_back(root + "b.png");
    f.list->setClipboardFiles(paths);
    f.list->download(store, false, 1, root + "a.png");
    f.list->download(store, false, 2, root + "b.png");
    f.harness.advance(1);
    CHECK(f.progress->firstText() == "File transfer in progress");
    f.store->finish(f.store->jobs[0].id, 1, root + "copy");
    f.harness.advance(1);
    CHECK_FALSE(f.progress->isEmpty());
    CHECK(f.clipboard->puts.empty());
    f.store->finish(f.store->jobs[0].id, 2, root + "copy");
    CHECK(f.progress->isEmpty());
    // Put from a zero-delay timer, not inside the last transfer's event.
    CHECK(f.clipboard->puts.empty());
    f.harness.advance(1);
    REQUIRE(f.clipboard->puts.size() == 1);
    CHECK(f.clipboard->puts[0].size() == 2);
    // A later queue that empties puts nothing again.
    uint32_t again = f.list->download(store, false, 1, root + "again.png");
    CHECK_FALSE(f.progress->isEmpty());
    f.list->cancel(again);
    f.harness.advance(1);
    CHECK(f.progress->isEmpty());
    CHECK(f.clipboard->puts.size() == 1);
    CHECK(deleteNode(root));
}

TEST_CASE("transfers: the clipboard gets only what came down; the rest is named with its reason") {
    TransferListFixture f;
    f.list->addStoreFile(1, "a.png", FileType::image);
    f.list->addStoreFile(2, "b.png", FileType::image);
    f.list->addStoreFile(3, "pics", FileType::directory);
    f.list->addStoreFile(4, "x.png", FileType::image, 3);
    f.list->addStoreFile(5, "y.png", FileType::image, 3);
    string root = transferListScratch("clipfail");
    writeHostFile(root + "copy", "x");
    vector<string> paths;
    for (const char* name : {"a.png", "b.png", "pics", "gone.png"})
        paths.push_back(root + name);
    f.list->setClipboardFiles(paths);
    f.list->download(store, false, 1, root + "a.png");
    f.list->download(store, false, 2, root + "b.png");
    f.list->download(store, false, 3, root + "pics");
    f.list->download(store, false, 77, root + "gone.png");
    // The store answers one at a time: b.png and the folder's y.png fail.
    for (int step = 0; step < 20 && !f.store->jobs.empty(); ++step) {
        FakeStore::Job job = f.store->jobs[0];
        if (job.fileId == 2)
            f.store->fail(job.id, "disk full");
        else if (job.fileId == 5)
            f.store->fail(job.id, "broken");
        else
            f.store->finish(job.id, job.fileId, root + "copy");
        f.harness.advance(1);
    }
    REQUIRE(f.list->isIdle());
    f.harness.advance(1);
    REQUIRE(f.clipboard->puts.size() == 1);
    CHECK(f.clipboard->puts[0] == std::vector<std::string>{(root + "a.png").c_str(), (root + "pics").c_str()});
    // In the order asked for, a folder's lost files after the folder.
    REQUIRE(f.clipboard->reports.size() == 1);
    CHECK(f.clipboard->reports[0] ==
          "These files could not be copied:\r\nb.png: disk full\r\npics/y.png: broken\r\ngone.png: no such file");

    // Nothing came down: nothing is placed, and a long list is cut.
    vector<string> lost;
    for (uint32_t index = 0; index < 12; ++index)
        lost.push_back(root + "lost" + u64ToString(index) + ".png");
    f.list->setClipboardFiles(lost);
    for (uint32_t index = 0; index < 12; ++index)
        f.list->download(store, false, 100 + index, lost[index]);
    f.harness.advance(1);
    CHECK(f.clipboard->puts.size() == 1);
    REQUIRE(f.clipboard->reports.size() == 2);
    const std::string& cut = f.clipboard->reports[1];
    CHECK(cut.find("lost9.png: no such file") != std::string::npos);
    CHECK(cut.find("lost10.png") == std::string::npos);
    CHECK(cut.substr(cut.size() - 12) == "\r\nand 2 more");
    CHECK(deleteNode(root));
}

TEST_CASE("transfers: cancelling a device request tells the server and stops the polls") {
    TransferListFixture f;
    f.list->addDeviceFile(1, 7, 100, "a.rsc", RouterFileType::none);
    f.list->addDeviceFile(2, 7, 101, "b.rsc", RouterFileType::none);
    uint32_t first = f.list->download(7, false, 1, "a.rsc");
    uint32_t second = f.list->download(7, false, 2, "b.rsc");
    TestList::Sent* copy = f.list->lastWith(Transfer::commandCopyFromDevice);
    uint32_t transId = copy->message.getU32("sys-transID");
    f.list->cancel(first);
    CHECK(f.state(first) == TransferState::canceled);
    TestList::Sent* cancel = f.list->lastWith(Transfer::commandCancelDevice);
    REQUIRE(cancel);
    CHECK(cancel->message.getU32("transID") == transId);
    CHECK_FALSE(cancel->callback);
    // A late answer to the cancelled copy changes nothing.
    Message late;
    late.setU32("fileid", 40);
    CHECK_FALSE(f.list->reply(copy, late));
    CHECK(f.state(second) == TransferState::inProcess);
    // Cancelling a finished transfer leaves it as it ended.
    f.list->cancel(first);
    CHECK(f.state(first) == TransferState::canceled);
    // Removing the running one cancels it first.
    f.list->remove(second);
    CHECK(f.list->find(second) == nullptr);
    CHECK(f.list->withCommand(Transfer::commandCancelDevice).size() == 2);
    CHECK(f.list->isIdle());
    CHECK(f.progress->isEmpty());
}

TEST_CASE("transfers: failures end the transfer with their text and the queue goes on") {
    TransferListFixture f;
    string root = transferListScratch("failures");
    f.list->addStoreFile(3, "folder", FileType::directory);
    writeHostFile(root + "blocker", "a file where the folder should go");
    f.list->addDeviceFile(5, 7, 200, "dir", RouterFileType::folder);
    struct Case {
        const char* what;
        std::function<uint32_t()> queue;
        const char* error;
    };
    const Case cases[] = {
        {"unknown store file", [&] { return f.list->download(store, false, 77, root + "x"); }, "no such file"},
        {"unknown router file", [&] { return f.list->download(7, false, 77, root + "x"); }, "no such file"},
        {"folder in the way", [&] { return f.list->download(store, false, 3, root + "blocker"); },
         "cannot create directory"},
        {"router folder in the way", [&] { return f.list->download(7, false, 5, root + "blocker"); },
         "cannot create directory"},
        {"store refuses the upload",
         [&] {
             f.store->refuse = true;
             uint32_t id = f.list->upload(store, root + "blocker", 5);
             f.store->refuse = false;
             return id;
         },
         "cannot start upload"},
        {"store refuses the download",
         [&] {
             f.store->refuse = true;
             f.list->addStoreFile(4, "p.png", FileType::image);
             uint32_t id = f.list->download(store, false, 4, root + "p.png");
             f.store->refuse = false;
             return id;
         },
         "cannot download file"},
        {"request cannot be sent",
         [&] {
             f.list->refuse = true;
             f.list->addDeviceFile(6, 7, 201, "f", RouterFileType::none);
             uint32_t id = f.list->download(7, false, 6, root + "f");
             f.list->refuse = false;
             return id;
         },
         "internal error"},
        {"router folder unknown", [&] { return f.list->upload(7, root + "blocker", 999); },
         "no such file"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        uint32_t id = c.queue();
        CHECK(f.state(id) == TransferState::failed);
        CHECK(f.list->getError(id) == c.error);
    }
    CHECK(f.list->isIdle());
    CHECK(f.list->getStatusProgress() == 100);
    f.list->removeFinished();
    CHECK(f.list->size() == 0);
    CHECK(deleteNode(root));
}

TEST_CASE("transfers: a folder upload to a router makes the folder, then sends its entries below it") {
    TransferListFixture f;
    string root = transferListScratch("routerfolder");
    REQUIRE(createDirectory(root + "conf"));
    writeHostFile(root + "conf\\a.rsc", "a");
    f.list->addDeviceFile(1, 7, 10, "flash", RouterFileType::folder);
    uint32_t id = f.list->upload(7, root + "conf", 10);
    TestList::Sent* folder = f.list->lastWith(Transfer::commandCreateDeviceFolder);
    REQUIRE(folder);
    CHECK(folder->message.getString("dirname") == "flash/conf");
    CHECK(folder->message.getU32("devid") == 7);
    f.list->reply(folder, Message());
    CHECK(f.state(id) == TransferState::done);
    // The entry goes into the store as a staging copy named by its router
    // path, then the server copies it over.
    REQUIRE(f.store->jobs.size() == 1);
    CHECK(f.store->jobs[0].file->name == "flash/conf/a.rsc");
    CHECK(f.store->jobs[0].file->temporary);
    f.store->progress(f.store->jobs[0].id, 50);
    CHECK(f.list->getProgress(2) == 25);
    f.store->finish(f.store->jobs[0].id, 300);
    TestList::Sent* copy = f.list->lastWith(Transfer::commandCopyToDevice);
    REQUIRE(copy);
    CHECK(copy->message.getU32("fileid") == 300);
    CHECK(f.list->getProgress(2) == 50);
    f.list->reply(copy, Message());
    CHECK(f.state(2) == TransferState::done);
    CHECK(f.list->getProgress(2) == 100);
    CHECK(deleteNode(root));
}

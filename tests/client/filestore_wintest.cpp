// The file store of a connected session against the protocol test server's
// store plugin: uploads in chunks, downloads into the cache, the cache kept
// while the file is unchanged and dropped when it changes, progress, and
// the failures: short or long data, corrupt gzip, hostile names, error
// replies, transfers given up.
#include "../common/sessionharness.h"

#include "base/functionlistener.h"
#include "client/session/filestore.h"
#include "client/session/filetypecache.h"
#include "client/session/progressregistry.h"
#include "common/amirror.h"
#include "common/filesystem.h"
#include "common/filetools.h"
#include "common/filetype.h"
#include "common/mirrorregistry.h"
#include "common/registertypes.h"
#include "common/session.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

const uint32_t fileStoreFileType = 30;
const uint32_t noTransfer = FileStore::noTransfer;

// The test server's content {"pattern": n}.
std::string fileStorePattern(size_t size) {
    static std::string block;
    if (block.empty()) {
        uint32_t state = 0x12345678;
        for (int i = 0; i < 65536; ++i) {
            state = state * 1103515245u + 12345u;
            block += char((state >> 16) & 0xFF);
        }
    }
    std::string out;
    while (out.size() < size)
        out += block.substr(0, std::min(block.size(), size - out.size()));
    return out;
}

std::string fileStoreReadFile(const string& path) {
    platform::FileDescriptor fd =
        platform::fileOpen(filesystem::hostPath(path).c_str(), platform::fileReadAccess | platform::fileBinary);
    if (fd == platform::invalidFile)
        return "<missing>";
    std::string text;
    char buffer[65536];
    long got;
    while ((got = platform::fileRead(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, size_t(got));
    platform::fileClose(fd);
    return text;
}

void fileStoreWriteFile(const string& path, const std::string& bytes) {
    platform::FileDescriptor fd = platform::fileOpen(
        filesystem::hostPath(path).c_str(),
        platform::fileWriteAccess | platform::fileCreate | platform::fileTruncate | platform::fileBinary);
    REQUIRE(fd != platform::invalidFile);
    REQUIRE(platform::fileWrite(fd, bytes.data(), bytes.size()) == long(bytes.size()));
    platform::fileClose(fd);
}

std::string fileStoreFile(uint32_t id, const char* name, uint32_t type, const std::string& content,
                 const std::string& extra = "") {
    return "{\"sys-id\": " + std::to_string(id) + ", \"sys-name\": \"" + name + "\", \"parentID\": -1, \"type\": " +
           std::to_string(type) + ", \"modificationTime\": 1000, \"content\": " + content + extra + "}";
}

std::string fileStoreScenario(const std::string& files, const std::string& extraHandlers = "") {
    return "{\"plugins\": [\"sessionserver.py\", \"mirrortable.py\", \"filestoreserver.py\"], \"connections\": 1,"
           "\"onConnect\": [{\"fileStore\": {\"type\": 30, \"files\": [" +
           files +
           "]}}],"
           "\"handlers\": ["
           "{\"match\": {\"sys-cmd\": 12}, \"actions\": [{\"login\": {\"username\": \"admin\", \"password\": \"\"}}]},"
           "{\"match\": {\"sys-cmd\": 8}, \"actions\": [{\"reply\": {}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 1}, \"actions\": [{\"rootList\": {\"types\": "
           "[[\"Object List\", 1], [\"Server Configuration\", 2], [\"File\", 30]]}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 2}, \"actions\": [{\"pages\": {\"objects\": "
           "[{\"sys-id\": 1, \"sys-name\": \"config\"}]}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 30}, \"actions\": [{\"tablePage\": {}}]}," +
           extraHandlers + "{\"match\": {\"sys-type\": 30}, \"actions\": [{\"fileStoreCommand\": {}}]}]}";
}

struct Seen {
    uint32_t id;
    uint32_t state;
    std::string text;
    uint32_t percent;
    std::string path;
    uint32_t fileId;
};

// Collects the events of the transfers it listens to.
struct FileStoreListener {
    FileStoreListener() {
        listener = eventFunction<FileTransferEvent>([this](FileTransferEvent* seen) {
            events.push_back(Seen{seen->transferId, seen->state, seen->text.c_str(), seen->percent,
                                  seen->file ? seen->file->fileName.c_str() : "",
                                  seen->file ? seen->file->id : BaseObject::noId});
        });
    }
    bool ended() const {
        return std::any_of(events.begin(), events.end(), [](const Seen& s) { return s.state != 1; });
    }
    const Seen& last() const { return events.back(); }
    std::vector<uint32_t> percents() const {
        std::vector<uint32_t> out;
        for (const Seen& s : events)
            if (s.state == FileTransferEvent::progress)
                out.push_back(s.percent);
        return out;
    }
    RefPtr<EventListener> listener;
    std::vector<Seen> events;
};

struct StoreFixture {
    explicit StoreFixture(const std::string& text) : server(text) {
        session = connectSession(harness, server.port);
        progress = new ProgressRegistry;
        store = new FileStore(session, progress);
        mirror = getMirror<File>(session->registry());
        REQUIRE(mirror);
        REQUIRE(harness.runUntil([&] { return mirror->isLoaded(); }));
    }
    ~StoreFixture() {
        store = nullptr;
        session->disconnect();
        session = nullptr;
    }
    // Runs until the listener has heard the end of its transfer.
    void finish(FileStoreListener& listener) { REQUIRE(harness.runUntil([&] { return listener.ended(); }, 10000)); }
    // The chunk sizes the server saw (reads or writes).
    std::vector<std::string> chunks() const {
        std::vector<std::string> sizes;
        for (const std::string& line : server.records("fileChunk"))
            sizes.push_back(recordValue(line, "bytes"));
        return sizes;
    }
    size_t count(const char* event) const { return server.records(event).size(); }
    // A scripted server step (a request the extra handlers match).
    void step(uint32_t number) {
        Message message;
        message.setU32("sys-cmd", 99);
        message.setU32("sys-type", fileStoreFileType);
        message.setU32("step", number);
        bool replied = false;
        RefPtr<PendingReply> handle = session->request(message, [&](const Message&) { replied = true; });
        REQUIRE(harness.runUntil([&] { return replied; }));
    }

    LinkHarness harness;
    TestServerProcess server;
    RefPtr<Session> session;
    RefPtr<ProgressRegistry> progress;
    RefPtr<FileStore> store;
    AMirror* mirror = nullptr;
};

File* mirrored(StoreFixture& f, uint32_t id) {
    return static_cast<File*>(f.mirror->find(id));
}

}  // namespace

TEST_CASE("file store: uploads go in chunks of 61,440 bytes and end with a shorter one") {
    struct Case {
        size_t size;
        std::vector<std::string> chunks;
    };
    const Case cases[] = {
        {150000, {"61440", "61440", "27120"}},
        {61440, {"61440", "0"}},
        {0, {"0"}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.size);
        StoreFixture f(fileStoreScenario(""));
        string path = "filestore-upload.png";
        fileStoreWriteFile(path, fileStorePattern(c.size));
        RefPtr<File> object = new File;
        object->fileName = path;
        object->parentID = 7;
        FileStoreListener listener;
        int token = 0;
        uint32_t id = f.store->upload(object, listener.listener, &token, true);
        REQUIRE(id != noTransfer);
        CHECK(f.store->runningUploads() == 1);
        f.finish(listener);
        const Seen& end = listener.last();
        CHECK(end.id == id);
        CHECK(end.state == FileTransferEvent::done);
        CHECK(end.text.empty());
        CHECK(f.chunks() == c.chunks);
        // The new file's id came with the reply to the last chunk, and the
        // server's push put it in the mirror.
        REQUIRE(f.harness.runUntil([&] { return mirrored(f, end.fileId) != nullptr; }));
        File* stored = mirrored(f, end.fileId);
        CHECK(stored->name == "filestore-upload.png");
        CHECK(stored->parentID == 7);
        CHECK(stored->type == FileType::image);  // taken from the extension
        CHECK(stored->size == c.size);
        CHECK(f.store->runningUploads() == 0);
        CHECK(f.store->transferCount() == 0);
        if (c.size == 150000)
            CHECK(listener.percents() == std::vector<uint32_t>{40, 81, 100});
        deleteFile(path);
    }
}

TEST_CASE("file store: two uploads set the progress text once and clear it when both have ended") {
    StoreFixture f(fileStoreScenario(""));
    fileStoreWriteFile("filestore-a.png", fileStorePattern(70000));
    fileStoreWriteFile("filestore-b.png", fileStorePattern(10));
    RefPtr<File> a = new File, b = new File;
    a->fileName = "filestore-a.png";
    b->fileName = "filestore-b.png";
    FileStoreListener first, second;
    REQUIRE(f.store->upload(a, first.listener, nullptr, false) != noTransfer);
    REQUIRE(f.store->upload(b, second.listener, nullptr, false) != noTransfer);
    CHECK(f.progress->firstText() == "File upload in progress");
    // Whichever ends first, the text stays while the other still runs.
    REQUIRE(f.harness.runUntil([&] { return first.ended() || second.ended(); }, 10000));
    if (!(first.ended() && second.ended()))
        CHECK(f.progress->firstText() == "File upload in progress");
    f.finish(first);
    f.finish(second);
    CHECK(f.progress->isEmpty());
    CHECK(first.percents().empty());  // no progress asked for
    // A file that cannot be opened starts nothing.
    RefPtr<File> missing = new File;
    missing->fileName = "filestore-missing.png";
    CHECK(f.store->upload(missing, first.listener, nullptr, false) == noTransfer);
    CHECK(f.progress->isEmpty());
    deleteFile("filestore-a.png");
    deleteFile("filestore-b.png");
}

TEST_CASE("file store: a download lands in the cache and is answered from it while unchanged") {
    StoreFixture f(fileStoreScenario(fileStoreFile(5, "logo.png", 1, "{\"pattern\": 130000}") + "," +
                                fileStoreFile(6, "full.png", 1, "{\"pattern\": 61440}"),
                            "{\"match\": {\"sys-cmd\": 99, \"step\": 1}, \"actions\": [{\"fileChange\": {\"id\": 5, "
                            "\"content\": {\"pattern\": 1000}, \"fields\": {\"modificationTime\": 2000}}}, "
                            "{\"reply\": {}}]},"));
    FileStoreListener listener;
    int token = 0;
    uint32_t id = f.store->download(5, listener.listener, &token, true);
    REQUIRE(id != noTransfer);
    f.finish(listener);
    const Seen& end = listener.last();
    CHECK(end.state == FileTransferEvent::done);
    CHECK(end.id == id);
    CHECK(listener.percents() == std::vector<uint32_t>{0, 47, 94});
    CHECK(f.chunks() == std::vector<std::string>{"61440", "61440", "7120"});
    CHECK(f.count("fileClose") == 0);  // the short chunk ended it on both sides
    string path = f.store->getCachedPath(5);
    CHECK(std::string(path.c_str()) == end.path);
    CHECK(path.find(f.store->cacheDirectory()) == 0);
    CHECK(fileStoreReadFile(path) == fileStorePattern(130000));

    // Unchanged: answered at once, before download returns, from the cache.
    FileStoreListener again;
    int other = 0;
    CHECK(f.store->download(5, again.listener, &other, true) == noTransfer);
    REQUIRE(again.events.size() == 1);
    CHECK(again.last().id == noTransfer);
    CHECK(again.last().state == FileTransferEvent::done);
    CHECK(again.last().path == end.path);
    CHECK(f.count("fileOpen") == 1);

    // The server changes the file: the cached copy goes, the next download
    // fetches the new content.
    f.step(1);
    REQUIRE(f.harness.runUntil([&] { return mirrored(f, 5)->modificationTime == 2000; }));
    CHECK(f.store->getCachedPath(5).empty());
    CHECK(fileStoreReadFile(path) == "<missing>");
    FileStoreListener fresh;
    REQUIRE(f.store->download(5, fresh.listener, nullptr, false) != noTransfer);
    f.finish(fresh);
    CHECK(fresh.last().state == FileTransferEvent::done);
    CHECK(fileStoreReadFile(fresh.last().path.c_str()) == fileStorePattern(1000));

    // A file of exactly one chunk: done when its announced size is in, and
    // the handle the server still holds is given back.
    FileStoreListener full;
    REQUIRE(f.store->download(6, full.listener, nullptr, false) != noTransfer);
    f.finish(full);
    CHECK(full.last().state == FileTransferEvent::done);
    CHECK(fileStoreReadFile(full.last().path.c_str()) == fileStorePattern(61440));
    REQUIRE(f.harness.runUntil([&] { return f.count("fileClose") == 1; }));
    CHECK(recordValue(f.server.records("fileClose")[0], "known") == "true");

    // Not in the mirror: nothing starts.
    CHECK(f.store->download(77, listener.listener, nullptr, false) == noTransfer);
}

TEST_CASE("file store: a second download of a running one joins it; a given-up download sends close") {
    // The second download (handle 102) gets its first chunk; the reply to
    // its next read is held until step 1, so it is still running when it
    // is given up, however slowly the test runs.
    StoreFixture f(fileStoreScenario(fileStoreFile(5, "a.png", 1, "{\"pattern\": 200000}") + "," +
                                fileStoreFile(6, "b.png", 1, "{\"pattern\": 200000}"),
                            "{\"match\": {\"sys-cmd\": 65540, \"handle\": 102}, \"times\": 1, "
                            "\"actions\": [{\"fileStoreCommand\": {}}]},"
                            "{\"match\": {\"sys-cmd\": 65540, \"handle\": 102}, "
                            "\"actions\": [{\"defer\": {\"fileStoreCommand\": {}}}]},"
                            "{\"match\": {\"sys-cmd\": 99, \"step\": 1}, "
                            "\"actions\": [{\"flushHeld\": \"order\"}, {\"reply\": {}}]},"));
    FileStoreListener first, second;
    uint32_t id = f.store->download(5, first.listener, nullptr, false);
    REQUIRE(id != noTransfer);
    CHECK(f.store->download(5, second.listener, nullptr, false) == id);
    f.finish(first);
    f.finish(second);
    CHECK(first.last().state == FileTransferEvent::done);
    CHECK(second.last().state == FileTransferEvent::done);
    CHECK(f.count("fileOpen") == 1);

    FileStoreListener quitter;
    uint32_t dropped = f.store->download(6, quitter.listener, nullptr, true);
    REQUIRE(dropped != noTransfer);
    // Four chunks of the first file, then the second file's first chunk
    // (answered) and its second (held).
    REQUIRE(f.harness.runUntil([&] { return f.count("fileChunk") == 6; }));
    REQUIRE(f.count("fileOpen") == 2);
    REQUIRE(recordValue(f.server.records("fileOpen")[1], "handle") == "102");
    CHECK_FALSE(quitter.ended());
    f.store->removeListener(dropped, quitter.listener);
    CHECK(f.store->transferCount() == 0);
    REQUIRE(f.harness.runUntil([&] { return f.count("fileClose") == 1; }));
    CHECK(recordValue(f.server.records("fileClose")[0], "known") == "true");
    // The held chunk arrives after the transfer was given up: nobody hears it.
    f.step(1);
    f.harness.runFor(200);
    CHECK(std::none_of(quitter.events.begin(), quitter.events.end(), [](const Seen& s) { return s.state != 1; }));
    CHECK(f.store->getCachedPath(6).empty());
}

TEST_CASE("file store: data that ends short of or beyond the announced size fails the download") {
    StoreFixture f(fileStoreScenario(
        fileStoreFile(5, "short.png", 1, "{\"pattern\": 100000}", ", \"serve\": {\"pattern\": 70000}") + "," +
        fileStoreFile(6, "long.png", 1, "{\"pattern\": 1000}", ", \"serve\": {\"pattern\": 1500}") + "," +
        fileStoreFile(7, "cut.png", 1, "{\"pattern\": 61440}", ", \"serve\": {\"pattern\": 0}")));
    struct Case {
        uint32_t id;
        const char* text;
    };
    const Case cases[] = {
        {5, "file ended after 70000 of 100000 bytes"},
        {6, "file is longer than announced"},
        {7, "file ended after 0 of 61440 bytes"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.id);
        FileStoreListener listener;
        REQUIRE(f.store->download(c.id, listener.listener, nullptr, false) != noTransfer);
        f.finish(listener);
        CHECK(listener.last().state == FileTransferEvent::failed);
        CHECK(listener.last().text == c.text);
        // Nothing half-written is left or cached.
        CHECK(fileStoreReadFile(listener.last().path.c_str()) == "<missing>");
        CHECK(f.store->getCachedPath(c.id).empty());
    }
}

TEST_CASE("file store: compressed files are inflated and their gzip trailer is checked") {
    StoreFixture f(fileStoreScenario(
        fileStoreFile(5, "good.gz", 7, "{\"gzip\": {\"pattern\": 300000}}") + "," +
        fileStoreFile(6, "crc.gz", 7, "{\"gzip\": {\"pattern\": 5000}}", ", \"corruptTrailer\": true") + "," +
        fileStoreFile(7, "plain.gz", 7, "{\"text\": \"not gzip at all\"}") + "," +
        fileStoreFile(8, "cut.gz", 7, "{\"gzip\": {\"pattern\": 5000}}",
                      ", \"size\": 100, \"serve\": {\"hex\": \"1f8b0800000000000003\"}")));
    FileStoreListener good;
    REQUIRE(f.store->download(5, good.listener, nullptr, false) != noTransfer);
    f.finish(good);
    CHECK(good.last().state == FileTransferEvent::done);
    CHECK(fileStoreReadFile(good.last().path.c_str()) == fileStorePattern(300000));
    struct Case {
        uint32_t id;
        const char* text;
    };
    const Case cases[] = {
        {6, "compressed file is corrupt"},
        {7, "cannot write file"},
        {8, "file ended after 10 of 100 bytes"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.id);
        FileStoreListener listener;
        REQUIRE(f.store->download(c.id, listener.listener, nullptr, false) != noTransfer);
        f.finish(listener);
        CHECK(listener.last().state == FileTransferEvent::failed);
        CHECK(listener.last().text == c.text);
        CHECK(fileStoreReadFile(listener.last().path.c_str()) == "<missing>");
    }
}

TEST_CASE("file store: names from the server never make local paths outside the cache") {
    StoreFixture f(fileStoreScenario(
        fileStoreFile(5, "..\\\\..\\\\x", 1, "{\"text\": \"a\"}") + "," +
        fileStoreFile(6, "CON", 1, "{\"text\": \"a\"}") + "," + fileStoreFile(7, "../x", 1, "{\"text\": \"a\"}") + "," +
        fileStoreFile(8, "C:x", 1, "{\"text\": \"a\"}") + "," + fileStoreFile(9, "", 1, "{\"text\": \"a\"}")));
    for (uint32_t id = 5; id <= 9; ++id) {
        CAPTURE(id);
        FileStoreListener listener;
        REQUIRE(f.store->download(id, listener.listener, nullptr, false) != noTransfer);
        f.finish(listener);
        CHECK(listener.last().state == FileTransferEvent::failed);
        CHECK(listener.last().text == "unsafe file name");
    }
    // Each refused download gave its handle back.
    REQUIRE(f.harness.runUntil([&] { return f.count("fileClose") == 5; }));
    CHECK(f.count("fileChunk") == 0);
}

TEST_CASE("file store: an error reply fails the transfer with the server's text") {
    StoreFixture f(fileStoreScenario(fileStoreFile(5, "a.png", 1, "{\"text\": \"a\"}"),
                            "{\"match\": {\"sys-cmd\": 65539, \"sys-id\": 5}, \"actions\": [{\"error\": \"access "
                            "denied\"}]},"
                            "{\"match\": {\"sys-cmd\": 65538}, \"actions\": [{\"error\": \"disk full\"}]},"));
    FileStoreListener download;
    REQUIRE(f.store->download(5, download.listener, nullptr, false) != noTransfer);
    f.finish(download);
    CHECK(download.last().state == FileTransferEvent::failed);
    CHECK(download.last().text == "access denied");
    CHECK(f.store->getCachedPath(5).empty());

    fileStoreWriteFile("filestore-error.png", fileStorePattern(10));
    RefPtr<File> object = new File;
    object->fileName = "filestore-error.png";
    FileStoreListener upload;
    REQUIRE(f.store->upload(object, upload.listener, nullptr, false) != noTransfer);
    f.finish(upload);
    CHECK(upload.last().state == FileTransferEvent::failed);
    CHECK(upload.last().text == "disk full");
    CHECK(f.progress->isEmpty());
    deleteFile("filestore-error.png");
}

TEST_CASE("file store: a folder is made with one request") {
    StoreFixture f(fileStoreScenario(""));
    createDirectory("filestore-folder");
    RefPtr<File> object = new File;
    object->fileName = "filestore-folder";
    FileStoreListener listener;
    REQUIRE(f.store->upload(object, listener.listener, nullptr, false) != noTransfer);
    f.finish(listener);
    CHECK(listener.last().state == FileTransferEvent::done);
    REQUIRE(f.harness.runUntil([&] { return mirrored(f, listener.last().fileId) != nullptr; }));
    CHECK(mirrored(f, listener.last().fileId)->type == FileType::directory);
    CHECK(mirrored(f, listener.last().fileId)->name == "filestore-folder");
    CHECK(f.chunks().empty());
    deleteDirectory("filestore-folder");
}

TEST_CASE("file store: a request the server never answers fails the transfer after the time limit, leaving no file") {
    struct Case {
        const char* name;
        // The request that goes unanswered.
        uint32_t command;
    };
    const Case cases[] = {
        {"the open", FileStore::commandOpenDownload},
        {"a chunk after the first", FileStore::commandReadChunk},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        // The first read is answered; the rest of the unanswered command
        // never is.
        std::string silent = "{\"match\": {\"sys-cmd\": " + std::to_string(c.command) +
                             ", \"sys-type\": 30}, \"times\": " +
                             (c.command == FileStore::commandReadChunk ? "1" : "0") +
                             ", \"actions\": [{\"fileStoreCommand\": {}}]},"
                             "{\"match\": {\"sys-cmd\": " +
                             std::to_string(c.command) + ", \"sys-type\": 30}, \"actions\": []},";
        StoreFixture f(fileStoreScenario(fileStoreFile(5, "big.ttf", 12, "{\"pattern\": 200000}"), silent));
        f.store->setReplyTimeLimit(400);
        FileStoreListener listener;
        REQUIRE(f.store->download(5, listener.listener, nullptr, false) != noTransfer);
        f.finish(listener);
        CHECK(listener.last().state == FileTransferEvent::failed);
        CHECK(listener.last().text == "request timed out");
        CHECK(f.store->transferCount() == 0);
        CHECK(f.store->getCachedPath(5).empty());
        // Nothing of it stays on disk.
        std::string folder = f.store->cacheDirectory().c_str();
        CHECK((folder.empty() || isDirectoryEmpty(folder.c_str())));
    }
}

TEST_CASE("file store: the type cache leaves files over its size limit on the server") {
    StoreFixture f(fileStoreScenario(fileStoreFile(5, "a.ttf", 12, "{\"pattern\": 100}") + "," +
                            fileStoreFile(6, "huge.ttf", 12, "{\"pattern\": 100}", ", \"size\": 314572800") + "," +
                            fileStoreFile(7, "b.ttf", 12, "{\"pattern\": 70000}")));
    RefPtr<FileTypeCache> fonts = new FileTypeCache(f.session, f.store, FileType::font);
    fonts->setSizeLimit(70000);
    REQUIRE(f.harness.runUntil([&] { return fonts->isReady(); }));
    CHECK(fonts->holds(5));
    CHECK_FALSE(fonts->holds(6));
    CHECK(fonts->holds(7));
    for (const std::string& line : f.server.records("fileOpen"))
        CHECK(recordValue(line, "id") != "6");
}

TEST_CASE("file store: the type cache downloads every file of its type and is ready after the first scan") {
    StoreFixture f(fileStoreScenario(fileStoreFile(5, "a.ttf", 12, "{\"pattern\": 100}") + "," +
                                fileStoreFile(6, "b.ttf", 12, "{\"pattern\": 70000}") + "," +
                                fileStoreFile(7, "t.ttf", 12, "{\"pattern\": 10}", ", \"temporary\": true") + "," +
                                fileStoreFile(8, "p.png", 1, "{\"pattern\": 10}"),
                            "{\"match\": {\"sys-cmd\": 99, \"step\": 1}, \"actions\": [{\"fileRemove\": 5}, "
                            "{\"reply\": {}}]},"));
    // One font is in the store's cache already: it counts as done at once.
    FileStoreListener early;
    REQUIRE(f.store->download(5, early.listener, nullptr, false) != noTransfer);
    f.finish(early);

    RefPtr<FileTypeCache> fonts = new FileTypeCache(f.session, f.store, FileType::font);
    std::vector<std::pair<unsigned, uint32_t>> changes;
    RefPtr<CallbackConnection> connection = fonts->connect([&](ListChange code, BaseObject* object) {
        changes.push_back({unsigned(code), object ? object->id : BaseObject::noId});
    });
    int readies = 0;
    RefPtr<EventListener> counting = new FunctionListener([&](IEvent*) { ++readies; });
    fonts->readyEvent()->addListener(counting);
    REQUIRE(f.harness.runUntil([&] { return fonts->isReady(); }));
    CHECK(readies == 1);
    CHECK(fonts->holds(5));
    CHECK(fonts->holds(6));
    CHECK_FALSE(fonts->holds(7));
    CHECK_FALSE(fonts->holds(8));
    CHECK(fonts->runningDownloads() == 0);
    CHECK(std::count(changes.begin(), changes.end(), std::make_pair(0u, 6u)) == 1);

    f.step(1);
    REQUIRE(f.harness.runUntil([&] { return !fonts->holds(5); }));
    CHECK(changes.back() == std::make_pair(4u, BaseObject::noId));
    CHECK(readies == 1);
}

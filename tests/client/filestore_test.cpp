// The file store's life cycle over an in-process server that answers when
// the test says so: transfers given up or outliving the store, the cache
// kept in step with the "File" mirror, and files that change during their
// download.

#include "client/session/filestore.h"

#include "base/functionlistener.h"
#include "common/amirror.h"
#include "common/basetypes.h"
#include "common/filesystem.h"
#include "common/filetools.h"
#include "common/mirrorchannel.h"
#include "common/mirrorregistry.h"
#include "common/registertypes.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

const uint32_t rootType = 1;
const uint32_t fileType = 30;

string rootTypeOf(BaseObject* entry) {
    return static_cast<ObjectList*>(entry)->type;
}
bool rootOrderedOf(BaseObject* entry) {
    return static_cast<ObjectList*>(entry)->ordered;
}
const RootEntryAccess rootAccess = {&rootTypeOf, &rootOrderedOf};

struct StoredFile {
    std::string name;
    uint32_t type;
    uint32_t modificationTime;
    std::string content;
};

// The root list with the "File" type, the files, and the store commands.
// Requests wait until deliver; pushes go out at once.
class StoreServer : public MirrorChannel {
public:
    class Handle : public Request {
    public:
        Handle(StoreServer* server, const Callback& callback, const Message& request)
            : server(server), callback(callback), request(request) {}
        ~Handle() override {
            if (server)
                server->forget(this);
        }
        StoreServer* server;
        Callback callback;
        Message request;
    };

    ~StoreServer() override {
        for (Handle* handle : pending)
            handle->server = nullptr;
        for (auto& entry : handlers)
            entry.second->server = nullptr;
    }

    RefPtr<Request> request(Message& message, const Callback& callback) override {
        sent.push_back(message);
        Handle* handle = new Handle(this, callback, message);
        pending.push_back(handle);
        return handle;
    }
    RefPtr<Request> addTypeHandler(uint32_t type, const Callback& callback) override {
        Handle* handle = new Handle(this, callback, Message());
        handlers[type] = handle;
        return handle;
    }

    // Answers the waiting requests in order, also those sent meanwhile.
    void deliverAll() {
        while (!pending.empty()) {
            RefPtr<Handle> handle = pending.front();
            pending.erase(pending.begin());
            handle->server = nullptr;
            Message reply;
            if (answer(handle->request, reply) && handle->callback)
                handle->callback(reply);
        }
    }
    // Answers only the first waiting request.
    void deliverOne() {
        RefPtr<Handle> handle = pending.front();
        pending.erase(pending.begin());
        handle->server = nullptr;
        Message reply;
        if (answer(handle->request, reply) && handle->callback)
            handle->callback(reply);
    }

    void change(uint32_t id, uint32_t modificationTime, const std::string& content) {
        files[id].modificationTime = modificationTime;
        files[id].content = content;
        Message push = fileMessage(id);
        push.setU32("sys-cmd", 4);
        push.setU32("sys-type", fileType);
        send(push);
    }
    void remove(uint32_t id) {
        files.erase(id);
        Message push;
        push.setU32("sys-cmd", 5);
        push.setU32("sys-type", fileType);
        push.setU32("sys-id", id);
        send(push);
    }

    size_t count(uint32_t command) const {
        return size_t(std::count_if(sent.begin(), sent.end(),
                                    [&](const Message& m) { return m.getU32("sys-cmd") == command; }));
    }

    std::map<uint32_t, StoredFile> files;
    std::vector<Message> sent;
    std::vector<Handle*> pending;
    std::map<uint32_t, Handle*> handlers;

private:
    friend class Handle;
    void forget(Handle* handle) {
        pending.erase(std::remove(pending.begin(), pending.end(), handle), pending.end());
        for (auto& entry : handlers)
            if (entry.second == handle) {
                handlers.erase(entry.first);
                break;
            }
    }
    void send(const Message& push) {
        auto found = handlers.find(fileType);
        if (found != handlers.end() && found->second->callback)
            found->second->callback(push);
    }
    Message fileMessage(uint32_t id) const {
        const StoredFile& file = files.at(id);
        Message message;
        message.setU32("sys-id", id);
        message.setString("sys-name", file.name.c_str());
        message.setU32("type", file.type);
        message.setU32("size", uint32_t(file.content.size()));
        message.setU32("modificationTime", file.modificationTime);
        return message;
    }
    bool answer(const Message& request, Message& reply) {
        uint32_t command = request.getU32("sys-cmd");
        uint32_t type = request.getU32("sys-type");
        reply.setU32("sys-cmd", 7);
        if (command == 8)
            return true;
        if (command == 2) {
            if (type == rootType) {
                Message entry;
                entry.setU32("sys-id", fileType);
                entry.setString("sys-name", "File");
                entry.setString("type", "File");
                reply.setMessage("message-0", entry);
            } else {
                size_t index = 0;
                for (auto& file : files)
                    reply.setMessage(("message-" + std::to_string(index++)).c_str(), fileMessage(file.first));
            }
            reply.setU32("sys-nextID", 0xFFFFFFFF);
            return true;
        }
        uint32_t handle = request.getU32("handle");
        switch (command) {
        case FileStore::commandOpenDownload: {
            uint32_t id = request.getU32("sys-id");
            if (!files.count(id)) {
                reply.setError("no such file");
                return true;
            }
            reply = fileMessage(id);
            reply.setU32("sys-cmd", 7);
            reply.setU32("handle", ++lastHandle);
            reading[lastHandle] = {files[id].content, 0};
            return true;
        }
        case FileStore::commandReadChunk: {
            Reading& read = reading[handle];
            std::string piece = read.content.substr(read.at, FileStore::chunkSize);
            read.at += piece.size();
            reply.set("data", string(piece.data(), piece.size()));
            return true;
        }
        case FileStore::commandOpenUpload:
            reply.setU32("handle", ++lastHandle);
            return true;
        case FileStore::commandWriteChunk:
            if (request.find("data")->size() < FileStore::chunkSize)
                reply.setU32("sys-id", 900);
            return true;
        default:
            return false;  // close: no reply
        }
    }

    struct Reading {
        std::string content;
        size_t at;
    };
    std::map<uint32_t, Reading> reading;
    uint32_t lastHandle = 0;
};

struct Listener {
    Listener() {
        listener = eventFunction<FileTransferEvent>([this](FileTransferEvent* seen) {
            states.push_back(seen->state);
            texts.push_back(seen->text.c_str());
            paths.push_back(seen->file ? seen->file->fileName.c_str() : "");
            if (onEvent)
                onEvent(seen);
        });
    }
    size_t ends() const {
        return size_t(std::count_if(states.begin(), states.end(), [](uint32_t s) { return s != 1; }));
    }
    RefPtr<EventListener> listener;
    std::vector<uint32_t> states;
    std::vector<std::string> texts;
    std::vector<std::string> paths;
    std::function<void(FileTransferEvent*)> onEvent;
};

struct Fixture {
    Fixture() : server(new StoreServer) {
        registerTypes();
        server->files[5] = {"logo.png", 1, 100, std::string(150000, 'x')};
        server->files[6] = {"small.png", 1, 100, "tiny"};
        registry = new MirrorRegistry(server);
        RefPtr<AMirror> root = new TypedMirror<ObjectList>(false);
        root->id = rootType;
        registry->setRootList(root, &rootAccess);
        server->deliverAll();
        store = FileStore::createOverMirrors(registry, nullptr);
        server->deliverAll();
        mirror = getMirror<File>(registry);
        REQUIRE(mirror);
        REQUIRE(mirror->isLoaded());
        server->sent.clear();
    }
    ~Fixture() {
        store = nullptr;
        registry->clear();
    }
    RefPtr<StoreServer> server;
    RefPtr<MirrorRegistry> registry;
    RefPtr<FileStore> store;
    AMirror* mirror = nullptr;
};

std::string contentOf(const std::string& path) {
    platform::FileDescriptor fd = platform::fileOpen(filesystem::hostPath(path.c_str()).c_str(),
                                                     platform::fileReadAccess | platform::fileBinary);
    if (fd == platform::invalidFile)
        return "<missing>";
    std::string text;
    char buffer[4096];
    long got;
    while ((got = platform::fileRead(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, size_t(got));
    platform::fileClose(fd);
    return text;
}

}  // namespace

TEST_CASE("A cached copy goes when its file changes, is removed, or the mirror loads anew without it") {
    Fixture f;
    Listener listener;
    REQUIRE(f.store->download(5, listener.listener, nullptr, false) != FileStore::noTransfer);
    f.server->deliverAll();
    REQUIRE(listener.ends() == 1);
    std::string path = f.store->getCachedPath(5).c_str();
    CHECK(contentOf(path) == std::string(150000, 'x'));

    // A change that keeps size and time keeps the copy.
    f.server->change(5, 100, std::string(150000, 'y'));
    CHECK(f.store->getCachedPath(5).c_str() == path);
    // A copy deleted from outside is not handed out: it is fetched again.
    REQUIRE(deleteFile(path.c_str()));
    Listener again;
    CHECK(f.store->download(5, again.listener, nullptr, false) != FileStore::noTransfer);
    f.server->deliverAll();
    REQUIRE(again.ends() == 1);
    path = f.store->getCachedPath(5).c_str();
    CHECK(contentOf(path) == std::string(150000, 'y'));
    f.server->change(5, 101, "new");
    CHECK(f.store->getCachedPath(5).empty());
    CHECK(contentOf(path) == "<missing>");

    REQUIRE(f.store->download(6, listener.listener, nullptr, false) != FileStore::noTransfer);
    f.server->deliverAll();
    path = f.store->getCachedPath(6).c_str();
    CHECK(contentOf(path) == "tiny");
    f.server->remove(6);
    CHECK(f.store->getCachedPath(6).empty());
    CHECK(contentOf(path) == "<missing>");
}

TEST_CASE("A file that changes during its download is reported done but not kept") {
    Fixture f;
    Listener listener;
    REQUIRE(f.store->download(5, listener.listener, nullptr, false) != FileStore::noTransfer);
    f.server->deliverOne();  // the open reply: size 150000 announced
    f.server->change(5, 200, std::string(150000, 'z'));
    f.server->deliverAll();
    REQUIRE(listener.ends() == 1);
    CHECK(listener.states.back() == FileTransferEvent::done);
    CHECK(f.store->getCachedPath(5).empty());
    // The copy the listener got is deleted once the event has been told.
    CHECK(contentOf(listener.paths.back()) == "<missing>");
}

TEST_CASE("A transfer given up by its last listener sends close and ignores what still comes") {
    Fixture f;
    Listener first, second;
    uint32_t id = f.store->download(5, first.listener, nullptr, true);
    REQUIRE(f.store->download(5, second.listener, nullptr, true) == id);
    f.server->deliverOne();  // open: one progress event each
    CHECK(first.states == std::vector<uint32_t>{1});
    // One listener going keeps the transfer.
    f.store->removeListener(id, first.listener);
    CHECK(f.store->transferCount() == 1);
    // The other leaves from inside its own progress event.
    second.onEvent = [&](FileTransferEvent*) { f.store->removeListenerFromAll(second.listener); };
    f.server->deliverOne();
    CHECK(f.store->transferCount() == 0);
    CHECK(f.server->count(FileStore::commandClose) == 1);
    f.server->deliverAll();
    CHECK(first.ends() == 0);
    CHECK(second.ends() == 0);
    CHECK(f.store->getCachedPath(5).empty());
    // The file can be fetched again from the start.
    Listener third;
    CHECK(f.store->download(5, third.listener, nullptr, false) != FileStore::noTransfer);
    f.server->deliverAll();
    CHECK(third.states == std::vector<uint32_t>{0});
}

TEST_CASE(
    "A transfer's subscription: letting go gives up the transfer it last listened to, and nothing once it ended") {
    Fixture f;
    Listener reader, late;
    RefPtr<TransferSubscription> reading = f.store->subscribeDownload(6, reader.listener, nullptr, false);
    RefPtr<TransferSubscription> waiting = f.store->subscribeDownload(5, late.listener, nullptr, false);
    REQUIRE(reading);
    REQUIRE(waiting);
    CHECK(reading->transferId() != waiting->transferId());
    CHECK(f.store->transferCount() == 2);
    waiting = nullptr;
    CHECK(f.store->transferCount() == 1);
    f.server->deliverAll();
    CHECK(late.states.empty());
    CHECK(reader.states == std::vector<uint32_t>{0});
    size_t closes = f.server->count(FileStore::commandClose);
    reading = nullptr;
    CHECK(f.server->count(FileStore::commandClose) == closes);
    CHECK_FALSE(f.store->getCachedPath(6).empty());
    // The cached copy answers at once, with no transfer to hold.
    Listener again;
    CHECK_FALSE(f.store->subscribeDownload(6, again.listener, nullptr, false));
    CHECK(again.states == std::vector<uint32_t>{0});
}

TEST_CASE("A store that goes drops its transfers without close requests and without events") {
    Fixture f;
    string local = "filestore-test-upload.bin";
    {
        platform::FileDescriptor fd = platform::fileOpen(
            filesystem::hostPath(local).c_str(),
            platform::fileWriteAccess | platform::fileCreate | platform::fileTruncate | platform::fileBinary);
        REQUIRE(fd != platform::invalidFile);
        std::string bytes(100000, 'u');
        platform::fileWrite(fd, bytes.data(), bytes.size());
        platform::fileClose(fd);
    }
    Listener download, upload;
    REQUIRE(f.store->download(5, download.listener, nullptr, true) != FileStore::noTransfer);
    RefPtr<File> object = new File;
    object->fileName = local;
    REQUIRE(f.store->upload(object, upload.listener, nullptr, true) != FileStore::noTransfer);
    f.server->deliverOne();
    f.server->deliverOne();
    string folder = f.store->cacheDirectory();
    CHECK_FALSE(folder.empty());
    size_t sent = f.server->sent.size();
    f.store = nullptr;
    f.server->deliverAll();
    CHECK(f.server->sent.size() == sent);
    CHECK(download.ends() == 0);
    CHECK(upload.ends() == 0);
    // The cache folder went with the store.
    CHECK_FALSE(fileExists(folder));
    deleteFile(local);
}

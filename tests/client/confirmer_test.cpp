#include "client/session/confirmer.h"
#include "common/typedmirror.h"
#include "../common/mirrorfixtures.h"
#include "confirmrecorders.h"

#include "base/formatstring.h"
#include "base/programversion.h"
#include "base/propertytype.h"
#include "base/subscriptionlist.h"
#include "core/indexedkey.h"
#include "core/refcounted.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

const uint32_t itemType = 40;

// A server that keeps every request and answers only when the test says,
// with the reply the test gives.
class ScriptedServer : public MirrorChannel {
public:
    class Handle : public Request {
    public:
        Handle(ScriptedServer* server, const Callback& callback) : server(server), callback(callback) {}
        ~Handle() override {
            if (server)
                server->forget(this);
        }
        ScriptedServer* server;
        Callback callback;
    };

    ~ScriptedServer() override {
        for (Handle* handle : pending)
            handle->server = nullptr;
    }
    RefPtr<Request> request(Message& message, const Callback& callback) override {
        sent.push_back(message);
        Handle* handle = new Handle(this, callback);
        pending.push_back(handle);
        return handle;
    }
    RefPtr<Request> addTypeHandler(uint32_t, const Callback&) override { return nullptr; }

    // Answers the oldest waiting request.
    void answer(Message reply) {
        REQUIRE(!pending.empty());
        Handle* handle = pending.front();
        pending.erase(pending.begin());
        handle->server = nullptr;
        RefPtr<Handle> hold(handle);
        reply.setU32("sys-cmd", 7);
        hold->callback(reply);
    }
    void answerOk() { answer(Message()); }
    void answerBatch(uint32_t batchId) {
        Message reply;
        reply.setU32("sys-batchID", batchId);
        answer(reply);
    }
    void answerError(const char* text) {
        Message reply;
        reply.setError(string(text));
        answer(reply);
    }

    std::vector<Message> sent;
    std::vector<Handle*> pending;

private:
    void forget(Handle* handle) {
        for (size_t i = 0; i < pending.size(); ++i)
            if (pending[i] == handle)
                pending.erase(pending.begin() + i);
    }
};

using confirmtest::RecordingClipboard;
using confirmtest::RecordingDialogs;
using confirmtest::SentListener;

// The confirmer with its server, boxes, clipboard, a mirror of the test type
// and a few objects of it.
struct Fixture {
    Fixture()
        : server(new ScriptedServer),
          dialogs(new RecordingDialogs),
          clipboard(new RecordingClipboard),
          confirmer(new Confirmer(server.get(), dialogs.get(), clipboard.get(), [this] { return confirmRemove; })),
          mirror(new TypedMirror<MirrorItem>(false)),
          listener(new SentListener) {
        mirror->id = itemType;
        for (uint32_t id = 1; id <= 3; ++id) {
            RefPtr<MirrorItem> item(new MirrorItem);
            item->id = id;
            item->count = 10 * id;
            item->label = "item";
            items.push_back(item);
        }
    }
    void begin() {
        confirmer->begin(listener.get(), [this](const Message& reply) { replies.push_back(reply); });
        batches->keep(confirmer->subscribeBatch());
    }
    uint32_t command(size_t index) const { return server->sent.at(index).getU32("sys-cmd", 0); }

    bool confirmRemove = false;
    RefPtr<ScriptedServer> server;
    RefPtr<RecordingDialogs> dialogs;
    RefPtr<RecordingClipboard> clipboard;
    RefPtr<Confirmer> confirmer;
    RefPtr<TypedMirror<MirrorItem>> mirror;
    RefPtr<SentListener> listener;
    // What a window keeps: letting go of it is the window going away.
    RefPtr<SubscriptionList> batches = createSubscriptionList();
    std::vector<RefPtr<MirrorItem>> items;
    std::vector<Message> replies;
};

Message changeOf(MirrorItem* item) {
    Message expected;
    expected.setU32("sys-cmd", 4);
    expected.setU32("sys-type", itemType);
    expected.setU32("sys-id", item->id);
    item->save(expected, MASK_CONFIG);
    return expected;
}

// Up to the first NUL, as a C string reads.
std::string textToNul(const string& value) {
    return value.c_str();
}

}  // namespace

TEST_CASE("a single change goes alone and its reply finishes the batch") {
    Fixture f;
    f.begin();
    f.confirmer->add(f.mirror.get(), 4, f.items[0].get(), 0);
    f.confirmer->commitNow();
    CHECK(f.confirmer->currentBatch() == nullptr);
    REQUIRE(f.server->sent.size() == 1);
    CHECK(f.server->sent[0] == changeOf(f.items[0].get()));
    CHECK(f.listener->heard == std::vector<bool>{true});
    CHECK(f.confirmer->openBatches() == 1);

    f.server->answerOk();
    CHECK(f.server->sent.size() == 1);
    CHECK(f.replies.size() == 1);
    CHECK(f.confirmer->openBatches() == 0);
}

TEST_CASE("two changes go in one container between the open and the close of a batch") {
    Fixture f;
    f.begin();
    f.confirmer->add(f.mirror.get(), 4, f.items[0].get(), 0);
    f.confirmer->add(f.mirror.get(), 4, f.items[1].get(), 0);
    f.confirmer->commitNow();

    REQUIRE(f.server->sent.size() == 1);
    Message open;
    open.setU32("sys-cmd", 15);
    CHECK(f.server->sent[0] == open);

    f.server->answerBatch(77);
    REQUIRE(f.server->sent.size() == 2);
    const Message& container = f.server->sent[1];
    CHECK(container.size() == 4);
    CHECK(container.getU32("sys-cmd") == 14);
    CHECK(container.getU32("sys-batchID") == 77);
    CHECK(container.getMessage("message-0") == changeOf(f.items[0].get()));
    CHECK(container.getMessage("message-1") == changeOf(f.items[1].get()));

    f.server->answerOk();
    REQUIRE(f.server->sent.size() == 3);
    Message close;
    close.setU32("sys-cmd", 16);
    close.setU32("sys-batchID", 77);
    close.setString("sys-descr", string("2 objects of type Mirror Test Item changed"));
    CHECK(f.server->sent[2] == close);
    CHECK(f.replies.empty());

    Message last;
    last.setString("note", string("closed"));
    f.server->answer(last);
    REQUIRE(f.replies.size() == 1);
    CHECK(f.replies[0].getString("note") == "closed");
    CHECK(f.confirmer->openBatches() == 0);
    CHECK(f.server->sent.size() == 3);
}

TEST_CASE("commands carry the fields their code needs") {
    Fixture f;
    MirrorItem* item = f.items[1].get();
    struct Case {
        uint32_t code;
        bool id, properties, next;
    };
    const Case cases[] = {
        {3, false, true, false}, {4, true, true, false}, {5, true, false, false}, {6, true, false, true}};
    for (const Case& one : cases) {
        CAPTURE(one.code);
        f.begin();
        f.confirmer->add(f.mirror.get(), one.code, item, 9);
        f.confirmer->commitNow();
        const Message& sent = f.server->sent.back();
        CHECK(sent.getU32("sys-cmd") == one.code);
        CHECK(sent.getU32("sys-type") == itemType);
        // An add names no id of its own (its settings may still hold one).
        if (one.id)
            CHECK(sent.getU32("sys-id") == item->id);
        CHECK((sent.find("count") != nullptr) == one.properties);
        CHECK((sent.find("label") != nullptr) == one.properties);
        CHECK((sent.find("sys-nextID") != nullptr) == one.next);
        if (one.next)
            CHECK(sent.getU32("sys-nextID") == 9);
    }
}

TEST_CASE("the texts of a batch name the count, the type and the operation") {
    Fixture f;
    f.confirmRemove = true;
    f.begin();
    for (auto& item : f.items)
        f.confirmer->add(f.mirror.get(), 5, item.get(), 0);
    f.confirmer->commitConfirmed(nullptr);
    REQUIRE(f.dialogs->questions.size() == 1);
    CHECK(f.dialogs->questions[0] ==
          "Confirm More Than One Mirror Test Item Remove | Are you sure you want to remove these 3 Mirror Test Items");

    f.confirmRemove = false;
    f.begin();
    f.confirmer->add(f.mirror.get(), 4, f.items[0].get(), 0);
    f.confirmer->commitNow();
    f.begin();
    f.confirmer->add(f.mirror.get(), 4, f.items[0].get(), 0);
    f.confirmer->add(f.mirror.get(), 6, f.items[1].get(), 0);
    f.confirmer->commitNow();
    f.server->answerOk();
    f.server->answerBatch(5);
    f.server->answerOk();
    // The first operation names the batch.
    CHECK(textToNul(f.server->sent.back().getString("sys-descr")) == "2 objects of type Mirror Test Item changed");
}

TEST_CASE("removals ask only when the configuration says so") {
    SUBCASE("off: sent at once") {
        Fixture f;
        f.begin();
        f.confirmer->add(f.mirror.get(), 5, f.items[0].get(), 0);
        f.confirmer->commitConfirmed(nullptr);
        CHECK(f.dialogs->questions.empty());
        CHECK(f.server->sent.size() == 1);
        CHECK(f.listener->heard == std::vector<bool>{true});
    }
    SUBCASE("on, only for removals") {
        Fixture f;
        f.confirmRemove = true;
        f.begin();
        f.confirmer->add(f.mirror.get(), 4, f.items[0].get(), 0);
        f.confirmer->commitConfirmed(nullptr);
        CHECK(f.dialogs->questions.empty());
        CHECK(f.server->sent.size() == 1);
    }
    SUBCASE("on, Yes sends") {
        Fixture f;
        f.confirmRemove = true;
        f.begin();
        f.confirmer->add(f.mirror.get(), 5, f.items[0].get(), 0);
        f.confirmer->commitConfirmed(nullptr);
        CHECK(f.server->sent.empty());
        CHECK(f.dialogs->questionOpen);
        CHECK(f.dialogs->questions[0] ==
              "Confirm Mirror Test Item Remove | Are you sure you want to remove this Mirror Test Item");
        f.dialogs->answer(true);
        CHECK_FALSE(f.dialogs->questionOpen);
        REQUIRE(f.server->sent.size() == 1);
        CHECK(f.command(0) == 5);
        CHECK(f.listener->heard == std::vector<bool>{true});
    }
    SUBCASE("on, No sends nothing and the declined batch is let go") {
        Fixture f;
        f.confirmRemove = true;
        f.begin();
        f.confirmer->add(f.mirror.get(), 5, f.items[0].get(), 0);
        f.confirmer->commitConfirmed(nullptr);
        CHECK(f.confirmer->openBatches() == 1);
        f.dialogs->answer(false);
        CHECK(f.server->sent.empty());
        CHECK(f.listener->heard == std::vector<bool>{false});
        CHECK(f.confirmer->openBatches() == 0);
        CHECK(f.replies.empty());
    }
    SUBCASE("destroying the confirmer closes an open question") {
        Fixture f;
        f.confirmRemove = true;
        f.begin();
        f.confirmer->add(f.mirror.get(), 5, f.items[0].get(), 0);
        f.confirmer->commitConfirmed(nullptr);
        CHECK(f.dialogs->questionOpen);
        f.confirmer = nullptr;
        CHECK_FALSE(f.dialogs->questionOpen);
    }
}

TEST_CASE("a failed step ends the batch: the callback gets the error, or a box when not quiet") {
    SUBCASE("with a callback") {
        Fixture f;
        f.begin();
        f.confirmer->add(f.mirror.get(), 4, f.items[0].get(), 0);
        f.confirmer->add(f.mirror.get(), 4, f.items[1].get(), 0);
        f.confirmer->commitConfirmed(nullptr);
        f.server->answerBatch(3);
        f.server->answerError("no rights");
        REQUIRE(f.replies.size() == 1);
        CHECK(textToNul(f.replies[0].getError()) == "no rights");
        CHECK(f.dialogs->boxes.empty());
        CHECK(f.server->sent.size() == 2);
        CHECK(f.confirmer->openBatches() == 0);
    }
    SUBCASE("confirmed, without a callback") {
        Fixture f;
        f.confirmer->begin(nullptr, nullptr);
        f.confirmer->add(f.mirror.get(), 4, f.items[0].get(), 0);
        f.confirmer->commitConfirmed(nullptr);
        f.server->answerError("no rights");
        CHECK(f.dialogs->boxes == std::vector<std::string>{"Error: no rights"});
    }
    SUBCASE("quiet, without a callback") {
        Fixture f;
        f.confirmer->begin(nullptr, nullptr);
        f.confirmer->add(f.mirror.get(), 4, f.items[0].get(), 0);
        f.confirmer->commitNow();
        f.server->answerError("no rights");
        CHECK(f.dialogs->boxes.empty());
        CHECK(f.confirmer->openBatches() == 0);
    }
}

TEST_CASE("large batches are split so that no container passes the message limit") {
    Fixture f;
    f.begin();
    // About 20,000 bytes per command: three fit in a container, the fourth
    // starts the next one.
    std::vector<RefPtr<MirrorItem>> big;
    for (uint32_t id = 1; id <= 7; ++id) {
        RefPtr<MirrorItem> item(new MirrorItem);
        item->id = id;
        item->label = string(std::string(20000, 'a' + id).c_str());
        big.push_back(item);
        f.confirmer->add(f.mirror.get(), 4, item.get(), 0);
    }
    f.confirmer->commitNow();
    f.server->answerBatch(9);
    std::vector<size_t> perContainer;
    while (f.command(f.server->sent.size() - 1) == 14) {
        const Message& container = f.server->sent.back();
        size_t fields = 0, bytes = 0;
        for (const MessageField& field : container)
            if (std::string(field.name.data(), field.name.size()).rfind("message-", 0) == 0) {
                CHECK(container.find(indexedKey("message", fields)) != nullptr);
                bytes += Message::wireFieldSize(string(field.name.data(), field.name.size()), field.value);
                ++fields;
            }
        CHECK(bytes <= Confirmer::messageLimit - Confirmer::containerReserve);
        CHECK(container.wireSize() <= Confirmer::messageLimit);
        perContainer.push_back(fields);
        f.server->answerOk();
    }
    CHECK(perContainer == std::vector<size_t>{3, 3, 1});
    CHECK(f.command(f.server->sent.size() - 1) == 16);
    // Every command went, in order.
    uint32_t expected = 1;
    for (const Message& sent : f.server->sent)
        if (sent.getU32("sys-cmd") == 14)
            for (unsigned k = 0; sent.find(indexedKey("message", k)); ++k)
                CHECK(sent.getMessage(indexedKey("message", k)).getU32("sys-id") == expected++);
    CHECK(expected == 8);
}

TEST_CASE("a command too large for any message fails its batch instead of vanishing") {
    for (bool alone : {true, false}) {
        CAPTURE(alone);
        Fixture f;
        f.confirmer->begin(f.listener.get(), nullptr);
        RefPtr<MirrorItem> huge(new MirrorItem);
        huge->id = 8;
        huge->label = string(std::string(65530, 'x').c_str());
        if (!alone)
            f.confirmer->add(f.mirror.get(), 4, f.items[0].get(), 0);
        f.confirmer->add(f.mirror.get(), 4, huge.get(), 0);
        f.confirmer->commitConfirmed(nullptr);
        CHECK(f.server->sent.empty());
        REQUIRE(f.dialogs->boxes.size() == 1);
        CHECK(f.dialogs->boxes[0].rfind("Error: The command is too large to be sent", 0) == 0);
        CHECK(f.listener->heard == std::vector<bool>{false});
        CHECK(f.confirmer->openBatches() == 0);
    }

    // Quiet, with a callback: the callback gets the error.
    Fixture f;
    f.begin();
    RefPtr<MirrorItem> huge(new MirrorItem);
    huge->id = 8;
    huge->label = string(std::string(65530, 'x').c_str());
    f.confirmer->add(f.mirror.get(), 4, huge.get(), 0);
    f.confirmer->commitNow();
    CHECK(f.server->sent.empty());
    REQUIRE(f.replies.size() == 1);
    CHECK(f.replies[0].hasError());
    CHECK(f.dialogs->boxes.empty());
    CHECK(f.confirmer->openBatches() == 0);
}

TEST_CASE("a command that fits a message alone but not a container goes alone") {
    Fixture f;
    f.begin();
    RefPtr<MirrorItem> big(new MirrorItem);
    big->id = 8;
    big->label = string(std::string(65000, 'x').c_str());
    f.confirmer->add(f.mirror.get(), 4, big.get(), 0);
    f.confirmer->commitNow();
    REQUIRE(f.server->sent.size() == 1);
    CHECK(f.server->sent[0].getU32("sys-id") == 8);
}

TEST_CASE("an empty batch finishes at once and sends nothing") {
    Fixture f;
    f.begin();
    f.confirmer->commitNow();
    CHECK(f.server->sent.empty());
    CHECK(f.listener->heard == std::vector<bool>{true});
    REQUIRE(f.replies.size() == 1);
    CHECK_FALSE(f.replies[0].hasError());
    CHECK(f.confirmer->openBatches() == 0);
}

TEST_CASE("a paste of one object still uses a container and closes as a paste") {
    Fixture f;
    f.begin();
    Message object;
    object.setU32("sys-type", itemType);
    object.setString("sys-type-name-stripped", string("MirrorTestItem"));
    object.setU32("count", 5);
    f.confirmer->paste({object, Message()}, string("Mirror Test Item"), 12);
    f.confirmer->commitNow();
    CHECK(f.command(0) == 15);
    f.server->answerBatch(4);
    CHECK(f.server->sent[1].getMessage("message-0") == object);
    CHECK(f.server->sent[1].find("message-1") == nullptr);
    f.server->answerOk();
    const Message& close = f.server->sent[2];
    CHECK(close.getU32("sys-cmd") == 16);
    CHECK(textToNul(close.getString("sys-descr")) == "1 object of type Mirror Test Item added");
    CHECK(close.getBool("sys-paste"));
    CHECK(close.getU32("sys-pasteContextTypeID") == 12);
    f.server->answerOk();
    CHECK(f.replies.size() == 1);
}

TEST_CASE("a copy reads its pages and puts the copies on the clipboard") {
    Fixture f;
    f.begin();
    f.confirmer->add(f.mirror.get(), 4, f.items[0].get(), 0);
    f.confirmer->copy(
        [](const Message& copied) { return formatString(" <Item>%u</Item>\r\n", copied.getU32("sys-id")); });
    f.server->answerBatch(6);
    f.server->answerOk();
    for (uint32_t page = 0; page < 2; ++page) {
        const Message& close = f.server->sent.back();
        CHECK(close.getU32("sys-cmd") == 16);
        CHECK(close.getBool("sys-copy"));
        Message reply;
        for (uint32_t k = 0; k < 2; ++k) {
            Message copied;
            copied.setU32("sys-id", 100 + 2 * page + k);
            reply.setMessage(indexedKey("message", k), copied);
        }
        reply.setBool("sys-last", page == 1);
        f.server->answer(reply);
    }
    REQUIRE(f.clipboard->texts.size() == 1);
    std::string expected = std::string("<?xml version=\"1.0\" ?>\r\n<vesk version=\"") + programVersionText() +
                           "\">\r\n <Item>100</Item>\r\n <Item>101</Item>\r\n <Item>102</Item>\r\n <Item>103</Item>\r\n"
                           "</vesk>\r\n";
    CHECK(f.clipboard->texts[0] == expected);
    CHECK(f.replies.size() == 1);
    CHECK(f.confirmer->openBatches() == 0);
}

TEST_CASE("undo and redo send their command; an error shows a box") {
    Fixture f;
    f.confirmer->undo();
    f.confirmer->redo();
    REQUIRE(f.server->sent.size() == 2);
    CHECK(f.server->sent[0].size() == 1);
    CHECK(f.command(0) == 10);
    CHECK(f.command(1) == 11);
    f.server->answerOk();
    f.server->answerError("nothing to redo");
    CHECK(f.dialogs->boxes == std::vector<std::string>{"Error: nothing to redo"});
}

TEST_CASE("a window that goes away hears nothing more") {
    Fixture f;
    f.begin();
    f.confirmer->add(f.mirror.get(), 4, f.items[0].get(), 0);
    f.confirmer->commitNow();
    f.begin();
    f.batches->clear();
    f.confirmer->commitNow();
    f.server->answerOk();
    CHECK(f.replies.empty());
    CHECK(f.listener->heard == std::vector<bool>{true});
}

TEST_CASE("several batches may be in flight at once") {
    Fixture f;
    for (int round = 0; round < 2; ++round) {
        f.begin();
        f.confirmer->add(f.mirror.get(), 4, f.items[0].get(), 0);
        f.confirmer->add(f.mirror.get(), 4, f.items[1].get(), 0);
        f.confirmer->commitNow();
    }
    f.server->answerBatch(1);
    f.server->answerBatch(2);
    CHECK(f.server->sent[2].getU32("sys-batchID") == 1);
    CHECK(f.server->sent[3].getU32("sys-batchID") == 2);
    f.server->answerOk();
    f.server->answerOk();
    CHECK(f.server->sent[4].getU32("sys-batchID") == 1);
    CHECK(f.server->sent[5].getU32("sys-batchID") == 2);
    f.server->answerOk();
    f.server->answerOk();
    CHECK(f.replies.size() == 2);
    CHECK(f.confirmer->openBatches() == 0);
}

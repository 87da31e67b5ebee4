// The confirmer over a real session against the protocol test server, whose
// batch plugin keeps a table of the test type, applies batches, undoes and
// redoes them and hands copies back page by page. The tests read the exact
// requests the server received and what it made of them.
#include "../common/sessionharness.h"
#include "objectserverfixture.h"

#include "../common/mirrorfixtures.h"
#include "base/formatstring.h"
#include "base/programversion.h"
#include "client/session/confirmer.h"
#include "common/registertypes.h"
#include "common/session.h"
#include "core/indexedkey.h"

#include <stdio.h>

#include <string>
#include <vector>

namespace {

const uint32_t itemType = 40;

std::string row(uint32_t id, uint32_t count) {
    return "{\"sys-id\": " + std::to_string(id) + ", \"sys-name\": \"item-" + std::to_string(id) +
           "\", \"count\": " + std::to_string(count) + ", \"label\": \"l" + std::to_string(id) + "\"}";
}

// The session's handlers, the table of three items and the batch handlers.
std::string confirmerScenario(size_t rows = 3) {
    std::string objects;
    for (uint32_t id = 1; id <= rows; ++id)
        objects += (id > 1 ? "," : "") + row(id, 10 * id);
    return R"({"plugins": ["sessionserver.py", "mirrortable.py", "batchserver.py"], "connections": 1,
  "onConnect": [{"table": {"type": 40, "summary": {"sys-name": "str", "count": "u32"}, "objects": [)" +
           objects + R"(]}}],
  "handlers": [)" +
           loginHandlers("", R"(, ["Mirror Test Item", 40])") + R"(,
    {"match": {"sys-cmd": 2, "sys-type": 40}, "actions": [{"tablePage": {}}]},
    {"match": {"sys-cmd": 10}, "actions": [{"undo": {}}]},
    {"match": {"sys-cmd": 11}, "actions": [{"redo": {}}]},
    )" + objectserver::batchHandlers(500, objectserver::closeInPages) + R"(
  ]})";
}

using confirmtest::SentListener;

// A connected session with the test type's mirror loaded and a confirmer
// on the session's channel.
struct ConfirmerFixture : objectserver::ConfirmerSession<MirrorItem> {
    explicit ConfirmerFixture(size_t rows = 3) : ConfirmerSession<MirrorItem>(confirmerScenario(rows)) {
        listener = new SentListener;
    }
    void begin() {
        confirmer->begin(listener, [this](const Message& reply) { replies.push_back(reply); });
    }
    // A changed copy of the mirror's object.
    RefPtr<MirrorItem> changed(uint32_t id, uint32_t count) {
        RefPtr<MirrorItem> item = new MirrorItem;
        BaseObject* source = mirror->find(id);
        REQUIRE(source);
        mirror->copyObject(item, source);
        item->count = count;
        return item;
    }
    bool waitReplies(size_t count) {
        return harness.runUntil([&] { return replies.size() >= count; });
    }
    // What happened on the server since the last call: the requests
    // ("cmd batchID"), the containers and the closes as the plugin saw them.
    std::vector<std::string> events() {
        std::vector<std::string> lines = server.records();
        std::vector<std::string> result;
        for (size_t i = seen; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            std::string event = recordValue(line, "event");
            if (event == "\"request\"") {
                std::string batch = recordValue(line, "sys-batchID");
                result.push_back("request " + recordValue(line, "cmd") + (batch.empty() ? "" : " batch " + batch));
            } else if (event == "\"container\"") {
                result.push_back("container " + recordValue(line, "batch") + " " + recordValue(line, "keys") + " " +
                                 recordValue(line, "commands"));
            } else if (event == "\"close\"") {
                result.push_back("close " + recordValue(line, "batch") + " " + recordValue(line, "descr") +
                                 " copy " + recordValue(line, "copy") + " paste " + recordValue(line, "paste") +
                                 " context " + recordValue(line, "context"));
            }
        }
        seen = lines.size();
        return result;
    }
    std::string mirrorText() {
        std::string text;
        for (BaseObject* object = mirror->next(nullptr); object; object = mirror->next(object)) {
            MirrorItem* item = static_cast<MirrorItem*>(object);
            text += (text.empty() ? "" : ";") + std::to_string(item->id) + ":" + item->name.c_str() + ":" +
                    std::to_string(item->count);
        }
        return text;
    }
    std::string serverTable() {
        std::vector<std::string> tables = server.records("table");
        REQUIRE(!tables.empty());
        std::string rows = recordValue(tables.back(), "rows");
        return rows.substr(1, rows.size() - 2);
    }
    // The mirror follows the server's pushes; true once it shows the table.
    bool mirrorFollows() {
        return harness.runUntil([&] { return mirrorText() == serverTable(); });
    }

    RefPtr<SentListener> listener;
    std::vector<Message> replies;
};

// The record shows a u32 as little-endian hex.
std::string hex(uint32_t value) {
    char text[12];
    snprintf(text, sizeof text, "\"%02x%02x%02x%02x\"", value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF,
             value >> 24);
    return text;
}

typedef std::vector<std::string> Lines;

}  // namespace

TEST_CASE("Two changes go as open, one container and a close with the summary; undo and redo follow") {
    ConfirmerFixture f;
    f.begin();
    RefPtr<MirrorItem> first = f.changed(1, 111);
    RefPtr<MirrorItem> second = f.changed(2, 222);
    f.confirmer->add(f.mirror, 4, first, 0);
    f.confirmer->add(f.mirror, 4, second, 0);
    f.confirmer->commitNow();
    REQUIRE(f.waitReplies(1));
    CHECK_FALSE(f.replies[0].hasError());
    CHECK(f.events() == Lines{"request 15", "request 14 batch " + hex(500),
                              "container 500 \"message-0,message-1\" \"4:40:1,4:40:2\"",
                              "request 16 batch " + hex(500),
                              "close 500 \"2 objects of type Mirror Test Item changed\" copy false paste false "
                              "context null"});
    CHECK(f.listener->heard == std::vector<bool>{true});
    CHECK(f.confirmer->openBatches() == 0);
    REQUIRE(f.mirrorFollows());
    CHECK(f.mirrorText() == "1:item-1:111;2:item-2:222;3:item-3:30");

    f.confirmer->undo();
    REQUIRE(f.harness.runUntil([&] { return f.mirrorText() == "1:item-1:10;2:item-2:20;3:item-3:30"; }));
    f.confirmer->redo();
    REQUIRE(f.harness.runUntil([&] { return f.mirrorText() == "1:item-1:111;2:item-2:222;3:item-3:30"; }));
    CHECK(f.events() == Lines{"request 10", "request 11"});
    // A second redo has nothing to redo: the server's text in the box.
    f.confirmer->redo();
    REQUIRE(f.harness.runUntil([&] { return !f.dialogs->boxes.empty(); }));
    CHECK(f.dialogs->boxes == Lines{"Error: nothing to redo"});
}

TEST_CASE("One change goes alone and its reply finishes the batch") {
    ConfirmerFixture f;
    f.begin();
    RefPtr<MirrorItem> item = f.changed(3, 333);
    f.confirmer->add(f.mirror, 4, item, 0);
    f.confirmer->commitNow();
    REQUIRE(f.waitReplies(1));
    CHECK(f.events() == Lines{"request 4"});
    std::vector<std::string> requests = f.server.records("request");
    CHECK(recordValue(requests.back(), "sys-id") == hex(3));
    CHECK(recordValue(requests.back(), "sys-batchID").empty());
    REQUIRE(f.mirrorFollows());
    CHECK(f.mirrorText() == "1:item-1:10;2:item-2:20;3:item-3:333");
}

TEST_CASE("Removals ask first when the configuration says so; declined ones send nothing") {
    ConfirmerFixture f;
    f.confirmRemove = true;
    f.begin();
    f.confirmer->add(f.mirror, 5, f.mirror->find(1), 0);
    f.confirmer->add(f.mirror, 5, f.mirror->find(2), 0);
    f.confirmer->commitConfirmed(nullptr);
    REQUIRE(f.dialogs->questions.size() == 1);
    CHECK(f.dialogs->questions[0] ==
          "Confirm More Than One Mirror Test Item Remove | Are you sure you want to remove these 2 Mirror Test Items");
    f.dialogs->answer(false);
    f.harness.runFor(100);
    CHECK(f.events().empty());
    CHECK(f.listener->heard == std::vector<bool>{false});
    CHECK(f.confirmer->openBatches() == 0);
    CHECK(f.replies.empty());

    f.begin();
    f.confirmer->add(f.mirror, 5, f.mirror->find(1), 0);
    f.confirmer->add(f.mirror, 5, f.mirror->find(2), 0);
    f.confirmer->commitConfirmed(nullptr);
    f.dialogs->answer(true);
    REQUIRE(f.waitReplies(1));
    CHECK(f.events() == Lines{"request 15", "request 14 batch " + hex(500),
                              "container 500 \"message-0,message-1\" \"5:40:1,5:40:2\"",
                              "request 16 batch " + hex(500),
                              "close 500 \"2 objects of type Mirror Test Item removed\" copy false paste false "
                              "context null"});
    REQUIRE(f.mirrorFollows());
    CHECK(f.mirrorText() == "3:item-3:30");

    // Undone, the rows come back.
    f.confirmer->undo();
    REQUIRE(f.harness.runUntil([&] { return f.mirrorText() == "1:item-1:10;2:item-2:20;3:item-3:30"; }));
}

TEST_CASE("A copy reads its pages until sys-last and a paste adds the copies back") {
    ConfirmerFixture f;
    f.begin();
    for (uint32_t id = 1; id <= 3; ++id)
        f.confirmer->add(f.mirror, 4, f.mirror->find(id), 0);
    std::vector<Message> copies;
    f.confirmer->copy([&copies](const Message& copied) {
        copies.push_back(copied);
        return formatString(" <Item id=\"%u\"/>\r\n", copied.getU32("sys-id"));
    });
    REQUIRE(f.waitReplies(1));
    CHECK(f.replies[0].getBool("sys-last"));
    const std::string close = " \"3 objects of type Mirror Test Item changed\" copy true paste false context null";
    CHECK(f.events() == Lines{"request 15", "request 14 batch " + hex(500),
                              "container 500 \"message-0,message-1,message-2\" \"4:40:1,4:40:2,4:40:3\"",
                              "request 16 batch " + hex(500), "close 500" + close, "request 16 batch " + hex(500),
                              "close 500" + close});
    REQUIRE(f.clipboard->texts.size() == 1);
    CHECK(f.clipboard->texts[0] == std::string("<?xml version=\"1.0\" ?>\r\n<vesk version=\"") + programVersionText() +
                                       "\">\r\n <Item id=\"1\"/>\r\n <Item id=\"2\"/>\r\n <Item id=\"3\"/>\r\n"
                                       "</vesk>\r\n");
    // Nothing changed on the server.
    CHECK(f.serverTable() == "1:item-1:10;2:item-2:20;3:item-3:30");

    // Pasted back: the objects as the clipboard would give them, without
    // their ids.
    REQUIRE(copies.size() == 3);
    vector<Message> objects;
    for (size_t i = 0; i < 2; ++i) {
        Message object = copies[i];
        object.remove("sys-id");
        object.setString("sys-type-name-stripped", string("MirrorTestItem"));
        objects.push_back(object);
    }
    f.begin();
    f.confirmer->paste(objects, string("Mirror Test Item"), 77);
    f.confirmer->commitConfirmed(nullptr);
    REQUIRE(f.waitReplies(2));
    CHECK_FALSE(f.replies[1].hasError());
    CHECK(f.events() == Lines{"request 15", "request 14 batch " + hex(501),
                              "container 501 \"message-0,message-1\" \"add:40,add:40\"",
                              "request 16 batch " + hex(501),
                              "close 501 \"2 objects of type Mirror Test Item added\" copy false paste true "
                              "context 77"});
    REQUIRE(f.mirrorFollows());
    CHECK(f.mirrorText() == "1:item-1:10;2:item-2:20;3:item-3:30;4:item-1:10;5:item-2:20");
}

TEST_CASE("A command over 65,535 bytes fails its batch with a message and the link carries on") {
    ConfirmerFixture f;
    for (bool alone : {true, false}) {
        CAPTURE(alone);
        f.confirmer->begin(f.listener, nullptr);
        RefPtr<MirrorItem> huge = f.changed(2, 2);
        huge->name = string(std::string(40000, 'n').c_str());
        huge->label = string(std::string(40000, 'l').c_str());
        if (!alone)
            f.confirmer->add(f.mirror, 4, f.mirror->find(1), 0);
        f.confirmer->add(f.mirror, 4, huge, 0);
        f.confirmer->commitConfirmed(nullptr);
        REQUIRE(f.dialogs->boxes.size() == 1);
        CHECK(f.dialogs->boxes[0].rfind("Error: The command is too large to be sent (", 0) == 0);
        f.dialogs->boxes.clear();
        CHECK(f.listener->heard.back() == false);
        CHECK(f.confirmer->openBatches() == 0);
    }
    f.harness.runFor(100);
    CHECK(f.events().empty());
    CHECK(f.session->state() == SessionConnected);

    f.begin();
    RefPtr<MirrorItem> item = f.changed(2, 5);
    f.confirmer->add(f.mirror, 4, item, 0);
    f.confirmer->commitNow();
    REQUIRE(f.waitReplies(1));
    CHECK(f.events() == Lines{"request 4"});
}

TEST_CASE("Large batches are split across containers that each number their commands from 0") {
    ConfirmerFixture f;
    f.begin();
    // About 20,000 bytes a command: three to a container, and the small
    // last one still fits beside three.
    std::vector<RefPtr<MirrorItem>> items;
    for (uint32_t id = 1; id <= 3; ++id)
        for (int twice = 0; twice < 2; ++twice) {
            RefPtr<MirrorItem> item = f.changed(id, 1000 * id + twice);
            item->label = string(std::string(20000, char('a' + id)).c_str());
            f.confirmer->add(f.mirror, 4, item, 0);
            items.push_back(item);
        }
    RefPtr<MirrorItem> last = f.changed(1, 7);
    f.confirmer->add(f.mirror, 4, last, 0);
    f.confirmer->commitNow();
    REQUIRE(f.harness.runUntil([&] { return f.replies.size() == 1; }, 10000));
    CHECK_FALSE(f.replies[0].hasError());
    Lines events = f.events();
    Lines containers;
    for (const std::string& line : events)
        if (line.rfind("container", 0) == 0)
            containers.push_back(line);
    CHECK(containers == Lines{"container 500 \"message-0,message-1,message-2\" \"4:40:1,4:40:1,4:40:2\"",
                              "container 500 \"message-0,message-1,message-2,message-3\" "
                              "\"4:40:2,4:40:3,4:40:3,4:40:1\""});
    CHECK(events.back() ==
          "close 500 \"7 objects of type Mirror Test Item changed\" copy false paste false context null");
    REQUIRE(f.mirrorFollows());
    CHECK(f.mirrorText() == "1:item-1:7;2:item-2:2001;3:item-3:3001");
}

TEST_CASE("An empty batch finishes at once without a request") {
    ConfirmerFixture f;
    f.begin();
    f.confirmer->commitNow();
    REQUIRE(f.replies.size() == 1);
    CHECK_FALSE(f.replies[0].hasError());
    CHECK(f.listener->heard == std::vector<bool>{true});
    CHECK(f.confirmer->openBatches() == 0);
    f.harness.runFor(100);
    CHECK(f.events().empty());
}

TEST_CASE("A batch the server refuses ends with the server's error") {
    ConfirmerFixture f;
    f.begin();
    RefPtr<MirrorItem> ghost = f.changed(1, 1);
    ghost->id = 99;
    RefPtr<MirrorItem> item = f.changed(2, 1);
    f.confirmer->add(f.mirror, 4, item, 0);
    f.confirmer->add(f.mirror, 4, ghost, 0);
    f.confirmer->commitNow();
    REQUIRE(f.waitReplies(1));
    CHECK(std::string(f.replies[0].getError().c_str()) == "no such object");
    CHECK(f.confirmer->openBatches() == 0);
    // Nothing of the batch stays.
    REQUIRE(f.mirrorFollows());
    CHECK(f.mirrorText() == "1:item-1:10;2:item-2:20;3:item-3:30");
}

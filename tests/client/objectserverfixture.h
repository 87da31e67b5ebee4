#pragma once
// A session on the protocol test server with an ordered table of four "List
// Test Item" objects (type 42: a count, a label and an enabled flag), the
// batch handlers, and a Confirmer whose boxes and clipboard are recorded:
// what the list actions and the editors are tested against. The tests read
// the exact requests the server received and its table after.

#include "../common/sessionharness.h"
#include "confirmrecorders.h"

#include "base/objectinterface.h"
#include "client/session/confirmer.h"
#include "common/basetypes.h"
#include "common/mirrorregistry.h"
#include "common/session.h"

#include <doctest/doctest.h>

#include <stdio.h>

#include <string>
#include <vector>

namespace objectserver {


inline ObjectInterface* listItemInterface();

class ListItem : public OrderObject {
public:
    ListItem() : count(0), enabled(true) {}
    const char* getTypeName() const override { return "List Test Item"; }
    ObjectInterface* getObjectInterface() const override { return listItemInterface(); }
    bool isEnabled() override { return enabled; }
    void setEnabled(bool value) override { enabled = value; }

    uint32_t count;
    string label;
    bool enabled;
};

inline RefPtr<BaseObject> createListItem() {
    return new ListItem;
}

inline ObjectInterface* listItemInterface() {
    static ObjectInterface* iface = nullptr;
    if (iface)
        return iface;
    // The base types first: the order type takes its properties from them.
    registerTypesOnce();
    iface = new ObjectInterface(createListItem, registerType<OrderObject>());
    iface->addProperty("count", &ListItem::count, 96000);
    iface->addProperty("label", &ListItem::label, 96001);
    iface->addProperty("enabled", &ListItem::enabled, 96002);
    return iface;
}

inline std::string row(uint32_t id) {
    return "{\"sys-id\": " + std::to_string(id) + ", \"sys-name\": \"item-" + std::to_string(id) +
           "\", \"count\": " + std::to_string(10 * id) + ", \"enabled\": true}";
}

// The batch plugin's handlers: a batch opens with ids from `first`, takes
// containers and the four commands, and ends as `close` says.
inline std::string batchHandlers(uint32_t first, const std::string& close) {
    return R"({"match": {"sys-cmd": 15}, "actions": [{"batchOpen": {"first": )" + std::to_string(first) + R"(}}]},
    {"match": {"sys-cmd": 14}, "actions": [{"batchContainer": {}}]},
    )" + close + R"(,
    {"match": {"sys-cmd": 3}, "actions": [{"batchCommand": {}}]},
    {"match": {"sys-cmd": 4}, "actions": [{"batchCommand": {}}]},
    {"match": {"sys-cmd": 5}, "actions": [{"batchCommand": {}}]},
    {"match": {"sys-cmd": 6}, "actions": [{"batchCommand": {}}]})";
}

// A batch's close answered with its copies two a page.
inline const char* const closeInPages = R"({"match": {"sys-cmd": 16}, "actions": [{"batchClose": {"pageSize": 2}}]})";

// Login, an ordered table of four items and the batch handlers; with
// dropAtClose the server drops the link when a batch's close arrives.
inline std::string scenario(bool dropAtClose) {
    std::string objects;
    for (uint32_t id = 1; id <= 4; ++id)
        objects += (id > 1 ? "," : "") + row(id);
    std::string close = dropAtClose ? R"({"match": {"sys-cmd": 16}, "actions": [{"close": true}]})" : closeInPages;
    return R"({"plugins": ["sessionserver.py", "mirrortable.py", "batchserver.py"], "connections": 1,
  "onConnect": [{"table": {"type": 42, "ordered": true,
      "summary": {"sys-name": "str", "count": "u32", "enabled": "bool"}, "objects": [)" +
           objects + R"(]}}],
  "handlers": [)" +
           loginHandlers("", R"(, ["List Test Item", 42, true])") + R"(,
    {"match": {"sys-cmd": 2, "sys-type": 42}, "actions": [{"tablePage": {}}]},
    )" + batchHandlers(700, close) + R"(
  ]})";
}

using confirmtest::RecordingClipboard;
using confirmtest::RecordingDialogs;

typedef std::vector<std::string> Lines;

// A session connected to the server of the scenario with the mirror of the
// item type loaded, and a confirmer on the session's channel with recorded
// boxes and clipboard; `seen` counts the server's records so far.
template <class Item>
struct ConfirmerSession {
    explicit ConfirmerSession(const std::string& scenario) : server(scenario) {
        session = connectSession(harness, server.port);
        mirror = getMirror<Item>(session->registry());
        REQUIRE(mirror);
        REQUIRE(harness.runUntil([&] { return mirror->isLoaded(); }));
        dialogs = new RecordingDialogs;
        clipboard = new RecordingClipboard;
        confirmer = new Confirmer(session->registry()->channel(), dialogs, clipboard, [this] { return confirmRemove; });
        seen = server.records().size();
    }
    ~ConfirmerSession() {
        confirmer = nullptr;
        mirror = nullptr;
        session->disconnect();
        session = nullptr;
    }

    LinkHarness harness;
    TestServerProcess server;
    RefPtr<Session> session;
    AMirror* mirror = nullptr;
    RefPtr<RecordingDialogs> dialogs;
    RefPtr<RecordingClipboard> clipboard;
    RefPtr<Confirmer> confirmer;
    bool confirmRemove = false;
    size_t seen = 0;
};

// The list item type is known before the session's mirrors are made.
inline std::string listScenario(bool dropAtClose) {
    listItemInterface();
    return scenario(dropAtClose);
}

struct Fixture : ConfirmerSession<ListItem> {
    explicit Fixture(bool dropAtClose = false) : ConfirmerSession<ListItem>(listScenario(dropAtClose)) {}
    // The requests, containers and closes since the last call.
    Lines events() {
        std::vector<std::string> lines = server.records();
        Lines result;
        for (size_t i = seen; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            std::string event = recordValue(line, "event");
            if (event == "\"request\"")
                result.push_back("request " + recordValue(line, "cmd"));
            else if (event == "\"container\"")
                result.push_back("container " + recordValue(line, "commands"));
            else if (event == "\"close\"")
                result.push_back("close " + recordValue(line, "descr") + " copy " + recordValue(line, "copy") +
                                 " paste " + recordValue(line, "paste") + " context " + recordValue(line, "context"));
        }
        seen = lines.size();
        return result;
    }
    std::string mirrorText() {
        std::string text;
        for (BaseObject* object = mirror->next(nullptr); object; object = mirror->next(object)) {
            ListItem* item = static_cast<ListItem*>(object);
            text += (text.empty() ? "" : ";") + std::to_string(item->id) + ":" + item->name.c_str() + ":" +
                    std::to_string(item->count) + ":" + (item->enabled ? "1" : "0");
        }
        return text;
    }
    std::string serverTable() {
        std::vector<std::string> tables = server.records("table");
        if (tables.empty())
            return std::string();
        std::string rows = recordValue(tables.back(), "rows");
        return rows.substr(1, rows.size() - 2);
    }
    // True once the mirror shows the given table and the server holds it.
    bool settlesAt(const std::string& table) {
        return harness.runUntil([&] { return serverTable() == table && mirrorText() == table; });
    }
};

inline const char* const initial = "1:item-1:10:1;2:item-2:20:1;3:item-3:30:1;4:item-4:40:1";

}  // namespace objectserver

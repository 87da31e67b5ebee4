#include <doctest/doctest.h>

#include "base/changesnapshot.h"
#include "base/log.h"
#include "base/log_capture.h"
#include "base/message.h"
#include "base/nvmessage.h"
#include "base/object.h"
#include "base/objectinterface.h"
#include "base/objectserialise.h"
#include "base/packedobject.h"
#include "objectfixtures.h"
#include "core/refptr.h"
#include "core/stdtext.h"

#include <string.h>

#include <string>
#include <vector>

namespace {

std::string rawOf(const Message& message, const char* key, size_t keyLength) {
    const string* value = message.find(key, keyLength);
    return value ? text(*value) : std::string("<absent>");
}

std::string rawOf(const Message& message, const char* key) {
    return rawOf(message, key, strlen(key));
}

std::string u32Raw(uint32_t value) {
    char bytes[4] = {char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
    return std::string(bytes, 4);
}

std::vector<std::string> namesOf(const Message& message) {
    std::vector<std::string> names;
    for (const MessageField& field : message)
        names.push_back(std::string(field.name.data(), field.name.size()));
    return names;
}

std::string wireOf(const Message& message) {
    string bytes;
    REQUIRE(message.flatten(bytes));
    return text(bytes);
}

// A widget whose every property differs from the defaults.
RefPtr<TestWidget> fullWidget() {
    RefPtr<TestWidget> widget = new TestWidget;
    widget->id = 5;
    widget->name = "core";
    widget->flag = false;
    widget->count = 0x01020304;
    widget->big = 0x1122334455667788ull;
    widget->label = "label";
    widget->blob = vector<unsigned char>{0xDE, 0xAD};
    widget->numbers = vector<uint32_t>{1, 2};
    widget->bigs = vector<uint64_t>{3};
    widget->words = vector<string>{"a", "bc"};
    widget->ownerID = 9;
    widget->colour = 0x123456;
    widget->when = 1000000000;
    widget->hidden = 8;
    widget->address = 0x0100007F;
    widget->range = TestAddressRange{1, 2};
    widget->addresses = vector<uint32_t>{0x0200000A};
    widget->child = new TestWidget;
    widget->child->count = 1;
    widget->children.push_back(new TestWidget);
    widget->state = 4;
    widget->status = "up";
    return widget;
}

// The members that travel in a message (objects held by properties and
// the range are never read back).
void checkSameValues(const TestWidget& loaded, const TestWidget& saved) {
    CHECK(loaded.id == saved.id);
    CHECK(loaded.name == saved.name);
    CHECK(loaded.flag == saved.flag);
    CHECK(loaded.count == saved.count);
    CHECK(loaded.big == saved.big);
    CHECK(loaded.label == saved.label);
    CHECK(loaded.blob == saved.blob);
    CHECK(loaded.numbers == saved.numbers);
    CHECK(loaded.bigs == saved.bigs);
    CHECK(loaded.words == saved.words);
    CHECK(loaded.ownerID == saved.ownerID);
    CHECK(loaded.colour == saved.colour);
    CHECK(loaded.when == saved.when);
    CHECK(loaded.address == saved.address);
    CHECK(loaded.addresses == saved.addresses);
}

}  // namespace

TEST_CASE("save writes the raw form of each selected property under its key") {
    RefPtr<TestWidget> widget = fullWidget();
    Message settings;
    widget->save(settings, MASK_CONFIG);
    Message all;
    widget->save(all, MASK_CONFIG | MASK_STATE);

    struct Case {
        const char* key;
        std::string raw;
    };
    const Case cases[] = {
        {"sys-id", u32Raw(5)},
        {"sys-name", "core"},
        {"flag", std::string("\0", 1)},
        {"count", u32Raw(0x01020304)},
        {"big", "\x88\x77\x66\x55\x44\x33\x22\x11"},
        {"label", "label"},
        {"blob", "\xde\xad"},
        {"numbers", u32Raw(1) + u32Raw(2)},
        {"bigs", std::string("\x03\0\0\0\0\0\0\0", 8)},
        {"words", u32Raw(1) + "a" + u32Raw(2) + "bc"},
        {"ownerID", u32Raw(9)},
        {"colour", u32Raw(0x123456)},
        {"when", u32Raw(1000000000)},
        {"hidden", ""},
        {"address", u32Raw(0x0100007F)},
        {"range", ""},
        {"addresses", u32Raw(0x0200000A)},
        {"children", std::string("\0\0", 2)},  // one element at its defaults: length 0
    };
    for (const Case& item : cases) {
        CAPTURE(item.key);
        CHECK(rawOf(settings, item.key) == item.raw);
        CHECK(rawOf(all, item.key) == item.raw);
    }
    // The child is packed: the wire form of its non-default settings.
    Message child;
    child.setU32("count", 1);
    CHECK(rawOf(settings, "child") == wireOf(child));

    CHECK(settings.size() == 19);
    CHECK(rawOf(settings, "state") == "<absent>");
    CHECK(rawOf(settings, "status") == "<absent>");
    CHECK(all.size() == 21);
    CHECK(rawOf(all, "state") == u32Raw(4));
    CHECK(rawOf(all, "status") == "up");
    Message state;
    widget->save(state, MASK_STATE);
    CHECK(namesOf(state) == std::vector<std::string>{"state", "status"});

    // Saving into a message that holds fields replaces values of the same
    // key and keeps the others.
    Message request;
    request.setU32("sys-cmd", 3);
    request.setU32("count", 0);
    widget->save(request, MASK_CONFIG);
    CHECK(request.size() == 20);
    CHECK(rawOf(request, "count") == u32Raw(0x01020304));
    CHECK(request.getU32("sys-cmd") == 3);
}

TEST_CASE("load reads the selected properties that are present and leaves the rest") {
    RefPtr<TestWidget> saved = fullWidget();
    Message message;
    saved->save(message, MASK_CONFIG | MASK_STATE);

    RefPtr<TestWidget> loaded = new TestWidget;
    loaded->load(message, MASK_CONFIG | MASK_STATE);
    checkSameValues(*loaded, *saved);
    CHECK(loaded->state == 4);
    CHECK(loaded->status == "up");
    // Never read back: held objects, the range (written empty) and the
    // placeholder.
    CHECK(!loaded->child);
    CHECK(loaded->children.empty());
    CHECK(loaded->range.first == 0);
    CHECK(loaded->hidden == 7);

    RefPtr<TestWidget> settingsOnly = new TestWidget;
    settingsOnly->load(message, MASK_CONFIG);
    checkSameValues(*settingsOnly, *saved);
    CHECK(settingsOnly->state == 0);
    CHECK(settingsOnly->status.empty());

    RefPtr<TestWidget> stateOnly = new TestWidget;
    stateOnly->load(message, MASK_STATE);
    CHECK(stateOnly->state == 4);
    CHECK(stateOnly->count == 60);
    CHECK(stateOnly->id == BaseObject::noId);
}

TEST_CASE("fixed-size values of another length are ignored, and so are unknown fields") {
    Message message;
    message.set("count", 5, "\x01\x02\x03", 3);
    message.set("flag", 4, "\x00\x00", 2);
    message.set("big", 3, "\x01\x02\x03\x04", 4);
    message.set("ownerID", 7, "\x01\x02\x03\x04\x05", 5);
    message.set("range", 5, "\x01\0\0\0\x02\0\0\0", 8);
    message.set("address", 7, "", 0);
    message.set("unknown", 7, "xyz", 3);
    message.set("label", 5, "", 0);

    RefPtr<TestWidget> widget = new TestWidget;
    widget->load(message, MASK_CONFIG);
    CHECK(widget->count == 60);
    CHECK(widget->flag == true);
    CHECK(widget->big == 0);
    CHECK(widget->ownerID == BaseObject::noId);
    CHECK(widget->address == 0);
    // A range is read from exactly 8 bytes, the first address first.
    CHECK(widget->range.first == 1);
    CHECK(widget->range.second == 2);
    // Texts take any length, the empty one included.
    CHECK(widget->label.empty());

    Message shortRange;
    shortRange.set("range", 5, "\x05\0\0\0\x06\0\0", 7);
    widget->load(shortRange, MASK_CONFIG);
    CHECK(widget->range.first == 1);

    // A damaged text list keeps its whole elements.
    Message words;
    words.set("words", 5, "\x01\0\0\0a\x05\0\0\0b", 10);
    widget->load(words, MASK_CONFIG);
    CHECK(widget->words == vector<string>{"a"});
}

TEST_CASE("non-default saves write only values that differ from the type's defaults") {
    RefPtr<TestWidget> widget = new TestWidget;
    Message message;
    widget->save(message, SAVE_NON_DEFAULT | MASK_CONFIG);
    CHECK(message.empty());
    CHECK(wireOf(message).empty());
    CHECK(packObject(widget.get()).empty());

    widget->label = "";
    widget->numbers.push_back(0);
    widget->state = 1;
    widget->save(message, SAVE_NON_DEFAULT | MASK_CONFIG);
    CHECK(namesOf(message) == std::vector<std::string>{"label", "numbers"});
    CHECK(rawOf(message, "label").empty());

    widget->id = 3;
    Message both;
    widget->save(both, SAVE_NON_DEFAULT | SAVE_CHANGED | MASK_CONFIG | MASK_STATE);
    // Both mode bits: non-default, not changed-only.
    CHECK(namesOf(both) == std::vector<std::string>{"label", "numbers", "state", "sys-id"});
    CHECK(widget->changeSnapshot == nullptr);
}

TEST_CASE("changed-only saves write what changed since the last one, and always the id") {
    RefPtr<TestWidget> widget = fullWidget();
    ObjectInterface* iface = testWidgetInterface();

    // The first takes the snapshot of every property and writes all the
    // selected ones.
    Message first;
    widget->save(first, SAVE_CHANGED | MASK_CONFIG);
    REQUIRE(widget->changeSnapshot);
    CHECK(widget->changeSnapshot->size() == iface->properties.size());
    Message plain;
    widget->save(plain, MASK_CONFIG);
    CHECK(first == plain);

    Message second;
    widget->save(second, SAVE_CHANGED | MASK_CONFIG);
    CHECK(namesOf(second) == std::vector<std::string>{"sys-id"});
    CHECK(rawOf(second, "sys-id") == u32Raw(5));

    widget->count = 77;
    widget->words.clear();
    Message third;
    widget->save(third, SAVE_CHANGED | MASK_CONFIG);
    CHECK(namesOf(third) == std::vector<std::string>{"count", "sys-id", "words"});
    CHECK(rawOf(third, "words").empty());

    // State was in the snapshot from the start: it shows up only once a
    // save selects it, and only when it changed.
    widget->state = 12;
    Message settings;
    widget->save(settings, SAVE_CHANGED | MASK_CONFIG);
    CHECK(namesOf(settings) == std::vector<std::string>{"sys-id"});
    Message withState;
    widget->save(withState, SAVE_CHANGED | MASK_CONFIG | MASK_STATE);
    CHECK(namesOf(withState) == std::vector<std::string>{"state", "sys-id"});
    Message again;
    widget->save(again, SAVE_CHANGED | MASK_CONFIG | MASK_STATE);
    CHECK(namesOf(again) == std::vector<std::string>{"sys-id"});

    // A change back to the snapshot's value is a change too.
    widget->count = 0x01020304;
    Message back;
    widget->save(back, SAVE_CHANGED | MASK_CONFIG);
    CHECK(namesOf(back) == std::vector<std::string>{"count", "sys-id"});
}

TEST_CASE("packed object lists are big-endian lengths before each packed element") {
    RefPtr<TestWidget> first = new TestWidget;
    first->count = 1;
    RefPtr<TestWidget> second = new TestWidget;
    second->label = std::string(300, 'x').c_str();
    vector<RefPtr<BaseObject>> list;
    list.push_back(first.get());
    list.push_back(nullptr);
    list.push_back(second.get());

    std::string firstBytes = text(packObject(first.get()));
    std::string secondBytes = text(packObject(second.get()));
    Message expectedFirst;
    expectedFirst.setU32("count", 1);
    CHECK(firstBytes == wireOf(expectedFirst));
    REQUIRE(secondBytes.size() == 1 + 5 + 2 + 300);

    std::string packed = text(packObjectList(list));
    std::string expected = std::string(1, '\0') + char(firstBytes.size()) + firstBytes + std::string(2, '\0') +
                           char(secondBytes.size() >> 8) + char(secondBytes.size() & 0xFF) + secondBytes;
    CHECK(packed == expected);
    CHECK(packObjectList(vector<RefPtr<BaseObject>>()).empty());
    CHECK(packObject(nullptr).empty());
}

TEST_CASE("an object too large to pack packs to nothing, and its list as a whole") {
    RefPtr<TestWidget> huge = new TestWidget;
    // Too long for one wire-form value already.
    huge->label = string(70000, 'y');
    RefPtr<TestWidget> small = new TestWidget;
    small->count = 2;

    LogCapture log(debugLog());
    CHECK(packObject(huge.get()).empty());

    // Two values that fit alone but not together in 65,535 bytes.
    RefPtr<TestWidget> wide = new TestWidget;
    wide->label = string(40000, 'a');
    wide->status = string(40000, 'b');
    Message all;
    wide->save(all, SAVE_NON_DEFAULT | MASK_CONFIG | MASK_STATE);
    CHECK(all.size() == 2);
    wide->status.clear();
    wide->blob = vector<unsigned char>(30000, 0xAB);
    CHECK(packObject(wide.get()).empty());

    vector<RefPtr<BaseObject>> list;
    list.push_back(small.get());
    list.push_back(wide.get());
    CHECK(packObjectList(list).empty());
    CHECK(log.text().find("packed obj too long\n") != std::string::npos);

    // The holder of such a list still saves, with the list value empty.
    RefPtr<TestWidget> holder = new TestWidget;
    holder->children.push_back(small);
    holder->children.push_back(wide);
    Message message;
    holder->save(message, MASK_CONFIG);
    CHECK(rawOf(message, "children").empty());
}

TEST_CASE("nested objects are packed completely inside the packing of their holder") {
    RefPtr<TestWidget> outer = new TestWidget;
    outer->child = new TestWidget;
    outer->child->label = "middle";
    outer->child->child = new TestWidget;
    outer->child->child->count = 3;
    outer->child->children.push_back(new TestWidget);
    outer->child->children[0]->words.push_back("w");

    Message innermost;
    innermost.setU32("count", 3);
    Message element;
    element.setStringArray("words", vector<string>{"w"});
    std::string elementBytes = wireOf(element);
    Message middle;
    middle.setString("label", "middle");
    std::string innermostBytes = wireOf(innermost);
    middle.set("child", 5, innermostBytes.data(), innermostBytes.size());
    std::string listBytes = std::string(1, '\0') + char(elementBytes.size()) + elementBytes;
    middle.set("children", 8, listBytes.data(), listBytes.size());

    Message saved;
    outer->save(saved, MASK_CONFIG);
    CHECK(rawOf(saved, "child") == wireOf(middle));
}

TEST_CASE("compact-key types travel under their one-byte keys") {
    RefPtr<TestRowDetail> row = new TestRowDetail;
    row->id = 1;
    row->deviceID = 2;
    row->ifName = "eth0";
    row->speed = 100;
    row->extra = 3;
    Message message;
    row->save(message, MASK_CONFIG);
    CHECK(namesOf(message) == std::vector<std::string>{std::string(1, '\0'), "\x01", "\x02", "deviceID", "sys-id",
                                                       "sys-name"});
    CHECK(rawOf(message, "\0", 1) == "eth0");
    CHECK(rawOf(message, "\x01") == u32Raw(100));

    // Through the wire form and back.
    string bytes;
    REQUIRE(message.flatten(bytes));
    Message received;
    REQUIRE(received.unflatten(bytes.begin(), bytes.size()));
    RefPtr<TestRowDetail> loaded = new TestRowDetail;
    loaded->load(received, MASK_CONFIG);
    CHECK(loaded->ifName == "eth0");
    CHECK(loaded->speed == 100);
    CHECK(loaded->extra == 3);
    CHECK(loaded->deviceID == 2);
    CHECK(loaded->id == 1);
}

TEST_CASE("the typed-field message carries every property with an accessor under its typed key") {
    RefPtr<TestWidget> widget = fullWidget();
    nv::message message;
    widget->toNv(message);

    CHECK(message.getU32(0x08000000u | 1000) == 5);
    CHECK(message.getString(0x20000000u | nv::STD_NAME) == "core");
    CHECK(message.hasBool(90000));
    CHECK(message.getBool(90000, true) == false);
    CHECK(message.getU32(0x08000000u | 90001) == 0x01020304);
    CHECK(message.getU64(0x10000000u | 90002) == 0x1122334455667788ull);
    CHECK(message.getRaw(0x30000000u | 90004) == vector<unsigned char>{0xDE, 0xAD});
    CHECK(message.getU32Array(0x88000000u | 90005) == vector<uint32_t>{1, 2});
    CHECK(message.getU64Array(0x90000000u | 90006) == vector<uint64_t>{3});
    CHECK(message.getStringArray(0xA0000000u | 90007) == vector<string>{"a", "bc"});
    CHECK(message.getU32(0x08000000u | 90012) == 0x0100007F);
    CHECK(message.getU32Array(0x88000000u | 90014) == vector<uint32_t>{0x0200000A});
    // Whatever the mask: state travels too.
    CHECK(message.getU32(0x08000000u | 90017) == 4);
    // Placeholders, ranges and objects have no accessor.
    CHECK(message.fieldCount() == 17);

    RefPtr<TestWidget> loaded = new TestWidget;
    loaded->fromNv(message);
    checkSameValues(*loaded, *widget);
    CHECK(loaded->state == 4);
    CHECK(loaded->status == "up");
}

TEST_CASE("loading from a typed-field message changes only the members whose keys are present") {
    nv::message message;
    message.setU32(0x08000000u | 90001, 42);
    message.setString(nv::STD_NAME, "from router");
    message.setStringArray(90007, vector<string>{"x"});
    // The right id under another type is another field.
    message.setString(90008, "not an id");
    message.setBool(90000, false);

    RefPtr<TestWidget> widget = new TestWidget;
    widget->fromNv(message);
    CHECK(widget->count == 42);
    CHECK(widget->name == "from router");
    CHECK(widget->words == vector<string>{"x"});
    CHECK(widget->flag == false);
    CHECK(widget->ownerID == BaseObject::noId);
    CHECK(widget->label == "admin");
    CHECK(widget->id == BaseObject::noId);
}

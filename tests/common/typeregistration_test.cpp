#include <doctest/doctest.h>

#include "base/clock.h"
#include "base/convertor.h"
#include "base/fontrecord.h"
#include "base/message.h"
#include "base/object.h"
#include "base/objectinterface.h"
#include "base/objectproperty.h"
#include "base/objectxml.h"
#include "base/typeregistry.h"
#include "common/basetypes.h"
#include "common/config.h"
#include "common/devicetypes.h"
#include "common/networktypes.h"
#include "common/registertypes.h"
#include "common/routertypes.h"
#include "common/snmprowtypes.h"
#include "core/refptr.h"
#include "core/stdtext.h"
#include "core/stringstream.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

// The fixtures lie beside this file in the source tree.
#define TYPE_FIXTURE_DIRECTORY (std::string(__FILE__).substr(0, std::string(__FILE__).rfind('/') + 1) + "fixtures/")

namespace {

typedef std::vector<std::string> Row;

// Rows of a tab-separated fixture, without comments and the column line.
std::vector<Row> readFixture(const char* name) {
    std::vector<Row> rows;
    std::string path = TYPE_FIXTURE_DIRECTORY + name;
    FILE* file = fopen(path.c_str(), "rb");
    REQUIRE_MESSAGE(file != nullptr, path);
    std::string content;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0) content.append(buffer, got);
    fclose(file);
    bool header = true;
    size_t start = 0;
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        std::string line = content.substr(start, end - start);
        start = end + 1;
        if (line.empty() || line[0] == '#') continue;
        if (header) {
            header = false;
            continue;
        }
        Row row;
        size_t cell = 0;
        for (;;) {
            size_t tab = line.find('\t', cell);
            row.push_back(line.substr(cell, tab == std::string::npos ? std::string::npos : tab - cell));
            if (tab == std::string::npos) break;
            cell = tab + 1;
        }
        rows.push_back(row);
    }
    return rows;
}

uint64_t number(const std::string& cell) {
    if (cell == "-1") return 0xFFFFFFFFu;
    return strtoull(cell.c_str(), nullptr, 0);
}

std::string littleEndian(uint64_t value, size_t size) {
    std::string raw;
    for (size_t index = 0; index < size; ++index) raw += char((value >> (8 * index)) & 0xFF);
    return raw;
}

// Registered once for the whole program.
void registerAll() {
    static bool done = false;
    if (!done) {
        registerTypes();
        done = true;
    }
}

// The name a choice text gives to an id ("choice: 0 "none", 1 "up"").
bool choiceName(const std::string& textForm, uint32_t id, std::string& name) {
    std::string needle = std::to_string(int32_t(id)) + " \"";
    size_t at = textForm.find(needle);
    while (at != std::string::npos && at > 0 && textForm[at - 1] != ' ') at = textForm.find(needle, at + 1);
    if (at == std::string::npos) return false;
    size_t open = at + needle.size();
    name = textForm.substr(open, textForm.find('"', open) - open);
    return true;
}

// The raw default the fixture describes, or false when the description is
// not a plain value (checked separately or not at all).
bool expectedRaw(const Row& row, std::string& raw) {
    uint32_t code = uint32_t(number(row[4]));
    const std::string& value = row[7];
    raw.clear();
    if (value == "empty" || (value.empty() && code == 1014)) return true;
    switch (code) {
        case 1000:
            raw = littleEndian(number(value), 1);
            return true;
        case 1001:
        case 1009:
        case 1010:
        case 1011:
            if (value == "?") return false;
            raw = littleEndian(number(value), 4);
            return true;
        case 1003:
            raw = littleEndian(number(value), 8);
            return true;
        case 1013: {
            unsigned parts[4];
            REQUIRE(sscanf(value.c_str(), "%u.%u.%u.%u", &parts[0], &parts[1], &parts[2], &parts[3]) == 4);
            for (unsigned part : parts) raw += char(part);
            return true;
        }
        case 1004:
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
                std::string inner = value.substr(1, value.size() - 2);
                for (size_t at = 0; (at = inner.find("\\r\\n", at)) != std::string::npos; at += 2)
                    inner.replace(at, 4, "\r\n");
                raw = inner;
                return true;
            }
            if (value == "two double-quote characters") {
                raw = "\"\"";
                return true;
            }
            return false;
        case 1005: {
            const vector<unsigned char>* font = nullptr;
            if (value == "`FONT_SANS_11`" || value == "font 11 \"Bitstream Vera Sans\"")
                font = &FONT_SANS_11;
            else if (value == "font 9 \"Bitstream Vera Sans\"")
                font = &FONT_SANS_9;
            else if (value == "`FONT_MONO_9`" || value == "font 9 \"Bitstream Vera Sans Mono\"")
                font = &FONT_MONO_9;
            if (!font) return false;
            raw.assign(reinterpret_cast<const char*>(font->data()), font->size());
            return true;
        }
        case 1006: {
            if (value == "one element 0xFFFFFFFF") {
                raw = littleEndian(0xFFFFFFFFu, 4);
                return true;
            }
            if (value == "seven elements, each 0xFFFFFFFF") {
                for (int index = 0; index < 7; ++index) raw += littleEndian(0xFFFFFFFFu, 4);
                return true;
            }
            size_t start = 0;
            while (start < value.size()) {
                size_t comma = value.find(',', start);
                raw += littleEndian(number(value.substr(start, comma - start)), 4);
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
            return true;
        }
        default:
            return false;
    }
}

struct Registration {
    std::string type;
    std::string className;
    std::string parent;
    size_t ownProperties;
    std::string isStored;
    bool compact;
    std::string elementType;
    std::string ordered;
};

std::vector<Registration> registrations() {
    std::vector<Registration> result;
    for (const Row& row : readFixture("type_registration.tsv")) {
        REQUIRE(row.size() >= 8);
        Registration entry;
        entry.type = row[1];
        entry.className = row[2];
        entry.parent = row[3];
        entry.ownProperties = size_t(number(row[5]));
        entry.isStored = row[6];
        entry.compact = row[7] == "yes";
        entry.elementType = row.size() > 8 ? row[8] : std::string();
        entry.ordered = row.size() > 9 ? row[9] : std::string();
        result.push_back(entry);
    }
    return result;
}

ObjectInterface* find(const std::string& type) {
    return findTypeByName(string(type.c_str()));
}

size_t inheritedCount(const Registration& entry) {
    if (entry.parent == "-") return 0;
    ObjectInterface* parent = find(entry.parent);
    return parent ? parent->properties.size() : 0;
}

}  // namespace

TEST_CASE("every type of the registration list is registered, with its parent, names and answers") {
    registerAll();
    // Types not registered yet; this list may only shrink.
    const std::set<std::string> stillMissing = {};
    std::set<std::string> missing;
    std::vector<Registration> entries = registrations();
    REQUIRE(entries.size() == 75);
    for (const Registration& entry : entries) {
        CAPTURE(entry.type);
        ObjectInterface* iface = find(entry.type);
        if (!iface) {
            missing.insert(entry.type);
            continue;
        }
        CHECK(text(iface->typeName) == entry.type);
        // The registry's second name is the display name without blanks; it is
        // the class name except for "Server Configuration" (class Config).
        std::string stripped;
        for (char letter : entry.type)
            if (letter != ' ') stripped += letter;
        CHECK(text(iface->strippedName) == stripped);
        CHECK(findTypeByStrippedName(string(stripped.c_str())) == iface);
        REQUIRE(iface->prototype);
        CHECK(iface->prototype->getObjectInterface() == iface);
        CHECK(std::string(iface->prototype->getTypeName()) == entry.type);

        size_t inherited = inheritedCount(entry);
        if (entry.parent != "-") {
            ObjectInterface* parent = find(entry.parent);
            REQUIRE(parent);
            // The parent's descriptors come first and are shared.
            for (size_t index = 0; index < parent->properties.size(); ++index)
                CHECK(iface->properties[index].get() == parent->properties[index].get());
        }
        CHECK(iface->properties.size() - inherited == entry.ownProperties);

        bool stored = iface->prototype->isStored();
        if (entry.isStored == "true" || entry.isStored == "false") {
            CHECK(stored == (entry.isStored == "true"));
        } else {
            // "not "flag"": stored while the flag is off, as it is by default.
            CHECK(entry.isStored.compare(0, 4, "not ") == 0);
            CHECK(stored);
        }
        if (!entry.elementType.empty()) {
            ObjectProperty* type = iface->findProperty("type");
            ObjectProperty* ordered = iface->findProperty("ordered");
            REQUIRE(type);
            REQUIRE(ordered);
            CHECK(text(type->encode(*iface->prototype)) == entry.elementType);
            CHECK(text(ordered->encode(*iface->prototype)) == std::string(1, entry.ordered == "true" ? 1 : 0));
        }
        for (size_t index = inherited; index < iface->properties.size(); ++index) {
            ObjectProperty* property = iface->properties[index].get();
            if (entry.compact && property->name != "deviceID") CHECK(property->key.size() == 1);
        }
    }
    CHECK(missing == stillMissing);
}

TEST_CASE("own properties match the fixture: id, key, code, mask and default") {
    registerAll();
    std::vector<Row> rows = readFixture("type_properties.tsv");
    // 943 table rows and the two of Base Object.
    REQUIRE(rows.size() == 945);
    std::vector<Registration> entries = registrations();
    size_t next = 0;
    size_t unchecked = 0;
    for (const Registration& entry : entries) {
        CAPTURE(entry.type);
        ObjectInterface* iface = find(entry.type);
        size_t inherited = inheritedCount(entry);
        for (size_t own = 0; own < entry.ownProperties; ++own) {
            // The property file keeps the types in the order of the descriptions,
            // so look the type's rows up by name.
            size_t at = 0;
            size_t seen = 0;
            for (at = 0; at < rows.size(); ++at) {
                if (rows[at][0] == entry.type && seen++ == own) break;
            }
            REQUIRE(at < rows.size());
            ++next;
            if (!iface) continue;
            const Row& row = rows[at];
            CAPTURE(row[1]);
            REQUIRE(inherited + own < iface->properties.size());
            ObjectProperty* property = iface->properties[inherited + own].get();
            CHECK(text(property->name) == row[1]);
            CHECK(property->owner == iface);
            CHECK(property->id == (row[3].empty() ? 0xFFFFFFFFu : uint32_t(number(row[3]))));
            CHECK(property->type == uint32_t(number(row[4])));
            CHECK(property->mask == uint32_t(number(row[6])));
            if (row.size() > 9 && !row[9].empty())
                CHECK(text(property->key) == std::string(1, char(number(row[9]))));
            else if (entry.type == "Zorvanix Object" && row[1] != "deviceID")
                // Renamed by the first compact subtype; pinned below.
                CHECK(property->key.size() == 1);
            else
                CHECK(text(property->key) == row[1]);

            std::string raw;
            if (expectedRaw(row, raw)) {
                CHECK(text(property->defaultRaw) == raw);
            } else {
                ++unchecked;
            }
            // A choice shows its default by name.
            const std::string textForm = row.size() > 8 ? row[8] : std::string();
            if (textForm.compare(0, 7, "choice:") == 0) {
                std::string name;
                if (choiceName(textForm, uint32_t(number(row[7])), name))
                    CHECK(text(property->storageText(*iface->prototype)) == name);
            }
        }
    }
    CHECK(next == rows.size());
    // "?" (the time of construction), the placeholder sender and the file
    // content have no fixed default.
    CHECK(unchecked == 3);
}

TEST_CASE("registration order: own id blocks rise with it") {
    registerAll();
    uint32_t last = 0;
    for (const Registration& entry : registrations()) {
        ObjectInterface* iface = find(entry.type);
        REQUIRE(iface);
        size_t inherited = inheritedCount(entry);
        // Snmp Profile has the block 81000 and Order Object none; the
        // router-side types use the router's field numbers.
        if (entry.ownProperties == 0 || entry.type == "Snmp Profile" || entry.type == "Order Object" ||
            entry.parent == "Zorvanix Object")
            continue;
        uint32_t id = iface->properties[inherited]->id;
        CAPTURE(entry.type);
        CHECK(id / 1000 * 1000 >= last);
        last = id / 1000 * 1000;
    }
    CHECK(last == 73000);
}

TEST_CASE("lookups and list types after registration") {
    registerAll();
    ObjectInterface* deviceType = find("Device Type");
    REQUIRE(deviceType);
    CHECK(findTypeByStrippedName(string("DeviceType")) == deviceType);
    REQUIRE(deviceType->properties.size() >= 3);
    CHECK(text(deviceType->properties[0]->name) == "sys-id");
    CHECK(text(deviceType->properties[1]->name) == "sys-name");
    CHECK(text(deviceType->properties[2]->name) == "sys-nextID");

    ObjectInterface* chart = find("Chart");
    REQUIRE(chart);
    REQUIRE(chart->properties.size() == 4);
    Chart* prototype = static_cast<Chart*>(chart->prototype.get());
    CHECK(text(prototype->type) == "Chart Line");
    CHECK(prototype->ordered);
}

TEST_CASE("compact keys: the first compact subtype renames the shared router descriptors") {
    registerAll();
    // The keys travel on the wire, so the renaming of the shared "oid" and
    // "sessionID" descriptors is kept: every router-side type, compact or
    // not, sends them as the bytes 0 and 1.
    const char* types[] = {"Zorvanix Object", "Zorvanix File", "TorchRequest", "Btest Request",
                           "Spectral Scan Request"};
    for (const char* type : types) {
        CAPTURE(type);
        ObjectInterface* iface = find(type);
        REQUIRE(iface);
        CHECK(text(iface->findProperty("deviceID")->key) == "deviceID");
        CHECK(text(iface->findProperty("oid")->key) == std::string(1, '\0'));
        CHECK(text(iface->findProperty("sessionID")->key) == std::string(1, '\1'));
        CHECK(text(iface->findProperty("sys-id")->key) == "sys-id");
        CHECK(text(iface->findProperty("sys-name")->key) == "sys-name");
    }
    // A non-compact type keeps its own keys as names.
    CHECK(text(find("TorchRequest")->properties.back()->key) == text(find("TorchRequest")->properties.back()->name));
}

TEST_CASE("shape choices round-trip through their texts") {
    registerAll();
    const char* shapes[][2] = {{"Network Map", "deviceShape"},
                               {"Network Map", "networkShape"},
                               {"Network Map", "submapShape"},
                               {"Network Map", "staticShape"},
                               {"Network Map Element", "itemShape"}};
    for (auto& shape : shapes) {
        CAPTURE(shape[1]);
        ObjectProperty* property = find(shape[0])->findProperty(shape[1]);
        REQUIRE(property);
        std::set<std::string> texts;
        for (uint32_t value = 0; value < 8; ++value) {
            string written = property->convertor->toString(&value);
            texts.insert(text(written));
            CHECK(property->convertor->isValid(written));
            uint32_t read = 99;
            property->convertor->fromString(&read, written);
            CHECK(read == value);
        }
        CHECK(texts.size() == 8);
        uint32_t five = 5;
        uint32_t seven = 7;
        CHECK(text(property->convertor->toString(&five)).compare(0, 7, "hexagon") == 0);
        CHECK(text(property->convertor->toString(&seven)).compare(0, 8, "triangle") == 0);
    }
}

TEST_CASE("SNMP row columns lie after the object header at aligned offsets") {
    registerAll();
    struct RowType {
        const char* type;
        size_t size;
    } rowTypes[] = {{"Snmp Managed Object", sizeof(SnmpManagedObject)},
                    {"Snmp Interface", sizeof(SnmpInterface)},
                    {"Snmp Ip", sizeof(SnmpIp)},
                    {"Snmp Route", sizeof(SnmpRoute)},
                    {"Snmp Arp", sizeof(SnmpArp)},
                    {"Snmp Bridge Fdb Entry", sizeof(SnmpBridgeFdbEntry)},
                    {"Snmp Storage", sizeof(SnmpStorage)},
                    {"Snmp Cpu", sizeof(SnmpCpu)},
                    {"Snmp Wireless Station", sizeof(SnmpWirelessStation)},
                    {"Snmp Registration Table Entry", sizeof(SnmpRegistrationTableEntry)},
                    {"Snmp Queue", sizeof(SnmpQueue)},
                    {"Snmp Dhcp Lease", sizeof(SnmpDhcpLease)}};
    for (const RowType& rowType : rowTypes) {
        CAPTURE(rowType.type);
        ObjectInterface* iface = find(rowType.type);
        REQUIRE(iface);
        std::vector<std::pair<size_t, size_t>> spans;
        for (size_t index = 2; index < iface->properties.size(); ++index) {
            ObjectProperty* property = iface->properties[index].get();
            CAPTURE(text(property->name));
            CHECK(property->offset >= sizeof(BaseObject));
            CHECK(property->offset + property->size <= rowType.size);
            size_t alignment = property->size >= 8 ? 8 : property->size;
            if (alignment) CHECK(property->offset % alignment == 0);
            spans.push_back({property->offset, property->offset + property->size});
        }
        std::sort(spans.begin(), spans.end());
        for (size_t index = 1; index < spans.size(); ++index) CHECK(spans[index - 1].second <= spans[index].first);
    }
}

namespace {

uint32_t testTick = 0;
uint32_t readTestTick() {
    return testTick;
}

}  // namespace

TEST_CASE("server configuration time follows the tick, across its wrap") {
    registerAll();
    ClockSource previous = setTickSource(readTestTick);
    struct Case {
        uint32_t loadTick;
        uint32_t nowTick;
    } cases[] = {{5000, 5250}, {0xFFFFFF00u, 0xFFFFFF00u + 250}, {0xFFFFFFF0u, 234}};
    for (const Case& item : cases) {
        CAPTURE(item.loadTick);
        RefPtr<Config> config(new Config);
        testTick = item.loadTick;
        config->load(Message(), MASK_STATE);
        config->currentSeconds = 1000;
        config->currentMSeconds = 900;
        testTick = item.nowTick;
        uint32_t seconds = 0;
        uint32_t milliseconds = 0;
        config->getServerTime(seconds, milliseconds);
        CHECK(seconds == 1001);
        CHECK(milliseconds == 150);
        // A settings load keeps the state tick.
        config->load(Message(), MASK_CONFIG);
        config->getServerTime(seconds, milliseconds);
        CHECK(milliseconds == 150);
    }
    setTickSource(previous);
}

TEST_CASE("server configuration local time from the time-zone history") {
    registerAll();
    RefPtr<Config> config(new Config);
    CHECK(config->toServerLocalTime(4000) == 4000);
    CHECK(config->fromServerLocalTime(4000) == 4000);
    config->timeZoneHistory.push_back(0);
    config->timeZoneHistory.push_back(3600);
    config->timeZoneHistory.push_back(5000);
    config->timeZoneHistory.push_back(7200);
    CHECK(config->toServerLocalTime(4000) == 7600);
    CHECK(config->toServerLocalTime(6000) == 13200);
    CHECK(config->fromServerLocalTime(7600) == 4000);
    CHECK(config->fromServerLocalTime(13200) == 6000);
}

TEST_CASE("every password of the data model is a secret, and no object document holds one") {
    registerAll();
    // The editors show these as "*****"; a new one is found by its name.
    const std::set<std::string> secrets = {"Agent.pwd",
                                           "Device.pwd",
                                           "MailCallRequest.password",
                                           "Notification.mailPassword",
                                           "Snmp Profile.v3AuthPassword",
                                           "Snmp Profile.v3CryptPassword",
                                           "Terminal Settings.password"};
    std::set<std::string> found;
    for (auto entry = typeToIface().begin(); entry != typeToIface().end(); ++entry) {
        ObjectInterface* iface = entry->value;
        RefPtr<BaseObject> object = iface->factory ? iface->factory() : RefPtr<BaseObject>();
        for (const RefPtr<ObjectProperty>& property : iface->properties) {
            std::string name = text(property->name);
            std::string lowered = name;
            std::transform(lowered.begin(), lowered.end(), lowered.begin(), ::tolower);
            bool looksSecret = lowered == "pwd" || lowered.find("password") != std::string::npos;
            // The device's field for typing: state, never saved nor copied.
            if (!(property->mask & MASK_CONFIG))
                continue;
            std::string qualified = text(iface->typeName) + "." + name;
            CAPTURE(qualified);
            CHECK(property->isSecret == looksSecret);
            if (!property->isSecret || !object || property->owner != iface)
                continue;
            found.insert(qualified);
            REQUIRE(property->convertor);
            REQUIRE(property->convertor->isValid("topSecret9"));
            property->convertor->fromString(property->memberOf(*object), "topSecret9");
            ostringstream element;
            writeXmlElement(*iface, *object, element, 1);
            CHECK(text(element.str()).find("topSecret9") == std::string::npos);
            CHECK(text(element.str()).find("<" + name + ">") == std::string::npos);
        }
    }
    CHECK(found == secrets);
}

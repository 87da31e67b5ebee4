// SNMP table types built from MIB nodes: column order and flags, row layout
// and values; finding nodes by OID; value texts; and the fetch that asks
// through several profiles and reports the first answer.

#include "common/snmptabletypes.h"

#include "base/objectproperty.h"
#include "base/propertytype.h"
#include "common/amap.h"
#include "common/basetypes.h"
#include "common/devicetypes.h"
#include "net/callfixture.h"
#include "core/stdtext.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

const uint32_t none = 0xFFFFFFFFu;

// A small MIB: nodes by id in a map like the session's mirror.
struct Mib {
    RefPtr<AMap> nodes = new AMap;

    MibNode* add(uint32_t id, const char* name, uint32_t parent, uint32_t arc, uint32_t type = 0,
        uint32_t access = 0) {
        MibNode* node = new MibNode;
        node->id = id;
        node->name = name;
        node->parentID = parent;
        node->oid = arc;
        node->type = type;
        node->access = access;
        node->augments = none;
        nodes->insertObj(node);
        if (parent != none)
            static_cast<MibNode*>(nodes->find(parent))->childrenIDs.push_back(id);
        return node;
    }
    MibNode* get(uint32_t id) { return static_cast<MibNode*>(nodes->find(id)); }
};

struct ColumnShape {
    std::string name;
    bool external, index, column;
};

std::vector<ColumnShape> shapeOf(SnmpTableType* type) {
    std::vector<ColumnShape> shape;
    for (const SnmpTableColumn& column : type->columns)
        shape.push_back({text(column.node->name), column.external, column.index, column.column});
    return shape;
}

void checkShape(SnmpTableType* type, const std::vector<ColumnShape>& expected) {
    std::vector<ColumnShape> actual = shapeOf(type);
    REQUIRE(actual.size() == expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        CAPTURE(i);
        CHECK(actual[i].name == expected[i].name);
        CHECK(actual[i].external == expected[i].external);
        CHECK(actual[i].index == expected[i].index);
        CHECK(actual[i].column == expected[i].column);
    }
}

// ifEntry-like: 1 root, 2 table, 3 entry with columns ifIndex(1) ifDescr(2)
// ifType(3), a not-accessible column (4) and ifSpeed(5) added out of order.
struct InterfaceMib : Mib {
    InterfaceMib() {
        add(1, "root", none, 1);
        add(2, "ifTable", 1, 2);
        MibNode* entry = add(3, "ifEntry", 2, 1);
        add(14, "ifSpeed", 3, 5, 7, 1);
        add(10, "ifIndex", 3, 1, 3, 1);
        add(11, "ifDescr", 3, 2, 2, 1);
        add(12, "ifType", 3, 3, 3, 1);
        add(13, "ifHidden", 3, 4, 3, mibAccessNotAccessible);
        entry->indexes.push_back(10);
    }
};

}  // namespace

TEST_CASE("an entry's own index column has both flags and columns follow by arc") {
    InterfaceMib mib;
    RefPtr<SnmpTableRegistry> registry = new SnmpTableRegistry(mib.nodes, nullptr);
    RefPtr<SnmpTableType> type = registry->getTableType(3);
    checkShape(type, {{"ifIndex", false, true, true},
                         {"ifDescr", false, false, true},
                         {"ifType", false, false, true},
                         {"ifSpeed", false, false, true}});
    CHECK(text(type->iface.typeName) == "ifEntry");
    REQUIRE(type->iface.properties.size() == 4);
    CHECK(type->iface.findProperty("ifHidden") == nullptr);

    // Every call builds its own type.
    RefPtr<SnmpTableType> again = registry->getTableType(3);
    CHECK(again.get() != type.get());
    CHECK(again->iface.properties.size() == 4);
}

TEST_CASE("an augmenting entry starts with the augmented entry's index, an outside index is external") {
    InterfaceMib mib;
    mib.add(20, "xTable", 1, 3);
    MibNode* xEntry = mib.add(21, "xEntry", 20, 1);
    mib.add(22, "xName", 21, 1, 2, 1);
    xEntry->augments = 3;
    mib.add(30, "yTable", 1, 4);
    MibNode* yEntry = mib.add(31, "yEntry", 30, 1);
    mib.add(32, "yValue", 31, 2, 3, 1);
    yEntry->indexes = {10, 32};

    RefPtr<SnmpTableRegistry> registry = new SnmpTableRegistry(mib.nodes, nullptr);
    RefPtr<SnmpTableType> augmenting = registry->getTableType(21);
    checkShape(augmenting, {{"ifIndex", true, true, false}, {"xName", false, false, true}});
    RefPtr<SnmpTableType> indexed = registry->getTableType(31);
    checkShape(indexed, {{"ifIndex", true, true, false}, {"yValue", false, true, true}});
}

TEST_CASE("missing nodes stop building, unknown syntaxes give no property") {
    InterfaceMib mib;
    RefPtr<SnmpTableRegistry> registry = new SnmpTableRegistry(mib.nodes, nullptr);

    RefPtr<SnmpTableType> unknown = registry->getTableType(999);
    CHECK(unknown->columns.empty());
    CHECK(unknown->iface.properties.empty());
    CHECK(unknown->size == SnmpTableType::firstValueOffset());

    mib.get(3)->childrenIDs.insert(mib.get(3)->childrenIDs.begin() + 2, 777);  // after ifSpeed, ifIndex
    RefPtr<SnmpTableType> partial = registry->getTableType(3);
    checkShape(partial, {{"ifIndex", false, true, true}, {"ifSpeed", false, false, true}});

    mib.get(3)->childrenIDs = {11, 12};
    mib.get(11)->type = 99;
    RefPtr<SnmpTableType> skipping = registry->getTableType(3);
    REQUIRE(skipping->columns.size() == 3);
    CHECK(skipping->columns[1].property.get() == nullptr);
    REQUIRE(skipping->iface.properties.size() == 2);
    CHECK(text(skipping->iface.properties[0]->name) == "ifIndex");
    CHECK(text(skipping->iface.properties[1]->name) == "ifType");
}

TEST_CASE("columns are laid out by syntax after the row's own members") {
    Mib mib;
    mib.add(1, "root", none, 1);
    mib.add(2, "entry", 1, 1);
    struct Case {
        uint32_t syntax;
        uint32_t code;
    };
    const Case cases[] = {{2, PROP_STRING}, {4, PROP_IP}, {1, PROP_U32_LIST}, {3, PROP_U32}, {9, PROP_BYTES},
        {11, PROP_U64}, {8, PROP_U32}, {5, PROP_IP}, {16, PROP_U32}};
    uint32_t id = 10;
    for (const Case& each : cases) {
        mib.add(id, ("c" + std::to_string(id)).c_str(), 2, id, each.syntax, 1);
        ++id;
    }
    RefPtr<SnmpTableRegistry> registry = new SnmpTableRegistry(mib.nodes, nullptr);
    RefPtr<SnmpTableType> type = registry->getTableType(2);
    REQUIRE(type->iface.properties.size() == sizeof cases / sizeof cases[0]);

    size_t end = SnmpTableType::firstValueOffset();
    CHECK(end >= sizeof(SnmpTableObject));
    for (size_t i = 0; i < type->iface.properties.size(); ++i) {
        ObjectProperty* property = type->iface.properties[i].get();
        CAPTURE(i);
        CHECK(property->type == cases[i].code);
        CHECK(property->mask == 0x1u);
        CHECK(property->offset >= end);
        CHECK(property->offset % (property->size >= 8 ? 8 : 4) == 0);
        end = property->offset + property->size;
    }
    // A string first takes the first value offset, the address follows it.
    CHECK(type->iface.properties[0]->offset == SnmpTableType::firstValueOffset());
    CHECK(type->iface.properties[1]->offset == SnmpTableType::firstValueOffset() + sizeof(string));
    CHECK(type->size >= end);

    // Rows start empty and their values can be written and read back.
    RefPtr<SnmpTableObject> row = type->createRow();
    CHECK(row->id == BaseObject::noId);
    CHECK(row->index.empty());
    CHECK(std::string(row->getTypeName()) == "entry");
    CHECK(row->getObjectInterface() == &type->iface);
    string& first = *static_cast<string*>(type->iface.properties[0]->memberOf(*row));
    CHECK(first.empty());
    first = "a text long enough to live on the heap, not inside the string";
    static_cast<vector<uint32_t>*>(type->iface.properties[2]->memberOf(*row))->push_back(7);
    static_cast<vector<unsigned char>*>(type->iface.properties[4]->memberOf(*row))->push_back(1);
    *static_cast<uint32_t*>(type->iface.properties[1]->memberOf(*row)) = 0x0100007f;
    CHECK(text(type->iface.properties[1]->displayText(*row)) == "127.0.0.1");
    CHECK(*static_cast<uint64_t*>(type->iface.properties[5]->memberOf(*row)) == 0);
    // The row keeps its type alive.
    type = nullptr;
    CHECK(std::string(row->getTypeName()) == "entry");
}

TEST_CASE("a row without a table type") {
    RefPtr<SnmpTableObject> row = new (sizeof(SnmpTableObject)) SnmpTableObject(nullptr);
    CHECK(std::string(row->getTypeName()) == "Snmp Table Object");
}

TEST_CASE("findMibNode returns the deepest accessible node along the OID") {
    InterfaceMib mib;
    struct Case {
        std::vector<uint32_t> oid;
        uint32_t expected;  // none: null
    };
    const Case cases[] = {
        {{}, none},
        {{9}, none},
        {{1, 2, 1}, none},        // no accessible node on the way
        {{1, 2, 1, 2}, 11},       // the column itself
        {{1, 2, 1, 2, 7, 8}, 11}, // an instance below it
        {{1, 2, 1, 9}, none},
        {{1, 2, 1, 4}, 13},       // accessible in the node's sense (not 0 nor -1)
    };
    for (const Case& each : cases) {
        CAPTURE(each.oid.size());
        vector<uint32_t> oid;
        for (uint32_t arc : each.oid)
            oid.push_back(arc);
        MibNode* found = findMibNode(mib.nodes, oid);
        if (each.expected == none)
            CHECK(found == nullptr);
        else
            CHECK((found && found->id == each.expected));
    }
}

TEST_CASE("isOidPrefix") {
    auto oid = [](std::initializer_list<uint32_t> arcs) {
        vector<uint32_t> result;
        for (uint32_t arc : arcs)
            result.push_back(arc);
        return result;
    };
    CHECK(isOidPrefix(oid({1, 3}), oid({1, 3, 6})));
    CHECK(isOidPrefix(oid({1, 3, 6}), oid({1, 3, 6})));
    CHECK(isOidPrefix(oid({}), oid({1})));
    CHECK_FALSE(isOidPrefix(oid({1, 3, 6}), oid({1, 3})));
    CHECK_FALSE(isOidPrefix(oid({1, 4}), oid({1, 3, 6})));
}

TEST_CASE("value texts by tag, through the node when it gives the kind") {
    struct Case {
        uint32_t tag;
        uint32_t number;
        uint64_t big;
        const char* plain;
    };
    const Case cases[] = {
        {2, 0xFFFFFFFEu, 0, "-2"},
        {65, 0xFFFFFFFEu, 0, "4294967294"},
        {66, 7, 0, "7"},
        {71, 7, 0, "7"},
        {67, 100, 0, "100"},
        {70, 0, 18446744073709551615ull, "18446744073709551615"},
        {64, 0, 0, "16777343"},
        {4, 0, 0, "bytes"},
        {68, 0, 0, "bytes"},
        {5, 0, 0, ""},
    };
    for (const Case& each : cases) {
        CAPTURE(each.tag);
        SnmpOidReply value;
        value.type = each.tag;
        value.valueNumber = each.number;
        value.valueBigNumber = each.big;
        value.valueIP = 0x0100007f;
        value.valueString = "bytes";
        CHECK(text(snmpValueText(value, nullptr, nullptr)) == each.plain);
    }

    SnmpOidReply address;
    address.type = 64;
    address.valueIP = 0x0100007f;
    InterfaceMib mib;
    CHECK(text(snmpValueText(address, mib.get(12), nullptr)) == "127.0.0.1");

    // An enumerated node names its values; a string node does not apply to numbers.
    mib.get(12)->enumIDs = {6};
    mib.get(12)->enumStrings = {"ethernet"};
    SnmpOidReply number;
    number.type = 2;
    number.valueNumber = 6;
    CHECK(text(snmpValueText(number, mib.get(12), nullptr)).find("ethernet") != std::string::npos);
    CHECK(text(snmpValueText(number, mib.get(11), nullptr)) == "6");
}

TEST_CASE("octet strings as a user reads them: by the node's display hint, else as text or hex bytes") {
    InterfaceMib mib;
    MibNode* physical = mib.add(15, "ifPhysAddress", 3, 6, 2, 1);
    physical->hint = "1x:";
    struct Case {
        const char* name;
        std::string bytes;
        MibNode* node;
        const char* shown;
    };
    const std::string address("\xBA\x91\xE1\xF7\x99\x87", 6);
    const Case cases[] = {
        {"an address by its hint", address, physical, "ba:91:e1:f7:99:87"},
        {"an address on a node without a hint", address, mib.get(11), "BA 91 E1 F7 99 87"},
        {"text on a node without a hint", "eth0 uplink", mib.get(11), "eth0 uplink"},
        {"text with line ends and UTF-8", "Gr\xC3\xBC\xC3\x9F" "e\r\nline\tend", mib.get(11),
         "Gr\xC3\xBC\xC3\x9F" "e\r\nline\tend"},
        {"a NUL inside", std::string("ab\0c", 4), mib.get(11), "61 62 00 63"},
        {"a cut UTF-8 sequence", "ok\xC3", mib.get(11), "6F 6B C3"},
        {"an overlong form", "\xC0\xAF", mib.get(11), "C0 AF"},
        {"the empty string", "", mib.get(11), ""},
    };
    for (const Case& each : cases) {
        CAPTURE(each.name);
        SnmpOidReply value;
        value.type = 4;
        value.valueString = string(each.bytes.data(), each.bytes.size());
        CHECK(text(snmpValueText(value, each.node, nullptr)) == each.shown);
    }
}

namespace {

// Answers nothing by itself: the test completes the replies.
class ScriptedSnmp : public CallHandler {
public:
    RefPtr<CallReply> call(CallRequest* request) override {
        requests.push_back(static_cast<SnmpCallRequest*>(request));
        SnmpCallReply* reply = new SnmpCallReply;
        replies.push_back(reply);
        return reply;
    }
    std::vector<RefPtr<SnmpCallRequest>> requests;
    std::vector<RefPtr<SnmpCallReply>> replies;
};

struct FetchFixture : CallFixture {
    RefPtr<ScriptedSnmp> handler = new ScriptedSnmp;
    vector<RefPtr<SnmpProfile>> profiles;
    vector<vector<uint32_t>> oids;
    int calls = 0;
    uint32_t error = 0;
    size_t values = 0;

    FetchFixture() {
        state->setHandler(CALL_SNMP, handler);
        vector<uint32_t> oid;
        oid.push_back(1);
        oid.push_back(3);
        oids.push_back(oid);
    }
    SnmpProfile* profile(uint32_t version, uint32_t tries, uint32_t time) {
        SnmpProfile* profile = new SnmpProfile;
        profile->version = version;
        profile->tryCount = tries;
        profile->tryTimeout = time;
        profiles.push_back(profile);
        return profile;
    }
    RefPtr<SnmpFetchReply> fetch() {
        return fetchThroughProfiles(profiles, oids, 0x0100007f, 5, [this](SnmpCallReply* reply) {
            ++calls;
            error = reply->error;
            values = reply->replies.size();
        });
    }
};

}  // namespace

TEST_CASE("a fetch asks through every usable profile and takes the first answer") {
    FetchFixture fixture;
    fixture.profile(1, 2, 1500);
    fixture.profile(none, 1, 1);
    fixture.profile(3, 3, 1000);
    RefPtr<SnmpFetchReply> fetch = fixture.fetch();
    REQUIRE(fetch);
    REQUIRE(fixture.handler->requests.size() == 2);
    SnmpCallRequest* first = fixture.handler->requests[0];
    CHECK(first->tries == 2);
    CHECK(first->tryTimeout == 1500);
    CHECK(first->timeout == 3000);
    CHECK(first->address == 0x0100007f);
    CHECK(first->agentID == 5);
    CHECK(first->profile.get() == fixture.profiles[0].get());
    REQUIRE(first->oids.size() == 1);
    CHECK(first->oids[0]->oid.size() == 2);

    SnmpCallReply* answer = fixture.handler->replies[1];
    answer->replies.push_back(new SnmpOidReply);
    answer->finish();
    CHECK(fixture.calls == 1);
    CHECK(fixture.error == 0);
    CHECK(fixture.values == 1);
    CHECK(fetch->pending.empty());

    // The other call was abandoned: its late answer reaches nobody.
    fixture.handler->replies[0]->finish();
    fixture.advance(10000);
    CHECK(fixture.calls == 1);
}

TEST_CASE("a fetch where every call fails reports the last failure once") {
    FetchFixture fixture;
    fixture.profile(1, 1, 100);
    fixture.profile(2, 1, 200);
    RefPtr<SnmpFetchReply> fetch = fixture.fetch();
    REQUIRE(fetch);
    fixture.handler->replies[1]->failLater("refused", 7);
    fixture.advance(1);
    CHECK(fixture.calls == 0);
    fixture.advance(200);  // the other times out
    CHECK(fixture.calls == 1);
    CHECK(fixture.error == CALL_TIMEOUT);
    CHECK(fixture.values == 0);
}

TEST_CASE("a fetch without a usable profile starts nothing") {
    FetchFixture fixture;
    fixture.profile(none, 1, 100);
    CHECK(fixture.fetch() == nullptr);
    CHECK(fixture.handler->requests.empty());
}

TEST_CASE("releasing a fetch abandons its calls") {
    FetchFixture fixture;
    fixture.profile(1, 1, 100);
    RefPtr<SnmpFetchReply> fetch = fixture.fetch();
    fetch = nullptr;
    fixture.handler->replies[0]->finish();
    fixture.advance(1000);
    CHECK(fixture.calls == 0);
}

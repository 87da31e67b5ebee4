// What an SNMP walk shows: the list, the tree along the MIB and the tables
// met, built in batches; the table tool's headers, rows and index cells;
// and the probe and data source a walked variable becomes.

#include "common/snmpwalkrows.h"

#include "base/convertor.h"
#include "base/objectproperty.h"
#include "common/amap.h"
#include "common/basetypes.h"
#include "common/devicetypes.h"
#include "common/snmptablefill.h"
#include "common/snmptabletypes.h"
#include "common/snmpwalkobjects.h"
#include "core/stdtext.h"

#include <doctest/doctest.h>

#include <string.h>

#include <string>
#include <vector>

namespace {

const uint32_t noNode = 0xFFFFFFFFu;

// iso.org.dod.internet.mgmt.mib-2 with the system group and an interface
// table, as the session's mirror holds them.
struct WalkMib {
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
        node->augments = noNode;
        node->moduleIDs.push_back(id < 20 ? 100 : 200);
        nodes->insertObj(node);
        if (parent != noNode)
            static_cast<MibNode*>(nodes->find(parent))->childrenIDs.push_back(id);
        return node;
    }
    MibNode* get(uint32_t id) { return static_cast<MibNode*>(nodes->find(id)); }

    WalkMib() {
        add(1, "iso", noNode, 1);
        add(2, "org", 1, 3);
        add(3, "dod", 2, 6);
        add(4, "internet", 3, 1);
        add(5, "mgmt", 4, 2);
        add(6, "mib-2", 5, 1);
        add(7, "system", 6, 1);
        add(8, "sysDescr", 7, 1, 2, 1);
        add(9, "sysUpTime", 7, 3, 8, 1);
        add(20, "interfaces", 6, 2);
        add(21, "ifTable", 20, 2)->description = "A list of\ninterface entries.";
        add(22, "ifEntry", 21, 1)->indexes.push_back(23);
        add(23, "ifIndex", 22, 1, 3, 1);
        add(24, "ifDescr", 22, 2, 2, 1);
        MibNode* status = add(25, "ifOperStatus", 22, 8, 3, 1);
        status->enumIDs = {1, 2};
        status->enumStrings = {"up", "down"};
    }
};

RefPtr<SnmpOidReply> number(const vector<uint32_t>& oid, uint32_t value, uint32_t type = 2) {
    RefPtr<SnmpOidReply> reply(new SnmpOidReply);
    reply->oid = oid;
    reply->type = type;
    reply->valueNumber = value;
    return reply;
}

RefPtr<SnmpOidReply> octetsReply(const vector<uint32_t>& oid, const char* value) {
    RefPtr<SnmpOidReply> reply(new SnmpOidReply);
    reply->oid = oid;
    reply->type = 4;
    reply->valueString = value;
    return reply;
}

template <class T>
std::vector<T*> rowsOf(TypedMap<T>* map) {
    std::vector<T*> rows;
    for (BaseObject* at = map->next(nullptr); at; at = map->next(at))
        rows.push_back(static_cast<T*>(at));
    return rows;
}

// The tree as "label" lines indented by depth, with " = value".
std::string treeText(TypedMap<SnmpWalkRow>* tree) {
    std::string out;
    for (SnmpWalkRow* row : rowsOf(tree)) {
        int depth = 0;
        for (uint32_t parent = row->parentRow; parent != noNode; ++depth)
            parent = tree->get(parent)->parentRow;
        out += std::string(size_t(depth), ' ') + text(row->label) +
               (row->hasValue ? " = " + text(row->valueText) : "") + "\n";
    }
    return out;
}

}  // namespace

TEST_CASE("Walked variables become list rows, a tree along the MIB and the tables met, 20 at a time") {
    WalkMib mib;
    RefPtr<SnmpWalkRows> rows = new SnmpWalkRows(mib.nodes, nullptr);
    const vector<uint32_t> mib2{1, 3, 6, 1, 2, 1};
    auto under = [&](std::initializer_list<uint32_t> rest) {
        vector<uint32_t> oid = mib2;
        for (uint32_t arc : rest)
            oid.push_back(arc);
        return oid;
    };
    vector<RefPtr<SnmpOidReply>> walk = {
        octetsReply(under({1, 1, 0}), "Linux box"),
        number(under({1, 3, 0}), 4200, 67),
        number(under({2, 2, 1, 1, 1}), 1),
        number(under({2, 2, 1, 1, 2}), 2),
        octetsReply(under({2, 2, 1, 2, 1}), "lo"),
        octetsReply(under({2, 2, 1, 2, 2}), "10.0.0.1"),
        number(under({2, 2, 1, 8, 1}), 1),
        number(under({2, 2, 1, 8, 2}), 2),
        // Under a node the MIB does not know, and beyond the MIB's root.
        number(under({2, 2, 1, 9, 1}), 7),
        number({1, 3, 6, 1, 4, 1, 8072, 1}, 5),
    };
    for (const RefPtr<SnmpOidReply>& variable : walk)
        rows->add(variable.get());
    // Fewer than a batch: nothing built yet.
    CHECK(rows->list()->size() == 0);
    CHECK(rows->pendingCount() == walk.size());
    rows->flush();
    CHECK(rows->pendingCount() == 0);

    std::vector<SnmpWalkRow*> list = rowsOf(rows->list());
    REQUIRE(list.size() == walk.size());
    CHECK(text(list[0]->getName()) == "sysDescr.0 = Linux box");
    CHECK(text(list[6]->valueText) == "up (1)");
    CHECK(text(list[7]->valueText) == "down (2)");
    // A value that reads as an address keeps it.
    CHECK(list[5]->address == 0x0100000A);
    CHECK(list[4]->address == 0);
    CHECK(list[0]->moduleIDs == vector<uint32_t>{100});
    CHECK(list[2]->moduleIDs == vector<uint32_t>{200});

    CHECK(treeText(rows->tree()) == "iso - 1\n"
                                    " org - 3\n"
                                    "  dod - 6\n"
                                    "   internet - 1\n"
                                    "    mgmt - 2\n"
                                    "     mib-2 - 1\n"
                                    "      system - 1\n"
                                    "       sysDescr - 1 = Linux box\n"
                                    "       sysUpTime - 3 = 00:00:42.00\n"
                                    "      interfaces - 2\n"
                                    "       ifTable - 2\n"
                                    "        ifEntry - 1\n"
                                    "         ifIndex - 1\n"
                                    "          1 = 1\n"
                                    "          2 = 2\n"
                                    "         ifDescr - 2\n"
                                    "          1 = lo\n"
                                    "          2 = 10.0.0.1\n"
                                    "         ifOperStatus - 8\n"
                                    "          1 = up (1)\n"
                                    "          2 = down (2)\n"
                                    "         9.1 = 7\n"
                                    "    4.1.8072.1 = 5\n");

    std::vector<SnmpWalkTableRow*> tables = rowsOf(rows->tables());
    REQUIRE(tables.size() == 1);
    CHECK(text(tables[0]->name) == "if");
    CHECK(text(tables[0]->description) == "A list of interface entries.");
    CHECK(tables[0]->entryNodeId == 22);

    // The twentieth variable builds the batch.
    rows->clear();
    CHECK(rows->tree()->size() == 0);
    for (uint32_t i = 1; i < SnmpWalkRows::batchSize; ++i)
        rows->add(number(under({2, 2, 1, 1, i}), i).get());
    CHECK(rows->list()->size() == 0);
    rows->add(number(under({2, 2, 1, 1, 20}), 20).get());
    CHECK(rows->list()->size() == SnmpWalkRows::batchSize);
    CHECK(rows->tables()->size() == 1);
}

TEST_CASE("A new walk's rows are made while the last walk's stay shown, then replace them in one show each") {
    WalkMib mib;
    RefPtr<SnmpWalkRows> rows = new SnmpWalkRows(mib.nodes, nullptr);
    const vector<uint32_t> ifDescr{1, 3, 6, 1, 2, 1, 2, 2, 1, 2};
    auto walkOf = [&](const char* prefix, uint32_t count) {
        vector<RefPtr<SnmpOidReply>> walk;
        walk.push_back(octetsReply({1, 3, 6, 1, 2, 1, 1, 1, 0}, "box"));
        for (uint32_t i = 1; i <= count; ++i) {
            vector<uint32_t> oid = ifDescr;
            oid.push_back(i);
            walk.push_back(octetsReply(oid, (std::string(prefix) + std::to_string(i)).c_str()));
        }
        return walk;
    };
    for (const RefPtr<SnmpOidReply>& variable : walkOf("first ", 30))
        rows->add(variable.get());
    rows->flush();
    REQUIRE(rows->list()->size() == 31);
    const std::string firstTree = treeText(rows->tree());

    // What the lists' watchers hear.
    std::vector<std::string> heard;
    auto listen = [&](TypedMap<SnmpWalkRow>* map, const char* name) {
        return RefPtr<Subscription>(map->enumeration()->subscribe([&heard, name](ListChange code, BaseObject*) {
            if (code == ListChange::reset)
                heard.push_back(std::string(name) + " reset");
            else if (code == ListChange::added && (heard.empty() || heard.back() != std::string(name) + " added"))
                heard.push_back(std::string(name) + " added");
        }));
    };
    RefPtr<Subscription> listHeard = listen(rows->list(), "list");
    RefPtr<Subscription> treeHeard = listen(rows->tree(), "tree");

    // The second walk, smaller: made, not shown; the first stays whole.
    rows->restart();
    vector<RefPtr<SnmpOidReply>> second = walkOf("second ", 3);
    for (const RefPtr<SnmpOidReply>& variable : second)
        rows->make(variable.get());
    CHECK(rows->madeCount() == 4);
    CHECK(heard.empty());
    CHECK(rows->list()->size() == 31);
    CHECK(treeText(rows->tree()) == firstTree);
    RefPtr<SnmpWalkRow> lastShown = rowsOf(rows->list()).back();
    CHECK(text(lastShown->valueText) == "first 30");

    // One show: each list is emptied once, then holds the new rows only,
    // numbered from 1 with the tree's parents in place.
    rows->show();
    CHECK(rows->madeCount() == 0);
    CHECK(heard == std::vector<std::string>{"list reset", "tree reset", "tree added", "list added"});
    std::vector<SnmpWalkRow*> list = rowsOf(rows->list());
    REQUIRE(list.size() == 4);
    CHECK(list.front()->id == 1);
    CHECK(text(list.front()->getName()) == "sysDescr.0 = box");
    CHECK(text(list.back()->getName()) == "ifDescr.3 = second 3");
    // The first walk's tree along the MIB, with the new leaves under it.
    const std::string alongMib = firstTree.substr(0, firstTree.find("          1 = first 1\n"));
    CHECK(alongMib.size() < firstTree.size());
    CHECK(treeText(rows->tree()) == alongMib + "          1 = second 1\n"
                                               "          2 = second 2\n"
                                               "          3 = second 3\n");
    CHECK(rows->tables()->size() == 1);

    // The last walk's rows are let go of, not freed, until released.
    // 31 list rows, 42 of the tree (12 along the MIB, 30 leaves), 1 table.
    CHECK(rows->retiredCount() == 31 + 42 + 1);
    rows->releaseRetired();
    CHECK(rows->retiredCount() == 0);
    CHECK(lastShown->id == BaseObject::noId);
    CHECK(text(lastShown->valueText) == "first 30");

    // More made in the same walk join the shown rows, with no reset.
    heard.clear();
    vector<uint32_t> fourth = ifDescr;
    fourth.push_back(4);
    rows->make(octetsReply(fourth, "second 4").get());
    rows->show();
    CHECK(heard == std::vector<std::string>{"tree added", "list added"});
    REQUIRE(rows->list()->size() == 5);
    CHECK(text(rowsOf(rows->list()).back()->valueText) == "second 4");
    CHECK(rows->list()->get(5) == rowsOf(rows->list()).back());
}

TEST_CASE("A tree row without a value shows its node as a branch, a table or a leaf") {
    WalkMib mib;
    mib.get(21)->access = 21;
    mib.get(22)->access = 21;
    RefPtr<SnmpWalkRows> rows = new SnmpWalkRows(mib.nodes, nullptr);
    rows->add(number({1, 3, 6, 1, 2, 1, 2, 2, 1, 1, 1}, 1).get());
    rows->add(number({1, 3, 6, 1, 2, 1, 1, 3, 0}, 4200, 67).get());
    rows->add(number({1, 3, 6, 1, 4, 1, 8072, 1}, 5).get());
    rows->flush();
    std::vector<std::pair<std::string, uint32_t>> pictures;
    for (SnmpWalkRow* row : rowsOf(rows->tree()))
        pictures.push_back({text(row->label), row->pictureId()});
    const std::vector<std::pair<std::string, uint32_t>> expected = {
        {"iso - 1", SnmpWalkRow::pictureBranch},
        {"org - 3", SnmpWalkRow::pictureBranch},
        {"dod - 6", SnmpWalkRow::pictureBranch},
        {"internet - 1", SnmpWalkRow::pictureBranch},
        {"mgmt - 2", SnmpWalkRow::pictureBranch},
        {"mib-2 - 1", SnmpWalkRow::pictureBranch},
        {"interfaces - 2", SnmpWalkRow::pictureBranch},
        {"ifTable - 2", SnmpWalkRow::pictureTable},
        {"ifEntry - 1", SnmpWalkRow::pictureTable},
        // A column has the instances below it, yet no children in the MIB.
        {"ifIndex - 1", SnmpWalkRow::pictureLeaf},
        // Rows with a value and rows beyond the MIB show noNode.
        {"1", 0},
        {"system - 1", SnmpWalkRow::pictureBranch},
        {"sysUpTime - 3", 0},
        {"4.1.8072.1", 0},
    };
    CHECK(pictures == expected);
}

TEST_CASE("Column headers drop their group's common prefix") {
    struct Case {
        const char* name;
        std::vector<const char*> columns;
        const char* typeName;
        std::vector<const char*> headers;
    };
    const Case cases[] = {
        {"a common prefix", {"ifIndex", "ifDescr", "ifType"}, "ifEntry", {"Index", "Descr", "Type"}},
        {"cut back to a word", {"hrStorageIndex", "hrStorageType", "hrStorageTypeX", "hrStoragexy"}, "hrStorageEntry",
            {"StorageIndex", "StorageType", "StorageTypeX", "Storagexy"}},
        {"one column: the type's name", {"sysORIndex"}, "sysOREntry", {"Index"}},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        WalkMib mib;
        MibNode* entry = mib.add(40, c.typeName, 21, 7);
        uint32_t id = 41;
        for (const char* column : c.columns) {
            mib.add(id, column, 40, id - 40, 3, 1);
            ++id;
        }
        entry->indexes.push_back(41);
        RefPtr<SnmpTableRegistry> registry = new SnmpTableRegistry(mib.nodes, nullptr);
        RefPtr<SnmpTableType> type = registry->getTableType(40);
        vector<string> headers = snmpColumnHeaders(*type);
        REQUIRE(headers.size() == c.headers.size());
        for (size_t i = 0; i < headers.size(); ++i)
            CHECK(text(headers[i]) == c.headers[i]);
    }
}

TEST_CASE("A table's rows come from its first column; other columns find their row by index") {
    WalkMib mib;
    RefPtr<SnmpTableRegistry> registry = new SnmpTableRegistry(mib.nodes, nullptr);
    RefPtr<SnmpTableType> type = registry->getTableType(22);
    vector<uint32_t> table = snmpTableOid(mib.nodes, mib.get(22));
    CHECK(table == vector<uint32_t>{1, 3, 6, 1, 2, 1, 2, 2});
    RefPtr<SnmpTableFill> fill = new SnmpTableFill(type, table);
    auto at = [&](uint32_t column, uint32_t index) {
        vector<uint32_t> oid = table;
        oid.push_back(1);
        oid.push_back(column);
        oid.push_back(index);
        return oid;
    };
    bool created = false;
    const uint32_t count = 2000;
    for (uint32_t i = 1; i <= count; ++i) {
        CHECK(fill->add(*number(at(1, i), i), created));
        CHECK(created);
    }
    // Later columns in another order than the rows.
    for (uint32_t i = count; i >= 1; --i) {
        SnmpTableObject* row = fill->add(*octetsReply(at(2, i), ("if" + std::to_string(i)).c_str()), created);
        REQUIRE(row);
        CHECK_FALSE(created);
        CHECK(row->index == vector<uint32_t>{i});
    }
    // An index the first column did not have, a column outside the table.
    CHECK(fill->add(*octetsReply(at(2, count + 1), "ghost"), created) == nullptr);
    CHECK(fill->add(*number({1, 3, 6, 1, 2, 1, 2, 3, 1, 1, 1}, 1), created) == nullptr);
    REQUIRE(fill->rows().size() == count);
    ObjectProperty* descr = type->iface.findProperty("ifDescr");
    REQUIRE(descr);
    CHECK(text(descr->convertor->toString(descr->memberOf(*fill->rows()[9]))) == "if10");
    fill->clear();
    CHECK(fill->rows().empty());
}

TEST_CASE("Index parts are decoded by their node's type") {
    struct Case {
        const char* name;
        uint32_t type;
        vector<uint32_t> ranges;
        vector<uint32_t> index;
        bool taken;
        const char* cell;
        size_t next;
    };
    const Case cases[] = {
        {"a number", 3, {}, {7, 1}, true, "7", 1},
        {"a string of variable length", 2, {}, {2, 'a', 'b', 9}, true, "ab", 3},
        {"its length at what is left", 2, {}, {3, 'a', 'b', 'c'}, true, "abc", 4},
        {"a length beyond what is left", 2, {}, {4, 'a', 'b', 'c'}, false, "", 0},
        {"a byte above 255", 2, {}, {1, 256}, false, "", 0},
        {"a string of fixed size", 2, {2, 2}, {'a', 'b', 5}, true, "ab", 2},
        {"an address", 5, {}, {10, 0, 0, 1, 4}, true, "10.0.0.1", 4},
        {"an address cut short", 5, {}, {10, 0, 0}, false, "0.0.0.0", 0},
        {"an object identifier", 1, {}, {2, 1, 3}, true, "1.3", 3},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        WalkMib mib;
        MibNode* entry = mib.add(40, "xEntry", 21, 7);
        mib.add(41, "xKey", 40, 1, c.type, mibAccessNotAccessible)->ranges = c.ranges;
        mib.add(42, "xValue", 40, 2, 3, 1);
        entry->indexes.push_back(41);
        RefPtr<SnmpTableRegistry> registry = new SnmpTableRegistry(mib.nodes, nullptr);
        RefPtr<SnmpTableType> type = registry->getTableType(40);
        REQUIRE(type->columns.size() == 2);
        RefPtr<SnmpTableObject> row(type->createRow());
        size_t at = 0;
        CHECK(decodeSnmpIndexPart(row, type->columns[0], c.index, at) == c.taken);
        CHECK(at == c.next);
        ObjectProperty* key = type->columns[0].property.get();
        CHECK(text(key->convertor->toString(key->memberOf(*row))) == c.cell);
    }
}

TEST_CASE("A walked variable becomes a data source whose function keeps its arguments quoted") {
    struct Case {
        const char* name;
        uint32_t type;
        const char* profile;
        const char* code;
        const char* unit;
    };
    const Case cases[] = {
        {"a gauge", 66, "default", "oid_raw(\"1.3.6.1.2.1.2.2.1.5.1\", 5, 5, \"10.0.0.1\", \"default\")", ""},
        {"a counter as a rate", 65, "default",
            "rate(diff32(oid_raw(\"1.3.6.1.2.1.2.2.1.5.1\", 5, 5, \"10.0.0.1\", \"default\")))", "x/s"},
        {"a 64-bit counter", 70, "v2",
            "rate(diff64(oid_raw(\"1.3.6.1.2.1.2.2.1.5.1\", 5, 5, \"10.0.0.1\", \"v2\")))", "x/s"},
        {"quotes and backslashes in the profile's name", 66, "a\"), evil(\"\\",
            "oid_raw(\"1.3.6.1.2.1.2.2.1.5.1\", 5, 5, \"10.0.0.1\", \"a\\\"), evil(\\\"\\\\\")", ""},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        RefPtr<SnmpOidReply> variable = number({1, 3, 6, 1, 2, 1, 2, 2, 1, 5, 1}, 100, c.type);
        RefPtr<DataSource> source(createSnmpDataSource(*variable, 0x0100000A, c.profile));
        CHECK(text(source->name) == "oid 1.3.6.1.2.1.2.2.1.5.1 on 10.0.0.1");
        CHECK(text(source->functionCode) == c.code);
        CHECK(text(source->unit) == c.unit);
    }
    RefPtr<SnmpOidReply> variable = octetsReply({1, 3, 6, 1, 2, 1, 1, 5, 0}, "router");
    RefPtr<Probe> probe(createSnmpProbe(*variable, 7));
    CHECK(probe->typeID == 5);
    CHECK(probe->snmpProfileID == 7);
    CHECK(probe->snmpOid == variable->oid);
    CHECK(probe->snmpOidType == 4);
    CHECK(probe->snmpCompareMethod == 1);
    CHECK(text(probe->snmpValueString) == "router");
}

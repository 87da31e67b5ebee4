// The MIB tree of the views: the full and the condensed shape, arcs order,
// item names and identifiers, and nodes the server sends with a missing or
// looping parent.

#include "common/mibtree.h"

#include "base/enum.h"
#include "base/listchange.h"
#include "common/amap.h"
#include "common/basetypes.h"
#include "common/mibview.h"
#include "common/oidtext.h"
#include "core/stdtext.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const uint32_t none = 0xFFFFFFFFu;

struct Mib {
    RefPtr<AMap> nodes = new AMap;

    MibNode* add(uint32_t id, const char* name, uint32_t parent, uint32_t arc, const char* dense = "",
                 uint32_t denseParent = none) {
        MibNode* node = new MibNode;
        node->id = id;
        node->name = name;
        node->parentID = parent;
        node->oid = arc;
        node->denseName = dense;
        node->denseParentID = denseParent;
        nodes->insertObj(node);
        return node;
    }
};

// iso(1).org(3).dod(6).internet(1).mgmt(2).mib-2(1) with system(1) and
// interfaces(2) below, added out of arc order; the condensed tree keeps
// iso, mib-2, system and interfaces.
struct SmallMib : Mib {
    SmallMib() {
        add(10, "iso", none, 1, "iso", none);
        add(11, "org", 10, 3);
        add(12, "dod", 11, 6);
        add(13, "internet", 12, 1);
        add(14, "mgmt", 13, 2);
        add(15, "mib-2", 14, 1, "mib-2", 10);
        add(17, "interfaces", 15, 2, "interfaces", 15);
        add(16, "system", 15, 1, "system", 15);
    }
};

std::vector<uint32_t> ids(const vector<uint32_t>& values) {
    return std::vector<uint32_t>(values.begin(), values.end());
}

}  // namespace

TEST_CASE("the full tree follows parentID, children by arc") {
    SmallMib mib;
    RefPtr<MibTree> tree = new MibTree(mib.nodes.get(), MibTree::Shape::full);
    CHECK(ids(tree->roots()) == std::vector<uint32_t>{10});
    CHECK(ids(tree->children(15)) == std::vector<uint32_t>{16, 17});
    CHECK(tree->parent(16) == 15);
    CHECK(tree->parent(10) == MibTree::noNode);
    CHECK(text(tree->itemName(17)) == "interfaces");
    CHECK(ids(tree->oidOf(17)) == std::vector<uint32_t>{1, 3, 6, 1, 2, 1, 2});
    CHECK(tree->children(99).empty());
    CHECK(tree->oidOf(99).empty());
}

TEST_CASE("the condensed tree keeps the named nodes and names the path below the dense parent") {
    SmallMib mib;
    RefPtr<MibTree> tree = new MibTree(mib.nodes.get(), MibTree::Shape::condensed);
    CHECK(ids(tree->roots()) == std::vector<uint32_t>{10});
    CHECK(ids(tree->children(10)) == std::vector<uint32_t>{15});
    CHECK(!tree->contains(12));
    CHECK(text(tree->itemName(15)) == "mib-2 - 3.6.1.2.1");
    CHECK(text(tree->itemName(16)) == "system - 1");
    CHECK(text(tree->itemName(10)) == "iso - 1");
    // The identifier is the full path whatever the shape.
    CHECK(ids(tree->oidOf(16)) == std::vector<uint32_t>{1, 3, 6, 1, 2, 1, 1});
}

TEST_CASE("a node with a missing or looping parent stands at the top, and rebuild reads the nodes again") {
    Mib mib;
    mib.add(1, "a", 2, 1);
    mib.add(2, "b", 3, 2);
    mib.add(3, "c", 2, 3);
    mib.add(4, "orphan", 77, 4);
    mib.add(5, "self", 5, 5);
    RefPtr<MibTree> tree = new MibTree(mib.nodes.get(), MibTree::Shape::full);
    std::vector<uint32_t> top = ids(tree->roots());
    CHECK(std::find(top.begin(), top.end(), 4) != top.end());
    CHECK(std::find(top.begin(), top.end(), 5) != top.end());
    // Every node is reached once from the top: no loop stays in the tree.
    std::vector<uint32_t> seen, pending = top;
    while (!pending.empty() && seen.size() < 100) {
        uint32_t at = pending.back();
        pending.pop_back();
        seen.push_back(at);
        for (uint32_t child : tree->children(at))
            pending.push_back(child);
    }
    CHECK(seen.size() == 5);
    // The identifier of a looping node ends.
    CHECK(tree->oidOf(1).size() <= 128);

    mib.add(6, "late", 4, 1);
    CHECK(tree->children(4).empty());
    tree->rebuild();
    CHECK(ids(tree->children(4)) == std::vector<uint32_t>{6});
}

TEST_CASE("the tree's enumeration nests the rows by the tree and follows a change of the nodes") {
    SmallMib mib;
    RefPtr<MibTree> tree = new MibTree(mib.nodes.get(), MibTree::Shape::condensed);
    RefPtr<IEnum> rows = createMibTreeEnum(tree.get());
    std::vector<uint32_t> listed;
    for (BaseObject* at = rows->next(nullptr); at; at = rows->next(at))
        listed.push_back(at->getId());
    CHECK(listed == std::vector<uint32_t>{10, 15, 16, 17});
    CHECK(rows->getParentId(rows->get(16)) == 15);
    CHECK(rows->getParentId(rows->get(10)) == 0xFFFFFFFFu);
    CHECK(rows->get(12) == nullptr);
    CHECK(text(rows->getName(rows->get(17))) == "interfaces - 2");

    int heard = 0;
    RefPtr<Subscription> subscription = rows->subscribe([&](ListChange, BaseObject*) { ++heard; });
    MibNode* added = mib.add(18, "ip", 15, 4, "ip", 15);
    mib.nodes->notify(ListChange::added, added);
    CHECK(heard == 1);
    CHECK(ids(tree->children(15)) == std::vector<uint32_t>{16, 17, 18});
}

TEST_CASE("the tree names the arcs of an identifier and reads names back") {
    SmallMib mib;
    RefPtr<MibTree> tree = new MibTree(mib.nodes.get(), MibTree::Shape::full);
    RefPtr<MibSource> source = createMibTreeSource(tree.get());
    CHECK(text(formatOid(vector<uint32_t>{1, 3, 6, 1, 2, 1, 2, 7}, source.get())) ==
          "iso.org.dod.internet.mgmt.mib-2.interfaces.7");
    vector<uint32_t> arcs;
    REQUIRE(parseOid("iso.org.dod.internet.mgmt.mib-2.system.5", source.get(), arcs));
    CHECK(ids(arcs) == std::vector<uint32_t>{1, 3, 6, 1, 2, 1, 1, 5});
    CHECK(!parseOid("iso.nosuch", source.get(), arcs));
}

TEST_CASE("a node's picture: tables and notifications first, then leaves and branches") {
    struct Case {
        uint32_t type;
        uint32_t access;
        bool children;
        uint32_t picture;
    } cases[] = {
        {0, 0, true, mibPictureBranch},
        {3, 18, false, mibPictureLeaf},
        {0, 21, true, mibPictureTable},
        {0, 21, false, mibPictureTable},
        // A trap type shows as such even with children.
        {20, 0, true, mibPictureTable},
        {21, 67, false, mibPictureTable},
    };
    for (const Case& c : cases) {
        CAPTURE(c.type);
        CAPTURE(c.access);
        MibNode node;
        node.type = c.type;
        node.access = c.access;
        if (c.children)
            node.childrenIDs.push_back(7);
        CHECK(mibNodePicture(node) == c.picture);
    }
}

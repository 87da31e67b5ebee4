// The layout of enumeration menus: flat and tree menus, parents replaced by
// their submenus, bitmaps and check marks, and the parents listed after
// their children, missing or in a loop.

#include "base/enum.h"
#include "gui/enummenutree.h"
#include "core/refptr.h"

#include <doctest/doctest.h>

#include <string>

namespace {

// Items with parents, bitmaps and check marks, in the order given.
class TreeItems : public IEnum {
public:
    struct Row {
        uint32_t id;
        const char* name;
        uint32_t parent;
        bool bitmap;
        bool checked;
    };

    explicit TreeItems(std::initializer_list<Row> rows) {
        for (const Row& row : rows) {
            items.push_back(RefPtr<BaseObject>(new BaseObject(row.id, row.name)));
            this->rows.push_back(row);
        }
    }

    BaseObject* get(uint32_t id) override {
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].id == id)
                return items[i];
        return nullptr;
    }
    BaseObject* next(BaseObject* item) override {
        if (!item)
            return items.empty() ? nullptr : items[0].get();
        for (size_t i = 0; i + 1 < items.size(); ++i)
            if (items[i] == item)
                return items[i + 1];
        return nullptr;
    }
    uint32_t getParentId(BaseObject* item) override { return rowOf(item).parent; }
    Bitmap* getBitmap(BaseObject* item) override {
        return rowOf(item).bitmap ? reinterpret_cast<Bitmap*>(&bitmapStandIn) : nullptr;
    }
    bool isChecked(BaseObject* item) override { return rowOf(item).checked; }
    RefPtr<Subscription> subscribe(const EnumCallback&) override { return nullptr; }

private:
    const Row& rowOf(BaseObject* item) {
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i] == item)
                return rows[i];
        return rows[0];
    }

    vector<RefPtr<BaseObject>> items;
    vector<Row> rows;
    int bitmapStandIn = 0;
};

const uint32_t top = 0xFFFFFFFFu;

// "name" for a plain entry ("*" checked, "#" with a bitmap, "=id" when the
// id differs from the number in the name), "name[...]" for a submenu.
std::string render(const EnumMenuLayout& layout, int menu) {
    std::string text;
    for (const EnumMenuEntry& entry : layout.menus[menu]) {
        if (!text.empty())
            text += " ";
        text += entry.name.c_str();
        text += "=" + std::to_string(entry.id);
        if (entry.bitmap)
            text += "#";
        if (entry.checked)
            text += "*";
        if (entry.submenu >= 0)
            text += "[" + render(layout, entry.submenu) + "]";
    }
    return text;
}

} // namespace

TEST_CASE("Enumeration menus: a flat menu holds every item in order, with bitmaps and check marks") {
    RefPtr<TreeItems> items(
        new TreeItems({{3, "c", top, false, true}, {1, "a", 3, true, true}, {2, "b", 1, false, false}}));
    EnumMenuLayout layout = layoutEnumMenu(items);
    REQUIRE(layout.menus.size() == 1);
    // A bitmap item shows no check mark; the parent ids do not matter here.
    CHECK(render(layout, 0) == "c=3* a=1# b=2");
}

TEST_CASE("Enumeration menus: trees in order, out of order, with missing parents and loops") {
    struct Case {
        const char* name;
        std::initializer_list<TreeItems::Row> rows;
        bool replaceParents;
        const char* expected;
    };
    const Case cases[] = {
        {"empty", {}, false, ""},
        {"empty, replacing", {}, true, ""},
        {"children after their parent",
         {{1, "a", top, false, false}, {2, "b", 1, false, false}, {3, "c", 1, false, true}},
         false,
         "a=1 a=1[b=2 c=3*]"},
        {"the submenu replaces the parent's plain entry",
         {{1, "a", top, false, false}, {2, "b", 1, false, false}, {3, "c", 1, false, false}},
         true,
         "a=1[b=2 c=3]"},
        {"submenus hang where the first child is met",
         {{1, "a", top, false, false}, {4, "d", top, false, false}, {2, "b", 1, false, false}},
         true,
         "d=4 a=1[b=2]"},
        {"a parent's bitmap goes with its submenu, ids stay in submenus",
         {{10, "a", top, true, false}, {20, "b", 10, false, false}, {30, "c", 20, true, false}},
         true,
         "a=10#[b=20[c=30#]]"},
        {"three levels in order",
         {{1, "a", top, false, false}, {2, "b", 1, false, false}, {3, "c", 2, false, false}},
         false,
         "a=1 a=1[b=2 b=2[c=3]]"},
        {"a child before its parent: the level is made first",
         {{2, "b", 1, false, false}, {1, "a", top, false, false}},
         false,
         "a=1[b=2] a=1"},
        {"a child before its parent, replacing: the parent gets no plain entry later",
         {{2, "b", 1, false, false}, {1, "a", top, false, false}},
         true,
         "a=1[b=2]"},
        {"a grandchild first: every missing level is built",
         {{3, "c", 2, false, false}, {2, "b", 1, false, false}, {1, "a", top, false, false}},
         true,
         "a=1[b=2[c=3]]"},
        {"a parent id that names no item: the child goes to the top",
         {{1, "a", top, false, false}, {5, "x", 77, false, false}},
         true,
         "a=1 x=5"},
        {"a loop of parents ends at the top and loses no item",
         {{1, "p", 2, false, false}, {2, "q", 1, false, false}},
         false,
         "p=1[q=2[p=1] q=2]"},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        RefPtr<TreeItems> items(new TreeItems(c.rows));
        EnumMenuLayout layout = layoutTreeEnumMenu(items, c.replaceParents);
        CHECK(render(layout, 0) == c.expected);
        // Every submenu hangs below its holder, so it can be filled first.
        for (size_t menu = 0; menu < layout.menus.size(); ++menu)
            for (const EnumMenuEntry& entry : layout.menus[menu])
                if (entry.submenu >= 0)
                    CHECK(entry.submenu > (int)menu);
    }
}

// Enumerations: the table enumeration and its shared caches, the wrappers
// that put an item in front, join two enumerations, forward to another or
// read parent ids, and the defaults that let each item answer for itself.

#include "base/assert.h"
#include "base/enum.h"
#include "base/log.h"
#include "log_capture.h"
#include "core/stdtext.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

// The ids in walking order, bounded so that a looping walk fails instead of
// hanging.
std::vector<uint32_t> walk(IEnum* enumeration) {
    std::vector<uint32_t> ids;
    for (BaseObject* item = enumeration->next(nullptr); item && ids.size() < 100; item = enumeration->next(item))
        ids.push_back(item->getId());
    return ids;
}

std::vector<std::string> names(IEnum* enumeration) {
    std::vector<std::string> result;
    for (BaseObject* item = enumeration->next(nullptr); item && result.size() < 100; item = enumeration->next(item))
        result.push_back(text(enumeration->getName(item)));
    return result;
}

// An item that shows every look of its own.
class LookingItem : public BaseObject {
public:
    LookingItem(uint32_t id, const char* name, bool enabled, bool checked, uint32_t parent = 0xFFFFFFFFu)
        : BaseObject(id, name), parent(parent), enabled(enabled), checked(checked) {}

    void getFlags(vector<RowFlag*>& flags) override { flags.push_back(reinterpret_cast<RowFlag*>(this)); }
    Icon* getIcon() override { return reinterpret_cast<Icon*>(this); }
    Bitmap* getBitmap() override { return reinterpret_cast<Bitmap*>(this); }
    bool isEnabled() override { return enabled; }
    bool isChecked() override { return checked; }

    uint32_t parent;

private:
    bool enabled;
    bool checked;
};

// A changing enumeration over a list in its own order, with its own names
// ("list:" + the item's), parent ids (the id + 1000) and change callbacks.
class ListEnum : public IEnum {
public:
    ListEnum() { CallbackList::create(changes); }
    void add(BaseObject* item) { items.push_back(RefPtr<BaseObject>(item)); }
    void changed(BaseObject* item) { changes->emit(ListChange::changed, item); }

    BaseObject* get(uint32_t id) override {
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i]->getId() == id)
                return items[i];
        }
        return nullptr;
    }
    BaseObject* next(BaseObject* item) override {
        if (!item)
            return items.empty() ? nullptr : items.front().get();
        for (size_t i = 0; i + 1 < items.size(); ++i) {
            if (items[i] == item)
                return items[i + 1];
        }
        return nullptr;
    }
    string getName(BaseObject* item) override { return string("list:") + item->getName(); }
    uint32_t getParentId(BaseObject* item) override { return item->getId() + 1000; }
    RefPtr<Subscription> subscribe(const EnumCallback& callback) override { return changes->connect(callback); }
    IBase* getIface(uint32_t number) override { return number == 99 ? this : IEnum::getIface(number); }

    size_t listeners() const { return changes->size(); }

private:
    std::vector<RefPtr<BaseObject>> items;
    RefPtr<CallbackList> changes;
};

RefPtr<ListEnum> listOf(std::initializer_list<uint32_t> ids) {
    RefPtr<ListEnum> list(new ListEnum);
    for (uint32_t id : ids)
        list->add(new BaseObject(id, string(std::to_string(id).c_str())));
    return list;
}

std::vector<std::string> assertLines;
void recordAssert(const char* line) {
    assertLines.push_back(line);
}

const uint32_t minusOne = 0xFFFFFFFFu;

}  // namespace

TEST_CASE("A names array gives one item per non-empty name, its index as the id") {
    static const char* const table[] = {"a", "", "c", nullptr};
    RefPtr<ArrayEnum> enumeration(new ArrayEnum(table));
    CHECK(walk(enumeration) == std::vector<uint32_t>{0, 2});
    CHECK(enumeration->get(1) == nullptr);
    REQUIRE(enumeration->get(0) != nullptr);
    CHECK(enumeration->next(enumeration->get(0)) == enumeration->get(2));
    CHECK(enumeration->next(enumeration->get(2)) == nullptr);
    CHECK(text(enumeration->nameOf(2)) == "c");
    CHECK(text(enumeration->nameOf(1)) == "");
    CHECK(text(enumeration->nameOf(77)) == "");
    CHECK(enumeration->subscribe([](ListChange, BaseObject*) {}) == nullptr);
}

TEST_CASE("A table enumeration walks its items by id as unsigned numbers, whatever the row order") {
    static const MapEntry table[] = {{5, "five"}, {-1, "none"}, {1, "one"}, {0, nullptr}};
    RefPtr<ArrayEnum> enumeration(new ArrayEnum(table));
    CHECK(walk(enumeration) == std::vector<uint32_t>{1, 5, minusOne});
    CHECK(names(enumeration) == std::vector<std::string>{"one", "five", "none"});
    CHECK(text(enumeration->nameOf(minusOne)) == "none");
    // An item of another enumeration steps by its id.
    RefPtr<BaseObject> foreign(new BaseObject(3, "three"));
    CHECK(enumeration->next(foreign)->getId() == 5);

    static const MapEntry empty[] = {{0, nullptr}};
    RefPtr<ArrayEnum> none(new ArrayEnum(empty));
    CHECK(none->next(nullptr) == nullptr);
}

TEST_CASE("Two rows with the same id fail the assertion; the first row stays") {
    static const MapEntry table[] = {{1, "first"}, {2, "two"}, {1, "again"}, {0, nullptr}};
    assertLines.clear();
    AssertHook old = setAssertHook(&recordAssert);
    LogCapture log(debugLog());
    RefPtr<ArrayEnum> enumeration(new ArrayEnum(table));
    setAssertHook(old);
    REQUIRE(assertLines.size() == 1);
    const std::string& line = assertLines[0];
    CHECK(line.find("ASSERT !objs.get(a[i].id) failed in ArrayEnum::ArrayEnum(const MapEntry*) at base/enum:") !=
          std::string::npos);
    CHECK(log.text() == line + "\n");
    CHECK(walk(enumeration) == std::vector<uint32_t>{1, 2});
    CHECK(text(enumeration->nameOf(1)) == "first");
}

TEST_CASE("The shared table enumerations: one per table address, for the life of the process") {
    static const MapEntry table[] = {{1, "x"}, {0, nullptr}};
    static const MapEntry sameContents[] = {{1, "x"}, {0, nullptr}};
    static const char* const words[] = {"p", "q", nullptr};
    IEnum* first = getEnum(table);
    CHECK(getEnum(table) == first);
    CHECK(getEnum(sameContents) != first);
    CHECK(walk(first) == std::vector<uint32_t>{1});
    CHECK(getEnum(words) == getEnum(words));
    CHECK(names(getEnum(words)) == std::vector<std::string>{"p", "q"});

    // A user's reference does not decide the life of a shared one.
    { RefPtr<IEnum> held(first); }
    CHECK(getEnum(table) == first);
    CHECK(walk(first) == std::vector<uint32_t>{1});
}

TEST_CASE("Single-item enumerations are shared by name address and id") {
    static const char name[] = "server";
    static const char sameText[] = "server";
    IEnum* single = getSingleItemEnum(name, 0);
    CHECK(walk(single) == std::vector<uint32_t>{0});
    CHECK(text(single->nameOf(0)) == "server");
    CHECK(getSingleItemEnum(name, 0) == single);
    CHECK(getSingleItemEnum(sameText, 0) != single);
    IEnum* otherId = getSingleItemEnum(name, -1);
    CHECK(otherId != single);
    CHECK(walk(otherId) == std::vector<uint32_t>{minusOne});
}

TEST_CASE("The empty enumeration has no items and never changes") {
    IEnum* empty = getEmptyEnum();
    CHECK(empty == getEmptyEnum());
    CHECK(empty->get(0) == nullptr);
    CHECK(empty->next(nullptr) == nullptr);
    CHECK(empty->subscribe([](ListChange, BaseObject*) {}) == nullptr);
    CHECK(text(empty->nameOf(0)) == "");
}

TEST_CASE("By default every item answers for its own look") {
    RefPtr<ListEnum> list(new ListEnum);
    LookingItem* plain = new LookingItem(1, "plain", true, false);
    LookingItem* off = new LookingItem(2, "off", false, true);
    list->add(plain);
    list->add(off);
    IEnum* enumeration = list;
    CHECK(enumeration->isEnabled(plain));
    CHECK_FALSE(enumeration->isEnabled(off));
    CHECK(enumeration->isChecked(off));
    CHECK(enumeration->getIcon(off) == reinterpret_cast<Icon*>(off));
    CHECK(enumeration->getBitmap(plain) == reinterpret_cast<Bitmap*>(plain));
    CHECK(enumeration->getTextColor(plain) == Color(Color::windowText));
    CHECK(enumeration->getTextColor(off) == Color(Color::grayText));
    vector<RowFlag*> flags;
    enumeration->getFlags(off, flags);
    REQUIRE(flags.size() == 1);
    CHECK(flags[0] == reinterpret_cast<RowFlag*>(off));
    CHECK(enumeration->getIface(IEnum::interfaceNumber) == enumeration);
    CHECK(enumeration->getIface(21) == nullptr);

    // A plain object: enabled, not checked, no pictures, no flags.
    static const MapEntry table[] = {{7, "seven"}, {0, nullptr}};
    RefPtr<ArrayEnum> array(new ArrayEnum(table));
    BaseObject* item = array->get(7);
    CHECK(array->getParentId(item) == minusOne);
    CHECK(array->isEnabled(item));
    CHECK_FALSE(array->isChecked(item));
    CHECK(array->getIcon(item) == nullptr);
    vector<RowFlag*> none;
    array->getFlags(item, none);
    CHECK(none.empty());
}

TEST_CASE("An item put in front: walked first, answered by itself, the rest by the inner enumeration") {
    RefPtr<ListEnum> inner = listOf({1, 2});
    RefPtr<IEnum> enumeration(prependEnumItem(inner, -1, "none"));
    CHECK(walk(enumeration) == std::vector<uint32_t>{minusOne, 1, 2});
    BaseObject* extra = enumeration->get(minusOne);
    REQUIRE(extra != nullptr);
    CHECK(enumeration->next(nullptr) == extra);
    CHECK(enumeration->get(2) == inner->get(2));
    CHECK(names(enumeration) == std::vector<std::string>{"none", "list:1", "list:2"});
    CHECK(enumeration->getParentId(extra) == minusOne);
    CHECK(enumeration->getParentId(inner->get(1)) == 1001);
    vector<RowFlag*> flags;
    enumeration->getFlags(extra, flags);
    CHECK(flags.empty());
    CHECK(enumeration->isEnabled(extra));
    CHECK(enumeration->getTextColor(extra) == Color(Color::windowText));

    // Changes are the inner enumeration's.
    int calls = 0;
    RefPtr<Subscription> subscription(enumeration->subscribe([&calls](ListChange, BaseObject*) { ++calls; }));
    inner->changed(inner->get(1));
    CHECK(calls == 1);
    subscription = nullptr;
    CHECK(inner->listeners() == 0);
}

TEST_CASE("An item put in front with an id the inner enumeration also has does not stop the walk") {
    RefPtr<ListEnum> inner = listOf({0, 3});
    RefPtr<IEnum> enumeration(prependEnumItem(inner, 0, "server"));
    CHECK(walk(enumeration) == std::vector<uint32_t>{0, 0, 3});
    CHECK(names(enumeration) == std::vector<std::string>{"server", "list:0", "list:3"});
}

TEST_CASE("A joined enumeration walks the first one's items, then the second's") {
    struct Case {
        std::initializer_list<uint32_t> first;
        std::initializer_list<uint32_t> second;
        std::vector<uint32_t> walked;
    };
    const Case cases[] = {
        {{1, 2}, {5}, {1, 2, 5}},
        {{}, {5}, {5}},
        {{1}, {}, {1}},
        {{}, {}, {}},
        // Shared ids: each part's own items, in order, without starting over.
        {{1, 2}, {2, 3}, {1, 2, 2, 3}},
    };
    for (const Case& c : cases) {
        RefPtr<ListEnum> first = listOf(c.first);
        RefPtr<ListEnum> second = listOf(c.second);
        RefPtr<IEnum> joined(createJoinedEnum(first, second));
        CHECK(walk(joined) == c.walked);
    }

    RefPtr<ListEnum> first = listOf({1, 2});
    static const MapEntry table[] = {{5, "five"}, {0, nullptr}};
    RefPtr<IEnum> joined(createJoinedEnum(first, getEnum(table)));
    REQUIRE(joined->get(5) != nullptr);
    CHECK(text(joined->getName(joined->get(5))) == "five");
    CHECK(text(joined->getName(joined->get(1))) == "list:1");
    CHECK(joined->getParentId(joined->get(1)) == 1001);
    CHECK(joined->getParentId(joined->get(5)) == minusOne);
    CHECK(joined->get(4) == nullptr);
}

TEST_CASE("Subscribing to a joined enumeration subscribes to both parts and lets go of both") {
    RefPtr<ListEnum> first = listOf({1});
    RefPtr<ListEnum> second = listOf({2});
    RefPtr<IEnum> joined(createJoinedEnum(first, second));
    std::vector<uint32_t> changed;
    RefPtr<Subscription> subscription(
        joined->subscribe([&changed](ListChange, BaseObject* object) { changed.push_back(object->getId()); }));
    REQUIRE(subscription);
    first->changed(first->get(1));
    second->changed(second->get(2));
    CHECK(changed == std::vector<uint32_t>{1, 2});
    subscription = nullptr;
    CHECK(first->listeners() == 0);
    CHECK(second->listeners() == 0);

    // Parts that never change give nothing to hold.
    static const MapEntry table[] = {{5, "five"}, {0, nullptr}};
    RefPtr<IEnum> constant(createJoinedEnum(getEnum(table), getEmptyEnum()));
    CHECK(constant->subscribe([](ListChange, BaseObject*) {}) == nullptr);
}

TEST_CASE("A forwarding enumeration passes every operation and other interfaces to the inner one") {
    RefPtr<ListEnum> inner(new ListEnum);
    LookingItem* item = new LookingItem(4, "four", false, true);
    inner->add(item);
    RefPtr<ForwardingEnum> wrapper(new ForwardingEnum(inner));
    CHECK(wrapper->get(4) == item);
    CHECK(wrapper->next(nullptr) == item);
    CHECK(wrapper->next(item) == nullptr);
    CHECK(text(wrapper->getName(item)) == "list:four");
    CHECK(wrapper->getParentId(item) == 1004);
    CHECK_FALSE(wrapper->isEnabled(item));
    CHECK(wrapper->isChecked(item));
    CHECK(wrapper->getIcon(item) == reinterpret_cast<Icon*>(item));
    CHECK(wrapper->getTextColor(item) == Color(Color::grayText));
    CHECK(wrapper->getIface(IEnum::interfaceNumber) == static_cast<IEnum*>(wrapper.get()));
    CHECK(wrapper->getIface(99) == static_cast<IEnum*>(inner.get()));
    RefPtr<Subscription> subscription(wrapper->subscribe([](ListChange, BaseObject*) {}));
    CHECK(inner->listeners() == 1);
}

TEST_CASE("A tree enumeration reads each item's parent id at the given offset") {
    RefPtr<ListEnum> inner(new ListEnum);
    LookingItem* root = new LookingItem(1, "root", true, false);
    LookingItem* child = new LookingItem(2, "child", true, false, 1);
    inner->add(root);
    inner->add(child);
    size_t offset = size_t(reinterpret_cast<char*>(&child->parent) -
                           reinterpret_cast<char*>(static_cast<BaseObject*>(child)));
    RefPtr<IEnum> tree(createTreeEnum(inner, offset));
    CHECK(tree->getParentId(root) == minusOne);
    CHECK(tree->getParentId(child) == 1);
    CHECK(walk(tree) == std::vector<uint32_t>{1, 2});
    CHECK(text(tree->getName(child)) == "list:child");
}

// Menu command numbers: handed out in turn, wrapping from 65535 to 1 past
// the numbers still in use, and taken back to ids by each menu's own map.

#include "gui/menucommands.h"

#include <doctest/doctest.h>

#include <memory>
#include <vector>

TEST_CASE("Numbers go round from 1 to 65535 and start again at 1") {
    MenuCommandPool pool;
    CHECK(pool.take() == 1);
    CHECK(pool.take() == 2);
    pool.give(1);
    // A number given back is not handed out again at once.
    CHECK(pool.take() == 3);
    for (uint32_t expected = 4; expected <= 65535; ++expected)
        pool.give(pool.take());
    CHECK(pool.take() == 1);
    CHECK(pool.take() == 4);
    CHECK(pool.inUse(2));
    CHECK_FALSE(pool.inUse(5));
    CHECK_FALSE(pool.inUse(0));
    CHECK_FALSE(pool.inUse(65536));
    // Numbers not in use are ignored when given back.
    pool.give(0);
    pool.give(70000);
    pool.give(5);
    CHECK(pool.freeCount() == 65535 - 4);
}

TEST_CASE("A full pool answers 0 instead of a number in use") {
    MenuCommandPool pool;
    for (int i = 0; i < 65535; ++i)
        REQUIRE(pool.take() != 0);
    CHECK(pool.take() == 0);
    pool.give(300);
    CHECK(pool.take() == 300);
}

TEST_CASE("A menu kept open answers its own ids after the numbers wrapped") {
    MenuCommandPool pool;
    MenuItemNumbers open(pool);
    uint32_t first = open.assign(10);
    uint32_t second = open.assign(20);
    CHECK(open.idOf(first) == 10);
    CHECK(open.idOf(second) == 20);
    // Other menus come and go until the numbers wrap more than once.
    std::vector<uint32_t> seen;
    for (int round = 0; round < 3 * 65535 / 50; ++round) {
        MenuItemNumbers passing(pool);
        for (int id = 1; id <= 50; ++id) {
            uint32_t number = passing.assign(id);
            REQUIRE(number != 0);
            // Never one of the open menu's numbers.
            REQUIRE(number != first);
            REQUIRE(number != second);
            // The passing menu takes its numbers to its own ids, never to
            // the open menu's.
            REQUIRE(passing.idOf(number) == id);
        }
        CHECK(passing.idOf(first) == 0);
    }
    CHECK(open.idOf(first) == 10);
    CHECK(open.idOf(second) == 20);
    CHECK(open.numberOf(10) == first);
}

TEST_CASE("A menu's ids and numbers: reuse, forgetting, clearing") {
    MenuCommandPool pool;
    auto menu = std::make_unique<MenuItemNumbers>(pool);
    uint32_t older = menu->assign(5);
    uint32_t newer = menu->assign(5);
    // An id given twice: commands use the newest number; the older item
    // still answers the id.
    CHECK(newer != older);
    CHECK(menu->numberOf(5) == newer);
    CHECK(menu->idOf(older) == 5);
    CHECK(menu->idOf(newer) == 5);
    CHECK(menu->idCount() == 1);
    CHECK(menu->numberCount() == 2);

    uint32_t other = menu->assign(6);
    menu->forget(6);
    CHECK_FALSE(menu->hasId(6));
    CHECK_FALSE(menu->hasNumber(other));
    CHECK_FALSE(pool.inUse(other));
    CHECK(menu->numberOf(6) == 0);
    CHECK(menu->idOf(9999) == 0);
    menu->forget(77);

    menu->clear();
    CHECK(menu->idCount() == 0);
    CHECK(menu->numberCount() == 0);
    CHECK_FALSE(pool.inUse(older));
    CHECK_FALSE(pool.inUse(newer));

    menu->assign(1);
    menu->assign(2);
    size_t free = pool.freeCount();
    menu.reset();
    // A menu that goes gives its numbers back.
    CHECK(pool.freeCount() == free + 2);
}

#include "gui/menucommands.h"

MenuCommandPool::MenuCommandPool() : next(firstNumber), used(0), bits() {}

uint32_t MenuCommandPool::take() {
    if (used == lastNumber)
        return 0;
    for (;;) {
        uint32_t number = next;
        next = number == lastNumber ? firstNumber : number + 1;
        if (!inUse(number)) {
            mark(number, true);
            return number;
        }
    }
}

void MenuCommandPool::give(uint32_t number) {
    if (inUse(number))
        mark(number, false);
}

bool MenuCommandPool::inUse(uint32_t number) const {
    return number >= firstNumber && number <= lastNumber && (bits[number / 32] >> (number % 32) & 1) != 0;
}

void MenuCommandPool::mark(uint32_t number, bool inUse) {
    if (inUse) {
        bits[number / 32] |= 1u << (number % 32);
        ++used;
    } else {
        bits[number / 32] &= ~(1u << (number % 32));
        --used;
    }
}

MenuCommandPool& getMenuCommandPool() {
    static MenuCommandPool pool;
    return pool;
}

MenuItemNumbers::MenuItemNumbers(MenuCommandPool& pool) : pool(pool) {}

MenuItemNumbers::~MenuItemNumbers() {
    clear();
}

uint32_t MenuItemNumbers::assign(int id) {
    uint32_t number = pool.take();
    if (number == 0)
        return 0;
    numbers[id] = number;
    ids.insert(number, id);
    return number;
}

uint32_t MenuItemNumbers::numberOf(int id) const {
    auto found = numbers.find(id);
    return found == numbers.end() ? 0 : found->value;
}

int MenuItemNumbers::idOf(uint32_t number) const {
    auto found = ids.find(number);
    return found == ids.end() ? 0 : found->value;
}

void MenuItemNumbers::forget(int id) {
    auto found = numbers.find(id);
    if (found == numbers.end())
        return;
    uint32_t number = found->value;
    numbers.erase(found);
    ids.erase(number);
    pool.give(number);
}

void MenuItemNumbers::clear() {
    for (auto& entry : ids)
        pool.give(entry.key);
    ids.clear();
    numbers.clear();
}

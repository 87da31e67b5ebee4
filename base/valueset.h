#pragma once
// A value set: the numbers a property or a state stores, each with a name
// in code and the text shown, written once as rows from which come both the
// enum and the choice table (for getEnum, the choice convertors and lists):
//
//   #define SERVICE_STATUS_VALUES(row) row(unknown, 0, "unknown") row(up, 1, "up") ...
//   VALUE_SET(ServiceStatus, serviceStatusChoices, SERVICE_STATUS_VALUES)
//
// A stored number is compared with a value by its name
// (`service->status == ServiceStatus::up`), read as one with
// `ServiceStatus(number)` (a switch over the names), stored as
// `uint32_t(value)` and shown with choiceName.

#include "base/enum.h"

#include <stdint.h>

#define VALUE_SET_ENUMERATOR(name, number, text) name = number,
#define VALUE_SET_CHOICE(name, number, text) {number, text},

#define VALUE_SET(Type, choices, VALUES)                                                       \
    enum class Type : int32_t { VALUES(VALUE_SET_ENUMERATOR) };                                \
    inline constexpr MapEntry choices[] = {VALUES(VALUE_SET_CHOICE){0, nullptr}};             \
    constexpr bool operator==(uint32_t stored, Type value) { return stored == uint32_t(value); } \
    constexpr bool operator!=(uint32_t stored, Type value) { return stored != uint32_t(value); } \
    constexpr bool operator==(Type value, uint32_t stored) { return stored == uint32_t(value); } \
    constexpr bool operator!=(Type value, uint32_t stored) { return stored != uint32_t(value); }

// The text of the number in a choice table; "" when no row has it. Also
// at compile time, where one table takes its texts from another.
constexpr const char* choiceName(const MapEntry* choices, uint32_t number) {
    for (const MapEntry* row = choices; row->name; ++row)
        if (uint32_t(row->id) == number)
            return row->name;
    return "";
}

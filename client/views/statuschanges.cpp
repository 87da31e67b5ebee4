#include "client/views/statuschanges.h"

namespace {

enum : uint32_t { unknown = 0, up = 1, down = 2, acked = 3, unstable = 4 };

constexpr int32_t code(uint32_t from, uint32_t to) {
    return int32_t(from * 65536 + to);
}

// Every row by the rule, "acked -> unstable" included (a table that gave it
// the code of "acked -> unknown" would fire on the wrong change).
const MapEntry changes[] = {
    {code(unknown, up), "unknown -> up"},
    {code(unknown, unstable), "unknown -> unstable"},
    {code(unknown, down), "unknown -> down"},
    {code(up, unknown), "up -> unknown"},
    {code(up, unstable), "up -> unstable"},
    {code(up, down), "up -> down"},
    {code(unstable, unknown), "unstable -> unknown"},
    {code(unstable, up), "unstable -> up"},
    {code(unstable, down), "unstable -> down"},
    {code(unstable, acked), "unstable -> acked"},
    {code(down, unknown), "down -> unknown"},
    {code(down, up), "down -> up"},
    {code(down, acked), "down -> acked"},
    {code(acked, up), "acked -> up"},
    {code(acked, unstable), "acked -> unstable"},
    {code(acked, down), "acked -> down"},
    {0, nullptr},
};

}  // namespace

const MapEntry* notificationStatusChanges() {
    return changes;
}

uint32_t statusChangeCode(uint32_t from, uint32_t to) {
    return from * 65536 + to;
}

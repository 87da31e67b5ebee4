#include "gui/win32.h"

#include "client/views/statusflags.h"

#include "common/devicetypes.h"
#include "gui/resourcecache.h"
#include "gui/rowflag.h"

namespace {

enum Flag { up, unstable, partiallyDown, down, acknowledged, unknown, flagCount };

struct FlagEntry {
    const char* name;
    int icon;
};

const FlagEntry flagTable[flagCount] = {
    {"up", 2010}, {"unstable", 2013}, {"partially down", 2013}, {"down", 2009}, {"acknowledged", 2011},
    {"unknown", 2012},
};

// Kept for the life of the process, like every flag.
RowFlag* flags[flagCount];

RowFlag* flag(Flag which) {
    if (!flags[which]) {
        RefPtr<RowFlag> kept =
            createIconFlag(getResourceCache()->getIcon(flagTable[which].icon), 12, flagTable[which].name);
        // Never released: kept for the life of the process.
        kept->retain();
        flags[which] = kept;
    }
    return flags[which];
}

}  // namespace

RowFlag* serviceStatusFlag(uint32_t status) {
    switch (ServiceStatus(status)) {
    case ServiceStatus::unknown: return flag(unknown);
    case ServiceStatus::up: return flag(up);
    case ServiceStatus::down: return flag(down);
    case ServiceStatus::acked: return flag(acknowledged);
    case ServiceStatus::unstable: return flag(unstable);
    }
    return nullptr;
}

RowFlag* deviceStatusFlag(uint32_t status) {
    switch (DeviceStatus(status)) {
    case DeviceStatus::unknown: return flag(unknown);
    case DeviceStatus::up: return flag(up);
    case DeviceStatus::partiallyDown: return flag(partiallyDown);
    case DeviceStatus::down: return flag(down);
    case DeviceStatus::acked: return flag(acknowledged);
    }
    return nullptr;
}

// A letter flag made on first use into its slot and kept for the process.
static RowFlag* keptLetter(RowFlag*& slot, char letter, const char* name) {
    static const uint32_t value = 0;
    if (!slot) {
        RefPtr<RowFlag> kept = createLetterFlag(letter, name, value);
        // Never released: kept for the life of the process.
        kept->retain();
        slot = kept;
    }
    return slot;
}

RowFlag* routerLetterFlag(char letter) {
    static const struct {
        char letter;
        const char* name;
    } letters[] = {{'D', "dynamic"}, {'I', "invalid"}, {'A', "active"}, {'C', "connected"},
                   {'S', "static"},  {'r', "rip"},     {'o', "ospf"},   {'b', "bgp"}};
    static RowFlag* made[sizeof letters / sizeof letters[0]];
    static const uint32_t value = 0;
    for (size_t index = 0; index < sizeof letters / sizeof letters[0]; ++index) {
        if (letters[index].letter != letter)
            continue;
        if (!made[index]) {
            RefPtr<RowFlag> kept = createLetterFlag(letter, letters[index].name, value);
            // Never released: kept for the life of the process.
            kept->retain();
            made[index] = kept;
        }
        return made[index];
    }
    return nullptr;
}

RowFlag* builtinFlag() {
    static RowFlag* letter = nullptr;
    return keptLetter(letter, '*', "builtin");
}

RowFlag* scanningFlag() {
    static RowFlag* picture = nullptr;
    if (!picture) {
        RefPtr<RowFlag> kept = createIconFlag(getResourceCache()->getIcon(2400), 12, "scanning");
        // Never released: kept for the life of the process.
        kept->retain();
        picture = kept;
    }
    return picture;
}

RowFlag* getDynamicFlag() {
    return routerLetterFlag('D');
}

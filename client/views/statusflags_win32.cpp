#include "gui/win32.h"

#include "client/views/statusflags.h"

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
        flags[which] = createIconFlag(getResourceCache()->getIcon(flagTable[which].icon), 12, flagTable[which].name);
        flags[which]->retain();
    }
    return flags[which];
}

}  // namespace

RowFlag* serviceStatusFlag(uint32_t status) {
    static const Flag byStatus[] = {unknown, up, down, acknowledged, unstable};
    return status < 5 ? flag(byStatus[status]) : nullptr;
}

RowFlag* deviceStatusFlag(uint32_t status) {
    static const Flag byStatus[] = {unknown, up, partiallyDown, down, acknowledged};
    return status < 5 ? flag(byStatus[status]) : nullptr;
}

// A letter flag made on first use into its slot and kept for the process.
static RowFlag* keptLetter(RowFlag*& slot, char letter, const char* name) {
    static const uint32_t value = 0;
    if (!slot) {
        slot = createLetterFlag(letter, name, value);
        slot->retain();
    }
    return slot;
}

RowFlag* builtinFlag() {
    static RowFlag* letter = nullptr;
    return keptLetter(letter, '*', "builtin");
}

RowFlag* scanningFlag() {
    static RowFlag* picture = nullptr;
    if (!picture) {
        picture = createIconFlag(getResourceCache()->getIcon(2400), 12, "scanning");
        picture->retain();
    }
    return picture;
}

RowFlag* getDynamicFlag() {
    static RowFlag* letter = nullptr;
    return keptLetter(letter, 'D', "dynamic");
}

#include "client/views/statusflags.h"

// Native builds draw no rows: no pictures to make flags of.
RowFlag* serviceStatusFlag(uint32_t) {
    return nullptr;
}

RowFlag* deviceStatusFlag(uint32_t) {
    return nullptr;
}

RowFlag* builtinFlag() {
    return nullptr;
}

RowFlag* scanningFlag() {
    return nullptr;
}

RowFlag* getDynamicFlag() {
    return nullptr;
}

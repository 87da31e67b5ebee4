#include "base/programversion.h"

#ifndef VESK_VERSION_TEXT
#define VESK_VERSION_TEXT "0.1"
#endif

const char* programVersionText() {
    return VESK_VERSION_TEXT;
}

// A call of a pure virtual operation (an object used while it is being
// built or torn down) ends the process with the reason recorded.

#include "core/platform/platform.h"

extern "C" void __cxa_pure_virtual() {
    platform::fatal("pure virtual function called");
}

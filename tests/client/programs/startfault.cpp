// The tests' builds of the program fail the first window of their first
// VESK_TEST_WINDOW_FAULTS starts, as a start that found the display's
// driver not ready does: so a test sees the program start itself again and,
// past its bound, give up with the cause.

#include "client/startagain.h"

#include <stdlib.h>

bool startWindowFault(unsigned start) {
    const char* faults = getenv("VESK_TEST_WINDOW_FAULTS");
    return faults && start <= unsigned(strtoul(faults, nullptr, 10));
}

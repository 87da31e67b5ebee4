// The program's answer to the tests' fault of the first window: none.

#include "client/startagain.h"

bool startWindowFault(unsigned) {
    return false;
}

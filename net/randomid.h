#pragma once
// Unpredictable 16-bit identifiers for protocols whose answers are matched
// by an id that an off-path attacker would otherwise guess (DNS query ids):
// sequential ids let a spoofed answer redirect a look-up.

#include <stdint.h>

// 16 bits from the system's cryptographic generator.
uint32_t randomId16();

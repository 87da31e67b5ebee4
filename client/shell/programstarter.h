#pragma once
// Starting a program through the shell's "open" verb, shown normally: the
// update restarts. A failure is logged with the prefix and the system's
// error text.

#include "text.h"

bool openProgram(const string& program, const string& argument, const string& folder, const char* logPrefix);

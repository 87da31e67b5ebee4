#pragma once
// A container string as std::string, which doctest prints when a check fails.

#include "core/text.h"

#include <string>

inline std::string text(const string& value) { return std::string(value.c_str(), value.size()); }

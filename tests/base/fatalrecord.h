#pragma once
// Fatal stops and failed assertions recorded instead of made (the hook of
// platform::setFatalHook or setAssertHook): every reason in order, and the last.

#include <string>
#include <vector>

inline std::vector<std::string> fatalReasons;
inline std::string lastFatal;

inline void recordFatal(const char* reason) {
    fatalReasons.push_back(reason ? reason : "");
    lastFatal = fatalReasons.back();
}

#pragma once
// A fatal stop's reason recorded instead of the stop, while the recorder lives.

#include "core/platform/platform.h"

inline const char* lastFatal = nullptr;
inline void recordFatal(const char* reason) { lastFatal = reason; }

struct FatalRecorder {
    platform::FatalHook old;
    FatalRecorder() : old(platform::setFatalHook(&recordFatal)) { lastFatal = nullptr; }
    ~FatalRecorder() { platform::setFatalHook(old); }
};

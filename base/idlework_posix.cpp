// Natively no GUI thread's loop runs idle work: a started job never runs.

#include "base/idlework.h"

IdleWork::IdleWork(const function<bool()>& slice) : slice(slice) {}

IdleWork::~IdleWork() {}

void IdleWork::start() {
    queued = true;
}

void IdleWork::stop() {
    queued = false;
}

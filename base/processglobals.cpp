#include "base/processglobals.h"

#include "base/messagewindow.h"
#include "base/timer.h"
#include "core/platform/heaptuning.h"
#include "core/platform/platform.h"

namespace {
ProcessGlobals* current = nullptr;
}  // namespace

ProcessGlobals* processGlobals() {
    return current;
}

ProcessGlobals::ProcessGlobals() : timerManager(nullptr) {
    if (current) {
        platform::fatalUnlessHooked("ProcessGlobals: a second block while one exists");
        return;
    }
    current = this;
    platform::tuneHeap();
    createTimerManager();
    createProcessMessageWindow();
}

ProcessGlobals::~ProcessGlobals() {
    if (current != this)
        return;
    releaseProcessMessageWindow();
    destroyTimerManager();
    while (!teardowns.empty()) {
        // Taken off the list first: a teardown may register another.
        function<void()> teardown = static_cast<function<void()>&&>(teardowns.back());
        teardowns.pop_back();
        teardown();
    }
    current = nullptr;
}

void ProcessGlobals::addTeardown(function<void()> teardown) {
    if (teardown)
        teardowns.push_back(static_cast<function<void()>&&>(teardown));
}

void ProcessGlobals::enterThread(uint32_t threadId, uintptr_t stackTop) {
    MutexLock lock(threadLock);
    threads[threadId] = stackTop;
}

void ProcessGlobals::leaveThread(uint32_t threadId) {
    MutexLock lock(threadLock);
    threads.erase(threadId);
}

bool ProcessGlobals::threadStackTop(uint32_t threadId, uintptr_t& stackTop) {
    MutexLock lock(threadLock);
    map<uint32_t, uintptr_t>::iterator found = threads.find(threadId);
    if (found == threads.end())
        return false;
    stackTop = found->value;
    return true;
}

size_t ProcessGlobals::threadCount() {
    MutexLock lock(threadLock);
    return threads.size();
}

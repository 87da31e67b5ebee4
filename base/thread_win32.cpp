#include <winsock2.h>
#include <windows.h>

#include "base/thread.h"

#include "base/errortext.h"
#include "base/log.h"
#include "base/processglobals.h"

namespace {

// Owned and freed by the new thread.
struct StartBlock {
    function<int(unsigned)> body;
    DWORD creatorId;
};

DWORD WINAPI threadStart(void* argument) {
    StartBlock* block = static_cast<StartBlock*>(argument);
    DWORD id = GetCurrentThreadId();
    // The address of the argument lies near the top of this thread's stack.
    if (ProcessGlobals* globals = processGlobals())
        globals->enterThread(uint32_t(id), uintptr_t(&argument));
    int result = block->body(unsigned(block->creatorId));
    delete block;
    if (ProcessGlobals* globals = processGlobals())
        globals->leaveThread(uint32_t(id));
    return DWORD(result);
}

}  // namespace

Thread::Thread(const function<int(unsigned)>& body) : handle(nullptr), threadId(0) {
    StartBlock* block = new StartBlock{body, GetCurrentThreadId()};
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 4096, &threadStart, block, 0, &id);
    if (!thread) {
        delete block;
        guardedLog() << "CreateThread: " << getLastErrorText() << endl;
        return;
    }
    handle = thread;
    threadId = uint32_t(id);
}

Thread::~Thread() {
    if (!handle)
        return;
    if (GetCurrentThreadId() != DWORD(threadId))
        wait();
    CloseHandle(HANDLE(handle));
}

void Thread::wait() {
    if (!handle)
        return;
    if (WaitForSingleObject(HANDLE(handle), INFINITE) == WAIT_FAILED)
        guardedLog() << "Thread::~Thread WaitForSingleObject: " << getLastErrorText() << endl;
}

bool Thread::exitCode(int& code) const {
    DWORD value = 0;
    // Asked by waiting: a body may return STILL_ACTIVE's value itself.
    if (!handle || WaitForSingleObject(HANDLE(handle), 0) != WAIT_OBJECT_0)
        return false;
    if (!GetExitCodeThread(HANDLE(handle), &value))
        return false;
    code = int(value);
    return true;
}

// Worker threads over POSIX threads, for the native build: the handle is a
// block of this file's own that the thread and its owner share.

#include "base/thread.h"

#include "base/log.h"
#include "base/processglobals.h"
#include "base/threadid.h"

#include <pthread.h>
#include <semaphore.h>
#include <string.h>

#include <atomic>

namespace {

struct ThreadBlock {
    function<int(unsigned)> body;
    unsigned creatorId;
    pthread_t thread;
    // Posted once the thread has published its id.
    sem_t started;
    std::atomic<uint32_t> id;
    std::atomic<bool> finished;
    int result;
    bool joined;
};

void* threadStart(void* argument) {
    ThreadBlock* block = static_cast<ThreadBlock*>(argument);
    uint32_t id = currentThreadId();
    block->id = id;
    sem_post(&block->started);
    if (ProcessGlobals* globals = processGlobals())
        globals->enterThread(id, uintptr_t(&argument));
    block->result = block->body(block->creatorId);
    block->body = function<int(unsigned)>();
    if (ProcessGlobals* globals = processGlobals())
        globals->leaveThread(id);
    block->finished = true;
    return nullptr;
}

}  // namespace

Thread::Thread(const function<int(unsigned)>& body) : handle(nullptr), threadId(0) {
    ThreadBlock* block = new ThreadBlock;
    block->body = body;
    block->creatorId = currentThreadId();
    block->id = 0;
    block->finished = false;
    block->result = 0;
    block->joined = false;
    sem_init(&block->started, 0, 0);
    int error = pthread_create(&block->thread, nullptr, &threadStart, block);
    if (error != 0) {
        guardedLog() << "pthread_create: " << strerror(error) << endl;
        sem_destroy(&block->started);
        delete block;
        return;
    }
    while (sem_wait(&block->started) != 0) {
    }
    handle = block;
    threadId = block->id;
}

Thread::~Thread() {
    ThreadBlock* block = static_cast<ThreadBlock*>(handle);
    if (!block)
        return;
    if (currentThreadId() == threadId) {
        // The thread lets go of itself: nobody will join it.
        pthread_detach(block->thread);
        return;
    }
    wait();
    sem_destroy(&block->started);
    delete block;
}

void Thread::wait() {
    ThreadBlock* block = static_cast<ThreadBlock*>(handle);
    if (!block || block->joined)
        return;
    int error = pthread_join(block->thread, nullptr);
    if (error != 0)
        guardedLog() << "Thread::wait pthread_join: " << strerror(error) << endl;
    block->joined = true;
}

bool Thread::exitCode(int& code) const {
    ThreadBlock* block = static_cast<ThreadBlock*>(handle);
    if (!block || !block->finished)
        return false;
    code = block->result;
    return true;
}

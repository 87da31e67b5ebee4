// Winelib only: what a posted message costs through the main loop. One
// message at a time, each posted when the previous one has arrived:
//   - a thread message to this thread, through the thread-message registry;
//   - a window message to a number of the process-wide message window,
//     and the same through a bare GetMessageW/DispatchMessageW loop;
//   - a round trip to a worker thread: the main loop sets an event, the
//     worker posts its answer back as a thread message.

#include <winsock2.h>
#include <windows.h>

#include "base/functionlistener.h"
#include "base/handlemanager.h"
#include "base/messagewindow.h"
#include "base/processglobals.h"
#include "base/thread.h"
#include "base/threadmessageregistry.h"

#include <stdio.h>

namespace {

double microsecondsSince(LARGE_INTEGER start, long count) {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return double(now.QuadPart - start.QuadPart) * 1e6 / double(frequency.QuadPart) / double(count);
}

const long rounds = 20000;

double threadMessages(HandleManager& loop) {
    long left = rounds;
    RefPtr<EventListener> listener = new FunctionListener([&](IEvent*) {
        if (--left > 0)
            PostThreadMessageW(GetCurrentThreadId(), 0x80CA, 0, 0);
        else
            PostQuitMessage(0);
    });
    getThreadMessageRegistry().listen(listener, 0x80CA);
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    PostThreadMessageW(GetCurrentThreadId(), 0x80CA, 0, 0);
    loop.run();
    double result = microsecondsSince(start, rounds);
    getThreadMessageRegistry().remove(listener);
    return result;
}

double windowMessages(HandleManager& loop) {
    long left = rounds;
    MessageWindow* window = getMessageWindow();
    int32_t number = -1;
    number = window->allocMessage(new FunctionListener([&](IEvent*) {
        if (--left > 0)
            PostMessageW(HWND(window->getHandle()), UINT(number), 0, 0);
        else
            PostQuitMessage(0);
    }));
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    PostMessageW(HWND(window->getHandle()), UINT(number), 0, 0);
    loop.run();
    double result = microsecondsSince(start, rounds);
    window->freeMessage(uint32_t(number));
    return result;
}

// The reference: the same window messages through a bare GetMessageW loop.
double windowMessagesBareLoop() {
    long left = rounds;
    MessageWindow* window = getMessageWindow();
    int32_t number = -1;
    number = window->allocMessage(new FunctionListener([&](IEvent*) {
        if (--left > 0)
            PostMessageW(HWND(window->getHandle()), UINT(number), 0, 0);
        else
            PostQuitMessage(0);
    }));
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    PostMessageW(HWND(window->getHandle()), UINT(number), 0, 0);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        DispatchMessageW(&message);
    double result = microsecondsSince(start, rounds);
    window->freeMessage(uint32_t(number));
    return result;
}

double workerRoundTrips(HandleManager& loop) {
    long left = rounds;
    HANDLE ask = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    volatile bool stop = false;
    RefPtr<EventListener> listener = new FunctionListener([&](IEvent*) {
        if (--left > 0) {
            SetEvent(ask);
        } else {
            stop = true;
            SetEvent(ask);
            PostQuitMessage(0);
        }
    });
    getThreadMessageRegistry().listen(listener, 0x80CB);
    RefPtr<Thread> worker = new Thread([&](unsigned creator) {
        for (;;) {
            WaitForSingleObject(ask, INFINITE);
            if (stop)
                return 0;
            PostThreadMessageW(DWORD(creator), 0x80CB, 0, 0);
        }
    });
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    SetEvent(ask);
    loop.run();
    double result = microsecondsSince(start, rounds);
    worker = nullptr;
    getThreadMessageRegistry().remove(listener);
    CloseHandle(ask);
    return result;
}

}  // namespace

int main() {
    ProcessGlobals* globals = new ProcessGlobals;
    HandleManager& loop = getHandleManager();
    threadMessages(loop);
    printf("thread message to this thread, through the registry: %8.2f us per message\n", threadMessages(loop));
    printf("window message to a routed number of the message window: %8.2f us per message\n", windowMessages(loop));
    printf("the same through a bare GetMessageW loop (reference):     %8.2f us per message\n",
           windowMessagesBareLoop());
    printf("round trip to a worker thread (event there, thread message back): %8.2f us\n", workerRoundTrips(loop));
    delete globals;
    return 0;
}

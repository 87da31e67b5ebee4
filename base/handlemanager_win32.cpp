#include <winsock2.h>
#include <windows.h>

#include "base/handlemanager.h"

#include "base/assert.h"

#include "base/handleevent.h"
#include "base/idlework.h"
#include "base/log.h"
#include "base/loopturn.h"
#include "base/threadmessageregistry.h"
#include "core/platform/clock.h"
#include "core/platform/platform.h"

namespace {

// Loops alive: while one is, turns of work that paces itself end at its
// idle turns.
int loops = 0;

}  // namespace

HandleManager::HandleManager() : changed(false), postedLeft(false), stepDepth(0), modalDepth(0) {
    if (loops++ == 0)
        LoopTurnPiece::setPaced(true);
}

HandleManager::~HandleManager() {
    if (--loops == 0)
        LoopTurnPiece::setPaced(false);
}

void HandleManager::add(void* handle, const RefPtr<EventListener>& listener) {
    if (newHandles.size() >= maximumHandles) {
        reportAssert("newHandles.size() < MAXIMUM_WAIT_OBJECTS - 1", __PRETTY_FUNCTION__, __FILE__, __LINE__);
        return;
    }
    newHandles.push_back(handle);
    newListeners.push_back(RefPtr<EventListener>(listener));
    changed = true;
}

void HandleManager::remove(void* handle) {
    for (size_t i = newHandles.size(); i-- > 0;) {
        if (newHandles[i] == handle) {
            newHandles.erase(newHandles.begin() + i);
            newListeners.erase(newListeners.begin() + i);
            changed = true;
        }
    }
}

void HandleManager::addFilter(const function<bool(tagMSG*)>& filter) {
    filters.push_back(filter);
}

int HandleManager::step() {
    struct Depth {
        int& count;
        explicit Depth(int& count) : count(count) { ++count; }
        ~Depth() { --count; }
    } depth(stepDepth);

    DWORD count = DWORD(handles.size());
    // With idle work, or a turn of paced work to end, only a look: nothing
    // there is the idle turn.
    bool look = !idle.empty() || LoopTurnPiece::turnUnderWay();
    DWORD result = MsgWaitForMultipleObjectsEx(count, count ? reinterpret_cast<HANDLE*>(handles.data()) : nullptr,
                                               look ? 0 : INFINITE, 0xFF, MWMO_ALERTABLE | MWMO_INPUTAVAILABLE);
    struct Turn {
        HandleManager& loop;
        explicit Turn(HandleManager& loop) : loop(loop) {
            if (loop.onTurnBegun)
                loop.onTurnBegun();
        }
        ~Turn() {
            if (loop.onTurnEnded)
                loop.onTurnEnded();
        }
    } turn(*this);
    if (result == WAIT_TIMEOUT) {
        LoopTurnPiece::endTurn();
        runIdle();
    } else if (result == WAIT_OBJECT_0 + count) {
        // Input first: the system hands posted messages out before it, so a
        // key would wait behind a burst of them. After a step that ended
        // with posted messages left, a paint or a due timer next: the system
        // makes those only for a queue without posted messages, which a
        // stream of them (socket events, each read posting the next) never
        // leaves. Else the first message of any kind. Then the posted
        // messages queued before the next wait, and the paints: the wait and
        // each peek are wineserver calls, and a burst of posted messages (the
        // batches of the I/O loop, socket events) or the paints of a window
        // that opens (one for each of its windows) would otherwise pay for a
        // wait each, and on a busy machine for a wait for a processor.
        // Bounded by count, so that a message that posts itself again cannot
        // keep the handles from being served, and by the thread's own time,
        // so that input, paints and timers wait for no more than that.
        bool gaveWay = postedLeft;
        postedLeft = false;
        uint64_t began = platform::threadCpuMicros();
        // When the last message began, and the most one took.
        uint64_t last = began;
        uint64_t costliest = 0;
        size_t handled = 0;
        for (; handled < drainLimit; ++handled) {
            MSG message;
            // Peeked, not waited for: the wait may also have been ended by a
            // sent message that the peek handles itself, and waiting in
            // GetMessageW then would keep the handles from being served.
            if (handled == 0) {
                bool taken = PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE | PM_QS_INPUT);
                if (!taken && gaveWay)
                    taken = PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE | PM_QS_PAINT) ||
                            PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE | (UINT(QS_TIMER) << 16));
                if (!taken && !PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                    break;
            } else if (last - began + costliest >= drainMicros) {
                postedLeft = true;
                break;
            } else if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE | (UINT(QS_POSTMESSAGE | QS_PAINT) << 16))) {
                break;
            }
            if (message.message == WM_QUIT) {
                int code = int(message.wParam);
                if (nested())
                    PostQuitMessage(code);
                applyChanges();
                return code;
            }
            // Thread messages only: a window message in this range is the
            // window's business.
            if (!message.hwnd && ThreadMessageRegistry::inRange(message.message))
                getThreadMessageRegistry().dispatch(message.message, uintptr_t(message.wParam),
                                                    intptr_t(message.lParam));
            bool consumed = false;
            for (size_t i = 0; i < filters.size() && !consumed; ++i)
                consumed = filters[i](&message);
            if (!consumed)
                DispatchMessageW(&message);
            uint64_t now = platform::threadCpuMicros();
            if (now - last > costliest)
                costliest = now - last;
            last = now;
        }
        if (handled == drainLimit)
            postedLeft = true;
    } else if (result == WAIT_IO_COMPLETION) {
        // Only asynchronous procedure calls ran.
    } else if (result < WAIT_OBJECT_0 + count) {
        // Held for the call: a nested loop inside it may replace the arrays.
        RefPtr<EventListener> listener = listeners[result - WAIT_OBJECT_0];
        HandleEvent event(handles[result - WAIT_OBJECT_0]);
        if (listener)
            listener->onEvent(&event);
    } else {
        debugLog() << "MsgWaitForMultipleObjectsEx unexpected return: " << unsigned(result) << endl;
    }
    applyChanges();
    return goOn;
}

void HandleManager::addIdle(IdleWork* work) {
    work->queued = true;
    idle.push_back(work);
}

void HandleManager::removeIdle(IdleWork* work) {
    work->queued = false;
    for (size_t i = 0; i < idle.size(); ++i)
        if (idle[i] == work) {
            idle.erase(idle.begin() + i);
            return;
        }
}

void HandleManager::runIdle() {
    if (idle.empty())
        return;
    // Held: the slice may drop the last other reference.
    RefPtr<IdleWork> work(idle[0]);
    idle.erase(idle.begin());
    idle.push_back(work.get());
    work->again = false;
    bool more = work->slice && work->slice();
    // It may have stopped itself, or have been started again meanwhile.
    if (!more && !work->again && work->queued)
        removeIdle(work.get());
}

void HandleManager::applyChanges() {
    if (!changed)
        return;
    handles = newHandles;
    listeners = newListeners;
    changed = false;
}

int HandleManager::run() {
    int result;
    while ((result = step()) == goOn) {
    }
    return result;
}

int HandleManager::runModalLoop(const function<bool()>& finished) {
    ++modalDepth;
    int result = goOn;
    while (!finished()) {
        result = step();
        if (result != goOn)
            break;
    }
    --modalDepth;
    return result;
}

HandleManager& getHandleManager() {
    static HandleManager manager;
    return manager;
}

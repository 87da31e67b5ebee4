#include "gui/win32.h"

#include "gui/bellplayer.h"

#include "base/errortext.h"
#include "base/log.h"
#include "base/thread.h"

namespace {

void systemBeep() {
    Beep(800, 100);
}

}  // namespace

BellPlayer::BellPlayer() : BellPlayer(function<void()>(&systemBeep)) {}

BellPlayer::BellPlayer(const function<void()>& sound)
    : sound(sound), wake(nullptr), busy(false), stopping(false), ringCount(0), soundCount(0) {}

BellPlayer::~BellPlayer() {
    if (worker) {
        stopping = true;
        SetEvent(HANDLE(wake));
        worker = nullptr;
    }
    if (wake)
        CloseHandle(HANDLE(wake));
}

void BellPlayer::ring() {
    ++ringCount;
    if (busy.exchange(true))
        return;
    if (!worker) {
        wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        if (!wake) {
            debugLog() << "bell: CreateEvent: " << getLastErrorText() << endl;
            return;
        }
        worker = new Thread([this](unsigned) { return work(); });
        if (!worker->started()) {
            worker = nullptr;
            CloseHandle(HANDLE(wake));
            wake = nullptr;
            return;
        }
    }
    SetEvent(HANDLE(wake));
}

int BellPlayer::work() {
    for (;;) {
        WaitForSingleObject(HANDLE(wake), INFINITE);
        if (stopping)
            return 0;
        ++soundCount;
        sound();
        busy = false;
    }
}

// Cost of the transfer queue's own bookkeeping for a large folder: a local
// folder of N files uploaded to the store, the folder first, then its N
// entries one after the other, with a store that ends each upload as soon
// as the loop hands it on (no bytes move). The goal: the queue stays linear,
// so the time per entry must not grow with N (at most 10 us an entry at
// N = 20,000). Run from an optimised build: tools/bench transferlist_bench.

#include "common/basetypes.h"
#include "client/session/filestore.h"
#include "common/filetools.h"
#include "client/session/transfer.h"
#include "client/session/transferlist.h"
#include "core/filestream.h"
#include "common/filesystem.h"
#include "core/refptr.h"

#include "benchlog.h"
#include "benchtiming.h"

#include <stdint.h>
#include <stdio.h>

#include <chrono>
#include <deque>

namespace {

// Keeps the uploads it is given and ends them one at a time.
struct QueueStore : FileStore {
    struct Job {
        uint32_t id;
        RefPtr<File> file;
        RefPtr<EventListener> listener;
    };
    QueueStore() : FileStore(static_cast<Session*>(nullptr), nullptr) {}

    uint32_t download(uint32_t, EventListener*, void*, bool) override { return noTransfer; }
    uint32_t upload(File* file, EventListener* listener, void*, bool) override {
        jobs.push_back({++last, file, listener});
        return last;
    }
    void removeListener(uint32_t, EventListener*) override {}

    // Ends the oldest upload as done; false when none is left.
    bool finishOne() {
        if (jobs.empty())
            return false;
        Job job = jobs.front();
        jobs.pop_front();
        FileTransferEvent event;
        event.transferId = job.id;
        event.state = FileTransferEvent::done;
        event.userData = nullptr;
        event.percent = 0;
        event.file = job.file;
        event.file->id = 1000 + job.id;
        job.listener->onEvent(&event);
        return true;
    }

    std::deque<Job> jobs;
    uint32_t last = 0;
};

string makeFolder(unsigned count) {
    char name[64];
    snprintf(name, sizeof name, "transferlist-bench-%u", count);
    string folder = name;
    if (isDirectory(folder))
        return folder;
    createDirectory(folder);
    for (unsigned i = 0; i < count; ++i) {
        snprintf(name, sizeof name, "\\picture-%05u.png", i);
        ofstream file(filesystem::hostPath(folder + name), ios::out | ios::binary);
        file.write("x", 1);
    }
    return folder;
}

double runOnce(const string& folder, unsigned count) {
    TimerManager timers;
    RefPtr<QueueStore> store = new QueueStore;
    RefPtr<TransferList> list = new TransferList(nullptr, store, nullptr, nullptr, &timers);
    typedef std::chrono::steady_clock Clock;
    Clock::time_point start = Clock::now();
    list->upload(TransferList::serverStore, folder, 5);
    while (store->finishOne()) {
    }
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (list->size() != count + 1 || !list->isIdle())
        printf("  wrong: %u transfers, idle %d\n", unsigned(list->size()), list->isIdle());
    benchSink = list->size();
    return seconds;
}

}  // namespace

int main() {
    HeldDebugLog quiet;
    const unsigned counts[] = {1000, 5000, 20000};
    for (unsigned count : counts) {
        string folder = makeFolder(count);
        double best = 1e30;
        for (int round = 0; round < 3; ++round) {
            double seconds = runOnce(folder, count);
            if (seconds < best)
                best = seconds;
        }
        printf("folder of %5u files: %8.2f ms, %6.2f us an entry%s\n", count, best * 1e3, best * 1e6 / count,
               count == 20000 && best * 1e6 / count > 10 ? "  (over the 10 us goal)" : "");
    }
    for (unsigned count : counts) {
        char name[64];
        snprintf(name, sizeof name, "transferlist-bench-%u", count);
        deleteNode(name);
    }
    return 0;
}

// Unpacking a .tgz of many small files with the archive reader, against
// GNU tar -xzf of the same archive, in the native build and under Wine
// (tools/bench runs both). The archive (about 50 MB: some 11,000 files of
// 1 to 8 KB of barely compressible bytes in 100 folders) is made by GNU
// tar from a tree the benchmark writes first. Each side unpacks into a
// fresh folder of its own; paired runs take turns at going first; compared
// on all cores (GNU tar inflates in a gzip process of its own beside it)
// and on one core each (the reader's thread and GNU tar with its gzip
// pinned to the same core). Goal: at most 1.3 natively, at most 1.5 under
// Wine, where the reader reaches the files through the native file layer.
// Usage: tar_bench [FOLDER]; it works in a folder of its own inside FOLDER
// (default the working folder). A tmpfs such as /dev/shm gives steadier
// numbers than a disk with write-back of the earlier rounds.

#include "benchcompare.h"
#include "benchlog.h"
#include "common/filetools.h"
#include "common/tarreader.h"

#include <sched.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>

namespace {

#ifdef VESK_NATIVE
const double goal = 1.3;
const char* const where = "natively";
#else
const double goal = 1.5;
const char* const where = "under Wine";
#endif
const int pairs = 5;

bool run(const std::string& command) {
    return system(command.c_str()) == 0;
}

// Text-like bytes with enough noise that deflate gains little: the archive
// stays near the size of what it holds.
void makeTree(const std::string& root, size_t& files, size_t& bytes) {
    uint64_t state = 0x9E3779B97F4A7C15ull;
    std::string data;
    files = bytes = 0;
    for (int folder = 0; folder < 100; ++folder) {
        std::string path = root + "/folder" + std::to_string(folder);
        run("mkdir -p " + path);
        for (int file = 0; file < 112; ++file) {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            size_t size = 1024 + size_t(state >> 33) % 7168;
            data.resize(size);
            for (size_t i = 0; i < size; ++i) {
                state = state * 6364136223846793005ull + 1442695040888963407ull;
                data[i] = char(state >> 56);
            }
            std::string name = path + "/file" + std::to_string(file) + ".dat";
            FILE* out = fopen(name.c_str(), "wb");
            if (!out || fwrite(data.data(), 1, size, out) != size || fclose(out) != 0) {
                fprintf(stderr, "tar_bench: cannot write %s\n", name.c_str());
                exit(1);
            }
            ++files;
            bytes += size;
        }
    }
}

// The last core this thread may run on; -1 when unknown.
int lastCore() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return -1;
    for (int core = CPU_SETSIZE - 1; core >= 0; --core)
        if (CPU_ISSET(core, &set))
            return core;
    return -1;
}

struct Setup {
    std::string base;
    std::string archive;
    int serial = 0;
};

double gnuRun(Setup& setup, int core) {
    std::string target = setup.base + "/gnu" + std::to_string(++setup.serial);
    run("rm -rf " + target + " && mkdir " + target + " && sync");
    std::string pin = core >= 0 ? "taskset -c " + std::to_string(core) + " " : std::string();
    double start = benchWallSeconds();
    bool ok = run(pin + "tar -C " + target + " -xzf " + setup.archive);
    double seconds = benchWallSeconds() - start;
    if (!ok)
        fprintf(stderr, "tar_bench: GNU tar -x failed\n");
    run("rm -rf " + target);
    return ok ? seconds : -1;
}

double readerRun(Setup& setup, int core, bool keep) {
    std::string target = setup.base + "/reader" + std::to_string(++setup.serial);
    run("rm -rf " + target + " && sync");
    cpu_set_t all;
    CPU_ZERO(&all);
    sched_getaffinity(0, sizeof all, &all);
    if (core >= 0) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(core, &one);
        sched_setaffinity(0, sizeof one, &one);
    }
    double start = benchWallSeconds();
    bool ok = untar((setup.base + "\\archive.tgz").c_str(), (target + "\\").c_str(), true, UntarProgress());
    double seconds = benchWallSeconds() - start;
    sched_setaffinity(0, sizeof all, &all);
    if (!ok)
        fprintf(stderr, "tar_bench: untar failed\n");
    if (keep)
        run("mv " + target + " " + setup.base + "/kept");
    else
        run("rm -rf " + target);
    return ok ? seconds : -1;
}

void compare(Setup& setup, int core, const char* name) {
    PairedComparison comparison(name, "GNU tar -xzf");
    for (int pair = 0; pair < pairs; ++pair) {
        double ours, theirs;
        if (PairedComparison::oursFirst(pair)) {
            ours = readerRun(setup, core, false);
            theirs = gnuRun(setup, core);
        } else {
            theirs = gnuRun(setup, core);
            ours = readerRun(setup, core, false);
        }
        comparison.add(ours, theirs);
    }
    comparison.report(1, "s", goal);
}

}  // namespace

int main(int argc, char** argv) {
    HeldDebugLog quiet;
    Setup setup;
    setup.base = std::string(argc > 1 ? argv[1] : ".") + "/tar-bench-work";
    run("rm -rf " + setup.base);
    size_t files, bytes;
    makeTree(setup.base + "/source/tree", files, bytes);
    setup.archive = setup.base + "/archive.tgz";
    if (!run("tar -C " + setup.base + "/source -czf " + setup.archive + " tree")) {
        fprintf(stderr, "tar_bench: GNU tar failed\n");
        return 1;
    }
    uint64_t archiveSize = getFileSize((setup.base + "\\archive.tgz").c_str());
    printf("tar_bench %s: %zu files, %.1f MB of data, archive %.1f MB, %d pairs of runs each\n", where, files,
        double(bytes) / 1e6, double(archiveSize) / 1e6, pairs);

    // The reader's tree must be GNU tar's.
    if (readerRun(setup, -1, true) < 0 || !run("diff -r " + setup.base + "/source/tree " + setup.base + "/kept/tree")) {
        fprintf(stderr, "tar_bench: the unpacked trees differ\n");
        return 1;
    }
    run("rm -rf " + setup.base + "/kept");
    // GNU tar hands the gzip stream to a gzip process of its own, which
    // runs on a second core when one is free: on one core both sides have
    // the same machine, and that figure compares like with like.
    compare(setup, -1, "unpack, all cores");
    int core = lastCore();
    if (core >= 0)
        compare(setup, core, "unpack, one core (the like-for-like figure)");
    run("rm -rf " + setup.base);
    return 0;
}

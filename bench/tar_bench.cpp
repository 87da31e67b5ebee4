// Unpacking a .tgz of many small files with the archive reader, against
// GNU tar -xzf of the same archive. The archive (about 50 MB: some 11,000
// files of 1 to 8 KB of barely compressible bytes in 100 folders) is made
// by GNU tar from a tree the benchmark writes first. Each side unpacks into
// a fresh folder of its own, and all are deleted at the end only (deleting
// 11,000 files makes the file system busy for a while); the two take turns
// going first; best of five. Goal: the reader takes at most 1.3 times as
// long. Run from an optimised native build (tools/build bench, then
// build-bench/tar_bench [FOLDER]); it works in a folder of its own inside
// FOLDER (default the working folder). On a disk, write-back of the earlier
// rounds makes later ones noisy; a tmpfs such as /dev/shm gives steady
// numbers.

#include "common/filetools.h"
#include "common/tarreader.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <chrono>
#include <string>

namespace {

typedef std::chrono::steady_clock Clock;

double seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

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

}  // namespace

int main(int argc, char** argv) {
    std::string base = std::string(argc > 1 ? argv[1] : ".") + "/tar-bench-work";
    run("rm -rf " + base);
    size_t files, bytes;
    makeTree(base + "/source/tree", files, bytes);
    std::string archive = base + "/archive.tgz";
    if (!run("tar -C " + base + "/source -czf " + archive + " tree")) {
        fprintf(stderr, "tar_bench: GNU tar failed\n");
        return 1;
    }
    uint64_t archiveSize = getFileSize((base + "\\archive.tgz").c_str());
    printf("tar_bench: %zu files, %.1f MB of data, archive %.1f MB\n", files, double(bytes) / 1e6,
           double(archiveSize) / 1e6);

    double gnuBest = 1e30, readerBest = 1e30;
    for (int round = 0; round < 5; ++round) {
        double gnu = 0, reader = 0;
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn + round) % 2 == 0) {
                std::string target = base + "/gnu" + std::to_string(round);
                run("mkdir " + target + " && sync");
                Clock::time_point start = Clock::now();
                if (!run("tar -C " + target + " -xzf " + archive)) {
                    fprintf(stderr, "tar_bench: GNU tar -x failed\n");
                    return 1;
                }
                gnu = seconds(start);
            } else {
                std::string target = base + "\\reader" + std::to_string(round) + "\\";
                run("sync");
                Clock::time_point start = Clock::now();
                bool ok = untar((base + "\\archive.tgz").c_str(), target.c_str(), true, UntarProgress());
                reader = seconds(start);
                if (!ok) {
                    fprintf(stderr, "tar_bench: untar failed\n");
                    return 1;
                }
            }
        }
        printf("  round %d: GNU tar %.3f s, reader %.3f s\n", round + 1, gnu, reader);
        if (gnu < gnuBest)
            gnuBest = gnu;
        if (reader < readerBest)
            readerBest = reader;
    }
    if (!run("diff -r " + base + "/gnu0/tree " + base + "/reader0/tree")) {
        fprintf(stderr, "tar_bench: the unpacked trees differ\n");
        return 1;
    }
    printf("  best: GNU tar -xzf %.3f s, reader %.3f s, ratio %.2f (goal at most 1.30)\n", gnuBest, readerBest,
           readerBest / gnuBest);
    run("rm -rf " + base);
    return 0;
}

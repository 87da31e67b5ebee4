// What a program's file shows of whether it could hand its command line to
// another program: a call that starts one named as an import, a dynamic
// symbol or a literal looked up, found across any block boundary, and only
// as a whole name; a file that is no program image is not shown at all.

#include "client/tools/programimage.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

// A PE file's start and an import table's hint and name entries.
std::string pe(const std::string& names) {
    return std::string("MZ\x90\0\3\0\0\0", 8) + std::string(64, '\0') + names;
}

std::string importName(const char* name) {
    return std::string("\x12\x04", 2) + name + std::string(1, '\0');
}

ProgramImageScan scanned(const std::string& bytes, size_t block) {
    ProgramImageScan scan;
    for (size_t at = 0; at < bytes.size(); at += block)
        scan.feed(reinterpret_cast<const unsigned char*>(bytes.data()) + at,
                  bytes.size() - at < block ? bytes.size() - at : block);
    return scan;
}

}  // namespace

TEST_CASE("A program image is shown to keep its line only when it names no call that starts a program") {
    const std::string elf = std::string("\x7f" "ELF\2\1\1", 7) + std::string(57, '\0');
    struct Case {
        const char* what;
        std::string bytes;
        bool image;
        const char* startsWith;
    };
    const Case cases[] = {
        {"a PE importing what reads its line", pe(importName("GetCommandLineW") + importName("CommandLineToArgvW")),
         true, ""},
        {"a PE importing CreateProcessW", pe(importName("GetCommandLineW") + importName("CreateProcessW")), true,
         "CreateProcessW"},
        {"a PE that looks up ShellExecuteExW", pe(std::string("\0ShellExecuteExW\0", 17)), true, "ShellExecuteExW"},
        {"the C runtime's system", pe(importName("_wsystem")), true, "_wsystem"},
        {"the C runtime's spawn family", pe(importName("_wspawnvp")), true, "_wspawnvp"},
        {"managed code", pe(importName("_CorExeMain")), true, "_CorExeMain"},
        {"a Winelib program's libc calls", elf + std::string("\0fopen\0posix_spawnp\0", 20), true, "posix_spawnp"},
        {"execve in a dynamic string table", elf + std::string("\0rename\0execve\0", 15), true, "execve"},
        // Only whole names count: "Subsystem" is no call of the C library's.
        {"a name ending in one", pe(std::string("\0Subsystem\0MySystem\0forks\0", 26)), true, ""},
        {"a name not ended by a NUL", pe("CreateProcessWx and WinExec"), true, ""},
        // The plainest reason of those found.
        {"several", pe(importName("fork") + importName("ShellExecuteW") + importName("CreateProcessA")), true,
         "CreateProcessA"},
        {"a script", "@echo off\r\nCreateProcessW\0", false, ""},
        {"a text file", "just text", false, ""},
        {"too short to tell", "MZ", false, ""},
    };
    for (const Case& c : cases) {
        std::string what = c.what;
        CAPTURE(what);
        // Blocks of every small size, so that a name spans their ends.
        for (size_t block : {size_t(1), size_t(2), size_t(3), size_t(7), size_t(64), size_t(1) << 20}) {
            CAPTURE(block);
            ProgramImageScan scan = scanned(c.bytes, block);
            CHECK(scan.image() == c.image);
            CHECK(scan.startsWith() == c.startsWith);
            CHECK(scan.bytesRead() == int64_t(c.bytes.size()));
        }
    }
}

TEST_CASE("Why a program's file does not show that it keeps its line") {
    CHECK(programImageProblem(scanned(pe(importName("CommandLineToArgvW")), 4096), false) == "");
    CHECK(programImageProblem(scanned(pe(importName("CreateProcessW")), 4096), false) ==
          "it can start another program (CreateProcessW)");
    CHECK(programImageProblem(scanned("#!/bin/sh\n", 4096), false) == "it is no program image");
    CHECK(programImageProblem(scanned(pe(""), 4096), true) == "it is larger than the 32 MiB read through");
    // A name longer than any looked for, across blocks, is none of them.
    std::string longName = pe(std::string(1, '\0') + std::string(100, 'A') + "CreateProcessW" + std::string(1, '\0'));
    for (size_t block : {size_t(1), size_t(5), size_t(4096)})
        CHECK(scanned(longName, block).startsWith() == "");
}

#pragma once
// What a program's file shows of whether it could hand its command line to
// another program. An execute tool's value may hold characters that cmd
// reads as its own; they can reach it whole only where the program reads
// its command line itself and starts nothing with it. A list of launchers
// by name is never complete (a debugger, a copy of cmd saved under another
// name), so the file is read: a program image (PE or a Winelib ELF) that
// names no call which starts another program (CreateProcessW, ShellExecute,
// system, execve, posix_spawn... as its imports, dynamic symbols or a name
// it looks up) nor managed code's entry is shown to keep its line; any
// other file, or one larger than is read through, is not.

#include "core/text.h"

#include <stddef.h>
#include <stdint.h>

// The most bytes of a program read through; a larger one is not shown.
const int64_t maxProgramImageBytes = int64_t(32) << 20;

class ProgramImageScan {
public:
    // The file's bytes in order, in blocks of any size.
    void feed(const unsigned char* bytes, size_t length);

    // A program image: it begins as PE ("MZ") or ELF.
    bool image() const { return kind == Kind::image; }
    // The name found of a call that starts another program (or of managed
    // code's entry), the plainest of those found; empty when none was.
    const string& startsWith() const { return found; }
    int64_t bytesRead() const { return read; }

private:
    enum class Kind { unknown, other, image };
    void scanName(const char* name, size_t length);

    Kind kind = Kind::unknown;
    unsigned char head[4] = {};
    string found;
    int foundRank = 0;
    int64_t read = 0;
    // The run of name bytes the last block ended in, or that it was longer
    // than any name looked for.
    string pending;
    bool pendingTooLong = false;
};

// Why a program's file does not show that it keeps its command line;
// empty when it does. `tooLarge` when it was not read through.
string programImageProblem(const ProgramImageScan& scan, bool tooLarge);

#include "client/tools/programimage.h"

#include "base/formatstring.h"
#include "core/vector.h"

#include <stdlib.h>
#include <string.h>

namespace {

// A name as an import table, a dynamic symbol table or a literal handed to
// GetProcAddress holds it: a whole run of these, ended by a NUL.
bool isNameByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

const size_t longestName = 40;

// Compares what two pointers to names point to (a name's text first).
int compareNames(const void* first, const void* second) {
    return strcmp(*static_cast<const char* const*>(first), *static_cast<const char* const*>(second));
}

// The calls that start another program (Win32, NT, the C runtimes, glibc),
// and the entry of managed code, which starts them without naming them;
// the earlier in the list, the plainer as a reason.
struct StartingCalls {
    struct Name {
        const char* text;
        int rank;
    };
    vector<string> owned;
    vector<Name> names;

    StartingCalls() {
        static const char* const fixed[] = {
            "CreateProcessA", "CreateProcessW", "CreateProcessAsUserA", "CreateProcessAsUserW",
            "CreateProcessWithLogonW", "CreateProcessWithTokenW", "CreateProcessInternalA", "CreateProcessInternalW",
            "NtCreateUserProcess", "ZwCreateUserProcess", "NtCreateProcess", "NtCreateProcessEx", "ZwCreateProcess",
            "ZwCreateProcessEx", "RtlCreateUserProcess", "WinExec", "LoadModule", "ShellExecuteA", "ShellExecuteW",
            "ShellExecuteExA", "ShellExecuteExW", "system", "_wsystem", "popen", "_popen", "_wpopen",
            "posix_spawn", "posix_spawnp", "fork", "vfork", "clone", "clone3", "__clone", "fexecve", "execveat",
            "syscall", "_CorExeMain", "_CorDllMain"};
        static const char* const families[] = {"_spawn", "_wspawn", "spawn", "_exec", "_wexec", "exec"};
        static const char* const forms[] = {"l", "le", "lp", "lpe", "v", "ve", "vp", "vpe"};
        for (const char* family : families)
            for (const char* form : forms)
                owned.push_back(string(family) + form);
        for (const char* name : fixed)
            names.push_back(Name{name, int(names.size())});
        for (const string& name : owned)
            names.push_back(Name{name.c_str(), int(names.size())});
        qsort(names.data(), names.size(), sizeof(Name), compareNames);
    }

    // The name's rank, or -1.
    int find(const char* name) const {
        Name key{name, 0};
        const void* hit = bsearch(&key, names.data(), names.size(), sizeof(Name), compareNames);
        return hit ? static_cast<const Name*>(hit)->rank : -1;
    }
};

const StartingCalls& startingCalls() {
    static StartingCalls calls;
    return calls;
}

}  // namespace

void ProgramImageScan::scanName(const char* name, size_t length) {
    if (length < 4 || length > longestName)
        return;
    char copy[longestName + 1];
    memcpy(copy, name, length);
    copy[length] = 0;
    int rank = startingCalls().find(copy);
    if (rank >= 0 && (found.empty() || rank < foundRank)) {
        found = copy;
        foundRank = rank;
    }
}

void ProgramImageScan::feed(const unsigned char* bytes, size_t length) {
    if (length == 0)
        return;
    // The kind, from the first four bytes.
    for (size_t i = 0; kind == Kind::unknown && i < length && read + int64_t(i) < 4; ++i) {
        head[read + int64_t(i)] = bytes[i];
        if (read + int64_t(i) == 3)
            kind = (head[0] == 'M' && head[1] == 'Z') || memcmp(head, "\x7f" "ELF", 4) == 0 ? Kind::image : Kind::other;
    }
    read += int64_t(length);
    if (kind == Kind::other)
        return;
    // The run of name bytes that the last block ended in goes on here.
    size_t first = 0;
    while (first < length && isNameByte(bytes[first]))
        ++first;
    if (first == length) {
        pending.append(reinterpret_cast<const char*>(bytes), length);
        if (pending.size() > longestName) {
            pendingTooLong = true;
            pending.clear();
        }
        return;
    }
    if (bytes[first] == 0 && !pendingTooLong) {
        string name = pending;
        name.append(reinterpret_cast<const char*>(bytes), first);
        scanName(name.data(), name.size());
    }
    pending.clear();
    pendingTooLong = false;
    // Then each NUL ends the run before it (which a byte that is not of a
    // name begins).
    const unsigned char* end = bytes + length;
    const unsigned char* at = bytes + first + 1;
    while (at < end) {
        const unsigned char* nul = static_cast<const unsigned char*>(memchr(at, 0, size_t(end - at)));
        if (!nul)
            break;
        const unsigned char* start = nul;
        while (start > at && nul - start <= ptrdiff_t(longestName) && isNameByte(start[-1]))
            --start;
        if (start < nul && !isNameByte(start[-1]))
            scanName(reinterpret_cast<const char*>(start), size_t(nul - start));
        at = nul + 1;
    }
    // The run at the block's end waits for the next.
    const unsigned char* start = end;
    while (start > bytes + first + 1 && end - start <= ptrdiff_t(longestName) && isNameByte(start[-1]))
        --start;
    if (start < end && !isNameByte(start[-1])) {
        pending.assign(reinterpret_cast<const char*>(start), size_t(end - start));
    } else if (start < end) {
        pendingTooLong = true;
    }
}

string programImageProblem(const ProgramImageScan& scan, bool tooLarge) {
    if (tooLarge)
        return formatString("it is larger than the %lld MiB read through", (long long)(maxProgramImageBytes >> 20));
    if (!scan.image())
        return "it is no program image";
    if (!scan.startsWith().empty())
        return "it can start another program (" + scan.startsWith() + ")";
    return string();
}

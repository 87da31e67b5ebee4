#include "base/stackwalk.h"

#include <string.h>

namespace {

const uintptr_t word = sizeof(uintptr_t);

uintptr_t readWord(uintptr_t address) {
    uintptr_t value;
    memcpy(&value, reinterpret_cast<const void*>(address), sizeof value);
    return value;
}

}  // namespace

void walkFrames(uintptr_t frame, uintptr_t lowest, uintptr_t stackTop, const vector<ModuleRange>& modules,
                vector<uintptr_t>& addresses) {
    // A frame holds two words: the saved frame pointer and the return
    // address; both must lie below the top.
    while (frame > lowest && frame < stackTop && stackTop - frame >= 2 * word && frame % word == 0) {
        uintptr_t returnAddress = readWord(frame + word);
        if (inAnyModule(modules, returnAddress))
            addresses.push_back(returnAddress);
        uintptr_t next = readWord(frame);
        // Each caller's frame lies above its callee's: anything else would
        // loop or wander.
        if (next <= frame)
            break;
        frame = next;
    }
}

bool collectBacktrace(uintptr_t framePointer, uintptr_t stackPointer, uintptr_t lowest, uintptr_t stackTop,
                      const vector<ModuleRange>& modules, vector<uintptr_t>& addresses) {
    size_t before = addresses.size();
    walkFrames(framePointer, lowest, stackTop, modules, addresses);
    if (addresses.size() != before)
        return false;
    uintptr_t at = (stackPointer + word - 1) / word * word;
    if (at <= lowest)
        at = (lowest / word + 1) * word;
    vector<uintptr_t> chain;
    for (; at < stackTop && stackTop - at >= word; at += word) {
        chain.clear();
        walkFrames(at, lowest, stackTop, modules, chain);
        if (chain.size() >= 2) {
            for (size_t i = 0; i < chain.size(); ++i)
                addresses.push_back(chain[i]);
            break;
        }
        uintptr_t value = readWord(at);
        if (inAnyModule(modules, value))
            addresses.push_back(value);
    }
    return true;
}

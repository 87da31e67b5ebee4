#include "client/framework/clipboard.h"

#include "core/map.h"

namespace {

// One clipboard for the process: without a platform clipboard the program
// still copies and pastes between its own windows.
struct ProcessClipboard {
    map<uint32_t, string> formats;
    uint32_t sequence = 0;
};

ProcessClipboard& processClipboard() {
    static ProcessClipboard* clipboard = new ProcessClipboard;
    return *clipboard;
}

class ProcessClipboardBackend : public ClipboardBackend {
public:
    bool setEntries(const vector<ClipboardEntry>& entries) override {
        ProcessClipboard& clipboard = processClipboard();
        clipboard.formats.clear();
        for (const ClipboardEntry& entry : entries)
            clipboard.formats[entry.format] = entry.bytes;
        ++clipboard.sequence;
        return true;
    }

    void* getData(uint32_t format) override {
        ProcessClipboard& clipboard = processClipboard();
        map<uint32_t, string>::iterator found = clipboard.formats.find(format);
        return found == clipboard.formats.end() ? nullptr : const_cast<char*>(found->value.c_str());
    }

    bool readData(uint32_t format, string& bytes) override {
        ProcessClipboard& clipboard = processClipboard();
        map<uint32_t, string>::iterator found = clipboard.formats.find(format);
        if (found == clipboard.formats.end())
            return false;
        bytes = found->value;
        return true;
    }

    bool clear() override {
        processClipboard().formats.clear();
        ++processClipboard().sequence;
        return true;
    }

    uint32_t sequenceNumber() override { return processClipboard().sequence; }
    bool joinViewerChain(void*, void** next) override {
        *next = nullptr;
        return false;
    }
    void leaveViewerChain(void*, void*) override {}
    void passOn(void*, uint32_t, uintptr_t, intptr_t) override {}
};

}  // namespace

RefPtr<ClipboardBackend> createPlatformClipboardBackend(void*) {
    return new ProcessClipboardBackend;
}

#include "gui/win32.h"

#include "client/framework/clipboard.h"

#include <string.h>

namespace {

class Win32ClipboardBackend : public ClipboardBackend {
public:
    explicit Win32ClipboardBackend(HWND owner) : owner(owner), opened(0) {}

    bool setEntries(const vector<ClipboardEntry>& entries) override {
        if (!open())
            return false;
        EmptyClipboard();
        for (const ClipboardEntry& entry : entries) {
            size_t length = entry.bytes.size();
            // Shareable, as other programs read it after we let go.
            HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, length ? length : 1);
            if (!memory)
                continue;
            void* target = GlobalLock(memory);
            if (!target) {
                GlobalFree(memory);
                continue;
            }
            if (length)
                memcpy(target, entry.bytes.c_str(), length);
            GlobalUnlock(memory);
            if (!SetClipboardData(entry.format, memory))
                GlobalFree(memory);
        }
        close();
        return true;
    }

    void* getData(uint32_t format) override {
        if (!open())
            return nullptr;
        HANDLE data = GetClipboardData(format);
        close();
        return data;
    }

    bool readData(uint32_t format, string& bytes) override {
        if (!open())
            return false;
        bool found = false;
        if (HANDLE data = GetClipboardData(format)) {
            if (const char* source = static_cast<const char*>(GlobalLock(data))) {
                bytes = string(source, GlobalSize(data));
                GlobalUnlock(data);
                found = true;
            }
        }
        close();
        return found;
    }

    bool clear() override {
        if (!open())
            return false;
        EmptyClipboard();
        close();
        return true;
    }

    uint32_t sequenceNumber() override { return GetClipboardSequenceNumber(); }
    bool isOpen() override { return opened > 0; }

    bool joinViewerChain(void* window, void** next) override {
        // The answer is null both for an empty chain and for a failure.
        SetLastError(0);
        HWND following = SetClipboardViewer(static_cast<HWND>(window));
        *next = following;
        return following || GetLastError() == 0;
    }

    void leaveViewerChain(void* window, void* next) override {
        ChangeClipboardChain(static_cast<HWND>(window), static_cast<HWND>(next));
    }

    void passOn(void* next, uint32_t message, uintptr_t wParam, intptr_t lParam) override {
        SendMessageW(static_cast<HWND>(next), message, WPARAM(wParam), LPARAM(lParam));
    }

private:
    bool open() {
        if (!OpenClipboard(owner))
            return false;
        ++opened;
        return true;
    }
    // Counted closed first: the notification of our own change comes
    // inside CloseClipboard, and the clipboard is free for its listeners.
    void close() {
        --opened;
        CloseClipboard();
    }

    HWND owner;
    int opened;
};

}  // namespace

RefPtr<ClipboardBackend> createPlatformClipboardBackend(void* owner) {
    return new Win32ClipboardBackend(static_cast<HWND>(owner));
}

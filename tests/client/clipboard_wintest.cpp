// The process clipboard against the display's real one: text read by
// another program (xclip) and an object document put there by it, files
// offered to other programs as a URI list, the viewer chain shared with
// other viewers that join and leave, and a change heard while a read
// waits for another program's rendering.
#include "gui/win32.h"

#include <doctest/doctest.h>

#include "../gui/guiharness.h"

#include "base/functionlistener.h"
#include "base/messagewindow.h"
#include "client/framework/clipboard.h"
#include "common/filesystem.h"
#include "common/filetools.h"
#include "common/xmlstore.h"
#include "gui/win32.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// What a shell command printed (its standard output).
std::string runCommand(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return output;
    char buffer[512];
    size_t count;
    while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, count);
    pclose(pipe);
    return output;
}

// The display's clipboard as another program reads it, once it holds the
// expected text (the system takes over the selection a moment after the
// clipboard closes).
std::string otherProgramReads(const char* target, const std::string& expected) {
    std::string command = std::string("xclip -o -selection clipboard -t ") + target + " 2>/dev/null";
    std::string seen;
    pumpUntil(
        [&] {
            seen = runCommand(command);
            return seen == expected;
        },
        30000);
    return seen;
}

std::string percentDecoded(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Hands the text to another program that puts it on the display's
// clipboard and keeps serving it in the background.
void otherProgramCopies(const std::string& text) {
    char path[] = "/tmp/vesk-clipXXXXXX";
    int fd = mkstemp(path);
    REQUIRE(fd >= 0);
    REQUIRE(write(fd, text.data(), text.size()) == ssize_t(text.size()));
    close(fd);
    std::string command = std::string("xclip -i -selection clipboard < ") + path + " >/dev/null 2>&1";
    REQUIRE(system(command.c_str()) == 0);
    unlink(path);
    // Serving already (a loaded machine may take a while), so that the
    // system finds the text when it first asks for it.
    for (int tries = 0; tries < 400 && runCommand("xclip -o -selection clipboard 2>/dev/null") != text; ++tries)
        usleep(20000);
}

const char* clipboardDeviceTypeDocument =
    "<?xml version=\"1.0\" ?>\r\n<vesk version=\"7.1\">\r\n <DeviceType>\r\n  <sys-type>5</sys-type>\r\n"
    "  <sys-name>core switch</sys-name>\r\n </DeviceType>\r\n</vesk>\r\n";

// A viewer of another part of the program: counts the change messages and
// keeps the chain as a well-behaved viewer does.
struct ForeignViewer {
    HWND window = nullptr;
    HWND next = nullptr;
    int draws = 0;

    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        ForeignViewer* self = reinterpret_cast<ForeignViewer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self && message == WM_DRAWCLIPBOARD) {
            ++self->draws;
            if (self->next)
                SendMessageW(self->next, message, wParam, lParam);
            return 0;
        }
        if (self && message == WM_CHANGECBCHAIN) {
            if (HWND(wParam) == self->next)
                self->next = HWND(lParam);
            else if (self->next)
                SendMessageW(self->next, message, wParam, lParam);
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    ForeignViewer() {
        static bool registered = false;
        if (!registered) {
            WNDCLASSW windowClass = {};
            windowClass.lpfnWndProc = procedure;
            windowClass.hInstance = GetModuleHandleW(nullptr);
            windowClass.lpszClassName = L"vesk_test_viewer";
            RegisterClassW(&windowClass);
            registered = true;
        }
        window = CreateWindowExW(0, L"vesk_test_viewer", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        SetWindowLongPtrW(window, GWLP_USERDATA, LONG_PTR(this));
    }
    void join() { next = SetClipboardViewer(window); }
    void leave() { ChangeClipboardChain(window, next); }
    ~ForeignViewer() { DestroyWindow(window); }
};

}  // namespace

TEST_CASE("clipboard: another program reads the text, and its object document names the type") {
    GuiTestSession session;
    Clipboard* clipboard = getClipboard();
    REQUIRE(clipboard->inViewerChain());
    ClipboardTypeWatcher* watcher = getClipboardTypeWatcher();
    std::vector<std::string> heard;
    RefPtr<EventListener> listener =
        new FunctionListener([&](IEvent*) { heard.push_back(watcher->getTypeName().c_str()); });
    RefPtr<Subscription> subscription = subscribe(watcher->getChangeEvent(), listener);

    clipboard->setText(clipboardDeviceTypeDocument);
    CHECK(watcher->getTypeName() == "DeviceType");
    // The display's text has its lines ending in LF.
    std::string unixText = clipboardDeviceTypeDocument;
    for (size_t at; (at = unixText.find("\r\n")) != std::string::npos;)
        unixText.erase(at, 1);
    CHECK(otherProgramReads("UTF8_STRING", unixText) == unixText);

    // Plain text from another program: nothing to paste any more.
    otherProgramCopies("ping 10.0.0.1");
    REQUIRE(pumpUntil([&] { return clipboard->getText() == "ping 10.0.0.1"; }));
    REQUIRE(pumpUntil([&] { return watcher->getTypeName().empty(); }));
    CHECK(!heard.empty());
    CHECK(heard.back() == "");

    // And its object document is one to paste.
    otherProgramCopies(clipboardDeviceTypeDocument);
    REQUIRE(pumpUntil([&] { return watcher->getTypeName() == "DeviceType"; }));
    CHECK(heard.back() == "DeviceType");
    Message object;
    RefPtr<IXmlStore> document = watcher->parseClipboard();
    REQUIRE(document->readNext(object));
    CHECK(object.getString("sys-name") == "core switch");

    // Texts beyond ASCII both ways.
    clipboard->setText("Z\xc3\xbcrich-S\xc3\xbc\x64");
    CHECK(otherProgramReads("UTF8_STRING", "Z\xc3\xbcrich-S\xc3\xbc\x64") == "Z\xc3\xbcrich-S\xc3\xbc\x64");
    otherProgramCopies("Gen\xc3\xa8ve \xe2\x86\x92 Z\xc3\xbcrich");
    CHECK(pumpUntil([&] { return clipboard->getText() == "Gen\xc3\xa8ve \xe2\x86\x92 Z\xc3\xbcrich"; }));

    // Our own write ends the other program's hold.
    clipboard->clear();
    CHECK(clipboard->getText().empty());
}

TEST_CASE("clipboard: copied files reach other programs as the copies in the clipboard's folder") {
    GuiTestSession session;
    Clipboard* clipboard = getClipboard();
    string first = getCurrentDirectory() + "router-backup.rsc";
    string second = getCurrentDirectory() + "syslog export.txt";
    for (const string& path : {first, second}) {
        FILE* out = fopen(filesystem::unixPath(path).c_str(), "wb");
        REQUIRE(out);
        fputs("content", out);
        fclose(out);
    }
    vector<string> paths;
    paths.push_back(first);
    paths.push_back(second);
    clipboard->copyFiles(paths);
    string folder = clipboard->heldFolder();
    REQUIRE_FALSE(folder.empty());
    CHECK(fileExists(folder + "router-backup.rsc"));
    CHECK(fileExists(folder + "syslog export.txt"));
    // The user's files stay.
    CHECK(fileExists(first));
    CHECK(fileExists(second));

    // The drop list on the clipboard, byte for byte.
    vector<string> copies;
    copies.push_back(folder + "router-backup.rsc");
    copies.push_back(folder + "syslog export.txt");
    vector<unsigned char> expected = buildDropFiles(copies);
    HGLOBAL data = HGLOBAL(clipboard->getData(Clipboard::formatFileDrop));
    REQUIRE(data);
    // The handle is valid until the clipboard changes; read it while open.
    REQUIRE(OpenClipboard(nullptr));
    const unsigned char* bytes = static_cast<const unsigned char*>(GlobalLock(data));
    REQUIRE(bytes);
    REQUIRE(GlobalSize(data) >= expected.size());
    CHECK(std::string(reinterpret_cast<const char*>(bytes), expected.size()) ==
          std::string(reinterpret_cast<const char*>(expected.data()), expected.size()));
    GlobalUnlock(data);
    CloseClipboard();

    // Another program sees the copies as file URIs (every byte escaped).
    std::string unixFolder = filesystem::unixPath(folder).c_str();
    std::string expectedList = "file://" + unixFolder + "router-backup.rsc\r\nfile://" + unixFolder +
                               "syslog export.txt\r\n";
    std::string seen;
    pumpUntil(
        [&] {
            seen = percentDecoded(runCommand("xclip -o -selection clipboard -t text/uri-list 2>/dev/null"));
            return seen == expectedList;
        },
        30000);
    CHECK(seen == expectedList);

    // The next change of the clipboard, by anyone, deletes the copies.
    otherProgramCopies("something else");
    REQUIRE(pumpUntil([&] { return clipboard->heldFolder().empty(); }));
    CHECK_FALSE(isDirectory(folder));
    CHECK(fileExists(first));
    deleteFile(first);
    deleteFile(second);
}

TEST_CASE("clipboard: a viewer leaving next to ours is skipped and the viewers behind it still hear changes") {
    GuiTestSession session;
    ForeignViewer behind;
    behind.join();
    ForeignViewer leaving;
    leaving.join();
    RefPtr<MessageWindow> window = createMessageWindow(nullptr, MessageWindow::anyMessage);
    REQUIRE(window);
    RefPtr<Clipboard> clipboard = new Clipboard(createPlatformClipboardBackend(window->getHandle()), window);
    REQUIRE(clipboard->inViewerChain());
    CHECK(clipboard->nextViewer() == leaving.window);
    int changes = 0;
    RefPtr<EventListener> counter = new FunctionListener([&](IEvent*) { ++changes; });
    RefPtr<Subscription> subscription = subscribe(clipboard->getChangeEvent(), counter);
    GuiTestSession::settleWindows();
    changes = 0;
    behind.draws = 0;
    leaving.draws = 0;

    clipboard->setText("one");
    REQUIRE(pumpUntil([&] { return changes >= 1 && leaving.draws >= 1 && behind.draws >= 1; }));

    leaving.leave();
    CHECK(clipboard->nextViewer() == behind.window);
    int behindBefore = behind.draws;
    int leavingBefore = leaving.draws;
    int changesBefore = changes;
    clipboard->setText("two");
    REQUIRE(pumpUntil([&] { return changes > changesBefore && behind.draws > behindBefore; }));
    CHECK(leaving.draws == leavingBefore);

    // Ours leaves: the one behind it still hears.
    subscription = nullptr;
    clipboard = nullptr;
    window = nullptr;
    behindBefore = behind.draws;
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    REQUIRE(pumpUntil([&] { return behind.draws > behindBefore; }));
    behind.leave();
}

namespace {

// Another program's owner of the clipboard on a thread of its own: it
// offers a file list that it renders only when asked, and changes the
// clipboard twice in a row before anyone reads it (as the system's import
// of another display client's selection does).
struct RenderingOwner {
    HANDLE thread = nullptr;
    HANDLE changed = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    DWORD threadId = 0;
    int renders = 0;

    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        RenderingOwner* self = reinterpret_cast<RenderingOwner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self && message == WM_RENDERFORMAT && wParam == CF_HDROP) {
            ++self->renders;
            vector<string> paths;
            paths.push_back("C:\\offered.txt");
            vector<unsigned char> list = buildDropFiles(paths);
            HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, list.size());
            memcpy(GlobalLock(memory), list.data(), list.size());
            GlobalUnlock(memory);
            if (!SetClipboardData(CF_HDROP, memory))
                GlobalFree(memory);
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    static DWORD WINAPI run(void* argument) {
        RenderingOwner* self = static_cast<RenderingOwner*>(argument);
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"vesk_test_rendering_owner";
        RegisterClassW(&windowClass);
        HWND window = CreateWindowExW(0, L"vesk_test_rendering_owner", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
        SetWindowLongPtrW(window, GWLP_USERDATA, LONG_PTR(self));
        for (int change = 0; change < 2; ++change) {
            if (!OpenClipboard(window))
                break;
            EmptyClipboard();
            SetClipboardData(CF_HDROP, nullptr);
            CloseClipboard();
        }
        SetEvent(self->changed);
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0)
            DispatchMessageW(&message);
        DestroyWindow(window);
        return 0;
    }

    void start() { thread = CreateThread(nullptr, 0, &run, this, 0, &threadId); }
    ~RenderingOwner() {
        if (thread) {
            PostThreadMessageW(threadId, WM_QUIT, 0, 0);
            WaitForSingleObject(thread, 10000);
            CloseHandle(thread);
        }
        CloseHandle(changed);
    }
};

}  // namespace

TEST_CASE("clipboard: a change heard while a listener waits for another program's data is announced after") {
    GuiTestSession session;
    RefPtr<MessageWindow> window = createMessageWindow(nullptr, MessageWindow::anyMessage);
    REQUIRE(window);
    RefPtr<Clipboard> clipboard = new Clipboard(createPlatformClipboardBackend(window->getHandle()), window);
    REQUIRE(clipboard->inViewerChain());
    GuiTestSession::settleWindows();
    // What a Paste button asks at each change: is there a file list? (y
    // or n, a letter a change)
    std::string found;
    RefPtr<EventListener> reader = new FunctionListener(
        [&](IEvent*) { found += clipboard->getData(Clipboard::formatFileDrop) ? 'y' : 'n'; });
    RefPtr<Subscription> subscription = subscribe(clipboard->getChangeEvent(), reader);

    // Both changes are made before this thread hears either: the second is
    // heard while the read of the first waits for the owner's rendering.
    RenderingOwner owner;
    owner.start();
    REQUIRE(WaitForSingleObject(owner.changed, 10000) == WAIT_OBJECT_0);
    REQUIRE(pumpUntil([&] { return found.size() >= 2; }, 10000));
    pumpFor(200);
    CHECK(owner.renders >= 1);
    CHECK(found == std::string(found.size(), 'y'));
    CHECK(clipboard->getData(Clipboard::formatFileDrop) != nullptr);
    subscription = nullptr;
    clipboard = nullptr;
}

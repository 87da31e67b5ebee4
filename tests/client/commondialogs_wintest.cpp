// The common dialogs on their worker threads, driven on the private display
// through their window handles (clicks on the dialogs found by their titles,
// file names put into their fields): the main loop and its timers run on
// while a dialog is open; save dialogs add the extension and ask before
// overwriting; the next dialog starts where the last chosen file was; a
// cancel closes the dialog through its own Cancel, also while it asks a
// question, and is never reported; a second dialog reports the first as
// cancelled; open dialogs give one or several files; the colour and font
// dialogs give their values back; open dialogs hide, show and come forward;
// and the process's end closes them.

#include "gui/win32.h"

#include <commdlg.h>
#include <dlgs.h>

#include "base/functionlistener.h"
#include "base/timer.h"
#include "base/widestring.h"
#include "client/framework/commondialogs.h"
#include "client/framework/filedialogtext.h"
#include "client/framework/logicalfont.h"
#include "common/filesystem.h"
#include "core/refptr.h"

#include "gui/guiharness.h"
#include "gui/guiinput.h"
#include "client/filedialoginput.h"

#include <doctest/doctest.h>

#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

using namespace filedialoginput;

namespace {

// The working folder (scratch files live there), with its backslash.
std::string scratchFolder() {
    std::string folder = filesystem::currentDirectory().c_str();
    if (!folder.empty() && folder.back() != '\\')
        folder += '\\';
    return folder;
}

bool writeText(const std::string& path, const std::string& text) {
    FILE* file = fopen(filesystem::unixPath(path.c_str()).c_str(), "wb");
    if (!file)
        return false;
    bool written = fwrite(text.data(), 1, text.size(), file) == text.size();
    return fclose(file) == 0 && written;
}

void makeFolder(const std::string& path) {
    std::string command = "mkdir -p '" + std::string(filesystem::unixPath(path.c_str()).c_str()) + "'";
    CHECK(system(command.c_str()) == 0);
}

struct Outcome {
    int calls = 0;
    bool ok = false;
    std::string path;
    std::vector<std::string> paths;
    uint32_t color = 0;
    std::vector<uint32_t> customColors;
    std::vector<unsigned char> font;
    DWORD thread = 0;
};

RefPtr<EventListener> recorder(Outcome& outcome) {
    return eventFunction<DialogResult>([&outcome](DialogResult* result) {
        ++outcome.calls;
        outcome.thread = GetCurrentThreadId();
        outcome.ok = result->isOk();
        outcome.path = result->getPath().c_str();
        outcome.paths.clear();
        for (const string& path : result->getPaths())
            outcome.paths.push_back(path.c_str());
        outcome.color = result->getColor();
        outcome.customColors.assign(result->getCustomColors().begin(), result->getCustomColors().end());
        outcome.font.assign(result->getFont().begin(), result->getFont().end());
    });
}

// A visible dialog box of the dialog's thread that the dialog owns (its
// questions).
struct QuestionSearch {
    HWND dialog;
    HWND found;
};

BOOL CALLBACK findOwnedDialog(HWND window, LPARAM data) {
    QuestionSearch* search = reinterpret_cast<QuestionSearch*>(data);
    WCHAR name[16];
    if (window != search->dialog && IsWindowVisible(window) && GetWindow(window, GW_OWNER) == search->dialog &&
        GetClassNameW(window, name, 16) && lstrcmpW(name, L"#32770") == 0) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND findQuestion(HWND dialog) {
    QuestionSearch search = {dialog, nullptr};
    EnumThreadWindows(GetWindowThreadProcessId(dialog, nullptr), &findOwnedDialog, LPARAM(&search));
    return search.found;
}

HWND waitForQuestion(HWND dialog) {
    HWND question = nullptr;
    pumpUntil([&] { return (question = findQuestion(dialog)) != nullptr; });
    return question;
}

// The folder a file dialog shows.
std::string shownFolder(HWND dialog) {
    WCHAR text[1024] = {};
    SendMessageW(dialog, CDM_GETFOLDERPATH, 1024, LPARAM(text));
    std::string folder = wideToUtf8(reinterpret_cast<const char16_t*>(text)).c_str();
    if (!folder.empty() && folder.back() != '\\')
        folder += '\\';
    return folder;
}

// Whether a 10 ms timer of this thread ticks that many times while the
// main loop runs (a loaded machine may space the ticks out).
bool timerTicks(int count) {
    int ticks = 0;
    RefPtr<Timer> timer;
    function<void()> tick;
    tick = [&] {
        ++ticks;
        timer = new Timer(10, tick);
    };
    timer = new Timer(10, tick);
    bool ticked = pumpUntil([&] { return ticks >= count; });
    timer = nullptr;
    return ticked;
}

}  // namespace

TEST_CASE("A save dialog runs beside the main loop and reports the name typed, with its extension") {
    GuiTestSession session;
    CommonDialogs* dialogs = getCommonDialogs();
    REQUIRE(dialogs);
    std::string folder = scratchFolder();
    Outcome outcome;
    RefPtr<EventListener> listener = recorder(outcome);
    uint32_t id = dialogs->save("CSV", "csv", (folder + "report").c_str(), listener);
    CHECK(id != 0);
    CHECK(id != CommonDialogs::noRequest);
    HWND dialog = waitForDialog(L"Save CSV");
    REQUIRE(dialog);
    // The dialog lives on a thread of its own, owned by a window there.
    DWORD dialogThread = GetWindowThreadProcessId(dialog, nullptr);
    CHECK(dialogThread != GetCurrentThreadId());
    HWND owner = GetWindow(dialog, GW_OWNER);
    CHECK(owner);
    CHECK(GetWindowThreadProcessId(owner, nullptr) == dialogThread);
    CHECK(windowText(fileNameField(dialog)) == "report.csv");
    CHECK(shownFolder(dialog) == folder);

    // While it is open, timers keep firing on this thread.
    CHECK(timerTicks(10));
    CHECK(outcome.calls == 0);

    enterFileName(dialog, "x");
    clickItem(dialog, IDOK);
    REQUIRE(pumpUntil([&] { return outcome.calls > 0; }));
    CHECK(outcome.calls == 1);
    CHECK(outcome.ok);
    CHECK(outcome.path == folder + "x.csv");
    CHECK(outcome.paths.empty());
    CHECK(outcome.thread == GetCurrentThreadId());
    CHECK(waitUntilGone(dialog));
    pumpFor(100);
    CHECK(outcome.calls == 1);
}

TEST_CASE("The whole default extension is added, and the next dialog starts where the last chosen file was") {
    GuiTestSession session;
    CommonDialogs* dialogs = getCommonDialogs();
    REQUIRE(dialogs);
    std::string folder = scratchFolder();
    std::string sub = folder + "dialogs-start\\";
    makeFolder(sub);

    Outcome first;
    RefPtr<EventListener> listener = recorder(first);
    dialogs->save("Picture", "jpeg", (sub + "map").c_str(), listener);
    HWND dialog = waitForDialog(L"Save Picture");
    REQUIRE(dialog);
    CHECK(windowText(fileNameField(dialog)) == "map.jpeg");
    enterFileName(dialog, "y");
    clickItem(dialog, IDOK);
    REQUIRE(pumpUntil([&] { return first.calls > 0; }));
    CHECK(first.ok);
    CHECK(first.path == sub + "y.jpeg");
    CHECK(waitUntilGone(dialog));

    // A bare suggestion starts in that folder; a cancel leaves it there.
    for (int round = 0; round < 2; ++round) {
        CAPTURE(round);
        Outcome next;
        RefPtr<EventListener> nextListener = recorder(next);
        dialogs->save("Picture", "jpeg", "other", nextListener);
        dialog = waitForDialog(L"Save Picture");
        REQUIRE(dialog);
        CHECK(shownFolder(dialog) == sub);
        clickItem(dialog, IDCANCEL);
        REQUIRE(pumpUntil([&] { return next.calls > 0; }));
        CHECK_FALSE(next.ok);
        CHECK(next.path.empty());
        CHECK(waitUntilGone(dialog));
    }
}

TEST_CASE("Saving over a file asks first; No keeps the dialog open, Yes reports that file") {
    GuiTestSession session;
    CommonDialogs* dialogs = getCommonDialogs();
    REQUIRE(dialogs);
    std::string folder = scratchFolder();
    REQUIRE(writeText(folder + "exists.csv", "kept"));
    Outcome outcome;
    RefPtr<EventListener> listener = recorder(outcome);
    dialogs->save("CSV", "csv", (folder + "report").c_str(), listener);
    HWND dialog = waitForDialog(L"Save CSV");
    REQUIRE(dialog);

    // The extension the dialog adds counts: "exists" is exists.csv.
    enterFileName(dialog, "exists");
    clickItem(dialog, IDOK);
    HWND question = waitForQuestion(dialog);
    REQUIRE(question);
    clickItem(question, IDNO);
    CHECK(pumpUntil([&] { return !IsWindow(question); }));
    pumpFor(100);
    CHECK(outcome.calls == 0);
    CHECK(IsWindowVisible(dialog));

    // A typed extension stays as it is.
    enterFileName(dialog, "exists.csv");
    clickItem(dialog, IDOK);
    question = waitForQuestion(dialog);
    REQUIRE(question);
    clickItem(question, IDYES);
    REQUIRE(pumpUntil([&] { return outcome.calls > 0; }));
    CHECK(outcome.ok);
    CHECK(outcome.path == folder + "exists.csv");
    CHECK(waitUntilGone(dialog));
}

TEST_CASE("A cancel closes the dialog through its own Cancel, also while it asks, and is never reported") {
    GuiTestSession session;
    CommonDialogs* dialogs = getCommonDialogs();
    REQUIRE(dialogs);
    std::string folder = scratchFolder();
    REQUIRE(writeText(folder + "asked.csv", "kept"));

    SUBCASE("an open dialog") {
        Outcome outcome;
        RefPtr<EventListener> listener = recorder(outcome);
        uint32_t id = dialogs->save("CSV", "csv", "report", listener);
        HWND dialog = waitForDialog(L"Save CSV");
        REQUIRE(dialog);
        dialogs->cancel(id);
        CHECK(waitUntilGone(dialog));
        dialogs->cancel(id);
        dialogs->cancel(id + 1000);
        dialogs->raise(id);
        pumpFor(200);
        CHECK(outcome.calls == 0);
    }
    SUBCASE("a dialog asking whether to overwrite: the answer is No") {
        Outcome outcome;
        RefPtr<EventListener> listener = recorder(outcome);
        uint32_t id = dialogs->save("CSV", "csv", (folder + "report").c_str(), listener);
        HWND dialog = waitForDialog(L"Save CSV");
        REQUIRE(dialog);
        enterFileName(dialog, "asked.csv");
        clickItem(dialog, IDOK);
        HWND question = waitForQuestion(dialog);
        REQUIRE(question);
        dialogs->cancel(id);
        CHECK(waitUntilGone(question));
        CHECK(waitUntilGone(dialog));
        pumpFor(200);
        CHECK(outcome.calls == 0);
    }
    SUBCASE("a dialog not shown yet") {
        Outcome outcome;
        RefPtr<EventListener> listener = recorder(outcome);
        uint32_t id = dialogs->save("Never", "csv", "report", listener);
        dialogs->cancel(id);
        pumpFor(1500);
        CHECK(findDialog(L"Save Never") == nullptr);
        CHECK(outcome.calls == 0);
    }
    SUBCASE("every dialog of a listener") {
        Outcome outcome;
        RefPtr<EventListener> listener = recorder(outcome);
        dialogs->chooseColor(0x00FF00, vector<uint32_t>(), listener);
        HWND dialog = waitForDialog(L"Color");
        REQUIRE(dialog);
        dialogs->cancelFor(listener);
        CHECK(waitUntilGone(dialog));
        pumpFor(200);
        CHECK(outcome.calls == 0);
    }
}

TEST_CASE("A second dialog reports the open one as cancelled and takes its place") {
    GuiTestSession session;
    CommonDialogs* dialogs = getCommonDialogs();
    REQUIRE(dialogs);
    WCHAR folderBefore[MAX_PATH] = {}, folderAfter[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, folderBefore);
    Outcome first, second;
    RefPtr<EventListener> firstListener = recorder(first);
    RefPtr<EventListener> secondListener = recorder(second);
    uint32_t firstId = dialogs->save("CSV", "csv", "report", firstListener);
    HWND firstDialog = waitForDialog(L"Save CSV");
    REQUIRE(firstDialog);
    uint32_t secondId = dialogs->open("Text", "txt", secondListener);
    CHECK(secondId != firstId);
    CHECK(first.calls == 1);
    CHECK_FALSE(first.ok);
    CHECK(first.path.empty());
    CHECK(waitUntilGone(firstDialog));
    HWND secondDialog = waitForDialog(L"Open Text");
    REQUIRE(secondDialog);
    clickItem(secondDialog, IDCANCEL);
    REQUIRE(pumpUntil([&] { return second.calls > 0; }));
    CHECK_FALSE(second.ok);
    CHECK(first.calls == 1);
    // The second dialog started while the first had moved the current folder:
    // the program's own folder is back once both have ended.
    REQUIRE(pumpUntil([&] {
        GetCurrentDirectoryW(MAX_PATH, folderAfter);
        return lstrcmpW(folderBefore, folderAfter) == 0;
    }));
}

TEST_CASE("Open dialogs give the chosen file, or every one of several") {
    GuiTestSession session;
    CommonDialogs* dialogs = getCommonDialogs();
    REQUIRE(dialogs);
    std::string folder = scratchFolder() + "dialogs-open\\";
    makeFolder(folder);
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        REQUIRE(writeText(folder + name, name));

    Outcome single;
    RefPtr<EventListener> singleListener = recorder(single);
    dialogs->open("Text", "txt", singleListener);
    HWND dialog = waitForDialog(L"Open Text");
    REQUIRE(dialog);
    enterFileName(dialog, folder + "b.txt");
    clickItem(dialog, IDOK);
    REQUIRE(pumpUntil([&] { return single.calls > 0; }));
    CHECK(single.ok);
    CHECK(single.path == folder + "b.txt");
    CHECK(single.paths == std::vector<std::string>{folder + "b.txt"});
    CHECK(waitUntilGone(dialog));

    string filter;
    appendFilterEntry(filter, "Text files", "txt");
    struct Case {
        const char* typed;
        std::vector<std::string> names;
    } cases[] = {
        {"\"a.txt\" \"b.txt\" \"c.txt\"", {"a.txt", "b.txt", "c.txt"}},
        {"c.txt", {"c.txt"}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.typed);
        Outcome several;
        RefPtr<EventListener> listener = recorder(several);
        dialogs->openFiles("Pick files", filter, true, listener);
        dialog = waitForDialog(L"Pick files");
        REQUIRE(dialog);
        // It starts in the folder of the last file chosen.
        CHECK(shownFolder(dialog) == folder);
        enterFileName(dialog, c.typed);
        clickItem(dialog, IDOK);
        REQUIRE(pumpUntil([&] { return several.calls > 0; }));
        CHECK(several.ok);
        std::vector<std::string> expected;
        for (const std::string& name : c.names)
            expected.push_back(folder + name);
        CHECK(several.paths == expected);
        CHECK(several.path == expected.front());
        CHECK(waitUntilGone(dialog));
    }
}

TEST_CASE("The colour dialog gives the colour and the custom colours back") {
    GuiTestSession session;
    CommonDialogs* dialogs = getCommonDialogs();
    REQUIRE(dialogs);
    vector<uint32_t> custom;
    custom.push_back(0x112233);
    custom.push_back(0x445566);
    Outcome outcome;
    RefPtr<EventListener> listener = recorder(outcome);
    dialogs->chooseColor(0x0000FF, custom, listener);
    HWND dialog = waitForDialog(L"Color");
    REQUIRE(dialog);
    CHECK(timerTicks(5));
    clickItem(dialog, IDOK);
    REQUIRE(pumpUntil([&] { return outcome.calls > 0; }));
    CHECK(outcome.ok);
    CHECK(outcome.color == 0x0000FF);
    std::vector<uint32_t> expected(16, 0);
    expected[0] = 0x112233;
    expected[1] = 0x445566;
    CHECK(outcome.customColors == expected);
    CHECK(waitUntilGone(dialog));
}

TEST_CASE("The font dialog gives the chosen font as a 60-byte record") {
    GuiTestSession session;
    CommonDialogs* dialogs = getCommonDialogs();
    REQUIRE(dialogs);
    LogicalFont start;
    start.height = -16;
    start.weight = 700;
    start.charSet = 1;
    start.face = "DejaVu Sans";
    Outcome outcome;
    RefPtr<EventListener> listener = recorder(outcome);
    dialogs->chooseFont(writeFontRecord(start), listener);
    HWND dialog = waitForDialog(L"Font");
    REQUIRE(dialog);
    clickItem(dialog, IDOK);
    REQUIRE(pumpUntil([&] { return outcome.calls > 0; }));
    CHECK(outcome.ok);
    REQUIRE(outcome.font.size() == 60);
    vector<unsigned char> record;
    record.insert(record.end(), outcome.font.data(), outcome.font.data() + outcome.font.size());
    LogicalFont chosen = readFontRecord(record);
    CHECK(chosen.face == "DejaVu Sans");
    CHECK(chosen.weight == 700);
    CHECK(chosen.height == -16);
    CHECK(chosen.italic == 0);
    CHECK(waitUntilGone(dialog));
}

TEST_CASE("Open dialogs hide and show with the main window and come forward when raised") {
    GuiTestSession session;
    CommonDialogs* dialogs = getCommonDialogs();
    REQUIRE(dialogs);
    Outcome outcome;
    RefPtr<EventListener> listener = recorder(outcome);
    uint32_t id = dialogs->chooseColor(0x00FF00, vector<uint32_t>(), listener);
    HWND dialog = waitForDialog(L"Color");
    REQUIRE(dialog);
    dialogs->showAll(DialogShow().hidden());
    CHECK(pumpUntil([&] { return !IsWindowVisible(dialog); }));
    dialogs->showAll(DialogShow());
    CHECK(pumpUntil([&] { return IsWindowVisible(dialog) != FALSE; }));
    dialogs->showAll(DialogShow().hidden());
    CHECK(pumpUntil([&] { return !IsWindowVisible(dialog); }));
    dialogs->raise(id);
    CHECK(pumpUntil([&] { return IsWindowVisible(dialog) && GetForegroundWindow() == dialog; }));
    CHECK(outcome.calls == 0);
    dialogs->cancel(id);
    CHECK(waitUntilGone(dialog));
}

TEST_CASE("A dialog's end that earlier process globals left queued does not end the next globals' dialog") {
    Outcome first;
    RefPtr<EventListener> firstListener = recorder(first);
    {
        GuiTestSession session;
        CommonDialogs* dialogs = getCommonDialogs();
        REQUIRE(dialogs);
        uint32_t id = dialogs->chooseColor(0x0000FF, vector<uint32_t>(), firstListener);
        REQUIRE(waitForDialog(L"Color"));
        // Cancelled and left at once: the dialog's thread posts its end
        // after the last pump of these globals.
        dialogs->cancel(id);
    }
    Outcome outcome;
    RefPtr<EventListener> listener = recorder(outcome);
    GuiTestSession session;
    CommonDialogs* dialogs = getCommonDialogs();
    REQUIRE(dialogs);
    uint32_t id = dialogs->save("Queued", "csv", "report", listener);
    HWND dialog = waitForDialog(L"Save Queued");
    REQUIRE(dialog);
    session.settleWindows();
    CHECK(IsWindow(dialog));
    CHECK(outcome.calls == 0);
    CHECK(first.calls == 0);
    dialogs->cancel(id);
    CHECK(waitUntilGone(dialog));
}

TEST_CASE("The end of the process globals closes the open dialog and ends its thread") {
    Outcome outcome;
    RefPtr<EventListener> listener = recorder(outcome);
    HWND dialog = nullptr;
    {
        GuiTestSession session;
        CommonDialogs* dialogs = getCommonDialogs();
        REQUIRE(dialogs);
        dialogs->save("Ending", "csv", "report", listener);
        dialog = waitForDialog(L"Save Ending");
        REQUIRE(dialog);
    }
    CHECK_FALSE(IsWindow(dialog));
    CHECK(outcome.calls == 0);
    // A new service comes with new process globals.
    GuiTestSession session;
    CHECK(getCommonDialogs());
}

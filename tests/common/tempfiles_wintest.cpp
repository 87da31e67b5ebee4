// The temporary-folder lock between two processes of one Wine server: the
// test program starts itself a second time as the holder of the lock.

#include <windows.h>

#include "common/filepath.h"
#include "common/filesystem.h"
#include "common/filetools.h"
#include "common/tempfiles.h"
#include "core/filestream.h"

#include <doctest/doctest.h>

namespace {

const WCHAR holderVariable[] = L"VESK_TEST_LOCK_HOLDER";

string narrow(const WCHAR* text) {
    char buffer[4096];
    int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, buffer, sizeof buffer, nullptr, nullptr);
    return bytes > 0 ? string(buffer) : string();
}

void tempFilesTouch(const string& path) {
    ofstream file(path, ios::out | ios::binary);
    file.write("x", 1);
    file.close();
}

// Started with the variable set to a folder: runs the clean-up there, says
// so with a file, and keeps the lock until the release file appears.
int runHolderIfAsked() {
    WCHAR folder[1024];
    DWORD length = GetEnvironmentVariableW(holderVariable, folder, 1024);
    if (!length || length >= 1024)
        return 0;
    string path = narrow(folder);
    cleanTempDirectory(path);
    tempFilesTouch(path + "holder-ready");
    for (int i = 0; i < 3000 && !fileExists(path + "holder-release"); ++i)
        Sleep(10);
    ExitProcess(0);
}

const int holder = runHolderIfAsked();

bool waitFor(const string& path, HANDLE process) {
    for (int i = 0; i < 3000; ++i) {
        if (fileExists(path))
            return true;
        if (WaitForSingleObject(process, 10) == WAIT_OBJECT_0)
            return fileExists(path);
    }
    return false;
}

}  // namespace

TEST_CASE("a second process finds the lock held and leaves the leftovers alone") {
    (void)holder;
    string folder = "tempfiles-twoprocess\\";
    deleteNode(folder);
    REQUIRE(createDirectory(folder));
    tempFilesTouch(folder + "vesk1a.0001e240.1.tmp");
    tempFilesTouch(folder + "vesk-settings.tmp");

    WCHAR module[2048];
    DWORD length = GetModuleFileNameW(nullptr, module, 2000);
    REQUIRE(length > 0);
    // A Winelib program is started through its .so; the .exe beside it is a
    // script that would start a process we cannot wait for.
    WCHAR program[2048];
    lstrcpyW(program, module);
    lstrcatW(program, L".so");
    if (GetFileAttributesW(program) == INVALID_FILE_ATTRIBUTES)
        lstrcpyW(program, module);
    WCHAR commandLine[4200];
    lstrcpyW(commandLine, L"\"");
    lstrcatW(commandLine, program);
    lstrcatW(commandLine, L"\"");

    WCHAR folderWide[1024];
    REQUIRE(MultiByteToWideChar(CP_UTF8, 0, folder.c_str(), -1, folderWide, 1024) > 0);
    REQUIRE(SetEnvironmentVariableW(holderVariable, folderWide));
    STARTUPINFOW startup;
    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child;
    BOOL started = CreateProcessW(program, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child);
    SetEnvironmentVariableW(holderVariable, nullptr);
    REQUIRE(started);

    CHECK(waitFor(folder + "holder-ready", child.hProcess));
    // The holder found nobody else and cleaned up.
    CHECK_FALSE(fileExists(folder + "vesk1a.0001e240.1.tmp"));
    CHECK(fileExists(folder + "vesk-settings.tmp"));
    CHECK(isFileLocked(folder + "vesk-tempdir.lock"));

    // Now this process is the second one.
    tempFilesTouch(folder + "vesk1a.0001e240.2.tmp");
    cleanTempDirectory(folder);
    CHECK(fileExists(folder + "vesk1a.0001e240.2.tmp"));

    tempFilesTouch(folder + "holder-release");
    CHECK(WaitForSingleObject(child.hProcess, 30000) == WAIT_OBJECT_0);
    DWORD exitCode = 1;
    GetExitCodeProcess(child.hProcess, &exitCode);
    CHECK(exitCode == 0);
    CloseHandle(child.hProcess);
    CloseHandle(child.hThread);
}

TEST_CASE("isFileLocked answers true only while another handle excludes sharing") {
    string folder = "tempfiles-locked\\";
    deleteNode(folder);
    REQUIRE(createDirectory(folder));
    string path = folder + "file";
    CHECK_FALSE(isFileLocked(path));
    CHECK(fileExists(path));  // made by the test
    HANDLE open = CreateFileW(L"tempfiles-locked\\file", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    REQUIRE(open != INVALID_HANDLE_VALUE);
    CHECK(isFileLocked(path));
    CloseHandle(open);
    CHECK_FALSE(isFileLocked(path));
    CHECK(deleteNode(folder));
}

TEST_CASE("sanitised device names are plain files") {
    string folder = "tempfiles-devices\\";
    deleteNode(folder);
    REQUIRE(createDirectory(folder));
    for (const char* name : {"CON", "nul.txt", "COM1", "aux .log", "name. "}) {
        CAPTURE(name);
        string path = folder + sanitizeFileName(name);
        tempFilesTouch(path);
        CHECK(getFileSize(path) == 1);
        CHECK(getBaseName(path) == sanitizeFileName(name));
    }
    CHECK(deleteNode(folder));
}

TEST_CASE("the program folder is the folder of the module") {
    WCHAR module[2048];
    DWORD length = GetModuleFileNameW(nullptr, module, 2000);
    REQUIRE(length > 0);
    string path = narrow(module);
    CHECK(getExeDirectory() == getParentDirectory(path));
    CHECK(getTempDirectory().back() == '\\');
}

/* A program that records how it was started, for the tests of the tools
   that start programs: its arguments as the platform splits its command
   line, one a line, then "stdin:" and what came on its standard input, into
   the file that VESK_RECORD_FILE names (written whole, then renamed into
   place, so a test never reads half of it). With VESK_RECORD_ANSI set, the
   arguments are those of the command line in the ANSI code page, as a
   program reading it there gets them. */

#include <windows.h>
#include <shellapi.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(void) {
    WCHAR wide[4096];
    char target[4096];
    DWORD length = GetEnvironmentVariableW(L"VESK_RECORD_FILE", wide, 4096);
    if (length == 0 || length >= 4096 ||
        WideCharToMultiByte(CP_UTF8, 0, wide, -1, target, sizeof target, NULL, NULL) <= 0)
        return 2;
    char partial[4096];
    snprintf(partial, sizeof partial, "%s.part", target);
    FILE* out = fopen(partial, "wb");
    if (!out)
        return 3;
    int count = 0;
    LPWSTR line = GetCommandLineW();
    static WCHAR fromAnsi[32768];
    if (GetEnvironmentVariableW(L"VESK_RECORD_ANSI", NULL, 0) > 0 &&
        MultiByteToWideChar(CP_ACP, 0, GetCommandLineA(), -1, fromAnsi, 32768) > 0)
        line = fromAnsi;
    LPWSTR* arguments = CommandLineToArgvW(line, &count);
    for (int i = 1; arguments && i < count; ++i) {
        char line[8192];
        int length = WideCharToMultiByte(CP_UTF8, 0, arguments[i], -1, line, sizeof line, NULL, NULL);
        fprintf(out, "arg:%s\n", length > 0 ? line : "?");
    }
    fprintf(out, "stdin:");
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD kind = input && input != INVALID_HANDLE_VALUE ? GetFileType(input) : FILE_TYPE_UNKNOWN;
    if (kind == FILE_TYPE_PIPE || kind == FILE_TYPE_DISK) {
        char block[512];
        DWORD got = 0;
        while (ReadFile(input, block, sizeof block, &got, NULL) && got > 0)
            fwrite(block, 1, got, out);
    }
    fclose(out);
    rename(partial, target);
    return 0;
}

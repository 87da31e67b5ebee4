#include <winsock2.h>
#include <windows.h>
#include <shellapi.h>

#include "client/shell/programstarter.h"

#include "base/errortext.h"
#include "base/log.h"
#include "base/widestring.h"

bool openProgram(const string& program, const string& argument, const string& folder, const char* logPrefix,
                 string* error) {
    WideString file(program);
    WideString parameters(argument);
    WideString directory(folder);
    HINSTANCE result = ShellExecuteW(nullptr, L"open", (LPCWSTR)file.text, (LPCWSTR)parameters.text,
                                     (LPCWSTR)directory.text, SW_SHOWNORMAL);
    if (reinterpret_cast<INT_PTR>(result) > 32)
        return true;
    string text = getLastErrorText();
    debugLog() << logPrefix << text << endl;
    if (error)
        *error = text;
    return false;
}

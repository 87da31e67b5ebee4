#include "gui/win32.h"
#include <shellapi.h>

#include "client/tools/toollauncher.h"

#include "base/errortext.h"
#include "base/log.h"
#include "base/widestring.h"
#include "client/session/clientsession.h"
#include "client/tools/btestwindow.h"
#include "client/tools/commandtemplate.h"
#include "client/tools/pingwindow.h"
#include "client/tools/remoteconnectdialog.h"
#include "client/tools/scanwindow.h"
#include "client/tools/snmpwalkwindow.h"
#include "client/tools/spectralscanwindow.h"
#include "client/tools/terminalsession.h"
#include "client/tools/torchwindow.h"
#include "client/tools/traceroutewindow.h"
#include "common/amirror.h"
#include "common/basetypes.h"
#include "common/devicetypes.h"
#include "common/filesystem.h"
#include "common/filetools.h"
#include "common/mirrorregistry.h"
#include "common/templatecontext.h"
#include "common/templatevariableset.h"
#include "gui/mainwindow.h"
#include "gui/messagebox.h"
#include "gui/window.h"

#include <string.h>

namespace {

void showError(const string& text) {
    debugLog() << "tools: " << text << endl;
    showMessageBox(getMainWindow(), "Error", text, nullptr);
}

// The text with the environment's references put in, as the shell puts
// them in the file it starts.
string expandEnvironment(const string& text) {
    WideString wide(text);
    DWORD units = ExpandEnvironmentStringsW((LPCWSTR)wide.text, nullptr, 0);
    if (units == 0)
        return text;
    vector<char16_t> expanded(units + 1, 0);
    if (ExpandEnvironmentStringsW((LPCWSTR)wide.text, (LPWSTR)expanded.data(), units + 1) == 0)
        return text;
    return wideToUtf8(expanded.data());
}

// The path of the file, its long name, when the path search finds it
// (with the extension, when it has one); empty when it does not.
string foundFile(const string& name, const wchar_t* extension) {
    WideString wide(name);
    wchar_t found[MAX_PATH];
    DWORD length = SearchPathW(nullptr, (LPCWSTR)wide.text, extension, MAX_PATH, found, nullptr);
    if (length == 0 || length >= MAX_PATH)
        return string();
    // A short name (POWERS~1.EXE) is known by its long one.
    wchar_t full[MAX_PATH];
    DWORD fullLength = GetLongPathNameW(found, full, MAX_PATH);
    return wideToUtf8((const char16_t*)(fullLength > 0 && fullLength < MAX_PATH ? full : found));
}

// The file the shell starts for the program: as named when it has an
// extension; otherwise the .exe the path search finds, when no .com, .bat
// or .cmd of that name could be taken instead. Empty when none is.
string startedFile(const string& program) {
    size_t slash = program.find_last_of("\\/");
    if (program.find('.', slash == string::npos ? 0 : slash + 1) != string::npos)
        return foundFile(program, nullptr);
    static const wchar_t* const others[] = {L".com", L".bat", L".cmd"};
    for (const wchar_t* extension : others)
        if (!foundFile(program, extension).empty())
            return string();
    return foundFile(program, L".exe");
}

// The value as a program that reads its command line in the ANSI code page
// gets it: the system makes that line with the code page's best fit, which
// turns a fullwidth quote into a real one.
string ansiReadingOf(const string& value) {
    WideString wide(value);
    if (wide.length == 0 || GetACP() == CP_UTF8)
        return value;
    int bytes = WideCharToMultiByte(CP_ACP, 0, (LPCWSTR)wide.text, wide.length, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0)
        return string();
    vector<char> ansi(size_t(bytes), 0);
    WideCharToMultiByte(CP_ACP, 0, (LPCWSTR)wide.text, wide.length, ansi.data(), bytes, nullptr, nullptr);
    int units = MultiByteToWideChar(CP_ACP, 0, ansi.data(), bytes, nullptr, 0);
    if (units <= 0)
        return string();
    vector<char16_t> back(size_t(units), 0);
    MultiByteToWideChar(CP_ACP, 0, ansi.data(), bytes, (LPWSTR)back.data(), units);
    return wideToUtf8(back.data(), units);
}

// Who reads the command line of the template's program. The program is
// judged by the file the shell starts for it, its environment references
// expanded first (%ComSpec% is cmd); one not found, or left with a
// reference, may be anything.
CommandReaders readersOf(const string& program) {
    CommandReaders readers;
    string expanded = expandEnvironment(program);
    string file = expanded.find('%') == string::npos ? startedFile(expanded) : string();
    readers.interpreter = !takesArgumentsAsGiven(file);
    readers.powershell = isPowerShell(expanded) || isPowerShell(file);
    readers.ansiReading = ansiReadingOf;
    return readers;
}

// The execute tool's command for the device: its template with the
// variables of the device's type, then of the device.
void runCommand(ClientSession* session, Device* device, Tool* tool) {
    RefPtr<TemplateContext> templates = session->templateContext();
    AMirror* types = getMirror<DeviceType>(session->registry());
    RefPtr<DeviceType> type = types ? static_cast<DeviceType*>(types->find(device->typeID)) : nullptr;
    if (!type)
        type = new DeviceType;
    TemplateVariableSet* typeVariables = templates ? templates->deviceTypes() : nullptr;
    TemplateVariableSet* deviceVariables = templates ? templates->devices() : nullptr;
    ExpandedCommand command = expandCommandTemplate(
        tool->command, [&](const char* token, size_t length, string& value) -> bool {
            if (typeVariables)
                if (TemplateVariable* variable = typeVariables->findToken(token, length)) {
                    value = typeVariables->valueOf(*variable, TemplateSubject(type.get()));
                    return true;
                }
            if (deviceVariables)
                if (TemplateVariable* variable = deviceVariables->findToken(token, length)) {
                    value = deviceVariables->valueOf(*variable, TemplateSubject(device));
                    return true;
                }
            return false;
        },
        readersOf(commandTemplateProgram(tool->command)));
    if (!command.refused.empty()) {
        // The template and the token, never the value.
        showError("Execute refused: tool \"" + tool->name + "\" (command: " + tool->command + "): the value of " +
                  command.refused + " " + command.problem);
        return;
    }
    debugLog() << "current dir: " << filesystem::currentDirectory() << endl;
    int result = executeCommand(command.command, command.shown);
    if (result != 0)
        showError("Execute failed (command: " + command.shown + "): " + getLastErrorText(unsigned(result)));
}

}  // namespace

void runTool(ClientSession* session, Device* device, uint32_t toolId, const ToolRunArgs& args) {
    AMirror* tools = session ? getMirror<Tool>(session->registry()) : nullptr;
    Tool* tool = tools ? static_cast<Tool*>(tools->find(toolId)) : nullptr;
    if (!tool || !device)
        return;
    RefPtr<Tool> heldTool(tool);
    RefPtr<Device> heldDevice(device);
    uint32_t address = device->addresses.empty() ? 0 : device->addresses[0];
    uint32_t type = tool->type;
    bool needsRouter = type == ToolType::terminal || type == ToolType::remote || type == ToolType::torch ||
                       type == ToolType::bandwidthTest;
    if (needsRouter && !device->zorvanix) {
        showError("This tool works only with zorvanix devices");
        return;
    }
    switch (ToolType(type)) {
    case ToolType::ping:
        openPingWindow(session, address, args);
        break;
    case ToolType::traceroute:
        openTracerouteWindow(session, address, args);
        break;
    case ToolType::quorbe: {
        string problem;
        if (!launchConfigTool(thisProgramPath(), address, device->user, device->pwd, device->secureMode, problem))
            showError("The configuration tool was not started: " + problem);
        break;
    }
    case ToolType::execute:
        runCommand(session, device, tool);
        break;
    case ToolType::terminal:
        openTerminalSession(session, device, TerminalKind::console, string(), string(), string());
        break;
    case ToolType::remote:
        openRemoteConnectDialog(session, device);
        break;
    case ToolType::bandwidthTest:
        openBtest(session, device, BaseObject::noId);
        break;
    case ToolType::scan:
        openScanWindow(session, address, args);
        break;
    case ToolType::snmpwalk:
        openSnmpWalkWindow(session, address, device->snmpProfileID, args);
        break;
    case ToolType::spectralScan:
        openSpectralScan(session, device, BaseObject::noId);
        break;
    case ToolType::torch:
        openTorch(session, device, BaseObject::noId);
        break;
    default:
        debugLog() << "tool " << tool->name << ": unknown type " << type << endl;
        break;
    }
}

int executeCommand(const string& command, const string& shown) {
    if (command.empty())
        return 0;
    CommandParts parts = splitCommand(command);
    CommandParts logged = splitCommand(shown);
    debugLog() << "execute: '" << logged.file << "' with '" << logged.parameters << "'" << endl;
    WideString file(parts.file);
    WideString parameters(parts.parameters);
    HINSTANCE result = ShellExecuteW(nullptr, L"open", (LPCWSTR)file.text,
                                     parts.parameters.empty() ? nullptr : (LPCWSTR)parameters.text, nullptr,
                                     SW_SHOWNORMAL);
    INT_PTR code = reinterpret_cast<INT_PTR>(result);
    if (code > 32)
        return 0;
    debugLog() << "execute: " << getLastErrorText(unsigned(code)) << endl;
    return int(code);
}

string thisProgramPath() {
    // A Winelib program runs from its .so; the file of its name beside it
    // is a script that starts it.
    string path = filesystem::programPath();
    if (fileExists(path + ".so"))
        return path + ".so";
    return path;
}

bool launchConfigTool(const string& program, uint32_t address, const string& user, const string& password,
                      bool secure, string& problem) {
    string line;
    if (!makeConfigToolCommandLine(program, secure, address, user, line, problem) ||
        !checkConfigToolPassword(password, problem))
        return false;
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) {
        problem = "CreatePipe failed error=" + getLastErrorText();
        debugLog() << problem << endl;
        return false;
    }
    // Only the reading end goes to the child.
    SetHandleInformation(writeEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup;
    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = readEnd;
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION child;
    ZeroMemory(&child, sizeof child);
    WideString file(program);
    WideString commandLine(line);
    // CreateProcessW may write into the command line.
    size_t units = 0;
    while (commandLine.text[units])
        ++units;
    vector<char16_t> writable(units + 1, 0);
    for (size_t at = 0; at < units; ++at)
        writable[at] = commandLine.text[at];
    BOOL started = CreateProcessW((LPCWSTR)file.text, (LPWSTR)writable.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                  nullptr, &startup, &child);
    CloseHandle(readEnd);
    if (!started) {
        problem = "CreateProcess failed error=" + getLastErrorText();
        debugLog() << problem << endl;
        CloseHandle(writeEnd);
        return false;
    }
    // The launcher does not wait for the tool.
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    string input = password + "\r\n";
    DWORD written = 0;
    bool whole = WriteFile(writeEnd, input.data(), DWORD(input.size()), &written, nullptr) && written == input.size();
    if (!whole)
        debugLog() << "configuration tool: the password was not written whole: " << getLastErrorText() << endl;
    CloseHandle(writeEnd);
    return true;
}

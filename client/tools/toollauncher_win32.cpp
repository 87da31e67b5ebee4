#include "gui/win32.h"
#include <shellapi.h>

#include "client/tools/toollauncher.h"

#include "base/errortext.h"
#include "base/formatstring.h"
#include "base/log.h"
#include "base/widestring.h"
#include "client/session/clientsession.h"
#include "client/tools/btestwindow.h"
#include "client/tools/commandtemplate.h"
#include "client/tools/pingwindow.h"
#include "client/tools/programimage.h"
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
#include "gui/messagebox.h"
#include "gui/window.h"

#include <string.h>
#include <strings.h>

namespace {

// Owned by the window the tool was started from, which is active again
// when the box closes.
void showError(IBase* window, const string& text) {
    debugLog() << "tools: " << text << endl;
    showMessageBox(window, "Error", text, nullptr);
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

// The original file name the program's version resource gives, without
// the ".mui" of a system program's; empty when it has none.
string originalFileName(const string& path) {
    WideString wide(path);
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW((LPCWSTR)wide.text, &ignored);
    if (size == 0 || size > (1u << 20))
        return string();
    vector<char> data(size, 0);
    if (!GetFileVersionInfoW((LPCWSTR)wide.text, 0, size, data.data()))
        return string();
    struct Translation {
        WORD language;
        WORD codePage;
    };
    Translation* translations = nullptr;
    UINT bytes = 0;
    vector<Translation> tried;
    if (VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", (void**)&translations, &bytes) && translations)
        for (UINT i = 0; i < bytes / sizeof(Translation); ++i)
            tried.push_back(translations[i]);
    // US English in Unicode and in the Western page, as most programs have.
    tried.push_back(Translation{0x0409, 0x04B0});
    tried.push_back(Translation{0x0409, 0x04E4});
    for (const Translation& translation : tried) {
        WideString key(formatString("\\StringFileInfo\\%04x%04x\\OriginalFilename", translation.language,
                                    translation.codePage));
        wchar_t* name = nullptr;
        UINT units = 0;
        if (VerQueryValueW(data.data(), (LPCWSTR)key.text, (void**)&name, &units) && name && units > 0 && name[0]) {
            string found = wideToUtf8((const char16_t*)name);
            if (found.size() > 4 && strcasecmp(found.c_str() + found.size() - 4, ".mui") == 0)
                found.resize(found.size() - 4);
            return found;
        }
    }
    return string();
}

// Why the program file does not show that it keeps its command line (it
// is read through for the calls that start another program); empty when
// it does.
string imageProblem(const string& path) {
    WideString wide(path);
    HANDLE file = CreateFileW((LPCWSTR)wide.text, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "its file cannot be read";
    LARGE_INTEGER size = {};
    bool tooLarge = !GetFileSizeEx(file, &size) || size.QuadPart > maxProgramImageBytes;
    ProgramImageScan scan;
    bool failed = false;
    if (!tooLarge) {
        vector<unsigned char> block(size_t(1) << 20, 0);
        DWORD got = 0;
        while (!(failed = !ReadFile(file, block.data(), DWORD(block.size()), &got, nullptr)) && got > 0 &&
               scan.bytesRead() + int64_t(got) <= maxProgramImageBytes)
            scan.feed(block.data(), got);
        tooLarge = got > 0 && !failed;
    }
    CloseHandle(file);
    if (failed)
        return "its file cannot be read";
    return programImageProblem(scan, tooLarge);
}

// The file's name without its folder.
string fileName(const string& path) {
    size_t slash = path.find_last_of("\\/");
    return slash == string::npos ? path : path.substr(slash + 1);
}

// What the template's words say of who reads its command line.
struct TemplateReaders {
    // A word names cmd, a batch file or a launcher.
    bool launcherNamed = false;
    bool powershell = false;
    // The first program found that may hand the line to cmd, and why.
    string handedOn;

    // The program file (found as the shell finds it) by what it is: its
    // version resource's original name, then what its image shows.
    void judge(const string& file, bool started) {
        if (namesLauncher(file)) {
            launcherNamed = true;
            powershell = powershell || isPowerShell(file);
            return;
        }
        string name = fileName(file);
        string original = originalFileName(file);
        if (!original.empty() && (namesLauncher(original) || isPowerShell(original))) {
            powershell = powershell || isPowerShell(original);
            note("\"" + name + "\" is " + original + " (its version resource's original file name)");
            return;
        }
        if (!takesArgumentsAsGiven(file)) {
            // What the shell starts for a document is not known.
            if (started)
                note("\"" + name + "\" may hand it to cmd: it is no .exe");
            return;
        }
        string problem = imageProblem(file);
        if (!problem.empty())
            note("\"" + name + "\" may hand it to cmd: " + problem);
    }

    void note(const string& why) {
        if (handedOn.empty())
            handedOn = why;
    }
};

// Who reads the command line of the template. Every word of it that
// names cmd, a batch file or a launcher counts, wherever it stands; the
// program, and every other word that names a program the path search
// finds, are judged by the file the shell starts for them (environment
// references expanded first: %ComSpec% is cmd), by what it is. A program
// not found, left with a reference, or not shown to keep its line may hand
// it to anything.
CommandReaders readersOf(const string& text) {
    TemplateReaders judged;
    string program = expandEnvironment(commandTemplateProgram(text));
    string expandedText = expandEnvironment(text);
    vector<string> words = templateWords(expandedText);
    judged.launcherNamed = templateNamesLauncher(expandedText);
    for (const string& word : words)
        judged.powershell = judged.powershell || isPowerShell(word);
    string file = program.find('%') == string::npos ? startedFile(program) : string();
    if (program.find('%') != string::npos)
        judged.note("\"" + program + "\" may hand it to cmd: an environment reference in it is not set");
    else if (file.empty())
        judged.note("\"" + program + "\" may hand it to cmd: it is not found");
    else
        judged.judge(file, true);
    // The other words that name programs; a long template is judged by its
    // first words only, the rest counted as one that may hand it on.
    const size_t judgedWords = 64;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i >= judgedWords) {
            judged.note("the template has more words than are looked up");
            break;
        }
        const string& word = words[i];
        if (word == program || word.find('%') != string::npos || word.find('[') != string::npos)
            continue;
        string found = startedFile(word);
        if (!found.empty() && (takesArgumentsAsGiven(found) || namesLauncher(found)))
            judged.judge(found, false);
    }
    CommandReaders readers;
    readers.interpreter = judged.launcherNamed || !judged.handedOn.empty();
    readers.handedOn = judged.launcherNamed ? string() : judged.handedOn;
    readers.powershell = judged.powershell || isPowerShell(program) || isPowerShell(file);
    readers.ansiReading = ansiReadingOf;
    return readers;
}

// The execute tool's command for the device: its template with the
// variables of the device's type, then of the device.
void runCommand(ClientSession* session, Device* device, Tool* tool, IBase* window) {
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
        readersOf(tool->command));
    if (!command.refused.empty()) {
        // The template and the token, never the value.
        showError(window, "Execute refused: tool \"" + tool->name + "\" (command: " + tool->command + "): the value of " +
                  command.refused + " " + command.problem);
        return;
    }
    debugLog() << "current dir: " << filesystem::currentDirectory() << endl;
    int result = executeCommand(command.command, command.shown);
    if (result != 0)
        showError(window, "Execute failed (command: " + command.shown + "): " + getLastErrorText(unsigned(result)));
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
        showError(args.window(), "This tool works only with zorvanix devices");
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
            showError(args.window(), "The configuration tool was not started: " + problem);
        break;
    }
    case ToolType::execute:
        runCommand(session, device, tool, args.window());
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

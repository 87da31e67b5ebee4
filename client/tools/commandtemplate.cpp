#include "client/tools/commandtemplate.h"

#include "base/commandarguments.h"
#include "base/ipaddress.h"
#include "common/templatevariableset.h"
#include "core/vector.h"

#include <string.h>

namespace {

// What cmd reads as its own on a command line, quoted or not.
const char* const cmdSpecials = "&|<>^%!()";
// What separates cmd's arguments (a batch file's %1, %2...) besides blanks.
const char* const cmdSeparators = " \t,;=";

// What PowerShell reads as its own besides cmd's, quoted or not: its
// statement separator, variables, escapes, single quotes, blocks, splatting
// and comments, and the typographic quotes it takes for quotes.
const char* const powerShellSpecials = ";$`'{}@#";
const char* const typographicQuotes[] = {"\u2018", "\u2019", "\u201a", "\u201b",
                                         "\u201c", "\u201d", "\u201e"};

bool holdsPowerShellSpecial(const string& value) {
    if (value.find_first_of(powerShellSpecials) != string::npos)
        return true;
    for (const char* quote : typographicQuotes)
        if (value.find(quote) != string::npos)
            return true;
    return false;
}

// Why the value may not stand where it is; empty when it may.
string valueProblem(const string& found, bool beginsArgument, bool afterOptions, const CommandReaders& readers) {
    if (!isPlainArgumentValue(found))
        return "holds a quote or a control character";
    if (readers.ansiReading) {
        // What a program reading its command line in the ANSI code page gets
        // must pass the same rules: the best fit makes a fullwidth quote a
        // real one. A character the page has not otherwise (a Cyrillic name
        // under 1252) reads as "?" there and stays whole for the others.
        string seen = readers.ansiReading(found);
        CommandReaders plain = readers;
        plain.ansiReading = nullptr;
        if (seen != found && !valueProblem(seen, beginsArgument, afterOptions, plain).empty())
            return "holds a character that the ANSI code page's best fit turns into a quote, a dash or one the "
                   "program reads as its own";
    }
    if (readers.interpreter && found.find_first_of(cmdSpecials) != string::npos) {
        string problem = "holds one of & | < > ^ % ! ( ), which cmd reads as its own";
        if (!readers.handedOn.empty())
            problem += ", and " + readers.handedOn;
        return problem;
    }
    if (readers.powershell && holdsPowerShellSpecial(found))
        return "holds one of ; $ ` ' { } @ # or a typographic quote, which PowerShell reads as its own";
    if (beginsArgument && !afterOptions && !found.empty() && found[0] == '-')
        return "begins with \"-\", which the program would take for an option";
    return string();
}

struct ArgumentExpansion {
    string value;
    string shown;
    // A value in it holds one of cmd's separators.
    bool separated = false;
};

// Replaces the tokens of one argument: into `value` their values, into
// `shown` the tokens themselves. False, with the token and the reason in
// `result`, when a value may not stand in the command.
bool expandArgument(const string& argument, const TokenLookup& lookup, bool afterOptions,
                    const CommandReaders& readers, ArgumentExpansion& out, ExpandedCommand& result) {
    const char* bytes = argument.data();
    size_t size = argument.size();
    size_t copied = 0;
    size_t start = 0;
    size_t end = 0;
    // The same tokens as the template variables find.
    for (size_t position = 0; nextTemplateToken(bytes, size, position, start, end); position = end + 1) {
        string found;
        if (lookup(bytes + start, end + 1 - start, found)) {
            bool beginsArgument = out.value.empty() && start == copied;
            string problem = valueProblem(found, beginsArgument, afterOptions, readers);
            if (!problem.empty()) {
                result.refused = string(bytes + start, end + 1 - start);
                result.problem = problem;
                return false;
            }
            out.value.append(bytes + copied, start - copied);
            out.shown.append(bytes + copied, start - copied);
            out.value += found;
            out.shown.append(bytes + start, end + 1 - start);
            out.separated = out.separated || found.find_first_of(cmdSeparators) != string::npos;
            copied = end + 1;
        }
    }
    out.value.append(bytes + copied, size - copied);
    out.shown.append(bytes + copied, size - copied);
    return true;
}

bool endsWith(const string& text, const char* suffix) {
    size_t length = strlen(suffix);
    return text.size() >= length && strcmp(text.c_str() + text.size() - length, suffix) == 0;
}

// The program's file name as the platform matches it: without its folder,
// its trailing dots and blanks (which the platform drops), in lower case.
string programName(const string& program) {
    size_t slash = program.find_last_of("\\/");
    string name = slash == string::npos ? program : program.substr(slash + 1);
    size_t kept = name.size();
    while (kept > 0 && (name[kept - 1] == '.' || name[kept - 1] == ' '))
        --kept;
    name = name.substr(0, kept);
    for (size_t i = 0; i < name.size(); ++i)
        if (name[i] >= 'A' && name[i] <= 'Z')
            name[i] = char(name[i] - 'A' + 'a');
    return name;
}

// The name without ".exe" or a Winelib program's ".exe.so"; empty when it
// has neither.
string executableStem(const string& name) {
    if (endsWith(name, ".exe"))
        return name.substr(0, name.size() - 4);
    if (endsWith(name, ".exe.so"))
        return name.substr(0, name.size() - 7);
    return string();
}

bool namedAs(const string& name, const char* const* stems, size_t count) {
    string stem = executableStem(name);
    for (size_t i = 0; i < count; ++i)
        if (name == stems[i] || stem == stems[i])
            return true;
    return false;
}

const char* const powerShells[] = {"powershell", "pwsh"};
// Programs that hand (a part of) their command line to an interpreter, or
// to the shell, which may start one.
// A name is only what was seen: a program is told by what it is too
// (programimage.h, its version resource).
const char* const launchers[] = {"cmd",      "start",   "rundll32", "wineconsole", "powershell", "pwsh",
                                 "wscript",  "cscript", "mshta",    "conhost",     "explorer",   "winedbg",
                                 "runas",    "forfiles", "wmic",    "schtasks",    "pcalua",     "wsl",
                                 "bash",     "sh"};

}  // namespace

bool isCommandInterpreter(const string& program) {
    string name = programName(program);
    return name == "cmd" || name == "cmd.exe" || endsWith(name, ".bat") || endsWith(name, ".cmd");
}

bool namesLauncher(const string& word) {
    return isCommandInterpreter(word) || namedAs(programName(word), launchers, sizeof launchers / sizeof *launchers);
}

vector<string> templateWords(const string& text) {
    vector<string> words;
    string word;
    for (char c : text) {
        if (c && strchr(" \t\"',;=&|<>()", c)) {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

bool templateNamesLauncher(const string& text) {
    for (const string& word : templateWords(text))
        if (namesLauncher(word))
            return true;
    return false;
}

bool isPowerShell(const string& program) {
    return namedAs(programName(program), powerShells, sizeof powerShells / sizeof *powerShells);
}

bool takesArgumentsAsGiven(const string& program) {
    string name = programName(program);
    if (program.find('%') != string::npos || executableStem(name).empty())
        return false;
    return !namedAs(name, launchers, sizeof launchers / sizeof *launchers);
}

string commandTemplateProgram(const string& text) {
    vector<string> arguments = splitCommandArguments(text, 1);
    return arguments.empty() ? string() : arguments[0];
}

ExpandedCommand expandCommandTemplate(const string& text, const TokenLookup& lookup, const CommandReaders& readers) {
    ExpandedCommand result;
    vector<string> arguments = splitCommandArguments(text);
    bool afterOptions = false;
    for (size_t index = 0; index < arguments.size(); ++index) {
        ArgumentExpansion argument;
        if (!expandArgument(arguments[index], lookup, afterOptions, readers, argument, result)) {
            result.command.clear();
            result.shown.clear();
            return result;
        }
        afterOptions = afterOptions || arguments[index] == "--";
        bool quote = readers.interpreter && argument.separated;
        if (index) {
            result.command += ' ';
            result.shown += ' ';
        }
        result.command += quoteCommandArgument(argument.value, quote);
        result.shown += quoteCommandArgument(argument.shown, quote);
    }
    return result;
}

CommandParts splitCommand(const string& command) {
    CommandParts parts;
    if (!command.empty() && command[0] == '"') {
        size_t close = command.find('"', 1);
        if (close == string::npos) {
            parts.file = command;
            return parts;
        }
        parts.file = command.substr(1, close - 1);
        parts.parameters = command.substr(close + 1);
        return parts;
    }
    size_t blank = command.find(' ');
    if (blank == string::npos) {
        parts.file = command;
        return parts;
    }
    parts.file = command.substr(0, blank);
    parts.parameters = command.substr(blank + 1);
    return parts;
}

bool makeConfigToolCommandLine(const string& program, bool secure, uint32_t address, const string& user,
                               string& line, string& problem) {
    if (user.size() > configToolValueBytes) {
        problem = "The user name is longer than the configuration tool takes (127 bytes).";
        return false;
    }
    if (!isPlainArgumentValue(user)) {
        problem = "The user name holds a quote or a control character.";
        return false;
    }
    line = quoteCommandArgument(program) + " --quorbe " + (secure ? "y" : "n") + " " + ipToString(address) + " " +
           quoteCommandArgument(user);
    return true;
}

bool checkConfigToolPassword(const string& password, string& problem) {
    if (password.size() > configToolValueBytes) {
        problem = "The password is longer than the configuration tool takes (127 bytes).";
        return false;
    }
    for (char c : password) {
        if (c == '\n' || c == '\r' || c == '\0') {
            problem = "The password holds a line end.";
            return false;
        }
    }
    return true;
}

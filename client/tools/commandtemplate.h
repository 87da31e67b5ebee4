#pragma once
// The commands that tools run: an execute tool's command template with a
// device's values put in, split into the program and its parameters as the
// shell takes them, and the command line of the configuration tool.
//
// A template is read as a command line (base/commandarguments.h); each
// variable token within an argument is replaced by its value inside that
// argument, and every argument is quoted again, so that a value (a device
// name, a DNS name, a custom field: what a device on the network chooses)
// stays one literal argument of the program whatever it holds. What the
// program would read otherwise refuses the command instead (it is not
// built): a double quote or a control character; a character the ANSI code
// page cannot keep (a program reading its command line there would get
// another, a fullwidth quote becoming a real one); a leading "-" (an option
// to most programs) unless the value stands after "--" or inside a longer
// argument; and unless the program is known to take its arguments the C
// runtime's way, any of & | < > ^ % ! ( ), which cmd takes as its own even
// inside quotes (PowerShell's own characters too where it reads the line).
// There, an argument is quoted when a value in it holds one of cmd's
// separators (, ; =) as well.

#include "base/function.h"
#include "core/text.h"
#include "core/vector.h"

#include <stddef.h>
#include <stdint.h>

// The value of a token ("[Device.Name]": the bytes from "[" to "]"); false
// when the token names no variable (it then stays as written).
typedef function<bool(const char* token, size_t length, string& value)> TokenLookup;

struct ExpandedCommand {
    // What runs.
    string command;
    // What the log and messages show: every value replaced by its token
    // again, so that no password is written or shown.
    string shown;
    // The token whose value was refused, and why ("holds a quote or a
    // control character"...; never the value); empty when none was.
    string refused;
    string problem;
};

// Who reads the command line besides the C runtime's rules of
// base/commandarguments.h: what a value may hold follows from it.
struct CommandReaders {
    // An interpreter may read it: cmd, a launcher that hands its line on, or
    // a program not shown to take its arguments the C runtime's way.
    bool interpreter = false;
    // Why, when no word of the template names cmd or a launcher: the
    // program and what it is ("winedbg.exe may hand it to cmd: it can start
    // another program (CreateProcessW)"), added to the refusal.
    string handedOn;
    // PowerShell reads it.
    bool powershell = false;
    // The value as a program that reads its command line in the ANSI code
    // page gets it (the system's best fit included); null: not asked.
    function<string(const string& value)> ansiReading;
};

// True when the program (a path or a name, as the template has it) is
// cmd or a batch file that the shell runs through cmd.
bool isCommandInterpreter(const string& program);

// True when the word (a program's name or path, anywhere in a template)
// names cmd, a batch file or one of the launchers below by its name.
bool namesLauncher(const string& word);

// The words of a template where a program may be named: its text split at
// blanks, quotes and what stands between names in options and cmd's lines
// (, ; = & | < > ( )).
vector<string> templateWords(const string& text);

// True when any word of the template names cmd, a batch file or a
// launcher, wherever it stands.
bool templateNamesLauncher(const string& text);

// True when the program (its path as found, environment references
// expanded) is an .exe, or a Winelib program's .exe.so, and none of the
// launchers that hand their line to an interpreter (cmd, start, rundll32,
// wineconsole, powershell, pwsh, wscript, cscript, mshta, conhost,
// explorer, winedbg, runas...): by its name, such a program may take its
// arguments the C runtime's way.
bool takesArgumentsAsGiven(const string& program);

// True when the program is PowerShell (powershell, pwsh).
bool isPowerShell(const string& program);

ExpandedCommand expandCommandTemplate(const string& text, const TokenLookup& lookup,
                                      const CommandReaders& readers = CommandReaders());

// The template's program: its first argument as written.
string commandTemplateProgram(const string& text);

struct CommandParts {
    string file;
    string parameters;
};

// A command beginning with a double quote: the file is the text up to the
// next quote and the parameters all after it (a missing closing quote makes
// the whole command the file); otherwise the file is the text up to the
// first blank and the parameters the rest after it.
CommandParts splitCommand(const string& command);

// The most bytes the configuration tool takes of its address and user name
// (client/shell/configtoolcommandline.h).
enum : size_t { configToolValueBytes = 127 };

// The command line that starts `program` as the configuration tool for the
// router: the program (quoted), "--quorbe", "y" or "n", the dotted address
// and the user name, quoted. False with the reason when the user name is
// longer than the tool takes or holds a quote or a control character.
bool makeConfigToolCommandLine(const string& program, bool secure, uint32_t address, const string& user,
                               string& line, string& problem);
// False with the reason when the password cannot go on the tool's one
// line of standard input: too long, or holding a line end or NUL.
bool checkConfigToolPassword(const string& password, string& problem);

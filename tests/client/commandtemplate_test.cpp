// The commands the tools run: an execute tool's template with a device's
// values put in (each value kept inside its argument, values with quotes or
// control characters refused, the shown form without any value), the split
// into file and parameters, and the configuration tool's command line.

#include "base/commandarguments.h"
#include "client/tools/commandtemplate.h"

#include <doctest/doctest.h>

#include <map>
#include <string>
#include <vector>

namespace {

typedef std::map<std::string, std::string> Values;

ExpandedCommand expand(const std::string& text, const Values& values,
                       const CommandReaders& readers = CommandReaders()) {
    return expandCommandTemplate(
        text.c_str(),
        [&values](const char* token, size_t length, string& value) {
            auto found = values.find(std::string(token, length));
            if (found == values.end())
                return false;
            value = found->second.c_str();
            return true;
        },
        readers);
}

std::vector<std::string> arguments(const string& line) {
    std::vector<std::string> result;
    for (const string& argument : splitCommandArguments(line))
        result.push_back(argument.c_str());
    return result;
}

}  // namespace

TEST_CASE("A template's values stay inside their arguments whatever they hold") {
    const Values values = {
        {"[Device.Name]", "core router & co; rm -rf /"},
        {"[Device.FirstAddress]", "10.0.0.1"},
        {"[Device.Password]", "s3cret pass"},
        {"[Device.User]", "dom\\admin\\"},
        {"[Empty]", ""},
    };
    struct Case {
        const char* text;
        std::vector<std::string> arguments;
        const char* shown;
    };
    const Case cases[] = {
        {"ssh.exe [Device.FirstAddress]", {"ssh.exe", "10.0.0.1"}, "ssh.exe [Device.FirstAddress]"},
        {"tool.exe --name=[Device.Name] -x", {"tool.exe", "--name=core router & co; rm -rf /", "-x"},
         "tool.exe --name=[Device.Name] -x"},
        {"\"C:\\Program Files\\t.exe\" \"[Device.Name]\" [Device.User]",
         {"C:\\Program Files\\t.exe", "core router & co; rm -rf /", "dom\\admin\\"},
         "\"C:\\Program Files\\t.exe\" [Device.Name] [Device.User]"},
        {"putty -pw [Device.Password] [Device.FirstAddress]", {"putty", "-pw", "s3cret pass", "10.0.0.1"},
         "putty -pw [Device.Password] [Device.FirstAddress]"},
        {"t [Empty] [Unknown]", {"t", "", "[Unknown]"}, "t [Empty] [Unknown]"},
        {"t [[Device.FirstAddress]]", {"t", "[10.0.0.1]"}, "t [[Device.FirstAddress]]"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        ExpandedCommand command = expand(c.text, values);
        CHECK(command.refused == "");
        CHECK(arguments(command.command) == c.arguments);
        CHECK(command.shown == c.shown);
        // No value is ever written where the command is shown.
        CHECK(std::string(command.shown.c_str()).find("s3cret") == std::string::npos);
    }
}

TEST_CASE("A value with a quote or a control character refuses the command") {
    const char* const hostile[] = {"name\" & calc.exe & \"", "line\r\nbreak", "tab\there", "esc\x1b[2J"};
    for (const char* value : hostile) {
        CAPTURE(value);
        ExpandedCommand command = expand("tool.exe \"[Device.Name]\" [Device.FirstAddress]",
                                         {{"[Device.Name]", value}, {"[Device.FirstAddress]", "10.0.0.1"}});
        CHECK(command.refused == "[Device.Name]");
        CHECK(command.problem == "holds a quote or a control character");
        CHECK(command.command == "");
        CHECK(command.shown == "");
    }
}

TEST_CASE("A value that begins with a dash stands only after \"--\" or inside a longer argument") {
    struct Case {
        const char* text;
        const char* name;
        const char* refused;
    };
    const Case cases[] = {
        {"ssh.exe [Device.Name]", "-oProxyCommand=calc", "[Device.Name]"},
        {"ssh.exe \"[Device.Name]\"", "-oProxyCommand=calc", "[Device.Name]"},
        {"ssh.exe [Device.Name].log", "-x", "[Device.Name]"},
        // An empty value before it leaves the dash at the argument's start.
        {"ssh.exe [Empty][Device.Name]", "-x", "[Device.Name]"},
        {"ssh.exe -- [Device.Name]", "-oProxyCommand=calc", ""},
        {"ssh.exe --name=[Device.Name]", "-x", ""},
        {"ssh.exe x[Device.Name]", "-x", ""},
        {"ssh.exe [Device.Name]", "a-b", ""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        ExpandedCommand command = expand(c.text, {{"[Device.Name]", c.name}, {"[Empty]", ""}});
        CHECK(command.refused == c.refused);
        if (*c.refused) {
            CHECK(command.problem == "begins with \"-\", which the program would take for an option");
            CHECK(command.command == "");
        } else {
            CHECK(std::string(command.command.c_str()).find(c.name) != std::string::npos);
        }
    }
    // A value of "--" is refused itself, and opens nothing for the next.
    const Values dashed = {{"[Device.Name]", "--"}, {"[Device.FirstAddress]", "-x"}};
    CHECK(expand("t [Device.Name] [Device.FirstAddress]", dashed).refused == "[Device.Name]");
    CHECK(expand("t x[Device.Name] [Device.FirstAddress]", dashed).refused == "[Device.FirstAddress]");
}

TEST_CASE("Under cmd, a value with cmd's own characters refuses the command and its separators are quoted") {
    auto underCmd = [](const std::string& text, const Values& values) {
        CommandReaders readers;
        readers.interpreter = true;
        return expand(text, values, readers);
    };
    const char* const hostile[] = {"dmz-amp&echo>C:\\pwned.txt", "a b %USERNAME%", "a|b", "a<b", "a>b", "a^b",
                                   "!PATH!", "(a)", "a)"};
    for (const char* value : hostile) {
        CAPTURE(value);
        ExpandedCommand command = underCmd("cmd /c echo x[Device.Name]", {{"[Device.Name]", value}});
        CHECK(command.refused == "[Device.Name]");
        CHECK(command.problem == "holds one of & | < > ^ % ! ( ), which cmd reads as its own");
        CHECK(command.command == "");
        // The same value is only text to a program that is not cmd.
        CHECK(expand("tool.exe x[Device.Name]", {{"[Device.Name]", value}}).refused == "");
    }
    struct Case {
        const char* text;
        const char* value;
        const char* command;
    };
    const Case cases[] = {
        // cmd splits a batch file's arguments at , ; = and blanks.
        {"tool.bat [Device.Name] [Device.FirstAddress]", "core,west;a=b", "tool.bat \"core,west;a=b\" 10.0.0.1"},
        {"tool.bat [Device.Name]", "core west", "tool.bat \"core west\""},
        {"tool.bat --name=[Device.Name]", "core", "tool.bat --name=core"},
        // The template's own text stays as written.
        {"cmd /c echo a=b [Device.Name]", "core", "cmd /c echo a=b core"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        ExpandedCommand command = underCmd(c.text, {{"[Device.Name]", c.value}, {"[Device.FirstAddress]", "10.0.0.1"}});
        CHECK(command.refused == "");
        CHECK(command.command == c.command);
    }
}

TEST_CASE("cmd and batch files are told from other programs by their names") {
    struct Case {
        const char* program;
        bool interpreter;
    };
    const Case cases[] = {
        {"cmd", true}, {"CMD.EXE", true}, {"C:\\Windows\\System32\\cmd.exe", true}, {"tool.bat", true},
        {"Z:\\tools\\Tool.Cmd", true}, {"tool.bat.", true}, {"tool.bat . ", true}, {"/usr/bin/cmd", true},
        {"ssh.exe", false}, {"cmdtool.exe", false}, {"xcmd", false}, {"tool.bat.exe", false}, {"batch", false},
        {"", false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.program);
        CHECK(isCommandInterpreter(c.program) == c.interpreter);
    }
    CHECK(commandTemplateProgram("\"C:\\Program Files\\t.bat\" [Device.Name]") == "C:\\Program Files\\t.bat");
}

TEST_CASE("Only an .exe that is no launcher is known to take its arguments the C runtime's way") {
    struct Case {
        const char* program;
        bool asGiven;
        bool powerShell;
    };
    const Case cases[] = {
        {"C:\\tools\\ssh.exe", true, false},
        {"PING.EXE", true, false},
        {"Z:\\build\\recorder.exe.so", true, false},
        {"C:\\tools\\startup.exe", true, false},
        {"C:\\Windows\\System32\\cmd.exe", false, false},
        {"C:\\windows\\command\\start.exe", false, false},
        {"rundll32.exe", false, false},
        {"C:\\windows\\system32\\wineconsole.exe", false, false},
        {"C:\\windows\\system32\\WindowsPowerShell\\v1.0\\PowerShell.exe", false, true},
        {"pwsh.exe", false, true},
        {"pwsh", false, true},
        {"wscript.exe", false, false},
        {"CScript.exe", false, false},
        {"mshta.exe", false, false},
        {"conhost.exe", false, false},
        {"explorer.exe. ", false, false},
        {"tool.bat", false, false},
        {"tool.exe.cmd", false, false},
        {"report.txt", false, false},
        // Not found, or a reference left unexpanded: it may be anything.
        {"", false, false},
        {"%ComSpec%", false, false},
        {"C:\\%TOOLS%\\ssh.exe", false, false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.program);
        CHECK(takesArgumentsAsGiven(c.program) == c.asGiven);
        CHECK(isPowerShell(c.program) == c.powerShell);
    }
}

TEST_CASE("Where PowerShell reads the line, its own characters refuse the command as well") {
    auto run = [](const char* value, bool powerShell) {
        CommandReaders readers;
        readers.interpreter = true;
        readers.powershell = powerShell;
        return expand("powershell -c Test-Connection [Device.Name]", {{"[Device.Name]", value}}, readers);
    };
    const char* const hostile[] = {"x;calc", "$env:USERNAME", "x`ncalc", "x'+$y+'", "{calc}", "@args", "x#",
                                   "x\u2019;calc", "\u201ccalc\u201d"};
    for (const char* value : hostile) {
        CAPTURE(value);
        ExpandedCommand command = run(value, true);
        CHECK(command.refused == "[Device.Name]");
        CHECK(command.command == "");
        // What cmd alone reads them as: text.
        CHECK(run(value, false).refused == "");
    }
    CHECK(run("x;calc", true).problem ==
          "holds one of ; $ ` ' { } @ # or a typographic quote, which PowerShell reads as its own");
    CHECK(run("core-7.west", true).command == "powershell -c Test-Connection core-7.west");
}

TEST_CASE("What the ANSI code page makes of a value passes the same rules") {
    // A stand-in for the code page's best fit: the fullwidth quote and
    // hyphen-minus become real ones, a Cyrillic letter a question mark.
    auto ansi = [](const string& value) {
        std::string text = value.c_str();
        const std::pair<std::string, std::string> fits[] = {
            {"\uff02", "\""}, {"\uff0d", "-"}, {"\uff06", "&"}, {"\u0440", "?"}};
        for (const auto& fit : fits)
            for (size_t at; (at = text.find(fit.first)) != std::string::npos;)
                text.replace(at, fit.first.size(), fit.second);
        return string(text.c_str());
    };
    auto run = [&](const char* value, bool interpreter) {
        CommandReaders readers;
        readers.interpreter = interpreter;
        readers.ansiReading = ansi;
        return expand("ssh.exe [Device.Name]", {{"[Device.Name]", value}}, readers);
    };
    struct Case {
        const char* value;
        bool interpreter;
        bool refused;
    };
    const Case cases[] = {
        {"host\uff02 -oProxyCommand=calc \uff02", false, true},
        {"\uff0doProxyCommand=calc", false, true},
        {"a\uff06calc", true, true},
        // Only cmd reads "&" as its own.
        {"a\uff06calc", false, false},
        {"\u0440outer", false, false},
        {"plain-router", true, false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.value);
        CAPTURE(c.interpreter);
        ExpandedCommand command = run(c.value, c.interpreter);
        CHECK((command.refused == "[Device.Name]") == c.refused);
    }
    CHECK(run("host\uff02", false).problem ==
          "holds a character that the ANSI code page's best fit turns into a quote, a dash or one the program reads "
          "as its own");
}

TEST_CASE("A command splits into the file and its parameters as the shell takes them") {
    struct Case {
        const char* command;
        const char* file;
        const char* parameters;
    };
    const Case cases[] = {
        // The quoted program path loses its quotes; the parameters begin
        // with the blank after it.
        {"\"C:\\Program Files\\t.exe\" -a -b", "C:\\Program Files\\t.exe", " -a -b"},
        {"\"unclosed quote -a", "\"unclosed quote -a", ""},
        {"notepad.exe file.txt more", "notepad.exe", "file.txt more"},
        {"http://10.0.0.1/", "http://10.0.0.1/", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.command);
        CommandParts parts = splitCommand(c.command);
        CHECK(parts.file == c.file);
        CHECK(parts.parameters == c.parameters);
    }
}

TEST_CASE("The configuration tool's command line quotes the user and refuses what the tool cannot take") {
    string line;
    string problem;
    // 10.0.0.1 in network order.
    uint32_t address = 10u | 0u << 8 | 0u << 16 | 1u << 24;
    REQUIRE(makeConfigToolCommandLine("C:\\vesk dir\\vesk.exe", true, address, "net admin", line, problem));
    CHECK(line == "\"C:\\vesk dir\\vesk.exe\" --quorbe y 10.0.0.1 \"net admin\"");
    CHECK(arguments(line) == std::vector<std::string>{"C:\\vesk dir\\vesk.exe", "--quorbe", "y", "10.0.0.1",
                                                      "net admin"});
    REQUIRE(makeConfigToolCommandLine("vesk.exe", false, address, "", line, problem));
    CHECK(arguments(line) == std::vector<std::string>{"vesk.exe", "--quorbe", "n", "10.0.0.1", ""});
    // Much longer than the old 339-character line: no buffer to overflow,
    // the whole path is kept.
    std::string folder(600, 'd');
    REQUIRE(makeConfigToolCommandLine(("C:\\" + folder + "\\vesk.exe").c_str(), false, address,
                                      std::string(127, 'u').c_str(), line, problem));
    CHECK(arguments(line)[0] == "C:\\" + folder + "\\vesk.exe");
    CHECK(arguments(line)[4] == std::string(127, 'u'));

    const char* const refusedUsers[] = {"a\"b", "new\nline"};
    for (const char* user : refusedUsers) {
        CAPTURE(user);
        CHECK_FALSE(makeConfigToolCommandLine("vesk.exe", false, address, user, line, problem));
        CHECK(problem == "The user name holds a quote or a control character.");
    }
    CHECK_FALSE(makeConfigToolCommandLine("vesk.exe", false, address, std::string(128, 'u').c_str(), line, problem));
    CHECK(problem == "The user name is longer than the configuration tool takes (127 bytes).");

    CHECK(checkConfigToolPassword("pass word \"quoted\"", problem));
    CHECK_FALSE(checkConfigToolPassword("two\nlines", problem));
    CHECK(problem == "The password holds a line end.");
    CHECK_FALSE(checkConfigToolPassword(std::string(128, 'p').c_str(), problem));
}

TEST_CASE("A word that names cmd or a launcher anywhere in a template makes it one that cmd may read") {
    struct Case {
        const char* text;
        bool named;
    };
    const Case cases[] = {
        {"winedbg --command cont cmd /c echo [Device.Name]", true},
        {"Z:\\tools\\viewer.exe --then C:\\Windows\\System32\\CMD.EXE /c echo [Device.Name]", true},
        {"ssh.exe host \"cmd /c echo [Device.Name]\"", true},
        {"tool.exe --shell=cmd.exe [Device.Name]", true},
        {"tool.exe --run \"Z:\\my tools\\run it.bat\" [Device.Name]", true},
        {"tool.exe x,start [Device.Name]", true},
        {"tool.exe (wscript.exe.) [Device.Name]", true},
        {"tool.exe --via=pwsh [Device.Name]", true},
        {"C:\\tools\\ssh.exe -l admin [Device.Name]", false},
        {"tool.exe --command=cmdline --mode=starter [Device.Name]", false},
        {"tool.exe cmd.txt [Device.Name]", false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        CHECK(templateNamesLauncher(c.text) == c.named);
    }
    CHECK(templateWords("a \"b c\" d=e,f;g&h|i<j>k(l)m'n'") ==
          vector<string>{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n"});
}

TEST_CASE("Where a program may hand its line to cmd, the refusal says which and why") {
    CommandReaders readers;
    readers.interpreter = true;
    readers.handedOn = "\"winedbg.exe\" may hand it to cmd: it can start another program (CreateProcessW)";
    ExpandedCommand command =
        expand("winedbg.exe --command cont x [Device.Name]", {{"[Device.Name]", "x&echo.INJ>C:\\pwn.txt"}}, readers);
    CHECK(command.refused == "[Device.Name]");
    CHECK(command.problem == "holds one of & | < > ^ % ! ( ), which cmd reads as its own, and \"winedbg.exe\" may "
                             "hand it to cmd: it can start another program (CreateProcessW)");
    // Its other characters are text as before.
    CHECK(expand("winedbg.exe x [Device.Name]", {{"[Device.Name]", "core-7.west"}}, readers).command ==
          "winedbg.exe x core-7.west");
}

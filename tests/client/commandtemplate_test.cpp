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

ExpandedCommand expand(const std::string& text, const Values& values) {
    return expandCommandTemplate(text.c_str(), [&values](const char* token, size_t length, string& value) {
        auto found = values.find(std::string(token, length));
        if (found == values.end())
            return false;
        value = found->second.c_str();
        return true;
    });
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
        CHECK(command.command == "");
        CHECK(command.shown == "");
    }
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
    REQUIRE(makeConfigToolCommandLine(("C:\\" + folder + "\\vesk.exe").c_str(), false, address, std::string(127, 'u').c_str(),
                                      line, problem));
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

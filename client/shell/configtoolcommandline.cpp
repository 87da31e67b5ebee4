#include "client/shell/configtoolcommandline.h"

#include "base/commandarguments.h"

#include <string.h>

namespace {

string cut(const string& text) {
    return text.size() > configToolValueLimit ? text.substr(0, configToolValueLimit) : text;
}

}  // namespace

vector<string> configToolTokens(const string& commandLine, const char* skip) {
    // Read as the platform's programs read their command lines, so that a
    // quoted user name with blanks is one value.
    vector<string> tokens;
    for (const string& token : splitCommandArguments(commandLine, 10)) {
        if (skip && token == skip)
            continue;
        if (tokens.size() < 9)
            tokens.push_back(token);
    }
    return tokens;
}

bool parseConfigToolRequest(const string& commandLine, ConfigToolRequest& request, string& badPort) {
    vector<string> tokens = configToolTokens(commandLine, "--quorbe");
    string flag = tokens.size() > 0 ? cut(tokens[0]) : string();
    string address = tokens.size() > 1 ? cut(tokens[1]) : string();
    request.user = tokens.size() > 2 ? cut(tokens[2]) : string();
    request.secure = !flag.empty() && flag[0] == 'y';
    request.httpPort = 80;
    size_t colon = address.find(':');
    if (colon != string::npos) {
        string port = address.substr(colon + 1);
        unsigned long value = 0;
        bool good = !port.empty() && port.size() <= 5;
        for (char c : port) {
            if (c < '0' || c > '9')
                good = false;
            else
                value = value * 10 + unsigned(c - '0');
        }
        if (!good || value < 1 || value > 65535) {
            badPort = port;
            return false;
        }
        request.httpPort = uint16_t(value);
        address = address.substr(0, colon);
    }
    request.address = address;
    return true;
}

string readPasswordLine(const function<long(char*, size_t)>& read) {
    string line;
    char byte;
    for (size_t count = 0; count < 4096; ++count) {
        if (read(&byte, 1) != 1 || byte == '\n')
            break;
        line += byte;
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return cut(line);
}

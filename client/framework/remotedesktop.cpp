#include "client/framework/remotedesktop.h"

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

string trimmed(const string& text) {
    size_t first = 0;
    size_t last = text.size();
    while (first < last && isBlank(text[first]))
        ++first;
    while (last > first && isBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

}  // namespace

RemoteCommandVerdict judgeRemoteCommand(const RemoteCommandPolicy& policy, const string& command,
                                        bool encryptedSession) {
    string wanted = trimmed(command);
    if (wanted.empty())
        return RemoteCommandVerdict::empty;
    if (!policy.enabled)
        return RemoteCommandVerdict::disabled;
    if (!encryptedSession)
        return RemoteCommandVerdict::plainSession;
    for (const string& entry : policy.allowed) {
        string allowed = trimmed(entry);
        if (!allowed.empty() && allowed == wanted)
            return RemoteCommandVerdict::run;
    }
    return RemoteCommandVerdict::notListed;
}

const char* remoteCommandRefusal(RemoteCommandVerdict verdict) {
    switch (verdict) {
    case RemoteCommandVerdict::run:
        return "";
    case RemoteCommandVerdict::empty:
        return "no command";
    case RemoteCommandVerdict::disabled:
        return "commands from the server are off";
    case RemoteCommandVerdict::plainSession:
        return "the session is not encrypted";
    case RemoteCommandVerdict::notListed:
        return "the command is not on the allowed list";
    }
    return "refused";
}

void splitRemoteCommand(const string& command, string& file, string& parameters) {
    string line = trimmed(command);
    size_t end;
    if (!line.empty() && line[0] == '"') {
        size_t close = line.find('"', 1);
        if (close == string::npos) {
            file = line.substr(1);
            parameters.clear();
            return;
        }
        file = line.substr(1, close - 1);
        end = close + 1;
    } else {
        end = 0;
        while (end < line.size() && !isBlank(line[end]))
            ++end;
        file = line.substr(0, end);
    }
    parameters = trimmed(line.substr(end));
}

string remoteCommandName(const string& command) {
    string file;
    string parameters;
    splitRemoteCommand(command, file, parameters);
    size_t slash = file.find_last_of("/\\");
    return slash == string::npos ? file : file.substr(slash + 1);
}

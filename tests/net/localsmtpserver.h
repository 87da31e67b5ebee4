#pragma once
// An SMTP server of the test's own on a free loopback port: the aiosmtpd
// sink tests/net/smtpsink.py, started through the C library's system() and
// stopped when the object goes; each message it accepts is a file the test
// reads back. For the Winelib tests; it includes nothing of Win32.

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

class LocalSmtpServer {
public:
    LocalSmtpServer() : serverPort(0), pid(0) {
        char pattern[] = "/tmp/vesk-smtp-XXXXXX";
        if (mkdtemp(pattern))
            directory = pattern;
    }

    ~LocalSmtpServer() {
        stop();
        if (!directory.empty())
            system(("rm -rf '" + directory + "'").c_str());
    }

    // Starts the sink; false when it did not come up.
    bool start() {
        stop();
        if (directory.empty())
            return false;
        std::string script = scriptPath();
        if (script.empty())
            return false;
        std::string ready = directory + "/ready";
        unlink(ready.c_str());
        std::string command =
            VESK_PYTHON " '" + script + "' '" + directory + "' >'" + directory + "/log' 2>&1 &";
        if (system(command.c_str()) != 0)
            return false;
        for (int i = 0; i < 400 && pid == 0; ++i) {
            FILE* file = fopen(ready.c_str(), "r");
            if (file) {
                unsigned port = 0;
                long value = 0;
                if (fscanf(file, "%u %ld", &port, &value) == 2) {
                    serverPort = port;
                    pid = pid_t(value);
                }
                fclose(file);
            }
            if (pid == 0)
                usleep(25000);
        }
        return pid != 0;
    }

    void stop() {
        if (pid == 0)
            return;
        kill(pid, SIGTERM);
        for (int i = 0; i < 200 && kill(pid, 0) == 0; ++i)
            usleep(10000);
        pid = 0;
        serverPort = 0;
    }

    bool running() const { return pid != 0; }
    unsigned port() const { return serverPort; }

    // The n-th message accepted (from 1): "FROM <sender>", one "TO <rcpt>"
    // line per recipient, an empty line, then the text as received with
    // the dot-stuffing undone. Empty when there is none.
    std::string message(int number) const {
        std::string path = directory + "/message-" + std::to_string(number);
        FILE* file = fopen(path.c_str(), "rb");
        if (!file)
            return std::string();
        std::string content;
        char buffer[4096];
        size_t count;
        while ((count = fread(buffer, 1, sizeof buffer, file)) > 0)
            content.append(buffer, count);
        fclose(file);
        return content;
    }

private:
    // Next to this header (whose path the build gives in full), else
    // from the repository root.
    static std::string scriptPath() {
        std::string here = __FILE__;
        size_t slash = here.rfind('/');
        std::string candidates[] = {
            (slash == std::string::npos ? std::string(".") : here.substr(0, slash)) + "/smtpsink.py",
            "tests/net/smtpsink.py"};
        for (const std::string& candidate : candidates) {
            if (access(candidate.c_str(), R_OK) == 0)
                return candidate;
        }
        return std::string();
    }

    std::string directory;
    unsigned serverPort;
    pid_t pid;
};

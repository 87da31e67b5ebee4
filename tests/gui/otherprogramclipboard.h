#pragma once
// The clipboard as another program on the display sees it: xclip reading
// the text the program put there (xclip asks for UTF-8 text, which Wine
// makes from CF_UNICODETEXT), and xclip owning the clipboard with a text
// of its own, which the program then pastes. Nothing of Win32.

#include "../base/daemonprocess.h"

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

inline bool haveXclip() {
    return system("command -v xclip >/dev/null 2>&1") == 0;
}

// What xclip reads from the clipboard ("(failed)" when it could not).
inline std::string readWithXclip() {
    FILE* pipe = popen("xclip -o -selection clipboard 2>/dev/null", "r");
    if (!pipe)
        return "(failed)";
    std::string text;
    char buffer[4096];
    size_t length;
    while ((length = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        text.append(buffer, length);
    return pclose(pipe) == 0 ? text : "(failed)";
}

// xclip owning the clipboard with the text (as UTF-8) while the object
// lives; it ends by itself when another program takes the clipboard.
class XclipOwner {
public:
    explicit XclipOwner(const std::string& text) : pid(0) {
        char pattern[] = "/tmp/vesk-xclip-XXXXXX";
        if (!mkdtemp(pattern))
            return;
        directory = pattern;
        FILE* file = fopen((directory + "/text").c_str(), "wb");
        if (!file)
            return;
        fwrite(text.data(), 1, text.size(), file);
        fclose(file);
        std::string command = "xclip -i -quiet -selection clipboard " + directory +
                              "/text >/dev/null 2>&1 & echo $! >" + directory + "/pid";
        if (system(command.c_str()) == 0)
            pid = waitForPidFile(directory + "/pid", 2000);
    }
    ~XclipOwner() {
        stopProcess(pid, 100);
        if (!directory.empty())
            system(("rm -rf '" + directory + "'").c_str());
    }
    bool started() const { return pid != 0; }

private:
    std::string directory;
    pid_t pid;
};

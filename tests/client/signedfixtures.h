#pragma once
// Signed files for the tests of the update and the configuration-tool
// plug-ins, made with the project's own tool (tools/sign-package) and the
// test key of tests/client/keys, which tools/build builds into the test
// builds. Nothing of Win32.

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace signing {

inline std::string sourceRoot() {
    std::string here = __FILE__;
    return here.substr(0, here.rfind("/tests/"));
}

inline std::string testKeyPath() {
    return sourceRoot() + "/tests/client/keys/test-package-signing.key";
}

inline std::string readFile(const std::string& path) {
    std::string bytes;
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
        return bytes;
    char block[65536];
    size_t got;
    while ((got = fread(block, 1, sizeof block, file)) > 0)
        bytes.append(block, got);
    fclose(file);
    return bytes;
}

inline bool writeFile(const std::string& path, const std::string& bytes) {
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool good = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return fclose(file) == 0 && good;
}

// The test key's public half in hexadecimal.
inline std::string testPublicKey() {
    std::string text = readFile(testKeyPath() + ".pub");
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// The bytes signed by tools/sign-package with a key (the test key unless
// given); empty when the tool failed.
inline std::string sign(const char* kind, const std::string& name, const std::string& version,
                        const std::string& bytes, const std::string& key = testKeyPath()) {
    static int serial = 0;
    std::string stem = "/tmp/vesk-sign-" + std::to_string(getpid()) + "-" + std::to_string(++serial);
    if (!writeFile(stem + ".in", bytes))
        return std::string();
    std::string command = sourceRoot() + "/tools/sign-package sign " + key + " " + kind + " " + name + " " +
                          version + " " + stem + ".in " + stem + ".out >/dev/null 2>&1";
    std::string out = system(command.c_str()) == 0 ? readFile(stem + ".out") : std::string();
    unlink((stem + ".in").c_str());
    unlink((stem + ".out").c_str());
    return out;
}

// A key pair that is not the test key (a stranger's signature).
inline std::string otherKeyPath() {
    static std::string path;
    if (path.empty()) {
        std::string candidate = "/tmp/vesk-other-key-" + std::to_string(getpid());
        if (system((sourceRoot() + "/tools/sign-package keygen " + candidate + " >/dev/null 2>&1").c_str()) == 0)
            path = candidate;
    }
    return path;
}

}  // namespace signing

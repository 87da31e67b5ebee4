#pragma once
// What the self-update tests put in the test server's file store: stored
// files (the "File" rows of filestoreserver.py) and the text of an update
// manifest over the files' bytes. Nothing of Win32.

#include <openssl/evp.h>
#include <stdint.h>

#include <string>
#include <utility>
#include <vector>

namespace updates {

inline std::string toHex(const std::string& bytes) {
    static const char* const digits = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

inline std::string sha256Hex(const std::string& bytes) {
    unsigned char digest[32];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    return toHex(std::string(reinterpret_cast<const char*>(digest), length));
}

// A row of the store; `content` is a content of filestoreserver.py.
inline std::string storedFile(uint32_t id, const std::string& name, uint32_t type, const std::string& content) {
    return "{\"sys-id\": " + std::to_string(id) + ", \"sys-name\": \"" + name +
           "\", \"parentID\": -1, \"type\": " + std::to_string(type) +
           ", \"modificationTime\": 1000, \"content\": " + content + "}";
}

// The manifest's text (unsigned) for the files' names and bytes.
inline std::string manifestFor(const std::vector<std::pair<std::string, std::string>>& files) {
    std::string text = "vesk update manifest\n";
    for (const auto& file : files)
        text += sha256Hex(file.second) + " " + std::to_string(file.second.size()) + " " + file.first + "\n";
    return text;
}

}  // namespace updates

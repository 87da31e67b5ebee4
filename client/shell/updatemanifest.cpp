#include "client/shell/updatemanifest.h"

#include "client/shell/packagesignature.h"
#include "common/archivepath.h"
#include "core/platform/platform.h"
#include "common/filesystem.h"

#include <openssl/evp.h>
#include <string.h>
#include <strings.h>

const char* const updateManifestName = "vesk-update.manifest";

namespace {

const char* const firstLine = "vesk update manifest";

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool parseLine(const string& line, UpdateManifestEntry& entry) {
    vector<string> fields = line.split(' ');
    if (fields.size() != 3 || fields[0].size() != 64 || fields[1].empty() || fields[1].size() > 19)
        return false;
    for (size_t i = 0; i < 32; ++i) {
        int high = hexValue(fields[0][2 * i]);
        int low = hexValue(fields[0][2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        entry.digest[i] = (unsigned char)(high * 16 + low);
    }
    entry.size = 0;
    for (char c : fields[1]) {
        if (c < '0' || c > '9')
            return false;
        entry.size = entry.size * 10 + uint64_t(c - '0');
    }
    entry.name = fields[2];
    return isSafeUpdateFileName(entry.name);
}

}  // namespace

bool isSafeUpdateFileName(const string& name) {
    if (!isPackageText(name, 64) || name[0] == '.')
        return false;
    string path;
    return archiveEntryPath(name, path) && path == name;
}

bool parseUpdateManifest(const char* text, size_t size, vector<UpdateManifestEntry>& entries, string& error) {
    entries.clear();
    string all(text, size);
    if (memchr(text, 0, size)) {
        error = "the manifest is not text";
        return false;
    }
    all.replaceAll("\r\n", "\n");
    vector<string> lines = all.split('\n');
    if (lines.empty() || lines[0] != firstLine) {
        error = "the manifest does not begin with its title line";
        return false;
    }
    for (size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty())
            continue;
        UpdateManifestEntry entry;
        if (!parseLine(lines[i], entry)) {
            error = "the manifest has a bad line: " + lines[i].substr(0, 120);
            return false;
        }
        for (const UpdateManifestEntry& earlier : entries)
            if (strcasecmp(earlier.name.c_str(), entry.name.c_str()) == 0) {
                error = "the manifest names " + entry.name + " twice";
                return false;
            }
        entries.push_back(entry);
    }
    if (entries.empty()) {
        error = "the manifest names no file";
        return false;
    }
    return true;
}

bool fileDigest(const string& path, unsigned char digest[32], uint64_t& size) {
    platform::FileDescriptor file =
        platform::fileOpen(filesystem::hostPath(path).c_str(), platform::fileReadAccess | platform::fileBinary);
    if (file == platform::invalidFile)
        return false;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    bool good = context && EVP_DigestInit_ex(context, EVP_sha256(), nullptr) == 1;
    size = 0;
    static const size_t blockSize = 65536;
    char* block = good ? new char[blockSize] : nullptr;
    while (good) {
        long got = platform::fileRead(file, block, blockSize);
        if (got < 0)
            good = false;
        if (got <= 0)
            break;
        size += uint64_t(got);
        good = EVP_DigestUpdate(context, block, size_t(got)) == 1;
    }
    unsigned int length = 0;
    good = good && EVP_DigestFinal_ex(context, digest, &length) == 1 && length == 32;
    delete[] block;
    EVP_MD_CTX_free(context);
    platform::fileClose(file);
    return good;
}

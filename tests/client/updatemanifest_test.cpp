// The update manifest of the file-store fallback: its lines, its names
// (only plain, safe file names) and the digests of files.

#include "client/shell/updatemanifest.h"

#include "signedfixtures.h"

#include <doctest/doctest.h>

#include <string>

namespace {

const char* const digestOfAbc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

bool parse(const std::string& text, vector<UpdateManifestEntry>& entries, std::string& error) {
    string reason;
    bool good = parseUpdateManifest(text.data(), text.size(), entries, reason);
    error = reason.c_str();
    return good;
}

}  // namespace

TEST_CASE("update manifest: the files it names") {
    std::string text = std::string("vesk update manifest\r\n") + digestOfAbc + " 3 vesk.exe\r\n\r\n" + digestOfAbc +
                       " 123456789012 libcairo-2.dll\n";
    vector<UpdateManifestEntry> entries;
    std::string error;
    REQUIRE(parse(text, entries, error));
    REQUIRE(entries.size() == 2);
    CHECK(entries[0].name == "vesk.exe");
    CHECK(entries[0].size == 3);
    CHECK(entries[0].digest[0] == 0xba);
    CHECK(entries[0].digest[31] == 0xad);
    CHECK(entries[1].name == "libcairo-2.dll");
    CHECK(entries[1].size == 123456789012ull);
}

TEST_CASE("update manifest: refused manifests") {
    std::string line = std::string(digestOfAbc) + " 3 ";
    struct Case {
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"", "the manifest does not begin with its title line"},
        {line + "vesk.exe\n", "the manifest does not begin with its title line"},
        {"vesk update manifest\n", "the manifest names no file"},
        {"vesk update manifest\n" + line + "vesk.exe\n" + line + "VESK.EXE\n", "the manifest names VESK.EXE twice"},
        {"vesk update manifest\n" + line + "..\\vesk.exe\n", nullptr},
        {"vesk update manifest\n" + line + "../vesk.exe\n", nullptr},
        {"vesk update manifest\n" + line + "sub/vesk.exe\n", nullptr},
        {"vesk update manifest\n" + line + "C:vesk.exe\n", nullptr},
        {"vesk update manifest\n" + line + ".hidden\n", nullptr},
        {"vesk update manifest\n" + line + "con.dll\n", nullptr},
        {"vesk update manifest\n" + line + "a b\n", nullptr},
        {"vesk update manifest\n" + std::string(digestOfAbc).substr(1) + " 3 vesk.exe\n", nullptr},
        {"vesk update manifest\n" + std::string(digestOfAbc) + " 3x vesk.exe\n", nullptr},
        {"vesk update manifest\n" + std::string(digestOfAbc) + " 12345678901234567890 vesk.exe\n", nullptr},
        {std::string("vesk update manifest\n") + line + std::string("vesk.exe\0\n", 10), "the manifest is not text"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        vector<UpdateManifestEntry> entries;
        std::string error;
        CHECK_FALSE(parse(c.text, entries, error));
        if (c.error)
            CHECK(error == c.error);
        else
            CHECK(error.find("the manifest has a bad line") == 0);
    }
}

TEST_CASE("update manifest: the digest of a file") {
    REQUIRE(signing::writeFile("manifest-digest.txt", "abc"));
    unsigned char digest[32];
    uint64_t size = 0;
    REQUIRE(fileDigest("manifest-digest.txt", digest, size));
    CHECK(size == 3);
    CHECK(digest[0] == 0xba);
    CHECK(digest[1] == 0x78);
    CHECK(digest[31] == 0xad);
    CHECK_FALSE(fileDigest("manifest-missing.txt", digest, size));
    remove("manifest-digest.txt");
}

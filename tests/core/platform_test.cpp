// The platform seam as both builds provide it: heap block sizes, UTF
// conversion with the Win32 code-page rules, and files with text mode.

#include "core/platform/platform.h"

#include <doctest/doctest.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

namespace {

std::string scratchName(const char* tag) {
    char name[64];
    snprintf(name, sizeof name, "platform-test-%s-%d.tmp", tag, rand());
    return name;
}

std::string readAll(const char* path, unsigned flags) {
    platform::FileDescriptor fd = platform::fileOpen(path, platform::fileReadAccess | flags);
    REQUIRE(fd != platform::invalidFile);
    std::string text;
    char buffer[7];  // small, so that "\r\n" pairs straddle reads
    long got;
    while ((got = platform::fileRead(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, size_t(got));
    CHECK(got == 0);
    CHECK(platform::fileClose(fd) == 0);
    return text;
}

void writeAll(const char* path, unsigned flags, const std::string& text) {
    platform::FileDescriptor fd =
        platform::fileOpen(path, platform::fileWriteAccess | platform::fileCreate | platform::fileTruncate | flags);
    REQUIRE(fd != platform::invalidFile);
    CHECK(platform::fileWrite(fd, text.data(), text.size()) == long(text.size()));
    CHECK(platform::fileClose(fd) == 0);
}

}  // namespace

TEST_CASE("heap block size covers the request and is 0 for null") {
    CHECK(platform::heapBlockSize(nullptr) == 0);
    for (size_t n : {1, 8, 13, 100, 4096}) {
        void* block = malloc(n);
        CHECK(platform::heapBlockSize(block) >= n);
        free(block);
    }
}

TEST_CASE("UTF-8 to UTF-16 and back") {
    struct Case {
        const char* utf8;
        std::u16string utf16;
    } cases[] = {
        {"abc", u"abc"},
        {"gr\xC3\xBC\xC3\x9F", u"gr\u00FC\u00DF"},
        {"\xE2\x82\xAC", u"\u20AC"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},  // a surrogate pair
    };
    for (const Case& c : cases) {
        int bytes = int(strlen(c.utf8));
        int units = platform::utf8ToUtf16(c.utf8, bytes, nullptr, 0);
        CHECK(units == int(c.utf16.size()));
        std::u16string wide(size_t(units), u'\0');
        CHECK(platform::utf8ToUtf16(c.utf8, bytes, &wide[0], units) == units);
        CHECK(wide == c.utf16);
        int back = platform::utf16ToUtf8(wide.data(), units, nullptr, 0);
        CHECK(back == bytes);
        std::string narrow(size_t(back), '\0');
        CHECK(platform::utf16ToUtf8(wide.data(), units, &narrow[0], back) == back);
        CHECK(narrow == c.utf8);
    }
}

TEST_CASE("UTF conversion counts the terminator with length -1 and fails on a short buffer") {
    CHECK(platform::utf8ToUtf16("ab", -1, nullptr, 0) == 3);
    char16_t small[2];
    CHECK(platform::utf8ToUtf16("abc", 3, small, 2) == 0);
    CHECK(platform::utf16ToUtf8(u"ab", -1, nullptr, 0) == 3);
}

TEST_CASE("malformed UTF-8 becomes U+FFFD") {
    char16_t wide[8];
    int units = platform::utf8ToUtf16("a\xFF" "b", 3, wide, 8);
    REQUIRE(units == 3);
    CHECK(wide[0] == u'a');
    CHECK(wide[1] == 0xFFFD);
    CHECK(wide[2] == u'b');
}

TEST_CASE("text mode writes CR LF and reads it back as LF; binary mode keeps bytes") {
    std::string path = scratchName("text");
    writeAll(path.c_str(), 0, "one\ntwo\n\nlone\rcr\n");
    CHECK(readAll(path.c_str(), platform::fileBinary) == "one\r\ntwo\r\n\r\nlone\rcr\r\n");
    CHECK(readAll(path.c_str(), 0) == "one\ntwo\n\nlone\rcr\n");
    writeAll(path.c_str(), platform::fileBinary, "a\r\nb\n");
    CHECK(readAll(path.c_str(), platform::fileBinary) == "a\r\nb\n");
    remove(path.c_str());
}

TEST_CASE("a CR LF pair split across reads of one byte") {
    std::string path = scratchName("split");
    writeAll(path.c_str(), platform::fileBinary, "x\r\ny\r");
    platform::FileDescriptor fd = platform::fileOpen(path.c_str(), platform::fileReadAccess);
    REQUIRE(fd != platform::invalidFile);
    std::string text;
    char byte;
    while (platform::fileRead(fd, &byte, 1) == 1)
        text += byte;
    platform::fileClose(fd);
    CHECK(text == "x\ny\r");
    remove(path.c_str());
}

TEST_CASE("append mode writes at the end; seek and reopen") {
    std::string path = scratchName("append");
    writeAll(path.c_str(), platform::fileBinary, "head");
    platform::FileDescriptor fd = platform::fileOpen(
        path.c_str(), platform::fileWriteAccess | platform::fileCreate | platform::fileAppend | platform::fileBinary);
    REQUIRE(fd != platform::invalidFile);
    CHECK(platform::fileSeek(fd, 0, 0) == 0);
    CHECK(platform::fileWrite(fd, "tail", 4) == 4);
    CHECK(platform::fileSeek(fd, 0, 2) == 8);
    platform::fileClose(fd);
    CHECK(readAll(path.c_str(), platform::fileBinary) == "headtail");
    remove(path.c_str());
}

TEST_CASE("a file opened by its host path is the same file, with text mode and append; a failure sets the last error") {
    // The working folder is the same to both: a relative name is a Unix
    // path too.
    std::string path = scratchName("host");
    writeAll(path.c_str(), platform::fileHostPath, "one\ntwo\n");
    CHECK(readAll(path.c_str(), platform::fileBinary) == "one\r\ntwo\r\n");
    CHECK(readAll(path.c_str(), platform::fileHostPath) == "one\ntwo\n");
    platform::FileDescriptor fd = platform::fileOpen(path.c_str(), platform::fileWriteAccess | platform::fileAppend |
                                                                       platform::fileBinary | platform::fileHostPath);
    REQUIRE(fd != platform::invalidFile);
    CHECK(platform::fileWrite(fd, "end", 3) == 3);
    CHECK(platform::fileSeek(fd, 0, 1) == 13);
    CHECK(platform::fileClose(fd) == 0);
    CHECK(readAll(path.c_str(), platform::fileBinary) == "one\r\ntwo\r\nend");
    remove(path.c_str());
    platform::setLastError(0);
    CHECK(platform::fileOpen("no-such-folder-here/x.txt", platform::fileReadAccess | platform::fileHostPath) ==
          platform::invalidFile);
    // ENOENT and ERROR_FILE_NOT_FOUND are both 2.
    CHECK(platform::lastError() == 2);
}

TEST_CASE("opening a missing file fails; closing a bad descriptor fails") {
    CHECK(platform::fileOpen("no-such-folder-here/x.txt", platform::fileReadAccess) == platform::invalidFile);
    CHECK(platform::fileOpen("no-such-folder-here/x.txt", platform::fileWriteAccess | platform::fileCreate) ==
          platform::invalidFile);
    CHECK(platform::fileClose(12345) == -1);
    CHECK(platform::fileRead(-1, nullptr, 0) == -1);
}

TEST_CASE("semaphore: taken, then timeout, then released") {
    platform::SemaphoreHandle semaphore = platform::semaphoreCreate(1, 1);
    REQUIRE(semaphore != 0);
    CHECK(platform::semaphoreWait(semaphore, 0) == platform::waitTaken);
    CHECK(platform::semaphoreWait(semaphore, 0) == platform::waitTimeout);
    CHECK(platform::semaphoreWait(semaphore, 10) == platform::waitTimeout);
    CHECK(platform::semaphoreRelease(semaphore));
    CHECK(platform::semaphoreWait(semaphore, platform::waitForever) == platform::waitTaken);
    platform::semaphoreRelease(semaphore);
    platform::semaphoreClose(semaphore);
}

TEST_CASE("the fatal hook sees the reason and lets the caller go on") {
    static const char* seen;
    seen = nullptr;
    platform::FatalHook old = platform::setFatalHook([](const char* reason) { seen = reason; });
    CHECK(platform::fatalUnlessHooked("test reason"));
    CHECK(seen != nullptr);
    CHECK(strcmp(seen, "test reason") == 0);
    platform::setFatalHook(old);
}

TEST_CASE("error text of a known code is not empty") {
    char text[256];
    platform::setLastError(2);  // file not found on both platforms
    CHECK(platform::lastError() == 2);
    CHECK(platform::errorText(2, text, sizeof text) > 0);
    CHECK(strlen(text) > 0);
}

TEST_CASE("a semaphore is never released past its maximum") {
    platform::SemaphoreHandle semaphore = platform::semaphoreCreate(1, 1);
    REQUIRE(semaphore != 0);
    CHECK_FALSE(platform::semaphoreRelease(semaphore));
    CHECK(platform::semaphoreWait(semaphore, 0) == platform::waitTaken);
    CHECK(platform::semaphoreRelease(semaphore));
    CHECK_FALSE(platform::semaphoreRelease(semaphore));
    platform::semaphoreClose(semaphore);
}

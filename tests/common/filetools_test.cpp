// The file tools over real folders in the test's working folder: trees made,
// copied, moved and deleted, listings, sizes and file kinds.

#include "common/filesystem.h"
#include "common/filetools.h"
#include "common/filetype.h"

#include "core/filestream.h"
#include "core/refptr.h"

#include <doctest/doctest.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

void writeText(const string& path, const std::string& text) {
    ofstream file(filesystem::hostPath(path), ios::out | ios::binary);
    REQUIRE(!file.fail());
    file.write(text.data(), text.size());
    file.close();
    REQUIRE(!file.fail());
}

std::string readText(const string& path) {
    ifstream file(filesystem::hostPath(path), ios::in | ios::binary);
    std::string text;
    if (file.fail())
        return "<missing>";
    char chunk[512];
    size_t got;
    while ((got = file.rdbuf()->xsgetn(chunk, sizeof chunk)) > 0)
        text.append(chunk, got);
    return text;
}

std::vector<std::string> listing(const RefPtr<DirectoryIterator>& iterator) {
    std::vector<std::string> names;
    for (string name = iterator->next(); !name.empty(); name = iterator->next())
        names.push_back(name.c_str());
    std::sort(names.begin(), names.end());
    return names;
}

// A fresh folder of its own for each test.
string scratch(const char* tag) {
    string folder = string("filetools-") + tag;
    deleteNode(folder);
    REQUIRE(createDirectory(folder));
    return folder + "\\";
}

}  // namespace

TEST_CASE("createDirectoryParents makes every missing folder and stops at a file") {
    string root = scratch("parents");
    CHECK(createDirectoryParents(root + "a\\b\\c"));
    CHECK(isDirectory(root + "a\\b\\c"));
    CHECK(createDirectoryParents(root + "a\\b\\c\\"));  // existing, trailing separator
    writeText(root + "a\\file", "x");
    CHECK_FALSE(createDirectoryParents(root + "a\\file\\d"));
    CHECK_FALSE(fileExists(root + "a\\file\\d"));
    CHECK(deleteNode(root));
}

TEST_CASE("existence, kind and size") {
    string root = scratch("tests");
    CHECK(fileExists(root));
    CHECK(isDirectory(root));
    CHECK(isDirectoryEmpty(root));
    CHECK(getFileSize(root + "missing") == ~uint64_t(0));
    CHECK_FALSE(fileExists(root + "missing"));
    writeText(root + "data", std::string(1000, 'z'));
    CHECK(getFileSize(root + "data") == 1000);
    CHECK(fileExists(root + "data"));
    CHECK_FALSE(isDirectory(root + "data"));
    CHECK_FALSE(isDirectoryEmpty(root));
    CHECK(createDirectory(root + "data2"));
    CHECK(createDirectory(root + "data2"));   // already a folder
    CHECK_FALSE(createDirectory(root + "data"));  // a file is in the way
    CHECK(deleteNode(root));
}

TEST_CASE("deleting what is not there succeeds and deletes nothing") {
    string root = scratch("nothing");
    writeText(root + "keep", "k");
    CHECK(deleteNode(root + "absent"));
    CHECK(deleteFile(root + "absent"));
    CHECK(deleteDirectory(root + "absent"));
    CHECK(readText(root + "keep") == "k");
    CHECK_FALSE(clearDirectory(""));
    CHECK(deleteNode(root));
    CHECK_FALSE(fileExists(root));
}

TEST_CASE("a tree is copied, moved and deleted whole") {
    string root = scratch("tree");
    REQUIRE(createDirectoryParents(root + "source\\inner\\deep"));
    writeText(root + "source\\top.txt", "top");
    writeText(root + "source\\inner\\mid.bin", std::string("\0\1\2\r\n", 5));
    writeText(root + "source\\inner\\deep\\leaf", std::string(70000, 'q'));

    CHECK(copyNode(root + "source", root + "copy"));
    CHECK(readText(root + "copy\\top.txt") == "top");
    CHECK(readText(root + "copy\\inner\\mid.bin") == std::string("\0\1\2\r\n", 5));
    CHECK(getFileSize(root + "copy\\inner\\deep\\leaf") == 70000);
    CHECK(readText(root + "source\\top.txt") == "top");

    CHECK(moveNode(root + "copy", root + "moved"));
    CHECK_FALSE(fileExists(root + "copy"));
    CHECK((readText(root + "moved\\inner\\deep\\leaf") == std::string(70000, 'q')));

    writeText(root + "single", "one");
    CHECK(copyFile(root + "single", root + "moved\\top.txt"));  // replaces
    CHECK(readText(root + "moved\\top.txt") == "one");

    CHECK(clearDirectory(root + "moved"));
    CHECK(isDirectory(root + "moved"));
    CHECK(isDirectoryEmpty(root + "moved"));
    CHECK(deleteNode(root + "source"));
    CHECK_FALSE(fileExists(root + "source"));
    CHECK(deleteNode(root));
}

TEST_CASE("copying a missing file fails") {
    string root = scratch("copyfail");
    CHECK_FALSE(copyFile(root + "absent", root + "target"));
    CHECK_FALSE(fileExists(root + "target"));
    CHECK(deleteNode(root));
}

TEST_CASE("listings, plain and filtered") {
    string root = scratch("listing");
    for (const char* name : {"vesk1.00000001.1.tmp", "other.txt", "vesk-notes.tmp.bak", "b"})
        writeText(root + name, "x");
    REQUIRE(createDirectory(root + "sub"));
    CHECK(listing(createDirectoryIterator(root)) ==
          std::vector<std::string>{"b", "other.txt", "sub", "vesk-notes.tmp.bak", "vesk1.00000001.1.tmp"});
    // Without the trailing separator too.
    CHECK(listing(createDirectoryIterator(string("filetools-listing"))).size() == 5);
    CHECK(listing(createFilteredDirectoryIterator(root, "vesk.*\\.tmp")) ==
          std::vector<std::string>{"vesk-notes.tmp.bak", "vesk1.00000001.1.tmp"});
    CHECK(listing(createFilteredDirectoryIterator(root, "(")).empty());  // an invalid pattern lists nothing
    CHECK(listing(createDirectoryIterator(root + "absent")).empty());
    CHECK(deleteNode(root));
}

TEST_CASE("deleting a link deletes the link, never what it points to") {
    string root = scratch("links");
    string outside = scratch("links-outside");
    writeText(outside + "precious", "keep me");
    REQUIRE(createDirectory(root + "tree"));
    // The link is made with the host's call: the test's working folder is
    // the same for the host and the program.
    REQUIRE(symlink("../../filetools-links-outside", "filetools-links/tree/link") == 0);
    CHECK(fileExists(root + "tree\\link"));
    REQUIRE(symlink("../../filetools-links-outside/precious", "filetools-links/tree/file-link") == 0);
    CHECK(deleteNode(root + "tree"));
    CHECK(readText(outside + "precious") == "keep me");
    CHECK_FALSE(fileExists(root + "tree"));
    CHECK(deleteNode(root));
    CHECK(deleteNode(outside));
}

TEST_CASE("file kinds by extension, case-sensitive, and folders first") {
    struct Case {
        const char* path;
        FileType type;
        FileType full;
    } cases[] = {
        {"picture.png", FileType::image, FileType::image},
        {"picture.PNG", FileType::unknown, FileType::unknown},
        {"a.jpeg", FileType::image, FileType::image},
        {"ring.wav", FileType::sound, FileType::sound},
        {"server.pem", FileType::certificate, FileType::certificate},
        {"backup.xml", FileType::unknown, FileType::backup},
        {"events.log", FileType::unknown, FileType::log},
        {"plugin.qzv", FileType::package, FileType::package},
        {"archive.tar.gz", FileType::unknown, FileType::compressed},
        {"update.tgz", FileType::unknown, FileType::tgz},
        {"setup.exe", FileType::unknown, FileType::executable},
        {"run.bat", FileType::unknown, FileType::executable},
        {"IF-MIB.mib", FileType::mib, FileType::mib},
        {"readme.txt", FileType::mib, FileType::mib},
        {"manual.pdf", FileType::pdf, FileType::pdf},
        {"face.ttf", FileType::font, FileType::font},
        {"noextension", FileType::unknown, FileType::unknown},
        {"png", FileType::image, FileType::image},  // no dot: the whole path is the extension
    };
    for (const Case& c : cases) {
        CAPTURE(c.path);
        CHECK(getFileType(c.path) == c.type);
        CHECK(getFileTypeFull(c.path) == c.full);
    }
    string root = scratch("kinds");
    REQUIRE(createDirectory(root + "folder.png"));
    CHECK(getFileType(root + "folder.png") == FileType::directory);
    CHECK(getFileTypeFull(root + "folder.xml") == FileType::backup);  // missing: by name
    CHECK(choiceName(fileTypeChoices, uint32_t(FileType::directory)) == string("directory"));
    CHECK(choiceName(fileTypeChoices, uint32_t(FileType::ps)) == string("ps"));
    CHECK(choiceName(fileTypeChoices, uint32_t(FileType::tgz)) == string());
    CHECK(deleteNode(root));
}

TEST_CASE("a file written natively by its Unix name is the file the file tools see, and the host calls see links") {
    string root = scratch("native");
    string path = root + "native.bin";
    CHECK_FALSE(filesystem::unixPath(path).empty());
    platform::FileDescriptor fd = filesystem::openFileNatively(path,
        platform::fileWriteAccess | platform::fileCreate | platform::fileTruncate | platform::fileBinary);
    REQUIRE(fd != platform::invalidFile);
    CHECK(platform::fileWrite(fd, "bytes\n", 6) == 6);
    CHECK(platform::fileClose(fd) == 0);
    CHECK(readText(path) == "bytes\n");
    CHECK(getFileSize(path) == 6);
    string host = filesystem::unixPath(root);
    if (host.back() != '/')
        host += '/';
    CHECK(filesystem::host::nodeBits(host + "native.bin") == filesystem::nodeExists);
    CHECK(filesystem::host::nodeBits(host) == (filesystem::nodeExists | filesystem::nodeDirectory));
    CHECK(filesystem::host::nodeBits(host + "missing") == 0);
    REQUIRE(symlink("native.bin", (host + "link").c_str()) == 0);
    CHECK(filesystem::host::nodeBits(host + "link") == (filesystem::nodeExists | filesystem::nodeLink));
    CHECK(filesystem::host::removeFile(host + "link"));
    CHECK(fileExists(path));
    CHECK(filesystem::host::makeDirectory(host + "made"));
    CHECK(isDirectory(root + "made"));
    CHECK_FALSE(filesystem::host::makeDirectory(host + "made"));
    deleteNode(root);
}

TEST_CASE("the program's folders end with a separator and exist") {
    string exe = getExeDirectory();
    REQUIRE(!exe.empty());
    CHECK(exe.back() == '\\');
    CHECK(isDirectory(exe));
    string data = getDataDirectory();
    CHECK(data == exe + "data\\");
    CHECK(isDirectory(data));
    CHECK(getFilesDirectory() == data + "files\\");
    CHECK(isDirectory(getFilesDirectory()));
    string temp = getTempDirectory();
    REQUIRE(!temp.empty());
    CHECK(temp.back() == '\\');
    CHECK(temp[temp.size() - 2] != '\\');
    CHECK(isDirectory(temp));
    string current = getCurrentDirectory();
    REQUIRE(!current.empty());
    CHECK(current.back() == '\\');
    CHECK(setCurrentDirectory(current));
    CHECK_FALSE(setCurrentDirectory(current + "absent-folder"));
    CHECK(getCurrentDirectory() == current);
}

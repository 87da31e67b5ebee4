// The archive reader: entries, sizes, checksums and types, hostile names that
// must never leave the target folder, and gzip faults that must fail the
// unpack. Archives are built in memory here; natively, archives written by
// python's tarfile and GNU tar are read as well.

#include "common/tarreader.h"

#include "archivefixtures.h"
#include "common/archivepath.h"
#include "common/archivesink.h"
#include "common/filesystem.h"
#include "common/filetools.h"
#include "common/gzipstream.h"
#include "filestream.h"
#include "refptr.h"

#include <doctest/doctest.h>

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

namespace {

using fixtures::Entry;

// Keeps what the reader hands over.
class RecordingSink : public ArchiveSink {
public:
    bool makeDirectory(const string& path) override {
        folders.push_back(path.c_str());
        return true;
    }
    bool openFile(const string& path) override {
        current = path.c_str();
        files[current].clear();
        order.push_back(current);
        return true;
    }
    bool writeFile(const char* bytes, size_t count) override {
        files[current].append(bytes, count);
        writes.push_back(count);
        return true;
    }
    bool closeFile() override { return true; }

    std::vector<std::string> folders;
    std::map<std::string, std::string> files;
    std::vector<std::string> order;
    std::vector<size_t> writes;
    std::string current;
};

struct Unpacked {
    bool ok;
    RecordingSink sink;
    unsigned skipped;
};

Unpacked unpackTar(const std::string& tar) {
    Unpacked result;
    fixtures::MemoryBuffer input(tar, 700);
    TarReader reader(&input, result.sink, "test: ");
    result.ok = reader.unpack();
    result.skipped = reader.skippedEntries();
    return result;
}

Unpacked unpackTgz(const std::string& gz) {
    Unpacked result;
    fixtures::MemoryBuffer input(gz, 5000);
    if (!readGzipHeader(input)) {
        result.ok = false;
        return result;
    }
    inflate_inbuf inflater(&input);
    TarReader reader(&inflater, result.sink, "test: ", &inflater);
    result.ok = reader.unpack();
    result.skipped = reader.skippedEntries();
    return result;
}

void writeBytes(const string& path, const std::string& bytes) {
    ofstream file(filesystem::hostPath(path), ios::out | ios::binary);
    file.write(bytes.data(), bytes.size());
    file.close();
    REQUIRE(!file.fail());
}

std::string readBytes(const string& path) {
    ifstream file(filesystem::hostPath(path), ios::in | ios::binary);
    if (file.fail())
        return "<missing>";
    std::string text;
    char chunk[4096];
    size_t got;
    while ((got = file.rdbuf()->xsgetn(chunk, sizeof chunk)) > 0)
        text.append(chunk, got);
    return text;
}

std::vector<std::string> namesIn(const string& folder) {
    std::vector<std::string> names;
    RefPtr<DirectoryIterator> iterator = createDirectoryIterator(folder);
    for (string name = iterator->next(); !name.empty(); name = iterator->next())
        names.push_back(name.c_str());
    return names;
}

string scratch(const char* tag) {
    string folder = string("tar-") + tag;
    deleteNode(folder);
    REQUIRE(createDirectory(folder));
    return folder + "\\";
}

}  // namespace

TEST_CASE("files and folders are unpacked with their exact sizes") {
    std::string data1000 = fixtures::text(1000, 1), data512 = fixtures::text(512, 2), big = fixtures::text(200000, 3);
    std::string tar = fixtures::folder("top/") + fixtures::file("top/a.txt", data1000) +
                      fixtures::file("top/b.bin", data512) + fixtures::file("top/empty", "") +
                      fixtures::file("top/sub/big", big) + fixtures::endMarker();
    Unpacked result = unpackTar(tar);
    CHECK(result.ok);
    CHECK(result.sink.folders == std::vector<std::string>{"top"});
    CHECK(result.sink.order == std::vector<std::string>{"top\\a.txt", "top\\b.bin", "top\\empty", "top\\sub\\big"});
    CHECK((result.sink.files["top\\a.txt"] == data1000));
    CHECK((result.sink.files["top\\b.bin"] == data512));
    CHECK(result.sink.files["top\\empty"].empty());
    CHECK((result.sink.files["top\\sub\\big"] == big));
}

TEST_CASE("the end marker is optional, and what follows the data is read on") {
    std::string tar = fixtures::file("a", "1") + fixtures::file("b", "2");
    CHECK(unpackTar(tar).ok);
    CHECK(unpackTar(tar + fixtures::endMarker()).ok);
    Unpacked more = unpackTar(tar + std::string(512, '\0') + fixtures::file("c", "3") + fixtures::endMarker());
    CHECK(more.ok);
    CHECK(more.sink.order.size() == 3);
    CHECK(unpackTar("").ok);
}

TEST_CASE("headers: short blocks, checksums and sizes") {
    std::string good = fixtures::file("a", "data");
    CHECK_FALSE(unpackTar(good.substr(0, 300)).ok);                 // a short header
    CHECK_FALSE(unpackTar(good.substr(0, 512 + 100)).ok);           // a short data block
    CHECK_FALSE(unpackTar(fixtures::file("a", std::string(1000, 'x')).substr(0, 1024)).ok);

    Entry wrongSum;
    wrongSum.name = "a";
    wrongSum.data = "x";
    wrongSum.checksumDelta = 1;
    CHECK_FALSE(unpackTar(fixtures::entry(wrongSum)).ok);

    // Non-ASCII names: POSIX tools sum unsigned bytes, old ones signed bytes.
    for (bool signedSum : {false, true}) {
        Entry name;
        name.name = "gr\xC3\xBC\xC3\x9F.txt";
        name.data = "umlaut";
        name.signedChecksum = signedSum;
        Unpacked result = unpackTar(fixtures::entry(name));
        CHECK(result.ok);
        CHECK(result.sink.files["gr\xC3\xBC\xC3\x9F.txt"] == "umlaut");
    }

    for (const char* size : {"0000000001x", "", "       ", "\x80\x00\x00\x00", "-0000000001"}) {
        Entry badSize;
        badSize.name = "a";
        badSize.sizeText = size;
        CAPTURE(size);
        CHECK_FALSE(unpackTar(fixtures::entry(badSize)).ok);
    }
    Entry spaced;
    spaced.name = "a";
    spaced.data = "12345";
    spaced.sizeText = "    5 ";
    CHECK(unpackTar(fixtures::entry(spaced)).sink.files["a"] == "12345");
}

TEST_CASE("other entry types are skipped together with their data") {
    Entry symlink;
    symlink.name = "escape";
    symlink.type = '2';
    symlink.linkName = "/etc";
    Entry hardlink;
    hardlink.name = "hard";
    hardlink.type = '1';
    hardlink.linkName = "/etc/passwd";
    Entry device;
    device.name = "dev";
    device.type = '3';
    Entry fifo;
    fifo.name = "fifo";
    fifo.type = '6';
    Entry vendor;  // an unknown type with data that looks like a header
    vendor.name = "vendor";
    vendor.type = 'V';
    vendor.data = fixtures::file("planted", "should not appear");
    Entry global;
    global.name = "pax_global_header";
    global.type = 'g';
    global.data = "20 comment=ignored\n";
    std::string tar = fixtures::entry(symlink) + fixtures::entry(hardlink) + fixtures::entry(device) +
                      fixtures::entry(fifo) + fixtures::entry(vendor) + fixtures::entry(global) +
                      fixtures::file("escape/passwd", "inside the target") + fixtures::endMarker();
    Unpacked result = unpackTar(tar);
    CHECK(result.ok);
    CHECK(result.skipped == 6);
    CHECK(result.sink.order == std::vector<std::string>{"escape\\passwd"});
    CHECK(result.sink.files.count("planted") == 0);
}

TEST_CASE("long names: ustar prefix, GNU long-name entries and pax paths") {
    std::string deep = "d1234567890/d1234567890/d1234567890/d1234567890/d1234567890/d1234567890/d1234567890/d123456789";
    Entry prefixed;
    prefixed.prefix = deep;
    prefixed.name = "file-in-deep-folder.txt";
    prefixed.data = "prefixed";
    Entry gnuPrefixIgnored;  // the GNU magic keeps other data at that offset
    gnuPrefixIgnored.gnuMagic = true;
    gnuPrefixIgnored.prefix = "not-a-prefix";
    gnuPrefixIgnored.name = "gnu.txt";
    gnuPrefixIgnored.data = "gnu";
    std::string longName = deep + "/" + std::string(150, 'n');
    std::string tar = fixtures::entry(prefixed) + fixtures::entry(gnuPrefixIgnored) + fixtures::gnuLongName(longName) +
                      fixtures::file("truncated-name", "long gnu") + fixtures::pax("path", longName + ".pax") +
                      fixtures::file("truncated-pax", "long pax") + fixtures::file("plain", "plain") +
                      fixtures::endMarker();
    Unpacked result = unpackTar(tar);
    CHECK(result.ok);
    std::string deepPath = deep;
    for (char& c : deepPath)
        if (c == '/')
            c = '\\';
    CHECK(result.sink.files[deepPath + "\\file-in-deep-folder.txt"] == "prefixed");
    CHECK(result.sink.files["gnu.txt"] == "gnu");
    std::string longPath = deepPath + "\\" + std::string(150, 'n');
    CHECK(result.sink.files[longPath] == "long gnu");
    CHECK(result.sink.files[longPath + ".pax"] == "long pax");
    CHECK(result.sink.files["plain"] == "plain");  // the long name applied to one entry only
    CHECK(result.sink.files.size() == 4 + 1);

    Entry badPax;
    badPax.name = "PaxHeaders/x";
    badPax.type = 'x';
    badPax.data = "99 path=x\n";
    CHECK_FALSE(unpackTar(fixtures::entry(badPax) + fixtures::file("a", "a")).ok);
}

TEST_CASE("entry names are checked before anything is written") {
    struct Case {
        const char* name;
        const char* path;  // null: refused
    } cases[] = {
        {"a/b/c.txt", "a\\b\\c.txt"},
        {"./a//b/./c", "a\\b\\c"},
        {"a\\b", "a\\b"},
        {"../evil", nullptr},
        {"a/../../evil", nullptr},
        {"a/..", nullptr},
        {"..\\evil", nullptr},
        {"a\\..\\..\\evil", nullptr},
        {"/etc/passwd", nullptr},
        {"\\windows\\evil", nullptr},
        {"C:evil", nullptr},
        {"C:\\evil", nullptr},
        {"C:/evil", nullptr},
        {"a/file:stream", nullptr},
        {"a/.. /evil", nullptr},
        {"a/... /evil", nullptr},
        {"a/name.", nullptr},
        {"a/CON", nullptr},
        {"nul.txt", nullptr},
        {"a/COM1.log", nullptr},
        {"a/b?c", nullptr},
        {"a/b\x01", nullptr},
        {"...x", "...x"},
        {"a/.hidden", "a\\.hidden"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        string path;
        bool ok = archiveEntryPath(c.name, path);
        CHECK(ok == (c.path != nullptr));
        if (c.path)
            CHECK(path == c.path);
        else
            CHECK(path.empty());
    }
    string path;
    CHECK(archiveEntryPath("./", path));
    CHECK(path.empty());
}

TEST_CASE("a hostile archive fails and writes nothing outside the target") {
    const char* hostile[] = {"../evil-dotdot", "inner/../../evil-nested", "..\\evil-backslash",
                             "/tmp/vesk-test-evil-absolute", "C:evil-drive", "C:\\evil-drive-root",
                             "inner/.. /evil-blank", "CON", "inner/nul.txt"};
    for (const char* name : hostile) {
        CAPTURE(name);
        for (bool folder : {false, true}) {
            string root = scratch("hostile");
            string target = root + "target\\";
            REQUIRE(createDirectory(target));
            string archive = root + "archive.tar";
            Entry e;
            e.name = name;
            e.type = folder ? '5' : '0';
            e.data = folder ? "" : "evil";
            writeBytes(archive, fixtures::file("good.txt", "good") + fixtures::entry(e) + fixtures::endMarker());
            CHECK_FALSE(untar(archive, target, false, UntarProgress()));
            CHECK(readBytes(target + "good.txt") == "good");  // what came before stays
            CHECK(namesIn(root).size() == 2);                  // target and archive only
            CHECK(namesIn(target) == std::vector<std::string>{"good.txt"});
            CHECK_FALSE(fileExists("evil-dotdot"));
            CHECK_FALSE(fileExists("\\tmp\\vesk-test-evil-absolute"));
            CHECK_FALSE(fileExists("C:evil-drive"));
        }
    }
    CHECK(deleteNode("tar-hostile"));
}

TEST_CASE("untar writes files and folders and replaces a file by a folder") {
    string root = scratch("untar");
    string target = root + "target";  // no trailing separator
    REQUIRE(createDirectoryParents(target + "\\was-a-file"));
    REQUIRE(deleteNode(target + "\\was-a-file"));
    writeBytes(target + "\\was-a-file", "old");
    writeBytes(target + "\\overwritten", "old content that is longer");
    std::string big = fixtures::text(150000, 7);
    std::string tar = fixtures::folder("was-a-file/") + fixtures::file("was-a-file/inside", "in") +
                      fixtures::file("overwritten", "new") + fixtures::file("deep/er/big.bin", big) +
                      fixtures::file("empty", "") + fixtures::folder("./") + fixtures::endMarker();
    writeBytes(root + "plain.tar", tar);
    std::vector<std::string> progress;
    UntarProgress record = [&progress](const string& text) { progress.push_back(text.c_str()); };
    CHECK(untar(root + "plain.tar", target, false, record));
    CHECK(isDirectory(target + "\\was-a-file"));
    CHECK(readBytes(target + "\\was-a-file\\inside") == "in");
    CHECK(readBytes(target + "\\overwritten") == "new");
    CHECK((readBytes(target + "\\deep\\er\\big.bin") == big));
    CHECK(getFileSize(target + "\\empty") == 0);
    REQUIRE(!progress.empty());
    CHECK(progress.back() == "100% complete");
    for (size_t i = 1; i < progress.size(); ++i)
        CHECK(atoi(progress[i - 1].c_str()) < atoi(progress[i].c_str()));

    // The same archive compressed, with a stored name in its header.
    fixtures::GzipOptions named;
    named.storedName = "update.tar";
    writeBytes(root + "update.tgz", fixtures::gzip(tar, named));
    CHECK(untar(root + "update.tgz", root + "from-tgz\\", true, UntarProgress()));
    CHECK((readBytes(root + "from-tgz\\deep\\er\\big.bin") == big));

    CHECK_FALSE(untar(root + "missing.tgz", root + "nothing\\", true, UntarProgress()));
    CHECK_FALSE(fileExists(root + "nothing"));
    CHECK(deleteNode(root));
}

TEST_CASE("links left in the target are replaced, never written through") {
    string root = scratch("leftlinks");
    string target = root + "target\\";
    REQUIRE(createDirectoryParents(target));
    REQUIRE(createDirectory(root + "outside"));
    writeBytes(root + "outside\\victim", "untouched");
    // Links made with the host's call, relative to the working folder.
    REQUIRE(symlink("../outside", "tar-leftlinks/target/folder-link") == 0);
    REQUIRE(symlink("../outside/victim", "tar-leftlinks/target/file-link") == 0);
    REQUIRE(symlink("../outside", "tar-leftlinks/target/dir-entry-link") == 0);
    std::string tar = fixtures::file("folder-link/victim", "new") + fixtures::file("file-link", "new") +
                      fixtures::folder("dir-entry-link/") + fixtures::file("dir-entry-link/victim", "new") +
                      fixtures::endMarker();
    writeBytes(root + "archive.tar", tar);
    CHECK(untar(root + "archive.tar", target, false, UntarProgress()));
    CHECK(readBytes(root + "outside\\victim") == "untouched");
    CHECK(isDirectory(target + "folder-link"));
    CHECK(readBytes(target + "folder-link\\victim") == "new");
    CHECK(readBytes(target + "file-link") == "new");
    CHECK(readBytes(target + "dir-entry-link\\victim") == "new");
    CHECK(namesIn(root + "outside") == std::vector<std::string>{"victim"});
    CHECK(deleteNode(root));
}

TEST_CASE("a corrupt or truncated compressed archive fails") {
    std::string tar = fixtures::file("a.txt", fixtures::text(3000, 1)) +
                      fixtures::file("b.txt", fixtures::text(90000, 2)) + fixtures::endMarker();
    std::string gz = fixtures::gzip(tar);
    CHECK(unpackTgz(gz).ok);

    std::string badCrc = gz;
    badCrc[badCrc.size() - 6] ^= 1;
    CHECK_FALSE(unpackTgz(badCrc).ok);

    std::string badLength = gz;
    badLength[badLength.size() - 2] ^= 1;
    CHECK_FALSE(unpackTgz(badLength).ok);

    for (size_t cut : {gz.size() - 1, gz.size() - 8, gz.size() / 2, size_t(40), size_t(11)}) {
        CAPTURE(cut);
        CHECK_FALSE(unpackTgz(gz.substr(0, cut)).ok);
    }
    std::string corrupt = gz;
    corrupt[gz.size() / 3] ^= 0x55;
    CHECK_FALSE(unpackTgz(corrupt).ok);

    // Data that is not gzip at all no longer passes as an empty archive.
    CHECK_FALSE(unpackTgz(tar).ok);
    string root = scratch("notgzip");
    writeBytes(root + "plain.tar", tar);
    CHECK_FALSE(untar(root + "plain.tar", root + "target\\", true, UntarProgress()));
    CHECK(deleteNode(root));
}

#ifdef VESK_NATIVE
// Archives written by python's tarfile and by GNU tar, hostile ones included
// (tests/common/make_tar_fixtures.py).
TEST_CASE("archives made by python and GNU tar") {
    string root = scratch("tools");
    std::string source = __FILE__;
    std::string command =
        "python3 " + source.substr(0, source.rfind('/') + 1) + "make_tar_fixtures.py tar-tools";
    REQUIRE(system(command.c_str()) == 0);
    struct Case {
        const char* archive;
        bool compressed;
        bool ok;
        const char* file;  // a file that must be there afterwards
    } cases[] = {
        {"python-pax.tgz", true, true, "python\\deep-folder-with-a-long-name-0123456789-0123456789-0123456789-"
                                       "0123456789\\file-with-a-long-name-0123456789-0123456789-0123456789-"
                                       "0123456789.txt"},
        {"python-ustar.tar", false, true, "python\\deep-folder-with-a-long-name-0123456789-0123456789-0123456789-"
                                          "0123456789\\file-with-a-long-name-0123456789-0123456789-0123456789-"
                                          "0123456789.txt"},
        {"python-gnu.tar", false, true, "python\\deep-folder-with-a-long-name-0123456789-0123456789-0123456789-"
                                        "0123456789\\file-with-a-long-name-0123456789-0123456789-0123456789-"
                                        "0123456789.txt"},
        {"python-links.tar", false, true, "links\\via-link\\file.txt"},
        {"python-unicode.tgz", true, true, "gr\xC3\xBC\xC3\x9F\\\xE2\x82\xAC.txt"},
        {"python-dotdot.tar", false, false, nullptr},
        {"python-absolute.tar", false, false, nullptr},
        {"python-backslash.tar", false, false, nullptr},
        {"python-drive.tar", false, false, nullptr},
        {"gnu-default.tgz", true, true, "gnu\\deep-folder-with-a-long-name-0123456789-0123456789-0123456789-"
                                        "0123456789-0123456789-0123456789\\file.txt"},
        {"gnu-ustar.tar", false, true, "gnu\\deep-folder-with-a-long-name-0123456789-0123456789-0123456789-"
                                       "0123456789-0123456789-0123456789\\file.txt"},
        {"gnu-dotdot.tar", false, false, nullptr},
        {"gnu-truncated.tgz", true, false, nullptr},
        {"gnu-corrupt.tgz", true, false, nullptr},
    };
    for (const Case& c : cases) {
        CAPTURE(c.archive);
        string target = root + "out-" + c.archive + "\\";
        CHECK(untar(root + c.archive, target, c.compressed, UntarProgress()) == c.ok);
        if (c.file)
            CHECK(fileExists(target + c.file));
        // Nothing ever lands beside the targets.
        for (const std::string& name : namesIn(root))
            CHECK_MESSAGE((name.find("evil") == std::string::npos), name);
    }
    CHECK(fileExists(root + "out-python-links.tar\\links\\via-link\\file.txt"));
    CHECK(fileExists(root + "out-python-links.tar\\links\\after.txt"));
    CHECK_FALSE(fileExists("\\tmp\\evil-python-absolute"));
    CHECK_FALSE(fileExists(root + "out-python-links.tar\\links\\link-to-outside"));
    CHECK(deleteNode(root));
}
#endif

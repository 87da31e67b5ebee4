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
#include "core/filestream.h"
#include "core/refptr.h"

#include <doctest/doctest.h>

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>
#ifdef VESK_NATIVE
#include <sys/wait.h>
#endif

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

string tarReaderScratch(const char* tag) {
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

TEST_CASE("the reader stops at the first zero block, as tar does") {
    std::string tar = fixtures::file("a", "1") + fixtures::file("b", "2");
    CHECK(unpackTar("").ok);
    Unpacked bare = unpackTar(tar);  // the end marker is optional
    CHECK(bare.ok);
    CHECK(bare.sink.order == std::vector<std::string>{"a", "b"});
    struct Case {
        const char* what;
        std::string tail;
    } cases[] = {
        {"the marker", fixtures::endMarker()},
        {"an entry after the marker", fixtures::endMarker() + fixtures::file("c", "3") + fixtures::endMarker()},
        {"an entry after a lone zero block", std::string(512, '\0') + fixtures::file("c", "3") + fixtures::endMarker()},
        {"bytes after the marker", fixtures::endMarker() + "not a header at all"},
        {"a bad header after the marker", fixtures::endMarker() + std::string(512, 'x')},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        Unpacked plain = unpackTar(tar + c.tail);
        CHECK(plain.ok);
        CHECK(plain.sink.order == std::vector<std::string>{"a", "b"});
        // Compressed, the rest is still inflated and the trailer checked.
        std::string gz = fixtures::gzip(tar + c.tail);
        Unpacked compressed = unpackTgz(gz);
        CHECK(compressed.ok);
        CHECK(compressed.sink.order == std::vector<std::string>{"a", "b"});
        std::string badCrc = gz;
        badCrc[badCrc.size() - 6] ^= 1;
        CHECK_FALSE(unpackTgz(badCrc).ok);
        CHECK_FALSE(unpackTgz(gz.substr(0, gz.size() - 4)).ok);
    }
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
    global.data = "19 comment=ignored\n";  // as git archive writes one
    std::string tar = fixtures::entry(symlink) + fixtures::entry(hardlink) + fixtures::entry(device) +
                      fixtures::entry(fifo) + fixtures::entry(vendor) + fixtures::entry(global) +
                      fixtures::file("escape/passwd", "inside the target") + fixtures::endMarker();
    Unpacked result = unpackTar(tar);
    CHECK(result.ok);
    CHECK(result.skipped == 6);
    CHECK(result.sink.order == std::vector<std::string>{"escape\\passwd"});
    CHECK(result.sink.files.count("planted") == 0);
}

TEST_CASE("limits: the bytes and the entries an archive unpacks to, skipped ones counted") {
    Entry link;
    link.name = "link";
    link.type = '2';
    link.linkName = "/etc";
    std::string two = fixtures::file("a", std::string(600, 'a')) + fixtures::file("b", std::string(400, 'b'));
    struct Case {
        const char* what;
        std::string tar;
        uint64_t bytes;
        uint32_t entries;
        bool ok;
        const char* failure;
        size_t made;  // files handed to the sink
    };
    const Case cases[] = {
        {"at both limits", two + fixtures::endMarker(), 1000, 2, true, "", 2},
        {"a byte too many", two + fixtures::endMarker(), 999, 2, false, "more than 999 bytes unpacked", 1},
        {"a file too many", two + fixtures::endMarker(), 1000, 1, false, "more than 1 entries", 1},
        {"a folder too many", fixtures::folder("d/") + two + fixtures::endMarker(), 1000, 2, false,
         "more than 2 entries", 1},
        {"a skipped link too many", fixtures::entry(link) + two + fixtures::endMarker(), 1000, 2, false,
         "more than 2 entries", 1},
        {"one file larger than all", fixtures::file("huge", std::string(5000, 'h')) + fixtures::endMarker(), 4096, 9,
         false, "more than 4096 bytes unpacked", 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        RecordingSink sink;
        fixtures::MemoryBuffer input(c.tar, 700);
        TarReader reader(&input, sink, "test: ");
        UntarLimits limits;
        limits.bytes = c.bytes;
        limits.entries = c.entries;
        reader.setLimits(limits);
        CHECK(reader.unpack() == c.ok);
        CHECK(std::string(reader.failure().c_str()) == c.failure);
        // Nothing of the entry past a limit is made.
        CHECK(sink.order.size() == c.made);
    }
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

namespace {

// Archives whose entries depend on how a reader takes the size of an entry
// or the end of the archive. Where GNU tar and python's tarfile agree, the
// reader unpacks what they list; where they differ or fail, it refuses.
struct Layout {
    std::string what;
    std::string tar;
    bool ok;
    std::vector<std::string> files;  // unpacked, in order
};

std::vector<Layout> layouts() {
    // A header and one data block: what a reader that gets the size of the
    // entry before it wrong finds as a further entry.
    std::string hidden = fixtures::file("hidden", "hidden data");
    std::string after = fixtures::file("after", "x") + fixtures::endMarker();
    auto typed = [](const char* name, char type, long long size) {
        Entry e;
        e.name = name;
        e.type = type;
        e.declaredSize = size;
        if (type == '1' || type == '2')
            e.linkName = "after";
        return fixtures::header(e);
    };
    Entry longer;  // the ustar size says 1000, one data block follows
    longer.name = "b";
    longer.data = "12345";
    longer.declaredSize = 1000;
    std::vector<Layout> cases = {
        {"pax size over a ustar size of 0", fixtures::pax("size", "1024") + typed("a", '0', 0) + hidden + after, true,
         {"a", "after"}},
        {"pax size under the ustar size", fixtures::pax("size", "5") + fixtures::entry(longer) + after, true,
         {"b", "after"}},
        {"pax size on a folder", fixtures::pax("size", "1024") + typed("d", '5', 0) + hidden + after, true,
         {"hidden", "after"}},
        {"size on a hard link", typed("h", '1', 1024) + hidden + after, true, {"hidden", "after"}},
        {"size on a symbolic link", typed("s", '2', 1024) + hidden + after, false, {}},
        {"pax size on a symbolic link", fixtures::pax("size", "1024") + typed("s", '2', 0) + hidden + after, false,
         {}},
        {"size on a character device", typed("c", '3', 1024) + hidden + after, false, {}},
        {"size on a block device", typed("k", '4', 1024) + hidden + after, false, {}},
        {"size on a fifo", typed("f", '6', 1024) + hidden + after, false, {}},
        {"size on an old-style folder", typed("o/", '\0', 1024) + hidden + after, false, {}},
        {"pax size on an old-style folder", fixtures::pax("size", "1024") + typed("o/", '\0', 0) + hidden + after,
         false, {}},
        {"size in a global pax header", fixtures::pax("size", "1024", 'g') + typed("a", '0', 0) + hidden + after,
         false, {}},
        {"a global pax comment", fixtures::pax("comment", "0123456789abcdef", 'g') + fixtures::file("a", "1") + after,
         true, {"a", "after"}},
        {"entries after the marker", fixtures::file("a", "1") + fixtures::endMarker() + hidden + after, true, {"a"}},
        {"an entry after a lone zero block", fixtures::file("a", "1") + std::string(512, '\0') + hidden + after, true,
         {"a"}},
        {"bytes after the marker", fixtures::file("a", "1") + fixtures::endMarker() + std::string(700, 'x'), true,
         {"a"}},
    };
    for (const char* value : {"12x", "", "-1", "+5", " 5", "0x400", "18446744073709551616"}) {
        cases.push_back({std::string("pax size \"") + value + "\"",
                         fixtures::pax("size", value) + typed("a", '0', 0) + hidden + after, false, {}});
    }
    Entry malformed;
    malformed.name = "pax_global_header";
    malformed.type = 'g';
    malformed.data = "20 comment=ignored\n";  // 19 bytes
    cases.push_back({"a malformed global pax header", fixtures::entry(malformed) + fixtures::file("a", "1") + after,
                     false, {}});
    return cases;
}

}  // namespace

TEST_CASE("sizes: pax size records are honoured, sizes that readers take differently are refused") {
    for (const Layout& layout : layouts()) {
        CAPTURE(layout.what);
        Unpacked result = unpackTar(layout.tar);
        CHECK(result.ok == layout.ok);
        if (layout.ok)
            CHECK(result.sink.order == layout.files);
        CHECK(result.sink.files.count("hidden") == (layout.ok && layout.files[0] == "hidden" ? 1 : 0));
    }
    Unpacked paxSized = unpackTar(layouts()[0].tar);
    CHECK((paxSized.sink.files["a"] == fixtures::file("hidden", "hidden data")));
    CHECK(unpackTar(layouts()[1].tar).sink.files["b"] == "12345");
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
        {"a/COM\xC2\xB9", nullptr},
        {"com\xC2\xB2/x", nullptr},
        {"LPT\xC2\xB3.txt", nullptr},
        {"a/b?c", nullptr},
        {"a/b\x01", nullptr},
        {"...x", "...x"},
        {"a/.hidden", "a\\.hidden"},
    };
    for (const Case& c : cases) {
        INFO(c.name);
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

namespace {

// A relative name of exactly `length` bytes in `parts` parts.
std::string nameOf(size_t length, size_t parts) {
    size_t letters = length - (parts - 1);
    std::string name;
    for (size_t i = 0; i < parts; ++i) {
        size_t size = letters / parts + (i + 1 == parts ? letters % parts : 0);
        name += std::string(size, char('a' + i % 26));
        if (i + 1 < parts)
            name += '/';
    }
    return name;
}

}  // namespace

TEST_CASE("entry paths are limited to 1,024 bytes and 64 parts") {
    struct Case {
        size_t length;
        size_t parts;
        bool ok;
    } cases[] = {
        {1024, 1, true}, {1025, 1, false}, {1024, 11, true}, {1025, 11, false},
        {127, 64, true}, {129, 65, false}, {1024, 64, true}, {4199, 2100, false},
    };
    for (const Case& c : cases) {
        std::string name = nameOf(c.length, c.parts);
        REQUIRE(name.size() == c.length);
        CAPTURE(c.length);
        CAPTURE(c.parts);
        string path;
        CHECK(archiveEntryPath(name.c_str(), path) == c.ok);
        CHECK(path.size() == (c.ok ? c.length : 0));
    }
    // What is dropped does not count: "./" parts and doubled separators.
    std::string padded;
    for (int i = 0; i < 1000; ++i)
        padded += "./";
    string path;
    CHECK(archiveEntryPath((padded + nameOf(1024, 64)).c_str(), path));
    CHECK(archiveEntryPath(("a//////////" + nameOf(1000, 63)).c_str(), path));
}

TEST_CASE("a file 2,100 folders deep is refused before any folder is made") {
    std::string deep;
    for (int i = 0; i < 2100; ++i)
        deep += "a/";
    deep += "file";
    string root = tarReaderScratch("deep");
    for (bool gnu : {false, true}) {
        CAPTURE(gnu);
        std::string tar = (gnu ? fixtures::gnuLongName(deep) : fixtures::pax("path", deep)) +
                          fixtures::file("short", "data") + fixtures::endMarker();
        std::string gz = fixtures::gzip(tar);
        CHECK(gz.size() < 400);  // a few hundred bytes
        writeBytes(root + "deep.tgz", gz);
        string target = root + "target\\";
        CHECK_FALSE(untar(root + "deep.tgz", target, true, UntarProgress()));
        CHECK(namesIn(target).empty());
        deleteNode(target);
    }
    CHECK(deleteNode(root));
}

TEST_CASE("a hostile archive fails and writes nothing outside the target") {
    const char* hostile[] = {"../evil-dotdot", "inner/../../evil-nested", "..\\evil-backslash",
                             "/tmp/vesk-test-evil-absolute", "C:evil-drive", "C:\\evil-drive-root",
                             "inner/.. /evil-blank", "CON", "inner/nul.txt"};
    for (const char* name : hostile) {
        CAPTURE(name);
        for (bool folder : {false, true}) {
            string root = tarReaderScratch("hostile");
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
    string root = tarReaderScratch("untar");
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
    string root = tarReaderScratch("leftlinks");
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
    string root = tarReaderScratch("notgzip");
    writeBytes(root + "plain.tar", tar);
    CHECK_FALSE(untar(root + "plain.tar", root + "target\\", true, UntarProgress()));
    CHECK(deleteNode(root));
}

namespace {

struct Trailing {
    const char* what;
    std::string bytes;
    bool ok;
};

std::string gzipHeader(unsigned char method, unsigned char flags) {
    return std::string("\x1F\x8B", 2) + char(method) + char(flags) + std::string(5, '\0') + char(3);
}

// What may follow a gzip member: `gzip -t` takes another member, or bytes
// that do not start with the magic as ignored trailing garbage; a member
// whose header is bad or cut fails.
std::vector<Trailing> afterMember() {
    std::string second = fixtures::gzip(std::string(1024, '\0'));
    fixtures::GzipOptions withCrc;
    withCrc.headerCrc = true;
    withCrc.storedName = "second";
    std::string badHeaderCrc = fixtures::gzip("more", withCrc);
    badHeaderCrc[11] ^= 1;  // in the stored name
    std::string badTrailer = second;
    badTrailer[badTrailer.size() - 6] ^= 1;
    return {
        {"nothing", "", true},
        {"a second member", second, true},
        {"a second member with a header checksum", fixtures::gzip("more", withCrc), true},
        {"zero bytes", std::string(4, '\0'), true},
        {"garbage", "garbage", true},
        {"the first magic byte, then garbage", std::string("\x1F\x00" "abc", 5), true},
        {"an unknown method", gzipHeader(9, 0) + "deflated", false},
        {"reserved flags", gzipHeader(8, 0xE0) + "deflated", false},
        {"a wrong header checksum", badHeaderCrc, false},
        {"a cut after the magic", "\x1F\x8B", false},
        {"a cut inside the magic", "\x1F", false},
        {"a cut inside the header", gzipHeader(8, 0).substr(0, 5), false},
        {"a second member cut in its data", second.substr(0, second.size() / 2), false},
        {"a second member with a wrong trailer", badTrailer, false},
    };
}

}  // namespace

TEST_CASE("after a gzip member: another member, ignored bytes, or a bad member that fails") {
    std::string tar = fixtures::file("a.txt", "a") + fixtures::endMarker();
    std::string gz = fixtures::gzip(tar);
    for (const Trailing& trailing : afterMember()) {
        CAPTURE(trailing.what);
        Unpacked result = unpackTgz(gz + trailing.bytes);
        CHECK(result.ok == trailing.ok);
        if (trailing.ok)
            CHECK(result.sink.files["a.txt"] == "a");
    }
}

TEST_CASE("a member boundary across two reads of the compressed data") {
    // The inflater reads the data after the first header 65,536 bytes at a
    // time: stored blocks put the next member's magic across that boundary.
    const size_t readSize = 65536;
    std::string tar = fixtures::file("a.txt", "a") + fixtures::endMarker();
    fixtures::GzipOptions stored;
    stored.level = 0;
    for (size_t offset : {readSize - 2, readSize - 1, readSize}) {
        // Stored data grows the member byte for byte (one block up to 65,535
        // bytes).
        std::string data = tar + std::string(offset - tar.size() - 100, 'p');
        std::string gz = fixtures::gzip(data, stored);
        data.resize(data.size() + offset - (gz.size() - 10), 'p');
        gz = fixtures::gzip(data, stored);
        REQUIRE(gz.size() - 10 == offset);
        CAPTURE(offset);
        CHECK(unpackTgz(gz + fixtures::gzip("more")).ok);
        CHECK_FALSE(unpackTgz(gz + gzipHeader(9, 0) + "deflated").ok);
        CHECK_FALSE(unpackTgz(gz + "\x1F\x8B").ok);
        CHECK(unpackTgz(gz + "garbage").ok);
    }
}

#ifdef VESK_NATIVE
// Archives written by python's tarfile and by GNU tar, hostile ones included
// (tests/common/make_tar_fixtures.py).
TEST_CASE("archives made by python and GNU tar") {
    string root = tarReaderScratch("tools");
    std::string source = __FILE__;
    std::string command =
        VESK_PYTHON " " + source.substr(0, source.rfind('/') + 1) + "make_tar_fixtures.py tar-tools";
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

namespace {

std::string testFolder() {
    std::string source = __FILE__;
    return source.substr(0, source.rfind('/') + 1);
}

// What GNU tar and python's tarfile list of an archive.
struct ToolListing {
    int gnuStatus = -1;
    std::vector<std::string> gnuFiles;
    bool pythonOk = false;
    std::vector<std::string> pythonFiles;
};

ToolListing listWithTools(const string& archive) {
    ToolListing listing;
    std::string command = VESK_PYTHON " " + testFolder() + "list_archive_entries.py " +
                          filesystem::hostPath(archive).c_str();
    FILE* pipe = popen(command.c_str(), "r");
    REQUIRE(pipe);
    char line[4096];
    while (fgets(line, sizeof line, pipe)) {
        std::string text(line);
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        if (text.compare(0, 4, "gnu ") == 0)
            listing.gnuStatus = atoi(text.c_str() + 4);
        else if (text.compare(0, 9, "gnu-file ") == 0)
            listing.gnuFiles.push_back(text.substr(9));
        else if (text == "python ok")
            listing.pythonOk = true;
        else if (text.compare(0, 12, "python-file ") == 0)
            listing.pythonFiles.push_back(text.substr(12));
    }
    REQUIRE(pclose(pipe) == 0);
    return listing;
}

}  // namespace

// The reader unpacks what both tools list where they agree and succeed, and
// refuses only archives that one of them fails or that they list apart.
TEST_CASE("the size and end layouts as GNU tar and python's tarfile read them") {
    string root = tarReaderScratch("layouts");
    for (const Layout& layout : layouts()) {
        CAPTURE(layout.what);
        writeBytes(root + "layout.tar", layout.tar);
        ToolListing tools = listWithTools(root + "layout.tar");
        REQUIRE(tools.gnuStatus >= 0);
        if (layout.ok) {
            CHECK(tools.gnuStatus == 0);
            CHECK(tools.gnuFiles == layout.files);
            CHECK(tools.pythonOk);
            CHECK(tools.pythonFiles == layout.files);
        } else {
            CHECK((tools.gnuStatus != 0 || !tools.pythonOk || tools.gnuFiles != tools.pythonFiles));
        }
    }
    CHECK(deleteNode(root));
}

TEST_CASE("after a gzip member: as gzip -t decides") {
    string root = tarReaderScratch("members");
    std::string gz = fixtures::gzip(fixtures::file("a.txt", "a") + fixtures::endMarker());
    for (const Trailing& trailing : afterMember()) {
        CAPTURE(trailing.what);
        writeBytes(root + "members.gz", gz + trailing.bytes);
        std::string command = std::string("gzip -t ") + filesystem::hostPath(root + "members.gz").c_str() +
                              " 2>/dev/null";
        int status = system(command.c_str());
        REQUIRE(WIFEXITED(status));
        // 2 is gzip's warning: "decompression OK, trailing garbage ignored".
        bool accepted = WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 2;
        CHECK(accepted == trailing.ok);
    }
    CHECK(deleteNode(root));
}
#endif

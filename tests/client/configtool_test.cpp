// The configuration-tool launcher's pure parts: its command line and
// password line, the plug-in index and its names, the file channel's and
// HTTP's replies over a scripted connection, the progress texts, and the
// pruning of old cache folders by real dates.

#include "client/shell/configtoolcommandline.h"
#include "client/shell/pluginfetch.h"
#include "client/shell/pluginindex.h"
#include "client/shell/pluginloader.h"
#include "client/shell/transferprogress.h"

#include "common/filesystem.h"
#include "common/filetools.h"

#include <doctest/doctest.h>

#include <sys/stat.h>
#include <utime.h>

#include <string>
#include <vector>

namespace {

// Answers receives from a script of byte blocks, then the end of the
// connection (or silence: a time-out); records what was sent.
class ScriptedConnection : public PluginConnection {
public:
    explicit ScriptedConnection(const std::vector<std::string>& blocks, bool silentAtEnd = false)
        : blocks(blocks), silentAtEnd(silentAtEnd) {}
    bool sendAll(const void* bytes, size_t size, uint32_t) override {
        sent.append(static_cast<const char*>(bytes), size);
        return true;
    }
    long receive(void* buffer, size_t size, uint32_t wait) override {
        waits.push_back(wait);
        if (next >= blocks.size())
            return silentAtEnd ? long(timedOut) : 0L;
        std::string& block = blocks[next];
        size_t count = std::min(size, block.size());
        memcpy(buffer, block.data(), count);
        block.erase(0, count);
        if (block.empty())
            ++next;
        return long(count);
    }
    string errorText() override { return "fatal error"; }

    std::vector<std::string> blocks;
    bool silentAtEnd;
    size_t next = 0;
    std::string sent;
    std::vector<uint32_t> waits;
};

// Takes everything, or up to `room` bytes and then is full.
struct Collector : FetchOwner, PluginSink {
    void onProgress(size_t bytes) override { progress += bytes; }
    void onError(const string& text) override { errors.push_back(text.c_str()); }
    bool write(const char* bytes, size_t size) override {
        data.append(bytes, size);
        return true;
    }
    bool full() const override { return data.size() >= room; }
    size_t progress = 0;
    size_t room = size_t(-1);
    std::vector<std::string> errors;
    std::string data;
};

std::string okReply(const std::string& name, uint32_t offset, const std::string& data) {
    std::string first = data.substr(0, 237);
    std::string record;
    record += char(18 + first.size());
    record += char(2);
    std::string padded = name.substr(0, 11);
    padded.resize(11, '\0');
    record += padded;
    record += char(1);
    record += char(data.size() >> 8);
    record += char(data.size() & 0xFF);
    for (int shift = 24; shift >= 0; shift -= 8)
        record += char((offset >> shift) & 0xFF);
    record += first;
    for (size_t at = first.size(); at < data.size(); at += 255) {
        std::string piece = data.substr(at, 255);
        record += char(piece.size());
        record += char(0xFF);
        record += piece;
    }
    return record;
}

std::string pattern(size_t size) {
    std::string out;
    for (size_t i = 0; i < size; ++i)
        out += char((i * 7 + i / 251) & 0xFF);
    return out;
}

std::vector<std::string> printed;
void print(const string& text) {
    printed.push_back(text.c_str());
}

}  // namespace

TEST_CASE("configuration tool: the command line and the password line") {
    struct Case {
        const char* line;
        bool valid;
        bool secure;
        const char* address;
        unsigned port;
        const char* user;
        const char* badPort;
    };
    const Case cases[] = {
        {"--quorbe y 10.0.0.1 admin", true, true, "10.0.0.1", 80, "admin", ""},
        {"--quorbe\tn\t10.0.0.1:8080\tadmin", true, false, "10.0.0.1", 8080, "admin", ""},
        {"--quorbe yes \"\" admin", true, true, "", 80, "admin", ""},
        {"--quorbe", true, false, "", 80, "", ""},
        {"--quorbe n router.lan:65535 \"\"", true, false, "router.lan", 65535, "", ""},
        {"--quorbe n 10.0.0.1:0 admin", false, false, "", 0, "", "0"},
        {"--quorbe n 10.0.0.1:65536 admin", false, false, "", 0, "", "65536"},
        {"--quorbe n 10.0.0.1:80x admin", false, false, "", 0, "", "80x"},
        {"--quorbe n 10.0.0.1: admin", false, false, "", 0, "", ""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.line);
        ConfigToolRequest request;
        string badPort;
        CHECK(parseConfigToolRequest(c.line, request, badPort) == c.valid);
        if (c.valid) {
            CHECK(request.secure == c.secure);
            CHECK(request.address == c.address);
            CHECK(request.httpPort == c.port);
            CHECK(request.user == c.user);
        } else {
            CHECK(badPort == c.badPort);
        }
    }
    ConfigToolRequest longUser;
    string badPort;
    REQUIRE(parseConfigToolRequest("--quorbe n 1.2.3.4 " + string(200, 'u'), longUser, badPort));
    CHECK(longUser.user.size() == 127);
    CHECK(configToolTokens("a b c d e f g h i j k", nullptr).size() == 9);

    auto fromText = [](const std::string& input, size_t& consumed) {
        consumed = 0;
        return readPasswordLine([&](char* buffer, size_t size) -> long {
            if (consumed >= input.size())
                return 0;
            size_t count = std::min(size, input.size() - consumed);
            memcpy(buffer, input.data() + consumed, count);
            consumed += count;
            return long(count);
        });
    };
    size_t consumed = 0;
    CHECK(fromText("secret\nsecond line\n", consumed) == "secret");
    CHECK(consumed == 7);  // nothing after the first line is read
    CHECK(fromText("secret\r\n", consumed) == "secret");
    CHECK(fromText("", consumed) == "");
    CHECK(fromText("no line end", consumed) == "no line end");
    CHECK(fromText(std::string(300, 'p') + "\n", consumed).size() == 127);
}

TEST_CASE("configuration tool: the plug-in index") {
    printed.clear();
    std::string index =
        "11 2000 system.dll.gz 6.49\r\n"
        "12 3000 a.sys.gz 6.49\n"
        "13 4000 a.dll 6.49\n"
        "\n"
        "1 2 three-fields\n"
        "14 10 ../evil.dll.gz 6.49\n"
        "15 10 .. 6.49\n"
        "16 10 .hidden.gz 6.49\n"
        "17 10 con.gz 6.49\n"
        "18 10 good.dll.gz ../6.49\n"
        "19 10 good.dll.gz ..\n"
        "20 10 x%s.gz 6.49\n"
        "21 10 " +
        std::string(32, 'n') +
        " 6.49\n"
        "22 10 v.dll 1234567890123456\n"
        "4294967296 10 big.dll 6.49\n"
        "23 10 system.dll 6.49\n"
        "24 10 A.DLL.gz 6.49\n"
        "25 10 last.dll.gz 6.50 extra\n";
    vector<PluginEntry> entries = parsePluginIndex(index.data(), index.size(), print);
    REQUIRE(entries.size() == 4);
    CHECK(entries[0].name == "system.dll.gz");
    CHECK(entries[0].localName == "system.dll");
    CHECK(entries[0].version == "6.49");
    CHECK(entries[0].stamp == 11);
    CHECK(entries[0].size == 2000);
    CHECK(entries[1].localName == "a.sys");
    CHECK(entries[2].localName == "a.dll");
    CHECK(entries[3].localName == "last.dll");
    // "a.dll" and "a.sys" keep stamp files of their own.
    CHECK(pluginStampFile(entries[1]) == "a.sys.crc");
    CHECK(pluginStampFile(entries[2]) == "a.dll.crc");
    CHECK(pluginPackageFile(entries[2]) == "a.dll.pkg");
    CHECK(printed.front() == "DLL system.dll ver=6.49 size=2000\n");
    // Only the first 8,191 bytes of the index count.
    std::string longIndex = std::string(8180, '\n') + "1 2 cut.dll 6.49\n";
    CHECK(parsePluginIndex(longIndex.data(), longIndex.size(), print).empty());
}

TEST_CASE("configuration tool: the line that the index limit cuts is dropped, never read as another entry") {
    // The last line ends exactly where the limit cuts "1.25" to "1.2", or a
    // byte later, or the limit falls on its line end.
    std::string line = "7 100 last.dll 1.25";
    struct Case {
        size_t cutAt;  // where in `line` the limit falls
        std::string after;
        bool kept;
    };
    const Case cases[] = {
        {line.size() - 1, "\n", false},                   // "1.2"
        {line.size() - 3, "\n1 2 more.dll 6\n", false},   // "1"
        {8, "\n", false},                                 // "7 100 la"
        {line.size(), "\n", true},                        // the limit falls on the line end
        {line.size(), "\r\n", true},
    };
    for (const Case& c : cases) {
        CAPTURE(c.cutAt);
        std::string first = "1 10 first.dll 1.25\n";
        std::string filler(pluginIndexLimit - first.size() - c.cutAt - 1, ' ');
        std::string index = first + filler + "\n" + line + c.after;
        REQUIRE(index.size() > pluginIndexLimit);
        REQUIRE(index.substr(0, pluginIndexLimit).size() == first.size() + filler.size() + 1 + c.cutAt);
        vector<PluginEntry> entries = parsePluginIndex(index.data(), index.size(), print);
        REQUIRE(entries.size() == (c.kept ? 2u : 1u));
        CHECK(entries[0].localName == "first.dll");
        if (c.kept)
            CHECK(entries[1].version == "1.25");
    }
    // An index that ends within the limit keeps its last line, line end or not.
    std::string whole = "1 10 first.dll 1.2";
    CHECK(parsePluginIndex(whole.data(), whole.size(), print).size() == 1);
}

TEST_CASE("configuration tool: the file channel") {
    SUBCASE("a file in chunks of 65,517 bytes; one of exactly that size needs a second, empty chunk") {
        for (size_t size : {size_t(0), size_t(100), size_t(65517), size_t(70000)}) {
            CAPTURE(size);
            std::string data = pattern(size);
            std::vector<std::string> replies;
            for (size_t offset = 0;; offset += 65517) {
                replies.push_back(
                    okReply("a.dll.gz", uint32_t(offset), data.substr(std::min(offset, data.size()), 65517)));
                if (data.size() - std::min(offset, data.size()) < 65517)
                    break;
            }
            ScriptedConnection* connection = new ScriptedConnection(replies);
            FileChannelFetcher fetcher(connection, print);
            Collector collector;
            CHECK(fetcher.get("a.dll.gz", collector, collector, FetchLimits()));
            CHECK(collector.errors.empty());
            CHECK(collector.data == data);
            CHECK(collector.progress == size);
            CHECK(connection->sent.size() == 20 * replies.size());
        }
        unsigned char request[20];
        FileChannelFetcher::request("averylongname.dll", 65517, request);
        CHECK(std::string((const char*)request, 20) ==
              std::string("\x12\x02" "averylongna" "\x00\xff\xed\x00\x00\xff\xed", 20));
    }
    SUBCASE("broken and refused replies") {
        std::string header = std::string("\x0a\x02", 2) + std::string(10, '\0');  // length 10: no status byte
        std::string shortOk = std::string("\x0c\x02", 2) + std::string(11, '\0') + "\x01";  // OK, length 12
        std::string missing =
            std::string("\x13\x02", 2) + std::string(11, '\0') + std::string("\x02\0\0\0\0\0\0\x02", 8);
        std::string damaged =
            std::string("\x13\x02", 2) + std::string(11, '\0') + std::string("\x02\0\0\0\0\0\0\x03", 8);
        std::string overlong = okReply("a", 0, "abc");
        overlong[14] = 0;
        overlong[15] = 2;  // says 2 data bytes, carries 3
        std::string wrongType = okReply("a", 0, pattern(300));
        wrongType[2 + 255 + 1] = 0x05;  // the continuation is not of type 0xFF
        struct Case {
            const char* what;
            std::string reply;
            const char* error;
        };
        const Case cases[] = {
            {"no status", header, "could not get a: unexpected error!"},
            {"an OK reply too short for its data", shortOk, "could not get a: unexpected error!"},
            {"missing file", missing, "could not get a: missing file!"},
            {"damaged file", damaged, "could not get a: damaged file!"},
            {"more data than announced", overlong, "could not get a: unexpected error!"},
            {"a continuation of another type", wrongType, "could not get a: unexpected error!"},
            {"the connection ends", okReply("a", 0, pattern(1000)).substr(0, 600), "could not get a: disconnected!"},
        };
        for (const Case& c : cases) {
            CAPTURE(c.what);
            FileChannelFetcher fetcher(new ScriptedConnection({c.reply}), print);
            Collector collector;
            CHECK_FALSE(fetcher.get("a", collector, collector, FetchLimits()));
            REQUIRE(collector.errors.size() == 1);
            CHECK(collector.errors[0] == c.error);
        }
    }
}

TEST_CASE("configuration tool: HTTP replies") {
    struct Case {
        const char* what;
        std::vector<std::string> blocks;
        bool good;
        const char* data;
        const char* error;
    };
    const Case cases[] = {
        {"a body", {"HTTP/1.0 200 OK\r\nX: y\r\n\r\nhel", "lo"}, true, "hello", nullptr},
        {"a header across blocks", {"HTT", "P/1.1 204 No", " Content\r", "\n\r\nbody"}, true, "body", nullptr},
        {"not found", {"HTTP/1.0 404 Not Found\r\n\r\nno such file"}, false, "",
         "Could not fetch a.dll from 10.0.0.1 (port 80): Not Found"},
        {"no HTTP", {"SSH-2.0\r\n\r\n"}, false, "", "Could not fetch a.dll from 10.0.0.1 (port 80): bad response"},
        {"no response", {}, false, "", "Could not fetch a.dll from 10.0.0.1 (port 80): no response"},
        {"cut in the header", {"HTTP/1.0 200 OK\r\n"}, false, "",
         "Could not fetch a.dll from 10.0.0.1 (port 80): disconnected"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        ScriptedConnection* made = nullptr;
        HttpPluginFetcher fetcher(
            [&](uint16_t port, string&) -> PluginConnection* {
                CHECK(port == 80);
                return made = new ScriptedConnection(c.blocks);
            },
            "10.0.0.1", 80, print);
        Collector collector;
        CHECK(fetcher.get("a.dll", collector, collector, FetchLimits()) == c.good);
        CHECK(collector.data == c.data);
        if (c.error) {
            REQUIRE(collector.errors.size() == 1);
            CHECK(collector.errors[0] == c.error);
        }
    }
    HttpPluginFetcher refused(
        [](uint16_t, string& error) -> PluginConnection* {
            error = "connection refused (web server is not running)";
            return nullptr;
        },
        "10.0.0.1", 8080, print);
    Collector collector;
    CHECK_FALSE(refused.get("index", collector, collector, FetchLimits()));
    REQUIRE(collector.errors.size() == 1);
    CHECK(collector.errors[0] ==
          "Could not connect to 10.0.0.1 (port 8080) - connection refused (web server is not running)!");
}

TEST_CASE("configuration tool: a router that falls silent, or sends too slowly, ends the fetch") {
    FetchLimits limits;
    limits.idleMillis = 5000;
    limits.totalMillis = 20000;
    // Silent from the start, and silent after part of the reply.
    struct Case {
        const char* what;
        bool fileChannel;
        std::vector<std::string> blocks;
        const char* error;
    };
    const Case cases[] = {
        {"HTTP, silent", false, {}, "Could not fetch a.dll from 10.0.0.1 (port 80): no response"},
        {"HTTP, silent in the body", false, {"HTTP/1.0 200 OK\r\n\r\nab"},
         "Could not fetch a.dll from 10.0.0.1 (port 80): no response"},
        {"file channel, silent", true, {}, "could not get a.dll: no response!"},
        {"file channel, silent within a chunk", true, {okReply("a.dll", 0, pattern(1000)).substr(0, 500)},
         "could not get a.dll: no response!"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        ScriptedConnection* connection = new ScriptedConnection(c.blocks, true);
        Collector collector;
        bool good;
        if (c.fileChannel) {
            FileChannelFetcher fetcher(connection, print);
            good = fetcher.get("a.dll", collector, collector, limits);
            CHECK(connection->waits.back() <= 5000);
        } else {
            HttpPluginFetcher fetcher([&](uint16_t, string&) -> PluginConnection* { return connection; }, "10.0.0.1",
                                      80, print);
            good = fetcher.get("a.dll", collector, collector, limits);
        }
        CHECK_FALSE(good);
        CHECK(collector.errors == std::vector<std::string>{c.error});
    }
    // Every wait is bounded by the idle limit and by what is left of the
    // total; a fetch past its total is too slow.
    ScriptedConnection* slow = new ScriptedConnection({"HTTP/1.0 200 OK\r\n\r\n"}, true);
    FetchLimits none;
    none.idleMillis = 5000;
    none.totalMillis = 0;
    HttpPluginFetcher fetcher([&](uint16_t, string&) -> PluginConnection* { return slow; }, "10.0.0.1", 80, print);
    Collector collector;
    CHECK_FALSE(fetcher.get("a.dll", collector, collector, none));
    CHECK(collector.errors == std::vector<std::string>{"Could not fetch a.dll from 10.0.0.1 (port 80): too slow"});
}

TEST_CASE("configuration tool: a sink that is full ends the fetch, and the file channel stays in step") {
    // HTTP: the connection is left once the sink is full.
    std::vector<std::string> endless = {"HTTP/1.0 200 OK\r\n\r\n"};
    for (int i = 0; i < 50; ++i)
        endless.push_back(std::string(1000, 'i'));
    ScriptedConnection* http = new ScriptedConnection(endless);
    HttpPluginFetcher fetcher([&](uint16_t, string&) -> PluginConnection* { return http; }, "10.0.0.1", 80, print);
    Collector index;
    index.room = 8192;
    CHECK(fetcher.get("index", index, index, FetchLimits()));
    CHECK(index.errors.empty());
    CHECK(index.data.size() >= 8192);
    CHECK(index.data.size() < 8192 + 4096);

    // File channel: the rest of the chunk is read and dropped, and no
    // further chunk is asked for.
    std::string data = pattern(65517);
    ScriptedConnection* channel = new ScriptedConnection({okReply("index", 0, data), okReply("a.dll", 0, "next")});
    FileChannelFetcher files(channel, print);
    Collector first;
    first.room = 1000;
    CHECK(files.get("index", first, first, FetchLimits()));
    CHECK(first.data.size() >= 1000);
    CHECK(first.data.size() < 1300);
    CHECK(channel->sent.size() == 20);
    // The next file's reply is read as such.
    Collector second;
    CHECK(files.get("a.dll", second, second, FetchLimits()));
    CHECK(second.data == "next");
}

TEST_CASE("configuration tool: a plug-in's bytes are counted against the size the index gives") {
    PluginEntry entry;
    entry.name = "pa.dll.gz";
    entry.localName = "pa.dll";
    entry.version = "1";
    entry.size = 1000;
    struct Case {
        std::vector<size_t> pieces;
        bool good;
        uint64_t count;
    };
    const Case cases[] = {
        {{1000}, true, 1000},
        {{400, 600}, true, 1000},
        {{999, 2}, false, 999},
        {{1001}, false, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.pieces.size());
        Collector owner;
        std::string written;
        PluginPackageSink sink(entry, owner, [&written](const char* bytes, size_t size) {
            written.append(bytes, size);
            return true;
        });
        bool good = true;
        for (size_t piece : c.pieces)
            good = good && sink.write(std::string(piece, 'p').data(), piece);
        CHECK(good == c.good);
        CHECK(sink.count() == c.count);
        CHECK(written.size() == c.count);
        CHECK(owner.errors.size() == (c.good ? 0u : 1u));
        if (!c.good)
            CHECK(owner.errors[0] == "pluging pa.dll.gz is damaged");
    }
}

TEST_CASE("configuration tool: progress texts") {
    struct Size {
        uint64_t bytes;
        const char* text;
    };
    const Size sizes[] = {
        {0, "0 b"},          {2047, "2047 b"},         {2048, "2.00 kb"},       {2058, "2.01 kb"},
        {1024 * 10 + 51, "10.05 kb"}, {2097151, "2048.00 kb"}, {2097152, "2.00 Mb"}, {5 * 1048576 + 52429, "5.05 Mb"},
        {10ull << 40, "10485760.00 Mb"},
    };
    for (const Size& s : sizes) {
        CAPTURE(s.bytes);
        CHECK(transferSizeText(s.bytes) == s.text);
    }
    CHECK(transferTimeText(0) == "0 sec");
    CHECK(transferTimeText(60) == "60 sec");
    CHECK(transferTimeText(61) == "1 min 1 sec");
    CHECK(transferTimeText(3725) == "62 min 5 sec");

    TransferProgress progress;
    TransferProgress::Lines lines;
    progress.start(1000, 5000);
    CHECK_FALSE(progress.add(100, 5050, lines));  // not yet 100 ms
    CHECK(progress.add(0, 5100, lines));
    CHECK(lines.position == 10);
    CHECK(lines.speed == "1000 b/sec");
    CHECK(lines.timeLeft == "1 sec (100 b of 1000 b copied)");
    // Nothing received yet: a speed of 0 tells no time.
    TransferProgress idle;
    idle.start(1000, 0);
    CHECK(idle.add(0, 200, lines));
    CHECK(lines.speed == "0 b/sec");
    CHECK(lines.timeLeft == "Not known (0 b of 1000 b copied)");
    // Across the wrap of the tick clock, and with no total.
    TransferProgress wrapped;
    wrapped.start(4000, 0xFFFFFF00u);
    CHECK(wrapped.add(4000, 0x00000100u, lines));
    CHECK(lines.position == 100);
    TransferProgress none;
    none.start(0, 0);
    CHECK_FALSE(none.add(10, 1000, lines));
}

TEST_CASE("configuration tool: old cache folders go by real dates, never the one in use") {
    string base = getCurrentDirectory() + "plugin-cache\\";
    deleteNode(base);
    REQUIRE(createDirectory(base));
    const int64_t now = 1700000000;  // 2023-11-14
    struct Folder {
        const char* name;
        int64_t age;  // seconds before now of its newest stamp file; -1: none
        bool kept;
    };
    const Folder folders[] = {
        {"old", 20 * 86400, false},
        {"fresh", 5 * 86400, true},
        {"fourteen", 14 * 86400, false},
        {"thirteen", 13 * 86400, true},
        {"unstamped", -1, true},
        {"inuse", 90 * 86400, true},
        {".hidden", 90 * 86400, true},
    };
    for (const Folder& f : folders) {
        string folder = base + f.name + "\\";
        REQUIRE(createDirectory(folder));
        REQUIRE(createDirectory(folder + "sub\\"));
        FILE* file = fopen(filesystem::unixPath(folder + "lib.dll").c_str(), "w");
        REQUIRE(file);
        fclose(file);
        if (f.age >= 0) {
            string stamp = folder + "lib.dll.crc";
            file = fopen(filesystem::unixPath(stamp).c_str(), "w");
            REQUIRE(file);
            fputs("1\n", file);
            fclose(file);
            utimbuf times = {time_t(now - f.age), time_t(now - f.age)};
            REQUIRE(utime(filesystem::unixPath(stamp).c_str(), &times) == 0);
        }
    }
    removeOutdatedCaches(base, base + "inuse\\", now);
    for (const Folder& f : folders) {
        CAPTURE(f.name);
        CHECK(fileExists(base + f.name + "\\lib.dll") == f.kept);
        // The emptied folders stay.
        CHECK(isDirectory(base + f.name + "\\sub"));
    }
    deleteNode(base);
}
